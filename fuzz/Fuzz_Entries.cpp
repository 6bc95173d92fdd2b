/*
 * Feeds arbitrary bytes to the program's readers, importers and compiler by first writing them
 * into files in one temporary folder shared by the whole run, since the readers take paths.
 * Work_Dir makes that folder once, and Put overwrites a named file in it, so each input replaces
 * the files of the one before. Each entry catches the TTessitor_Error it expects, so a refused
 * input simply returns. Fuzz_Points calls std::abort when an imported list does not read back
 * unchanged after export, so the fuzzer records the mismatch as a crash.
 */
#include "Fuzz_Entries.h"

#include "App_State.h"
#include "BACnet_Access_File.h"
#include "BACnet_Points.h"
#include "Bank_Compiler.h"
#include "IEC_Access.h"
#include "IEC_Client_File.h"
#include "IEC_Model.h"
#include "IEC_Points.h"
#include "ParGen_File.h"
#include "Project_Check.h"
#include "Scl_Decoder.h"
#include "Settings_File.h"
#include "Tessitor_Error.h"
#include "Text_Table.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string_view>

namespace {

// Inputs go through files, as the readers take paths: one folder for the
// whole run, in memory where the system offers it.
const QString& Work_Dir()
{
    // When /dev/shm exists the folder template is placed there; an empty template lets
    // QTemporaryDir choose its default location. As a static, the folder is made on first use and
    // removed at exit.
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/tessitor-fuzz-XXXXXX")
                                                                       : QString());
    static const QString path = dir.path();
    return path;
}

QString Put(const QString& name, std::string_view bytes)
{
    const QString path = Work_Dir() + QLatin1Char('/') + name;
    QFile f(path);
    // If the open fails nothing is written, but the path is still returned, so the reader finds
    // whatever that path already holds, or nothing.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

} // namespace

void Fuzz_Scl(const uint8_t* data, std::size_t size)
{
    const QString path = Put(QStringLiteral("f.scd"), std::string_view(reinterpret_cast<const char*>(data), size));
    // Smaller guards than the program's, so that an input that expands to
    // many objects ends in the guard's message within the fuzzer's time.
    TScl_Limits limits;
    limits.Max_Objects = 20'000;
    try {
        TScl_File scl;
        if (!scl.Load(path))
            return;
        const QStringList names = scl.IED_Names();
        TIEC_Device first;
        // The same parse serves both decodes; the last IED is decoded only when the file names at
        // least one.
        scl.Decode(first, QString(), limits);
        if (!names.isEmpty()) {
            TIEC_Device last;
            scl.Decode(last, names.last(), limits);
        }
    } catch (const TTessitor_Error&) {
    }
}

void Fuzz_Project(const uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string_view sep(Fuzz_Project_Separator);
    // Splits on the separator into exactly three parts; the third takes all the remaining bytes,
    // since find is skipped for i == 2. Example: "A\n=====\nB" gives "A", "B" and "", because the
    // second search finds no separator and leaves rest empty.
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = i < 2 ? rest.find(sep) : std::string_view::npos;
        parts[i] = rest.substr(0, at);
        rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + sep.size());
    }
    // The work folder itself serves as the project folder for every step below, so these paths
    // point at the three files written next.
    const TProject_Files files = Project_Files_In(Work_Dir());
    // All three files are rewritten on every input, even when their part is empty, so no part from
    // an earlier input survives.
    Put(QStringLiteral("ParGen.xml"), parts[0]);
    Put(QStringLiteral("BACnet_Slave_SetAccess.xml"), parts[1]);
    Put(QStringLiteral("IEC_61850_Client.xml"), parts[2]);

    (void)Load_ParGen(files.ParGen, TParGen_Reader::Window);
    try {
        TBACnet_Access tables;
        Load_BACnet_Access(files.BACnet_Slave_SetAccess, tables);
    } catch (const TTessitor_Error&) {
    }
    {
        TIEC_Client_File file;
        (void)Read_IEC_Client_File(files.IEC_61850_Client, file);
    }
    {
        TIEC_Access_Config config;
        (void)Load_IEC_Access(files.IEC_61850_Client, IEC_Catalog_Dir(Work_Dir()), config);
    }
    (void)Check_Project(Work_Dir());
    try {
        TBank_Compiler compiler;
        compiler.Compile_Image(files);
    } catch (const TTessitor_Error&) {
    }
}

void Fuzz_Language(const uint8_t* data, std::size_t size)
{
    // The default texts are built once per process and copied for each input, so every input
    // starts from the same table without rebuilding it.
    static TApp_State defaults = [] {
        TApp_State s;
        Build_Default_Texts(s);
        return s;
    }();
    TApp_State state = defaults;
    // fromRawData wraps the fuzzer's bytes without copying them, which holds only because they
    // stay valid for the whole call.
    Apply_Language_Text(state, Decode_Language_Text(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                                            static_cast<qsizetype>(size))));
}

void Fuzz_Settings(const uint8_t* data, std::size_t size)
{
    TApp_State state;
    // Pointing the program folders at the work folder makes Read_Settings find the Tessitor.xml
    // written next.
    Set_Program_Dirs(state, Work_Dir());
    Put(QStringLiteral("Tessitor.xml"), std::string_view(reinterpret_cast<const char*>(data), size));
    (void)Read_Settings(state);
}

void Fuzz_Points(const uint8_t* data, std::size_t size)
{
    static const TApp_State texts = [] {
        TApp_State s;
        Build_Default_Texts(s);
        return s;
    }();
    static const TBACnet_Access tables = [] {
        TBACnet_Access t;
        TBACnet_Row row;
        // One seven-cell row serves as two read rows and one write row, so both the replacing and
        // the appending imports start from a non-empty table.
        row.Cells = {QStringLiteral("Analog Input"),
                     QStringLiteral("0"),
                     QStringLiteral("0"),
                     QString(),
                     QStringLiteral("4"),
                     QStringLiteral("N"),
                     QStringLiteral("r")};
        t.Read = {row, row};
        t.Write = {row};
        return t;
    }();
    const QByteArray csv = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Four imports per input: each table, once replacing and once appending.
    for (const TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write})
        for (const bool append : {false, true}) {
            const TBACnet_Points_Import import =
                Import_BACnet_Points(csv, t, tables.Read, tables.Write, append, false, texts.Texts);
            if (!import.Ok())
                continue;
            // What was imported is exported and read back unchanged.
            const TBACnet_Points_Import again = Import_BACnet_Points(
                Export_BACnet_Points(import.Rows, u'\t'), t, tables.Read, tables.Write, false, false, texts.Texts);
            if (!again.Ok() || again.Rows.size() != import.Rows.size())
                std::abort();
            for (qsizetype r = 0; r < import.Rows.size(); ++r)
                if (again.Rows[r].Cells != import.Rows[r].Cells)
                    std::abort();
        }
    // No device: every IEC row ends in a resolution fault, after the reader.
    static TIEC_Access_Config config;
    (void)Import_IEC_Variables(csv, config, false, u',', texts);
    (void)Import_IEC_DataSets(csv, config, true);
    (void)Import_IEC_Members(csv, config, false);
}
