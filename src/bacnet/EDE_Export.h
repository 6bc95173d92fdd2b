#pragma once

#include "App_State.h"
#include "BACnet_Access_File.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The EDE export: a CSV description of the configured BACnet device, one line
// per object of the two access tables, for import into BACnet workstations.
//
// Two layouts:
// - Stated: seven header lines and seven columns, every field followed by ";",
//   CR LF after every line, Windows-1252 (a character it cannot hold is
//   written as one "?"). No text is changed: a ";" in a mnemonic, a unit or
//   the project name shifts its line's columns, and a warning says so. This is
//   the file the gateway's tools expect.
// - Standard: the B.I.G.-EU layout that common EDE readers bind by title or by
//   position: eight preamble lines, sixteen fields on every line, a Device
//   row, settable, supports COV, unit-code and vendor-specific-address; no
//   ";" or quote inside a text field. UTF-8 without byte order mark, valid
//   whatever the project files hold. Beside it NAME_ObjTypes.csv and
//   NAME_Units.csv list the object types and units the file uses.
//
// Both read ParGen.xml and BACnet_Slave_SetAccess.xml afresh on every export
// and list the device the image compiler makes of them: its device instance
// and name, and only the rows it makes objects of, each with the instance the
// device gives it. A byte of a project file that is not UTF-8 is read as
// U+FFFD.

enum class TEDE_Layout { Stated, Standard };

// The save dialog's filters, in this order.
inline constexpr const char* EDE_Filter_Stated = "CSV (MS-DOS) (*.csv)";
inline constexpr const char* EDE_Filter_Standard = "EDE standard layout (*.csv)";

// Layout versions the standard layout offers: "2.3" (default) and "2".
inline constexpr const char* EDE_Layout_Version_Default = "2.3";
const QStringList& EDE_Layout_Versions();

struct TEDE_Options
{
    QString Project_Name;
    TEDE_Layout Layout = TEDE_Layout::Stated;
    QString Layout_Version = QString::fromLatin1(EDE_Layout_Version_Default); // standard layout only
    QDateTime Time_Stamp; // local date and time written in the header; invalid: now
};

// What may break a reader of the file. The file is still written.
enum class TEDE_Problem {
    Column_Shift,       // stated: ";" or a line break in the mnemonic, the unit or the project name
    Lost_Character,     // stated: a character Windows-1252 cannot hold, written as "?"
    Empty_Name,         // the object name is empty
    Repeated_Keyname,   // another object has the same keyname
    Repeated_Name,      // another object has the same object name
    Text_Changed,       // standard: ";" became ",", quotes and line breaks dropped
    No_Device_Instance, // the whole file: ParGen.xml gives no readable device instance (the default is written)
    No_Device_Object,   // the compiler makes no object of the row's type name: the row is not written
    Not_Utf8,           // the whole file: File holds bytes that are not UTF-8, read as U+FFFD
};

// The text of the whole file a warning is about, for a warning with Row 0.
enum class TEDE_Field { None, Project_Name, Device_Name };

struct TEDE_Warning
{
    TEDE_Problem Problem;
    TBACnet_Table Table = TBACnet_Table::Read;
    int Row = 0; // 1-based row of its table; 0 for a warning on the whole file
    TEDE_Field Field = TEDE_Field::None;
    QString File; // Not_Utf8: the project file
};

struct TEDE_File
{
    QString Path;
    QByteArray Bytes;
};

struct TEDE_Export
{
    std::vector<TEDE_File> Files;       // the EDE file first, then the standard layout's two lists
    std::vector<TEDE_Warning> Warnings; // whole-file ones first, then by row order
    int Object_Count = 0;               // objects of the two tables written (the Device row not counted)
};

// The name step 5 writes for a name chosen in the save dialog: ".csv" is
// appended unless the name already ends in ".csv" in any letter case
// (plant.txt gives plant.txt.csv).
QString EDE_File_Name(const QString& chosen);

// The files an export to file_name writes: file_name, and for the standard
// layout NAME_ObjTypes.csv and NAME_Units.csv beside it (NAME: file_name
// without a final ".csv").
QStringList EDE_Output_Paths(const QString& file_name, TEDE_Layout layout);

// Those of EDE_Output_Paths that exist already (the overwrite question).
QStringList Existing_EDE_Files(const QString& file_name, TEDE_Layout layout);

// Builds every file of the export in memory, writing nothing. A missing
// ParGen.xml gives device instance 0, no device name and 16-character names,
// as in the image; a missing BACnet_Slave_SetAccess.xml gives no objects.
// Throws TTessitor_Error with the reader's message when either file cannot be
// read or is not well-formed, or the access file lacks BACnet_in_Read or
// BACnet_in_Write.
TEDE_Export Build_EDE_File(const QString& file_name, const QString& file_pargen, const QString& file_access,
                           const TEDE_Options& options);

// Writes the files of an export as one set (Write_File_Set_Atomic): a
// failure or a kill leaves the old files or the new ones. Throws
// TTessitor_Error naming the file and the system's reason.
void Write_EDE_Files(const TEDE_Export& ede);

// Build_EDE_File, then Write_EDE_Files. Nothing is written when it throws
// before the files are complete.
TEDE_Export Create_EDE_File(const QString& file_name, const QString& file_pargen, const QString& file_access,
                            const TEDE_Options& options);

// Texts of step 5, from the main window's block of the text table.
inline constexpr int Text_EDE_Replace = 70;        // overwrite question
inline constexpr int Text_EDE_Written = 71;        // followed by the written files
inline constexpr int Text_EDE_Warnings = 72;       // heading of the warning list
inline constexpr int Text_EDE_Read_Row = 73;       // followed by a row number
inline constexpr int Text_EDE_Write_Row = 74;      // followed by a row number
inline constexpr int Text_EDE_Problem_First = 75;  // one text per TEDE_Problem up to No_Device_Instance
inline constexpr int Text_EDE_Not_Listed = 82;     // followed by the number of lines left out
inline constexpr int Text_EDE_Layout_Version = 83; // label of the layout version choice
inline constexpr int Text_EDE_No_Device_Object = 84;
inline constexpr int Text_EDE_Project_Name = 85; // followed by a problem
inline constexpr int Text_EDE_Device_Name = 86;  // followed by a problem
inline constexpr int Text_EDE_Not_Utf8 = 87;     // after the file's name

// The overwrite question naming the files that exist.
QString EDE_Replace_Question(const TApp_State& state, const QStringList& existing);

// One line per warning ("BACnet in Read, row 3: the object name is empty",
// "Project name: ..."), under the heading. At most max_lines lines (0: all),
// then a line with the number left out. Empty when there is no warning.
QString EDE_Warning_Text(const TApp_State& state, const std::vector<TEDE_Warning>& warnings, int max_lines = 0);

// The message after an export: the written files, then the warnings.
QString EDE_Done_Text(const TApp_State& state, const TEDE_Export& ede, int max_lines = 0);
