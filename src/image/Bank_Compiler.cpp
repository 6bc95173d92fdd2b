/*
 * Turns a project's three files into three in-memory banks and writes them as one set.
 * Compile_Image builds everything in locals: the parameter block first, since it yields the
 * description length the BACnet tables need, then the BACnet and IEC tables, whose load addresses
 * and object counts are stored in the block. Only after every bank has been serialized and its
 * length checked does it replace the kept banks and summary. Write_Bank_Files needs that stored
 * image; the free functions wrap a throwaway compiler for one-shot compilation, validation or
 * writing.
 */
#include "Bank_Compiler.h"

#include "File_Save.h"

#include "App_State.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <memory>

TProject_Files Project_Files(const TApp_State& state)
{
    return {state.File_ParGen, state.File_IEC_61850_Client, state.File_BACnet_Slave_SetAccess};
}

TProject_Files Project_Files_In(const QString& project_dir)
{
    const QString d = project_dir + QLatin1Char('/');
    return {d + QStringLiteral("ParGen.xml"), d + QStringLiteral("IEC_61850_Client.xml"),
            d + QStringLiteral("BACnet_Slave_SetAccess.xml")};
}

QString Bank_File_Name(int n)
{
    return QStringLiteral("bank%1.bin").arg(n);
}

TCompile_Summary TBank_Compiler::Compile_Image(const TProject_Files& files)
{
    // Everything is built in locals and handed over only at the end, so a
    // compilation that stops leaves the previous image whole.
    TParam_Block block;
    TBACnet_Tables bacnet;
    TIEC61850_Client iec;

    Init_Param_Block(block);
    Clear_BACnet_Tables(bacnet);
    Clear_IEC_Tables(iec);

    // Each compilation reads the description length afresh: a project without
    // ParGen.xml takes the default (16-character names), as its BACnet window
    // and EDE export do, whatever an earlier project used.
    bool desc_32 = false;
    // desc_32 comes out of the parameter block and decides the BACnet layout, so this load must
    // precede Load_BACnet_Tables.
    Load_Param_Block(files.ParGen, block, iec, desc_32);

    block.Put_U32(Param_Offset::BACnet_Table_Address, Bank3_Load_Address);
    Load_BACnet_Tables(files.BACnet_Slave_SetAccess, Bank3_Load_Address, desc_32, bacnet);
    for (int g = 0; g < BACnet_Image_Groups; ++g) {
        const int offset = Count_Offset(g);
        // The BACnet counts are added to whatever the block already holds at each group's count
        // offset, not stored in its place.
        block.Put_U32(offset, block.Get_U32(offset) + bacnet.Counts[g]);
    }

    block.Put_U32(Param_Offset::IEC_Table_Address, Bank2_Load_Address);
    // Bank2_Max_Size caps bank 2 so that its device addresses stay below bank 3.
    Load_IEC_Tables(files.IEC_61850_Client, Bank2_Load_Address, iec, Bank2_Max_Size);

    TBank_Buffer bank3(Bank3_Size);
    // Bank 2 is sized by the length Load_IEC_Tables computed; the other banks have fixed sizes.
    TBank_Buffer bank2(iec.Bank_Length);
    TBank_Buffer bank1(Param_Block_Size);
    const qsizetype len3 = Put_BACnet_Tables(bacnet, 0, bank3);
    const qsizetype len2 = Put_IEC_Tables(iec, 0, bank2);
    const qsizetype len1 = Put_Param_Block(block, 0, bank1);
    // A serializer that stopped short of its bank's size throws here, before anything kept by the
    // compiler changes.
    if (len1 != bank1.Size() || len2 != bank2.Size() || len3 != bank3.Size())
        throw TTessitor_Error(QStringLiteral("Internal error: the banks came out %1, %2 and %3 bytes long instead of "
                                             "%4, %5 and %6; nothing was written.")
                                  .arg(len1)
                                  .arg(len2)
                                  .arg(len3)
                                  .arg(bank1.Size())
                                  .arg(bank2.Size())
                                  .arg(bank3.Size()));

    TCompile_Summary s;
    s.Bank_Length = {len1, len2, len3};
    // The checksum is read from the block after Put_Param_Block has run.
    s.Checksum = block.Get_U32(Param_Offset::Checksum);
    s.Desc_32_Chars = desc_32;
    s.Object_Count = bacnet.Object_Count;
    s.Object_Counts = bacnet.Counts;
    s.Variable_Count = static_cast<int>(iec.nVariable);
    s.DataSet_Count = static_cast<int>(iec.nDataSet);
    for (const TDataSet& ds : iec.DataSetList)
        s.Member_Count += static_cast<int>(ds.VariableList.size());

    // Take moves each buffer out; the locals are not used afterwards.
    Banks = {bank1.Take(), bank2.Take(), bank3.Take()};
    Last_Summary = s;
    Compiled = true;
    return s;
}

void TBank_Compiler::Write_Bank_Files(const QString& dir) const
{
    if (!Compiled)
        throw TTessitor_Error(QStringLiteral("No configuration image has been compiled; nothing was written."));
    if (!QDir().mkpath(dir))
        throw TTessitor_Error(QStringLiteral("Cannot create the folder %1; no bank file was written.")
                                  .arg(QDir::toNativeSeparators(dir)));

    // The three banks are one image: they are swapped as a set, so the
    // updater never sends a new bank beside old ones.
    std::vector<TFile_Part> parts;
    for (int i = 0; i < 3; ++i)
        parts.push_back({dir + QLatin1Char('/') + Bank_File_Name(i + 1), Banks[i]});
    Write_File_Set_Atomic(parts);
}

QStringList Bank_File_Paths(const QString& dir)
{
    QStringList paths;
    for (int i = 1; i <= 3; ++i)
        paths << dir + QLatin1Char('/') + Bank_File_Name(i);
    return paths;
}

QString Compile_Fault(const TProject_Files& files)
{
    try {
        // A throwaway compiler, so the check leaves no image anywhere; only TTessitor_Error is
        // turned into a message.
        TBank_Compiler().Compile_Image(files);
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    return QString();
}

QString IEC_Compile_Fault(const QString& iec_61850_client)
{
    try {
        TIEC61850_Client iec;
        Load_IEC_Tables(iec_61850_client, Bank2_Load_Address, iec, Bank2_Max_Size);
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    return QString();
}

TCompile_Summary Compile_And_Write(const TApp_State& state)
{
    if (state.Dir_Project.isEmpty())
        throw TTessitor_Error(QStringLiteral("No project is open."));
    TBank_Compiler compiler;
    // Compile_Image throws before Write_Bank_Files is reached, so a failed compilation writes
    // nothing.
    const TCompile_Summary s = compiler.Compile_Image(Project_Files(state));
    compiler.Write_Bank_Files(state.Dir_Project + QStringLiteral("/bin"));
    return s;
}

TCompile_Summary Compile_And_Write(const QString& project_dir, const QString& out_dir)
{
    TBank_Compiler compiler;
    const TCompile_Summary s = compiler.Compile_Image(Project_Files_In(project_dir));
    compiler.Write_Bank_Files(out_dir.isEmpty() ? project_dir + QStringLiteral("/bin") : out_dir);
    return s;
}
