#pragma once

#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <vector>

// The job file "Ethernet_Update.xml" that hands an update to the external
// updater: written by the update window, read back by the stand-in updater.

inline constexpr const char* Update_Job_File_Name = "Ethernet_Update.xml";
inline constexpr const char* Firmware_File_Name = "Sim40512.sim";

// What the user chose in the update window. Option is the item index of
// "Firmware + Configuration" (0), "Firmware" (1), "Configuration" (2).
enum class TUpdate_Option { Firmware_Configuration = 0, Firmware = 1, Configuration = 2 };

// Name of the updater executable in dir_program (with the platform's suffix).
QString Updater_Program_Path(const QString& dir_program);

// Path of the job file in dir_program.
QString Update_Job_Path(const QString& dir_program);

// Builds the job document: root Ethernet_Update and its children in their
// fixed order, one Operation per transfer (firmware from dir_master, the three
// bank files from dir_project/bin), file names as absolute native paths.
// bacnet_type 1 selects protection "0x227", any other value "0x226".
// Throws TTessitor_Error for an option outside 0..2 (a job with no transfer
// would be handed to the updater as if it meant something).
void Build_Update_Job(pugi::xml_document& doc, const QString& ip_address, int option, bool read_back, int bacnet_type,
                      const QString& dir_master, const QString& dir_project);

// Builds the job and saves it as dir_program/Ethernet_Update.xml through a
// temporary file, so a failed write leaves any earlier job whole. Throws
// TTessitor_Error (bad option, or the file's name and the system's reason).
// Returns the path written.
QString Compile_XML_Parameter_New_Boot(const QString& ip_address, int option, bool read_back, int bacnet_type,
                                       const QString& dir_master, const QString& dir_project,
                                       const QString& dir_program);

// One transfer of a job as the updater sees it.
struct TUpdate_Operation
{
    QString File_Name;
    quint32 Start_Address = 0;
    QString Start_Address_Text;
    qint64 File_Size = 0;
    bool Read_Back = false;
    bool Go_To_App_After = false;
};

struct TUpdate_Job
{
    QString IP_Address;
    QString Protection;
    std::vector<TUpdate_Operation> Operations;
};

// Reads and checks a job file: the root element, every element of the root
// and of each Operation, a device address of four numbers 0..255, at least
// one operation, each operation's file present and its start address a
// hexadecimal "0x" number. Throws TTessitor_Error naming the file and the
// first fault found.
TUpdate_Job Read_Update_Job(const QString& path);

// Reads "0x" followed by 1 to 8 hexadecimal digits. False for anything else.
bool Parse_Hex_Address(const QString& text, quint32& value);
