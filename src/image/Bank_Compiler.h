#pragma once

#include "BACnet_Tables.h"
#include "IEC_Tables.h"
#include "Param_Block.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

struct TApp_State;

// The compiler of the configuration image: the project's three files in,
// three bank files out.
//
//   bank1.bin  parameter block (ParGen.xml)             2048 bytes, loaded at 0x07000
//   bank2.bin  IEC 61850 tables (IEC_61850_Client.xml)  variable,   loaded at 0x80000
//   bank3.bin  BACnet objects (BACnet_Slave_SetAccess)  67584 bytes, loaded at 0xA0000
//
// Entry points:
//   TBank_Compiler c;
//   TCompile_Summary s = c.Compile_Image(Project_Files(state));   // throws TTessitor_Error
//   c.Write_Bank_Files(state.Dir_Project + "/bin");                 // throws TTessitor_Error
// or Compile_And_Write(state) for both. A project file that does not exist
// counts as empty (ParGen.xml: the block's defaults, 16-character BACnet
// names; nothing carries over from an earlier compilation). Every error names the
// file and, where there is one, the row; after an error no bank file has been
// touched and the compiler keeps the banks of its previous compilation.

inline constexpr uint32_t Bank1_Load_Address = 0x07000;
inline constexpr uint32_t Bank2_Load_Address = 0x80000;
inline constexpr uint32_t Bank3_Load_Address = 0xA0000;

// Bank 2 must end where bank 3 begins in the device: the pointers of bank 2
// are device addresses, and one at 0xA0000 or above would point into bank 3.
inline constexpr qsizetype Bank2_Max_Size = Bank3_Load_Address - Bank2_Load_Address;

struct TProject_Files
{
    QString ParGen;
    QString IEC_61850_Client;
    QString BACnet_Slave_SetAccess;
};

// The three file paths of the open project (File_ParGen, ...).
TProject_Files Project_Files(const TApp_State& state);
// The three files inside a project folder.
TProject_Files Project_Files_In(const QString& project_dir);

struct TCompile_Summary
{
    std::array<qsizetype, 3> Bank_Length{}; // bytes of bank 1, 2, 3
    uint32_t Checksum = 0;                  // of the parameter block
    bool Desc_32_Chars = false;
    int Object_Count = 0;                                      // BACnet objects
    std::array<uint32_t, BACnet_Image_Groups> Object_Counts{}; // per image group
    int Variable_Count = 0;                                    // IEC 61850 variables
    int DataSet_Count = 0;
    int Member_Count = 0; // data-set members, all data sets together
};

class TBank_Compiler
{
public:
    // Builds the three banks in memory from the files. On error throws
    // TTessitor_Error and keeps the banks of the previous compilation.
    TCompile_Summary Compile_Image(const TProject_Files& files);

    // Writes bank1.bin, bank2.bin and bank3.bin of the last compilation into
    // dir, creating dir when missing, as one set (Write_File_Set_Atomic): a
    // failure or a kill leaves the three old files or the three new ones.
    // Throws TTessitor_Error naming the file that failed and the reason;
    // also when nothing has been compiled yet.
    void Write_Bank_Files(const QString& dir) const;

    bool Has_Image() const { return Compiled; }
    // Bank n (1..3) of the last compilation; empty before the first.
    const QByteArray& Bank(int n) const { return Banks[static_cast<size_t>(n - 1)]; }
    const TCompile_Summary& Summary() const { return Last_Summary; }

private:
    std::array<QByteArray, 3> Banks;
    TCompile_Summary Last_Summary;
    bool Compiled = false;
};

// Compiles the open project of state and writes its banks into
// Dir_Project + "/bin". Throws TTessitor_Error; no bank file is written when
// the compilation stops. The entry point of "Update Device".
TCompile_Summary Compile_And_Write(const TApp_State& state);

// The same for a project folder, writing into out_dir (project_dir + "/bin"
// when empty).
TCompile_Summary Compile_And_Write(const QString& project_dir, const QString& out_dir = QString());

// Whether the compiler takes the files, without writing anything: empty when
// they compile, else the message the compilation stops with. Never throws.
QString Compile_Fault(const TProject_Files& files);

// The same for IEC_61850_Client.xml alone (bank 2 and its limits), for the
// IEC 61850 access window, which must not be told about the other files.
QString IEC_Compile_Fault(const QString& iec_61850_client);

// "bank1.bin" .. "bank3.bin".
QString Bank_File_Name(int n);

// The three bank files in dir, in bank order.
QStringList Bank_File_Paths(const QString& dir);
