/*
 * Reads a user's file whole, but only after checking, on the descriptor actually opened, that it
 * is a regular file no larger than its kind's limit, and turns system errors into sentences a user
 * reads. The callback overload leaves the buffer to the caller. The QByteArray overload wraps it:
 * the callback resizes the array, and afterwards the array is cut to the bytes read, or emptied on
 * failure. Path_Follow_Problem separately says why a path cannot be followed to a file.
 */
#include "File_Guard.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used only to print the limit in whole megabytes, so a 256 MiB limit reads as "256 MB".
constexpr qint64 MiB = 1024 * 1024;

const char* Kind_Name(TFile_Kind kind)
{
    switch (kind) {
    case TFile_Kind::Settings:
        return "a settings file";
    case TFile_Kind::Language:
        return "a language file";
    case TFile_Kind::Project:
        return "a project file";
    case TFile_Kind::Scl:
        return "an SCL file";
    }
    return "a file";
}

TFile_Read Refused(const QString& path, const QString& reason)
{
    return {TFile_Status::Refused,
            QStringLiteral("%1: cannot be read: %2").arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

QString System_Reason(int error)
{
    if (error == ELOOP)
        return QStringLiteral("a loop of symbolic links");
    return QString::fromLocal8Bit(std::strerror(error));
}

QString Path_Follow_Problem(const QString& path)
{
    struct stat st
    {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        return QString();
    const int error = errno;
    struct stat link
    {};
    // stat gives ENOENT both when nothing is there and when a link's target is missing; lstat
    // finding the link itself tells the two apart.
    if (error == ENOENT && ::lstat(QFile::encodeName(path).constData(), &link) == 0 && S_ISLNK(link.st_mode))
        return QStringLiteral("a link to a missing file");
    return System_Reason(error);
}

TFile_Read Read_Guarded_File(const QString& path, TFile_Kind kind, const std::function<char*(std::size_t)>& allocate,
                             std::size_t& size)
{
    size = 0;
    // Opened without blocking so that a FIFO put in place of the file after
    // any earlier look cannot hold the reader; the checks below then look at
    // what was actually opened.
    const QByteArray native = QFile::encodeName(path);
    // An empty encoded name is reported as missing without calling open.
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = native.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR)
            return {TFile_Status::Missing, QStringLiteral("%1: file not found").arg(QDir::toNativeSeparators(path))};
        return Refused(path, System_Reason(error));
    }
    QFile file;
    // From here the QFile owns fd and closes it on every return; only when adopting it fails is fd
    // closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(path, file.errorString());
    }
    struct stat st
    {};
    if (::fstat(fd, &st) != 0)
        return Refused(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return Refused(path, S_ISDIR(st.st_mode) ? QStringLiteral("it is a folder, not a file")
                                                 : QStringLiteral("not a regular file"));
    const qint64 limit = File_Size_Limit(kind);
    if (st.st_size > limit)
        return Refused(path, QStringLiteral("%1 bytes, more than the %2 MB allowed for %3")
                                 .arg(static_cast<qint64>(st.st_size))
                                 .arg(limit / MiB)
                                 .arg(QLatin1String(Kind_Name(kind))));

    const std::size_t expected = static_cast<std::size_t>(st.st_size);
    // At least one byte is asked for, so an empty file still gets a buffer, while size stays 0.
    char* buffer = allocate(expected > 0 ? expected : 1);
    // No more than the size seen is read, so a file that grows meanwhile
    // cannot take the reader past the limit.
    std::size_t got = 0;
    while (got < expected) {
        const qint64 n = file.read(buffer + got, static_cast<qint64>(expected - got));
        if (n < 0)
            return Refused(path, file.errorString());
        // A file that shrank after fstat ends the loop early; 100 bytes expected and 60 read gives
        // size 60.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    size = got;
    return {};
}

TFile_Read Read_Guarded_File(const QString& path, TFile_Kind kind, QByteArray& data)
{
    data.clear();
    std::size_t size = 0;
    const TFile_Read r = Read_Guarded_File(
        path, kind,
        [&](std::size_t n) {
            data.resize(static_cast<qsizetype>(n));
            return data.data();
        },
        size);
    // On failure the callback may already have resized data, so it is emptied; on success it is
    // trimmed to the bytes actually read.
    data.resize(r.Status == TFile_Status::Ok ? static_cast<qsizetype>(size) : 0);
    return r;
}
