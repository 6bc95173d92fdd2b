#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

// The one way the program reads a user's file (settings, language files,
// project files, SCL files). Before a byte is read it refuses anything that
// is not a regular file once links are followed (a FIFO would block the
// reader for ever, a link to /dev/zero would fill the memory) and anything
// larger than the limit of its kind.

enum class TFile_Kind { Settings, Language, Project, Scl };

// The largest file of the kind that is read, in bytes. Settings and language
// files are a few kilobytes; project files with the largest tables a few
// megabytes; substation SCL files reach hundreds of megabytes.
constexpr qint64 File_Size_Limit(TFile_Kind kind)
{
    constexpr qint64 MiB = 1024 * 1024;
    switch (kind) {
    case TFile_Kind::Settings:
        return 4 * MiB;
    case TFile_Kind::Language:
        return 8 * MiB;
    case TFile_Kind::Project:
        return 256 * MiB;
    case TFile_Kind::Scl:
        return 2048 * MiB;
    }
    return 0;
}

enum class TFile_Status { Ok, Missing, Refused };

struct TFile_Read
{
    TFile_Status Status = TFile_Status::Ok;
    QString Message; // for Missing and Refused: names the file and the reason
};

// Reads path whole. allocate(size) gives the memory for the contents (at
// least one byte even for an empty file); it may throw, and what it returned
// belongs to the caller whatever the outcome. size receives the number of
// bytes read. Missing: no file (or a dangling link) at path. Refused: not a
// regular file, above the limit, or it could not be opened or read.
TFile_Read Read_Guarded_File(const QString& path, TFile_Kind kind, const std::function<char*(std::size_t)>& allocate,
                             std::size_t& size);

// The same into a QByteArray (empty unless Ok).
TFile_Read Read_Guarded_File(const QString& path, TFile_Kind kind, QByteArray& data);

// The system's reason for errno value error, in words a user reads (a loop
// of symbolic links is named as such).
QString System_Reason(int error);

// Why path cannot be followed to a file: "a loop of symbolic links", "a link
// to a missing file", or the system's reason; empty when it can.
QString Path_Follow_Problem(const QString& path);
