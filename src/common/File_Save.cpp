#include "File_Save.h"

#include "File_Guard.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TSave_Fault_Hook Fault_Hook;

int Fault(TSave_Step step, const QString& path)
{
    return Fault_Hook ? Fault_Hook(step, path) : 0;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString Reason(int error)
{
    return System_Reason(error);
}

[[noreturn]] void Fail(const QString& path, const QString& reason, const QString& outcome)
{
    throw TTessitor_Error(QStringLiteral("Cannot write %1: %2. %3").arg(Native(path), reason, outcome));
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What a save would replace at path, once links are followed: the path to
// write (the file a link names), or a reason why nothing may be written.
struct TTarget
{
    QString Path;
    QString Problem;
};

TTarget Resolve_Target(const QString& path)
{
    if (path.isEmpty())
        return {path, QStringLiteral("no file name")};
    const QByteArray native = Encoded(path);
    struct stat st
    {};
    if (::stat(native.constData(), &st) != 0) {
        const int error = errno;
        if (error != ENOENT)
            return {path, Reason(error)};
        // Nothing there (or a link to nothing, which the new file replaces):
        // the folder must exist.
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return {path, QStringLiteral("the folder %1 does not exist").arg(Native(info.absolutePath()))};
        return {folder + QLatin1Char('/') + info.fileName(), QString()};
    }
    if (S_ISDIR(st.st_mode))
        return {path, QStringLiteral("it is a folder, not a file")};
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return {path, QStringLiteral("it is a device, not a regular file")};
    if (S_ISFIFO(st.st_mode))
        return {path, QStringLiteral("it is a FIFO, not a regular file")};
    if (!S_ISREG(st.st_mode))
        return {path, QStringLiteral("not a regular file")};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return {canonical.isEmpty() ? path : canonical, QString()};
}

// Temporary files are hidden beside their target, named after it and the
// save's tag, so the next save of the same file or set can find what a kill
// left behind.
QString Temp_Prefix(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.');
}
const QString Temp_Suffix = QStringLiteral(".tessitor-tmp");

QString Temp_Path(const QString& target, const QString& tag)
{
    return Temp_Prefix(target) + tag + Temp_Suffix;
}

QString New_Tag()
{
    return QString::number(QRandomGenerator::system()->generate64() & 0xFFFFFFFFFFFFull, 36);
}

void Sync_Folder(const QString& folder)
{
    // Makes the renames durable; a folder that cannot be synced (some file
    // systems refuse) has still taken them.
    const int fd = ::open(Encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes data into a new temporary file for target, flushed to the disk.
// Returns 0 or the errno of the step that failed; the temporary file is gone
// then.
int Write_Temp(const QString& target, const QString& temp, const QByteArray& data)
{
    const QByteArray native = Encoded(temp);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    // The new file keeps the old one's permissions.
    struct stat st
    {};
    if (::stat(Encoded(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);
    const char* p = data.constData();
    qsizetype left = data.size();
    error = Fault(TSave_Step::Write, target);
    while (error == 0 && left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
        } else {
            p += n;
            left -= n;
        }
    }
    if (error == 0)
        error = Fault(TSave_Step::Sync, target);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(native.constData());
    return error;
}

int Rename(const QString& from, const QString& to)
{
    return ::rename(Encoded(from).constData(), Encoded(to).constData()) == 0 ? 0 : errno;
}

// Removes the temporary files of target that an earlier save left (a kill
// between writing and renaming). keep: a temporary file still needed.
void Clear_Temps(const QString& target, const QString& keep = QString())
{
    const QFileInfo info(target);
    const QString prefix = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDir dir(info.absolutePath());
    const QStringList names =
        dir.entryList({prefix + QLatin1Char('*') + Temp_Suffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& n : names) {
        const QString full = dir.filePath(n);
        if (full != keep)
            ::unlink(Encoded(full).constData());
    }
}

// The swap note of a set: hidden beside the first member, named after it.
QString Note_Path(const QString& first)
{
    const QFileInfo info(first);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tessitor-swap");
}

// The note holds the save's tag, then one member's file name a line.
QByteArray Note_Bytes(const QString& tag, const std::vector<QString>& targets)
{
    QByteArray out = tag.toUtf8() + '\n';
    for (const QString& t : targets)
        out += QFileInfo(t).fileName().toUtf8() + '\n';
    return out;
}

// Renames each member's temporary file of the save tagged tag into place;
// members already renamed are passed over.
void Finish_Renames(const std::vector<QString>& targets, const QString& tag)
{
    for (const QString& t : targets) {
        const QString temp = Temp_Path(t, tag);
        if (!QFileInfo::exists(temp))
            continue;
        if (const int error = Rename(temp, t))
            Fail(t, Reason(error), QStringLiteral("The new set is complete in its temporary files; save again."));
        Fault(TSave_Step::Renamed, t);
    }
}

// Reads a set's swap note. Its tag is empty when there is none.
QString Read_Note(const QString& note)
{
    QFile f(note);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = f.readLine(256).trimmed();
    return QString::fromUtf8(head);
}

void Complete_Set(const std::vector<QString>& targets)
{
    const QString note = Note_Path(targets.front());
    const QString tag = Read_Note(note);
    if (!tag.isEmpty()) {
        // The set was complete when the note was written: finish it.
        Finish_Renames(targets, tag);
        Sync_Folder(QFileInfo(note).absolutePath());
    }
    if (QFileInfo::exists(note) || QFileInfo(note).isSymLink())
        ::unlink(Encoded(note).constData());
    for (const QString& t : targets)
        Clear_Temps(t);
}

std::vector<QString> Resolve_Set(const std::vector<QString>& paths)
{
    std::vector<QString> targets;
    std::set<QString> names;
    QString folder;
    for (const QString& p : paths) {
        const TTarget t = Resolve_Target(p);
        if (!t.Problem.isEmpty())
            Fail(p, t.Problem, QStringLiteral("Nothing was written."));
        const QFileInfo info(t.Path);
        // One folder, so that one note and renames within it make the swap.
        if (folder.isEmpty())
            folder = info.absolutePath();
        else if (info.absolutePath() != folder)
            Fail(p, QStringLiteral("the files of one set must lie in one folder"),
                 QStringLiteral("Nothing was written."));
        if (!names.insert(info.fileName()).second)
            Fail(p, QStringLiteral("named twice in one set"), QStringLiteral("Nothing was written."));
        targets.push_back(info.absoluteFilePath());
    }
    return targets;
}

} // namespace

QString Save_Target_Problem(const QString& path)
{
    return Resolve_Target(path).Problem;
}

void Write_File_Atomic(const QString& path, const QByteArray& data)
{
    const TTarget t = Resolve_Target(path);
    if (!t.Problem.isEmpty())
        Fail(path, t.Problem, QStringLiteral("Nothing was written."));
    Clear_Temps(t.Path);
    const QString temp = Temp_Path(t.Path, New_Tag());
    if (const int error = Write_Temp(t.Path, temp, data))
        Fail(path, Reason(error), QStringLiteral("The old file is unchanged."));
    if (const int error = Rename(temp, t.Path)) {
        ::unlink(Encoded(temp).constData());
        Fail(path, Reason(error), QStringLiteral("The old file is unchanged."));
    }
    Fault(TSave_Step::Renamed, t.Path);
    Sync_Folder(QFileInfo(t.Path).absolutePath());
}

void Write_File_Set_Atomic(const std::vector<TFile_Part>& parts)
{
    if (parts.empty())
        return;
    std::vector<QString> paths;
    for (const TFile_Part& p : parts)
        paths.push_back(p.Path);
    const std::vector<QString> targets = Resolve_Set(paths);
    Complete_Set(targets);

    const QString tag = New_Tag();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (const int error = Write_Temp(targets[i], Temp_Path(targets[i], tag), parts[i].Bytes)) {
            for (size_t k = 0; k < i; ++k)
                ::unlink(Encoded(Temp_Path(targets[k], tag)).constData());
            Fail(parts[i].Path, Reason(error), QStringLiteral("No file of the set was changed."));
        }
    }
    // The note is the moment of the swap: once it is on disk the set is the
    // new one, whatever happens to the renames.
    const QString note = Note_Path(targets.front());
    try {
        Write_File_Atomic(note, Note_Bytes(tag, targets));
        if (const int error = Fault(TSave_Step::Note_Written, note))
            Fail(note, Reason(error), QStringLiteral("No file of the set was changed."));
    } catch (const TTessitor_Error&) {
        for (const QString& t : targets)
            ::unlink(Encoded(Temp_Path(t, tag)).constData());
        ::unlink(Encoded(note).constData());
        throw;
    }
    Finish_Renames(targets, tag);
    Sync_Folder(QFileInfo(note).absolutePath());
    ::unlink(Encoded(note).constData());
    Fault(TSave_Step::Note_Removed, note);
}

void Complete_File_Set(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    std::vector<QString> targets;
    for (const QString& p : paths) {
        const TTarget t = Resolve_Target(p);
        // A member that cannot be saved cannot be swapped either: its set
        // has nothing unfinished.
        if (!t.Problem.isEmpty())
            return;
        targets.push_back(t.Path);
    }
    Complete_Set(targets);
}

void Set_Save_Fault_Hook(TSave_Fault_Hook hook)
{
    Fault_Hook = std::move(hook);
}
