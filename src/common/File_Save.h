#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The one way the program puts a file on disk. A file is written whole into
// a temporary file beside it, flushed to the disk and checked, then renamed
// over the old one: a full disk, a failed write or a kill leaves the old file
// whole, and every failure is reported with the file and the system's reason.
//
// A target that exists and is not a regular file once links are followed (a
// device, a FIFO, a folder) is refused: renaming over it would replace the
// node itself. A link to a regular file is followed, and the file it names is
// replaced.
//
// Files that belong together (the three banks; an EDE file and its
// companions) are written as a set, all in one folder. Every member is first
// complete in its temporary file; then a swap note naming the set is written,
// and from that moment the set counts as the new one; then the members are
// renamed into place and the note is removed. A kill before the note leaves
// the old set and temporary files, which the next save of the set clears; a
// kill after it leaves the note, and the next save of the set (or
// Complete_File_Set, before the set is used) first finishes the renames, so
// the old and new members are never taken together.

struct TFile_Part
{
    QString Path;
    QByteArray Bytes;
};

// Writes data to path as described above. Throws TTessitor_Error naming the
// file and the reason; the old file is then unchanged.
void Write_File_Atomic(const QString& path, const QByteArray& data);

// Writes every part as one set. All parts lie in one folder and have
// distinct names. Throws TTessitor_Error naming the file and the reason; the
// old set is then unchanged.
void Write_File_Set_Atomic(const std::vector<TFile_Part>& parts);

// Finishes a swap of the set of paths that a kill interrupted, and clears the
// temporary files of an unfinished save of that set. Throws TTessitor_Error
// when a rename fails.
void Complete_File_Set(const QStringList& paths);

// Why a file at path cannot be replaced by a save: empty when it can (a
// regular file, a link to one, or nothing there yet in an existing folder).
QString Save_Target_Problem(const QString& path);

// For tests: called at each step of a save with the step and the file. At
// Write, Sync and Note_Written it may return an errno value that the step
// then fails with (0: go on); at any step it may end the process, standing
// for a kill.
enum class TSave_Step { Write, Sync, Note_Written, Renamed, Note_Removed };
using TSave_Fault_Hook = std::function<int(TSave_Step, const QString& path)>;
void Set_Save_Fault_Hook(TSave_Fault_Hook hook);
