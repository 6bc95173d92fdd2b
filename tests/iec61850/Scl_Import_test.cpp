// Adding an SCL file: the copy into the catalogue, the overwrite question,
// the choice of the IED, and the failures that add nothing.
#include "IEC_Access.h"
#include "Scl_Import.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using TStatus = TScl_Import_Result::TStatus;

struct TImport
{
    QTemporaryDir Dir;
    TIEC_Access_Config Config;
    TScl_Overwrite Answer = TScl_Overwrite::Cancel;
    int Choice = -2; // -2: take the preselected one
    int Asked = 0;
    QStringList Offered;
    int Preselected = -1;

    QString Catalogue() const { return IEC_Catalog_Dir(Dir.path() + QStringLiteral("/Plant")); }
    TScl_Import_Result Run(const QString& source)
    {
        TScl_Import_Hooks hooks;
        hooks.Ask_Overwrite = [this] {
            ++Asked;
            return Answer;
        };
        hooks.Choose_IED = [this](const QStringList& names, int preselect) {
            Offered = names;
            Preselected = preselect;
            return Choice == -2 ? preselect : Choice;
        };
        return Import_Scl_File(Config, Catalogue(), source, hooks);
    }
    QStringList Names() const
    {
        QStringList out;
        for (const TIEC_Dev_Entry& e : Config.List_IEC_Dev)
            out << e.IED_Name();
        return out;
    }
};

const QString Two_Ieds = Test_Data(QStringLiteral("scl/two_ieds.scd"));

TEST(Scl_Import, Copies_Into_A_New_Catalogue_And_Adds_The_Chosen_IED)
{
    TImport t;
    t.Choice = 1;
    const TScl_Import_Result r = t.Run(Two_Ieds);
    ASSERT_EQ(r.Status, TStatus::Added) << r.Message.toStdString();
    EXPECT_EQ(r.Device, 0);
    EXPECT_EQ(t.Asked, 0);
    EXPECT_EQ(t.Offered, QStringList({"P1", "P2"}));
    EXPECT_EQ(t.Preselected, 0);
    EXPECT_EQ(Read_Test_File(t.Catalogue() + QStringLiteral("/two_ieds.scd")), Read_Test_File(Two_Ieds));
    EXPECT_EQ(t.Names(), QStringList({"P2"}));
    EXPECT_EQ(t.Config.List_IEC_Dev[0].File_Name, QStringLiteral("two_ieds.scd"));

    // The same file again (keeping the catalogue's copy) offers the IED not
    // listed yet; once both are listed, the first.
    t.Answer = TScl_Overwrite::No;
    t.Choice = -2;
    EXPECT_EQ(t.Run(Two_Ieds).Status, TStatus::Added);
    EXPECT_EQ(t.Asked, 1);
    EXPECT_EQ(t.Names(), QStringList({"P2", "P1"}));
    EXPECT_EQ(t.Run(Two_Ieds).Status, TStatus::Added);
    EXPECT_EQ(t.Preselected, 0);

    // A file of one IED asks nothing.
    t.Offered.clear();
    EXPECT_EQ(t.Run(Test_Data(QStringLiteral("scl/self_reference.icd"))).Status, TStatus::Added);
    EXPECT_TRUE(t.Offered.isEmpty());
}

TEST(Scl_Import, The_Overwrite_Answer_Decides_Which_Copy_Is_Read)
{
    const QByteArray older = "<SCL><IED name=\"OLD\"/><DataTypeTemplates/></SCL>";
    for (const TScl_Overwrite answer : {TScl_Overwrite::Yes, TScl_Overwrite::No, TScl_Overwrite::Cancel}) {
        SCOPED_TRACE(static_cast<int>(answer));
        TImport t;
        Write_Test_File(t.Catalogue() + QStringLiteral("/two_ieds.scd"), older);
        t.Answer = answer;
        const TScl_Import_Result r = t.Run(Two_Ieds);
        EXPECT_EQ(t.Asked, 1);
        const QByteArray kept = Read_Test_File(t.Catalogue() + QStringLiteral("/two_ieds.scd"));
        switch (answer) {
        case TScl_Overwrite::Yes:
            EXPECT_EQ(r.Status, TStatus::Added);
            EXPECT_EQ(kept, Read_Test_File(Two_Ieds));
            EXPECT_EQ(t.Names(), QStringList({"P1"}));
            break;
        case TScl_Overwrite::No:
            EXPECT_EQ(r.Status, TStatus::Added);
            EXPECT_EQ(kept, older);
            EXPECT_EQ(t.Names(), QStringList({"OLD"}));
            break;
        case TScl_Overwrite::Cancel:
            EXPECT_EQ(r.Status, TStatus::Cancelled);
            EXPECT_EQ(kept, older);
            EXPECT_TRUE(t.Names().isEmpty());
            break;
        }
        EXPECT_FALSE(QFileInfo::exists(t.Catalogue() + QStringLiteral("/two_ieds.scd.replaced")));
    }
}

// Devices already listed come from the catalogue's copy: replacing it with a
// file that gives no device, or stopping at the IED choice, puts it back.
TEST(Scl_Import, A_Replaced_Copy_Comes_Back_When_No_Device_Is_Added)
{
    const QByteArray older = "<SCL><IED name=\"OLD\"/><DataTypeTemplates/></SCL>";
    struct TCase
    {
        const char* Name;
        QByteArray Newer;
        int Choice;
        TStatus Status;
    };
    const TCase cases[] = {
        {"not well-formed", "<SCL><IED name=\"A\">", -2, TStatus::Failed},
        {"no IED", "<SCL><Substation name=\"S1\"/></SCL>", -2, TStatus::Failed},
        {"stopped at the IED choice", Read_Test_File(Two_Ieds), -1, TStatus::Cancelled},
        {"the catalogue's own file", older, -2, TStatus::Added},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TImport t;
        const QString copy = t.Catalogue() + QStringLiteral("/plant.scd");
        Write_Test_File(copy, older);
        const bool own = k.Newer == older;
        const QString source = own ? copy : t.Dir.path() + QStringLiteral("/in/plant.scd");
        if (!own)
            Write_Test_File(source, k.Newer);
        t.Answer = TScl_Overwrite::Yes;
        t.Choice = k.Choice;
        EXPECT_EQ(t.Run(source).Status, k.Status);
        EXPECT_EQ(Read_Test_File(copy), older);
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".replaced")));
    }
}

TEST(Scl_Import, Failures_Add_Nothing_And_Say_Why)
{
    struct TCase
    {
        const char* Name;
        QByteArray Source; // written as the source file; empty: none
        const char* Message;
    };
    const TCase cases[] = {
        {"a source that cannot be read", "", "cannot be copied into the catalogue"},
        {"not well-formed", "<SCL><IED name=\"A\">", "broken.scd: line 1"},
        {"no IED", "<SCL><Substation name=\"S1\"/><DataTypeTemplates/></SCL>", "holds no IED"},
        {"another kind of XML", "<BACnet_to_Modbus/>", "holds no IED"},
        {"no DataTypeTemplates", "<SCL><IED name=\"A\"/></SCL>", "no element \"DataTypeTemplates\""},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        TImport t;
        const QString source = t.Dir.path() + QStringLiteral("/in/broken.scd");
        if (!k.Source.isEmpty())
            Write_Test_File(source, k.Source);
        const TScl_Import_Result r = t.Run(source);
        EXPECT_EQ(r.Status, TStatus::Failed);
        EXPECT_TRUE(r.Message.contains(QLatin1String(k.Message))) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(QStringLiteral("broken.scd"))) << r.Message.toStdString();
        EXPECT_TRUE(t.Config.List_IEC_Dev.empty());
        // The catalogue keeps no file that gave no device: a later import of
        // it would ask to overwrite a file that was never kept.
        EXPECT_FALSE(QFileInfo::exists(t.Catalogue() + QStringLiteral("/broken.scd")));
    }

    // A catalogue folder that cannot be made.
    TImport t;
    Write_Test_File(t.Dir.path() + QStringLiteral("/Plant"), "a file, not a folder");
    const TScl_Import_Result r = t.Run(Two_Ieds);
    EXPECT_EQ(r.Status, TStatus::Failed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("ICD_Catalog"))) << r.Message.toStdString();

    // Stopping at the choice of the IED adds nothing and keeps no copy.
    TImport c;
    c.Choice = -1;
    EXPECT_EQ(c.Run(Two_Ieds).Status, TStatus::Cancelled);
    EXPECT_TRUE(c.Config.List_IEC_Dev.empty());
    EXPECT_FALSE(QFileInfo::exists(c.Catalogue() + QStringLiteral("/two_ieds.scd")));
    EXPECT_EQ(QDir(c.Catalogue()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A re-import that replaces the catalogue's copy, killed at each step of its
// save: the copy is there, whole, old or new, at every moment.
TEST(Scl_Import, The_Catalogue_Copy_Survives_A_Kill_During_A_Replace)
{
    const QByteArray older = Read_Test_File(Two_Ieds);
    for (const TSave_Step step : {TSave_Step::Write, TSave_Step::Sync, TSave_Step::Renamed}) {
        TImport t;
        const QString copy = t.Catalogue() + QStringLiteral("/plant.scd");
        Write_Test_File(copy, older);
        const QString source = t.Dir.path() + QStringLiteral("/in/plant.scd");
        const QByteArray newer = older + "<!-- revised -->";
        Write_Test_File(source, newer);
        t.Answer = TScl_Overwrite::Yes;
        ASSERT_TRUE(Killed_At_Save_Step(step, QStringLiteral("/plant.scd"), [&] { t.Run(source); }));
        EXPECT_EQ(Read_Test_File(copy), step == TSave_Step::Renamed ? newer : older);
    }
}

// A full disk while copying into the catalogue is said as such, and leaves
// no copy (none where there was none; the old one where there was).
TEST(Scl_Import, A_Full_Disk_Says_So_And_Leaves_No_Empty_Copy)
{
    const auto reset = qScopeGuard([] { Set_Save_Fault_Hook(nullptr); });
    Set_Save_Fault_Hook([](TSave_Step s, const QString& p) {
        return s == TSave_Step::Write && p.endsWith(QStringLiteral(".scd")) ? ENOSPC : 0;
    });
    TImport t;
    const TScl_Import_Result r = t.Run(Two_Ieds);
    EXPECT_EQ(r.Status, TStatus::Failed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("No space left on device"))) << r.Message.toStdString();
    EXPECT_EQ(QDir(t.Catalogue()).entryList(QDir::Files | QDir::Hidden), QStringList());

    TImport again;
    const QString copy = again.Catalogue() + QStringLiteral("/two_ieds.scd");
    Write_Test_File(copy, "old copy");
    again.Answer = TScl_Overwrite::Yes;
    EXPECT_EQ(again.Run(Two_Ieds).Status, TStatus::Failed);
    EXPECT_EQ(Read_Test_File(copy), QByteArray("old copy"));
    EXPECT_EQ(QDir(again.Catalogue()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("two_ieds.scd")});
}

TEST(Scl_Import, Real_Substation_File)
{
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    TImport t;
    t.Choice = 8;
    const QString source = Scl_Corpus_Dir() + QStringLiteral("/oscd-subscriber-later-binding/GOOSE-2007B4-LGOS.scd");
    const TScl_Import_Result r = t.Run(source);
    ASSERT_EQ(r.Status, TStatus::Added) << r.Message.toStdString();
    EXPECT_EQ(t.Offered.size(), 10);
    EXPECT_EQ(t.Names(), QStringList({"GOOSE_Publisher"}));
    const TIEC_Device& d = *t.Config.List_IEC_Dev[0].Device;
    EXPECT_FALSE(d.List_LDevice().empty());

    // Saved and loaded again, the same IED comes back from the catalogue.
    const QString file = t.Dir.path() + QStringLiteral("/Plant/IEC_61850_Client.xml");
    Save_IEC_Access(file, t.Config);
    TIEC_Access_Config again;
    const TIEC_Load_Report loaded = Load_IEC_Access(file, t.Catalogue(), again);
    ASSERT_EQ(loaded.Status, TXml_Status::Ok) << loaded.Message.toStdString();
    ASSERT_EQ(again.List_IEC_Dev.size(), 1u);
    EXPECT_EQ(again.List_IEC_Dev[0].Device->Name(), QStringLiteral("GOOSE_Publisher"));
    EXPECT_EQ(again.List_IEC_Dev[0].Device->List_LDevice().size(), d.List_LDevice().size());
}

} // namespace
