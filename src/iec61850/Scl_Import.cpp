#include "Scl_Import.h"

#include "File_Save.h"
#include "Scl_Decoder.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace {

using TStatus = TScl_Import_Result::TStatus;

TScl_Import_Result Failed(const QString& message)
{
    return {TStatus::Failed, message, -1};
}

// The catalogue's copy of a file being imported, until the import has given
// a device. An old copy being replaced is kept aside (a second link to it,
// so the catalogue's copy exists at every moment): devices already listed may
// come from it, and an import that fails or is stopped puts it back. A copy
// that this import made where none was is removed again.
class TKept_Copy
{
public:
    explicit TKept_Copy(const QString& target) : Target(target), Aside(target + QStringLiteral(".replaced")) {}
    TKept_Copy(const TKept_Copy&) = delete;
    TKept_Copy& operator=(const TKept_Copy&) = delete;
    ~TKept_Copy()
    {
        const QByteArray target = QFile::encodeName(Target);
        const QByteArray aside = QFile::encodeName(Aside);
        if (Done || (Kept && !Wrote)) {
            // The name holds what should stay (a rename of two links to
            // one file would do nothing, so the aside link is removed).
            if (Kept)
                ::unlink(aside.constData());
        } else if (Kept) {
            // One rename: the old copy is back in a single step.
            ::rename(aside.constData(), target.constData());
        } else if (Wrote) {
            ::unlink(target.constData());
        }
    }
    // Before the target is written: keeps the old copy aside. False when it
    // cannot be kept; nothing changed then.
    bool Set_Aside()
    {
        const QByteArray target = QFile::encodeName(Target);
        const QByteArray aside = QFile::encodeName(Aside);
        ::unlink(aside.constData());
        if (!QFileInfo(Target).isFile())
            return true;
        Kept = ::link(target.constData(), aside.constData()) == 0;
        if (!Kept) {
            // A file system without hard links: a copy does as well.
            QByteArray data;
            if (Read_Guarded_File(Target, TFile_Kind::Scl, data).Status != TFile_Status::Ok)
                return false;
            try {
                Write_File_Atomic(Aside, data);
            } catch (const TTessitor_Error&) {
                return false;
            }
            Kept = true;
        }
        return true;
    }
    void Written() { Wrote = true; }
    void Done_With_It() { Done = true; }

private:
    QString Target;
    QString Aside;
    bool Kept = false;
    bool Wrote = false;
    bool Done = false;
};

// Copies through the guarded reader and an atomic write. The source is read
// whole before the old copy is touched, so importing the catalogue's own
// file works.
QString Copy_Into_Catalogue(const QString& source, const QString& target, TKept_Copy& kept)
{
    QByteArray data;
    const TFile_Read read = Read_Guarded_File(source, TFile_Kind::Scl, data);
    if (read.Status != TFile_Status::Ok)
        return read.Message;
    if (!kept.Set_Aside())
        return QStringLiteral("%1: the old copy cannot be kept aside.").arg(QDir::toNativeSeparators(target));
    try {
        Write_File_Atomic(target, data);
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    kept.Written();
    return QString();
}

} // namespace

TScl_Import_Result Import_Scl_File(TIEC_Access_Config& config, const QString& catalogue_dir, const QString& source,
                                   const TScl_Import_Hooks& hooks)
{
    if (!QDir().mkpath(catalogue_dir))
        return Failed(
            QStringLiteral("%1: the catalogue folder cannot be created.").arg(QDir::toNativeSeparators(catalogue_dir)));
    const QString name = QFileInfo(source).fileName();
    const QString target = catalogue_dir + QLatin1Char('/') + name;

    bool copy = true;
    if (QFileInfo::exists(target)) {
        switch (hooks.Ask_Overwrite ? hooks.Ask_Overwrite() : TScl_Overwrite::Cancel) {
        case TScl_Overwrite::Yes:
            break;
        case TScl_Overwrite::No:
            copy = false;
            break;
        case TScl_Overwrite::Cancel:
            return {};
        }
    }
    TKept_Copy kept(target);
    if (copy) {
        const QString error = Copy_Into_Catalogue(source, target, kept);
        if (!error.isEmpty())
            return Failed(
                QStringLiteral("The file was not added: it cannot be copied into the catalogue.\n%1").arg(error));
    }

    TScl_File scl;
    QStringList names;
    try {
        if (!scl.Load(target))
            return Failed(QStringLiteral("%1: file not found").arg(QDir::toNativeSeparators(target)));
        names = scl.IED_Names();
    } catch (const TTessitor_Error& e) {
        return Failed(e.message());
    }
    // Either would decode to an empty device, with nothing to map and no
    // name: a wrong file picked (a substation-only file, some other XML) is
    // said, not added.
    if (names.isEmpty())
        return Failed(QStringLiteral("%1: the file holds no IED (no element \"IED\" under the root \"SCL\"); "
                                     "nothing was added.")
                          .arg(QDir::toNativeSeparators(target)));
    if (!scl.Has_Data_Type_Templates())
        return Failed(QStringLiteral("%1: the file has no element \"DataTypeTemplates\", so its IEDs have no data "
                                     "to map; nothing was added.")
                          .arg(QDir::toNativeSeparators(target)));

    int chosen = 0;
    if (names.size() > 1) {
        // A file imported again offers the first of its IEDs not listed yet.
        int preselect = 0;
        for (int i = 0; i < names.size(); ++i) {
            bool listed = false;
            for (const TIEC_Dev_Entry& e : config.List_IEC_Dev)
                listed = listed || (e.File_Name == name && e.IED_Name() == names[i]);
            if (!listed) {
                preselect = i;
                break;
            }
        }
        chosen = hooks.Choose_IED ? hooks.Choose_IED(names, preselect) : preselect;
        if (chosen < 0 || chosen >= names.size())
            return {};
    }

    TIEC_Dev_Entry e;
    e.File_Name = name;
    e.Device = std::make_unique<TIEC_Device>();
    try {
        scl.Decode(*e.Device, names[chosen]);
    } catch (const TTessitor_Error& error) {
        return Failed(error.message());
    }
    e.Stored_Name = e.Device->Name();
    config.List_IEC_Dev.push_back(std::move(e));
    // Rows whose Index named no file may name this one now.
    config.Devices_Changed();
    kept.Done_With_It();
    return {TStatus::Added, QString(), static_cast<int>(config.List_IEC_Dev.size()) - 1};
}
