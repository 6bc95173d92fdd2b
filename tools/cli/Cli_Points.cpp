// tessitor-cli points export PROJECT_DIR TABLE OUT.csv [--separator ';'|','|tab]
// tessitor-cli points import PROJECT_DIR TABLE IN.csv [--append]
//
// CSV point lists of the access tables. TABLE: iec-variables, iec-datasets,
// iec-members, bacnet-read, bacnet-write.
//
// Export writes the table's CSV file (the written path on stdout). Import
// reads the file, resolves and checks its rows as the core's import does,
// and writes the project file as the window's OK does: atomically, keeping a
// file that could not be read as NAME.bak first. Every fault of the CSV file
// goes to stderr as FILE:LINE: COLUMN: message, and then no file is changed.
// Exit status: 0 done, 1 stopped (messages on stderr, nothing written), 2
// wrong command line.
#include "Cli_Commands.h"

#include "App_State.h"
#include "BACnet_Points.h"
#include "File_Guard.h"
#include "File_Save.h"
#include "IEC_Points.h"
#include "Number_Text.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"
#include "Text_Table.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {

// The five tables that the TABLE argument can name.
enum class TPoints_Table { IEC_Variables, IEC_DataSets, IEC_Members, BACnet_Read, BACnet_Write };

struct TTable_Name
{
    const char* Name;
    TPoints_Table Table;
};
// Cli_Points matches TABLE against these names exactly. A name not listed is a usage error.
constexpr TTable_Name Table_Names[] = {
    {"iec-variables", TPoints_Table::IEC_Variables}, {"iec-datasets", TPoints_Table::IEC_DataSets},
    {"iec-members", TPoints_Table::IEC_Members},     {"bacnet-read", TPoints_Table::BACnet_Read},
    {"bacnet-write", TPoints_Table::BACnet_Write},
};

void Print_Error(const QString& message)
{
    std::fprintf(stderr, "tessitor-cli points: %s\n", message.toLocal8Bit().constData());
}

int Usage()
{
    Print_Error(QStringLiteral("usage: tessitor-cli points export PROJECT_DIR TABLE OUT.csv [--separator ';'|','|tab]\n"
                               "       tessitor-cli points import PROJECT_DIR TABLE IN.csv [--append]\n"
                               "TABLE: iec-variables, iec-datasets, iec-members, bacnet-read, bacnet-write"));
    return 2;
}

bool Is_BACnet(TPoints_Table t)
{
    return t == TPoints_Table::BACnet_Read || t == TPoints_Table::BACnet_Write;
}

// Any table that is not BACnet_Read maps to Write, so call this only when Is_BACnet is true.
TBACnet_Table BACnet_Of(TPoints_Table t)
{
    return t == TPoints_Table::BACnet_Read ? TBACnet_Table::Read : TBACnet_Table::Write;
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Loads only the project file of the table, renders its CSV and writes it. A TTessitor_Error
// thrown on the way reaches Cli_Points, which exits 1.
int Export(const TApp_State& files, TPoints_Table table, const QString& out, QChar separator)
{
    QByteArray csv;
    if (Is_BACnet(table)) {
        TBACnet_Access tables;
        Load_BACnet_Access(files.File_BACnet_Slave_SetAccess, tables);
        csv = Export_BACnet_Points(tables.Rows(BACnet_Of(table)), separator);
    } else {
        // Only members need the devices (their bType and Reference).
        TIEC_Access_Config config;
        const TIEC_Load_Report loaded = Load_IEC_Access(
            files.File_IEC_61850_Client, IEC_Catalog_Dir(files.Dir_Project), config,
            table == TPoints_Table::IEC_Members ? TIEC_Load_Scope::Everything : TIEC_Load_Scope::Tables_Only);
        // Only a malformed file stops the export. Any other status exports whatever config holds.
        if (loaded.Status == TXml_Status::Malformed)
            throw TTessitor_Error(loaded.Message);
        if (table == TPoints_Table::IEC_Variables)
            csv = Export_IEC_Variables(config, separator);
        else if (table == TPoints_Table::IEC_DataSets)
            csv = Export_IEC_DataSets(config, separator);
        else
            csv = Export_IEC_Members(config, separator);
    }
    // The CSV is written in one atomic step, and the path is printed only after that write.
    Write_File_Atomic(out, csv);
    std::printf("%s\n", Native(out).toLocal8Bit().constData());
    return 0;
}

// Prints the faults; 1.
int Refused(const QString& file, const std::vector<TCsv_Error>& errors)
{
    for (const TCsv_Error& e : errors)
        std::fprintf(stderr, "%s\n", Csv_Error_Text(file, e).toLocal8Bit().constData());
    return 1;
}

// Reads the CSV, loads the table's project file, and then has the import check every row. Nothing
// is applied or saved unless the whole file passes.
int Import(const TApp_State& files, TPoints_Table table, const QString& in, bool append)
{
    QByteArray csv;
    // The CSV goes through the guarded read as a Project kind file. Any status other than Ok exits
    // 1 before the project file is loaded.
    if (const TFile_Read read = Read_Guarded_File(in, TFile_Kind::Project, csv); read.Status != TFile_Status::Ok) {
        Print_Error(read.Message);
        return 1;
    }
    TApp_State texts;
    Build_Default_Texts(texts);

    // As the windows do: a project file that cannot be read leaves its
    // tables empty (or holding what came before the fault), and the save
    // keeps it as NAME.bak.
    QString unreadable;
    if (Is_BACnet(table)) {
        const QString path = files.File_BACnet_Slave_SetAccess;
        TBACnet_Access tables;
        try {
            // In the BACnet branch a load error resets both tables to empty, so the rows are
            // imported as into an empty project, and the message is kept for the end.
            Load_BACnet_Access(path, tables);
        } catch (const TTessitor_Error& e) {
            tables = {};
            unreadable = e.message();
        }
        // Both tables go to the import, with the description length limit read from ParGen.xml.
        const TBACnet_Points_Import import =
            Import_BACnet_Points(csv, BACnet_Of(table), tables.Read, tables.Write, append,
                                 Read_Desc_Chars_Limit(files.File_ParGen), texts.Texts);
        // Refused returns before Save_BACnet_Access, so the project file is not changed.
        if (!import.Ok())
            return Refused(in, import.Errors);
        // Only the imported table's rows are replaced; the other table is saved as it was loaded.
        tables.Rows(BACnet_Of(table)) = import.Rows;
        // The third argument tells the save whether the load failed.
        Save_BACnet_Access(path, tables, !unreadable.isEmpty());
    } else {
        const QString path = files.File_IEC_61850_Client;
        TIEC_Access_Config config;
        const TIEC_Load_Report loaded = Load_IEC_Access(path, IEC_Catalog_Dir(files.Dir_Project), config);
        // Unlike Export, a malformed IEC file does not stop the import. Its message is kept, and
        // config keeps whatever was loaded.
        if (loaded.Status == TXml_Status::Malformed)
            unreadable = loaded.Message;
        if (table == TPoints_Table::IEC_Variables) {
            // Variables also take the decimal separator from Read_Decimal_Separator and the
            // default texts.
            const TIEC_Variables_Import import =
                Import_IEC_Variables(csv, config, append, Read_Decimal_Separator(), texts);
            if (!import.Ok())
                return Refused(in, import.Errors);
            // Apply runs only after Ok, so config changes only when every CSV row was accepted;
            // the same holds for data sets and members below.
            Apply_IEC_Variables(config, import);
        } else if (table == TPoints_Table::IEC_DataSets) {
            const TIEC_DataSets_Import import = Import_IEC_DataSets(csv, config, append);
            if (!import.Ok())
                return Refused(in, import.Errors);
            Apply_IEC_DataSets(config, import);
        } else {
            const TIEC_Members_Import import = Import_IEC_Members(csv, config, append);
            if (!import.Ok())
                return Refused(in, import.Errors);
            Apply_IEC_Members(config, import);
        }
        Save_IEC_Access(path, config, !unreadable.isEmpty());
    }
    // The note is printed after a successful save, and the exit status stays 0. For example, a
    // project file ".../IEC_61850_Client.xml" is named as ".../IEC_61850_Client.xml.bak".
    if (!unreadable.isEmpty())
        Print_Error(QStringLiteral("%1\nThe file that could not be read is kept as %2.bak.")
                        .arg(unreadable, Native(Is_BACnet(table) ? files.File_BACnet_Slave_SetAccess
                                                                 : files.File_IEC_61850_Client)));
    return 0;
}

} // namespace

int Cli_Points(const QStringList& args)
{
    // The action comes first and is taken out before parsing, so it does not count as a positional
    // argument.
    if (args.isEmpty())
        return Usage();
    const QString action = args.first();
    const bool exporting = action == QLatin1String("export");
    if (!exporting && action != QLatin1String("import"))
        return Usage();

    QCommandLineParser parser;
    const QCommandLineOption separator_option(QStringLiteral("separator"), QString(), QStringLiteral("SEPARATOR"));
    const QCommandLineOption append_option(QStringLiteral("append"));
    parser.addOptions({separator_option, append_option});
    // After the action exactly three positional arguments are needed: PROJECT_DIR, TABLE and the
    // CSV file. Only --separator takes a value, so only its repeats are refused.
    if (!Cli_Parse(parser, "points", args.mid(1)) || parser.positionalArguments().size() != 3 ||
        parser.values(separator_option).size() > 1)
        return Usage();
    // Each action refuses the other action's option: export with --append, or import with
    // --separator, is a usage error.
    if (exporting ? parser.isSet(append_option) : parser.isSet(separator_option))
        return Usage();

    // Without --separator the export uses ';'.
    QChar separator = u';';
    if (parser.isSet(separator_option)) {
        const QString s = parser.value(separator_option);
        if (s == QLatin1String("tab"))
            separator = u'\t';
        else if (s == QLatin1String(";") || s == QLatin1String(","))
            separator = s.front();
        else {
            Print_Error(QStringLiteral("--separator is ';', ',' or tab"));
            return 2;
        }
    }

    const QStringList positional = parser.positionalArguments();
    std::optional<TPoints_Table> table;
    // There is no break, but the names are distinct, so at most one matches.
    for (const TTable_Name& t : Table_Names)
        if (positional[1] == QLatin1String(t.Name))
            table = t.Table;
    if (!table)
        return Usage();

    const QString project_dir = positional[0];
    // A missing folder exits 1, not 2, before any file is read or written.
    if (!QFileInfo(project_dir).isDir()) {
        Print_Error(QStringLiteral("%1 is not a folder.").arg(Native(project_dir)));
        return 1;
    }
    TApp_State files;
    files.Dir_Project = project_dir;
    // Dir_Project is set before Set_Files. Export and Import take their paths from the File_
    // members of this state.
    Set_Files(files);
    try {
        // A TTessitor_Error from either action prints its message and exits 1. A BACnet load error
        // in Import is caught there first and does not reach this handler.
        return exporting ? Export(files, *table, positional[2], separator)
                         : Import(files, *table, positional[2], parser.isSet(append_option));
    } catch (const TTessitor_Error& e) {
        Print_Error(e.message());
        return 1;
    }
}
