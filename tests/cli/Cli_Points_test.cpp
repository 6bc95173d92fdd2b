// tessitor-cli points, run as a process: export and import of every table,
// the faults on stderr, and what is (not) left on disk.
#include "BACnet_Access_File.h"
#include "BACnet_Test_Rows.h"
#include "Cli_Runner.h"
#include "IEC_Access.h"
#include "Test_Support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// A project folder "Plant" with both access files and an SCL file in its
// catalogue (device 0 is IED P1, device 1 IED P2).
struct TPlant
{
    // The temporary root is removed together with the fixture. Dir lies inside it, and the CSV of
    // Csv() lies beside Dir, outside the project.
    QTemporaryDir Root;
    QString Dir;

    TPlant()
    {
        Dir = Root.filePath(QStringLiteral("Plant"));
        QDir().mkpath(Dir);
        // ParGen.xml is taken from the ip_16 image fixture.
        Write_Test_File(Path("ParGen.xml"), Read_Test_File(Test_Data(QStringLiteral("image/ip_16/ParGen.xml"))));
        // An SCL file in the project's catalogue lets import check references against IEDs P1 and
        // P2.
        Write_Test_File(IEC_Catalog_Dir(Dir) + QStringLiteral("/two_ieds.scd"),
                        Read_Test_File(Test_Data(QStringLiteral("scl/two_ieds.scd"))));
        TBACnet_Access tables;
        // The mnemonics hold the separator, quotes, CR/LF and surrounding blanks, so quoting is
        // tested on the way out and back. The second row's Swap is empty.
        tables.Read = {BACnet_Test_Row({"Analog Input", "62", "0", "", "4", "N", "Boiler; room \"B\""}),
                       BACnet_Test_Row({"Binary Input", "95", "7", "5", "1", "", " Pump\r\nmain "})};
        // The write row's mnemonic ends in non-ASCII bytes, so their encoding must survive the
        // round trip as well.
        tables.Write = {BACnet_Test_Row({"Analog Out", "70", "0", "", "4", "Y", "Setpoint \xE2\x82\xAC"})};
        Save_BACnet_Access(Path("BACnet_Slave_SetAccess.xml"), tables);
        // The ICD_File order makes P1 device 0 and P2 device 1. The file holds one variable of P1
        // and one data set of P2 with two members; MoltFact "0,5" and a mnemonic with ';' and
        // quotes test quoting.
        Write_Test_File(
            Path("IEC_61850_Client.xml"),
            "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>"
            "<ICD_File Name=\"P2\" FileName=\"two_ieds.scd\"/></List_ICD_Files><List_DA_Selected>"
            "<DA_Item Index=\"0\" bType=\"Quality\" fc=\"MX\" Reference=\"P1LD0/MMXU1.TotW.q\" IPAddress=\"10.0.0.1\" "
            "Port=\"102\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"4\" StartBit=\"0\" "
            "ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"0,5\" Mnemonic=\"a; &quot;b&quot;\"/>"
            "</List_DA_Selected><List_DataSet_Selected>"
            "<DataSet_Item Index=\"1\" Reference=\"P2LD0/LLN0.Ind\" GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" "
            "Port=\"\" Time=\"\" Mnemonic=\"ind\"><DataSet_List_DAs>"
            "<DataSet_DA_Item bType=\"BOOLEAN\" Reference=\"P2LD0/GGIO1.Ind1.stVal\" Position=\"3\" StartBit=\"\" "
            "Convertion=\"\" MoltFact=\"\" Mnemonic=\"x,y\"/>"
            "<DataSet_DA_Item bType=\"Quality\" Reference=\"P2LD0/GGIO1.Ind1.q\" Position=\"4\" StartBit=\"\" "
            "Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"
            "</DataSet_List_DAs></DataSet_Item></List_DataSet_Selected></IEC_68850_Client>"
            "<!--SW_VERSION = 1.001-->");
    }

    QString Path(const char* name) const { return Dir + QLatin1Char('/') + QLatin1String(name); }
    // The CSV lies in Root, outside Dir, so writing it never changes Files().
    QString Csv() const { return Root.filePath(QStringLiteral("points.csv")); }
    // Every file of the project folder with its bytes.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> files;
        // Hidden files are included, so a leftover hidden temporary file shows up in the
        // comparisons.
        for (const QString& f : QDir(Dir).entryList(QDir::Files | QDir::Hidden))
            files[f] = Read_Test_File(Dir + QLatin1Char('/') + f);
        return files;
    }
};

// The five table names that the points command takes.
const char* const Tables[] = {"iec-variables", "iec-datasets", "iec-members", "bacnet-read", "bacnet-write"};

TCli_Run Points(const QStringList& args)
{
    return Run_Tessitor_Cli(QStringList{QStringLiteral("points")} + args);
}

// Export, then import, of every table leaves the project as it was, byte for
// byte, with no .bak or temporary file.
TEST(Cli_Points, Round_Trip_Of_Every_Table_Changes_No_Byte)
{
    TPlant plant;
    const auto before = plant.Files();
    // Five tables and three separators give fifteen round trips, each compared with the original
    // bytes.
    for (const char* table : Tables)
        for (const char* separator : {";", ",", "tab"}) {
            SCOPED_TRACE(std::string(table) + " " + separator);
            // "tab" stands for the tab character.
            const TCli_Run out = Points({QStringLiteral("export"), plant.Dir, QLatin1String(table), plant.Csv(),
                                         QStringLiteral("--separator"), QLatin1String(separator)});
            ASSERT_EQ(out.Exit, 0) << out.Err.toStdString();
            EXPECT_EQ(out.Out.trimmed(), QDir::toNativeSeparators(plant.Csv()).toLocal8Bit());
            const QByteArray csv = Read_Test_File(plant.Csv());
            // Every export starts with the same three bytes, whatever the separator.
            EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF")) << csv.toStdString();
            // At least two CRLF means the keys line and one row; every table of TPlant has a row.
            EXPECT_GT(csv.count("\r\n"), 1) << csv.toStdString(); // a row besides the keys
            // import takes no --separator (that is refused with exit 2 below), so the separator
            // must be found from the file itself for all three.
            const TCli_Run in = Points({QStringLiteral("import"), plant.Dir, QLatin1String(table), plant.Csv()});
            ASSERT_EQ(in.Exit, 0) << in.Err.toStdString();
            EXPECT_TRUE(in.Err.isEmpty()) << in.Err.toStdString();
            // Comparing the whole map also catches a .bak or other file added to the folder.
            EXPECT_EQ(plant.Files(), before);
        }
}

TEST(Cli_Points, Export_Separators_And_Append)
{
    TPlant plant;
    ASSERT_EQ(Points({QStringLiteral("export"), plant.Dir, QStringLiteral("bacnet-write"), plant.Csv(),
                      QStringLiteral("--separator"), QStringLiteral("tab")})
                  .Exit,
              0);
    // The keys line lists all seven columns in table order. The empty Bit stays an empty field
    // between two tabs.
    EXPECT_EQ(Read_Test_File(plant.Csv()), "\xEF\xBB\xBF"
                                           "Data_Type\tEng_Unit\tPosition\tBit\tLength\tSwap\tMnemonic\r\n"
                                           "Analog Out\t70\t0\t\t4\tY\tSetpoint \xE2\x82\xAC\r\n");
    // Appended, the row follows; replaced, it stands alone.
    Write_Test_File(plant.Csv(), "Data_Type,Position,Eng_Unit,Length\r\nAnalog Value,10,0,4\r\n");
    // The CSV's columns come in another order and lack Bit, Swap and Mnemonic, so columns are
    // matched by key rather than by place. With --append, its row is added after the existing one.
    ASSERT_EQ(Points({QStringLiteral("import"), plant.Dir, QStringLiteral("bacnet-write"), plant.Csv(),
                      QStringLiteral("--append")})
                  .Exit,
              0);
    TBACnet_Access tables;
    Load_BACnet_Access(plant.Path("BACnet_Slave_SetAccess.xml"), tables);
    ASSERT_EQ(tables.Write.size(), 2);
    // Write[1] is the appended row.
    EXPECT_EQ(tables.Write[1][TBACnet_Field::Data_Type], QStringLiteral("Analog Value"));
    // A write-table import leaves the read table as it was.
    EXPECT_EQ(tables.Read.size(), 2);
    // Without --append, the table is replaced by the CSV's single row.
    ASSERT_EQ(Points({QStringLiteral("import"), plant.Dir, QStringLiteral("bacnet-write"), plant.Csv()}).Exit, 0);
    Load_BACnet_Access(plant.Path("BACnet_Slave_SetAccess.xml"), tables);
    EXPECT_EQ(tables.Write.size(), 1);
}

// Every bad line on stderr as FILE:LINE: COLUMN: message, the file as given;
// exit 1 and no file changed or added.
TEST(Cli_Points, Faults_On_Stderr_And_Nothing_Changes)
{
    TPlant plant;
    const auto before = plant.Files();
    // The file named relative to the folder the command runs in.
    const QString given = QDir::current().relativeFilePath(plant.Csv());
    struct TCase
    {
        const char* Table;
        QByteArray Csv;
        const char* Errors;
    };
    const TCase cases[] = {
        {"bacnet-read",
         "Data_Type;Eng_Unit;Position;Bit;Length;Swap;Mnemonic\r\n"
         "Analog Input;62;0;;4;N;fine\r\n"
         "Analog Input;62;1500;;4;N;\"bad\r\nposition\"\r\n"
         "Binary Input;62;0;;;N;no bit\r\n",
         "%1:3: Position: Error row 2!! [BACnet in Read] Position must be between 0 and 1499\n"
         "%1:5: Bit: Error row 3!! [BACnet in Read] Bit must be between 0 and 7\n"},
        {"bacnet-write", "Data_Type;Unit\r\n",
         "%1:1: Unit: no column of this table has this key (the keys are "
         "Data_Type, Eng_Unit, Position, Bit, Length, Swap, Mnemonic)\n"},
        {"iec-variables",
         "Index;Reference;IPAddress;Port;Position;MoltFact\r\n"
         "1;P1LD0/MMXU1.TotW.q;10.0.0.1;102;4;None\r\n"
         "0;P1LD0/MMXU1.TotW.q;10.0.0.1;102;1400;None\r\n",
         "%1:2: Reference: device 1 (IED \"P2\") has no data attribute (without parts) of this reference\n"
         "%1:3: Position: Error row 2!! Position must be between 0 and 1399\n"},
        {"iec-datasets", "Index;Reference\r\n0;P2LD0/LLN0.Ind\r\n",
         "%1:2: Reference: device 0 (IED \"P1\") has no data set of this reference\n"},
        {"iec-members", "DataSet_Index;DataSet_Reference;Reference\r\n1;P2LD0/LLN0.Ind;P2LD0/GGIO1.Ind1.q\r\n",
         "%1:2: Reference: member 1 of the data set \"P2LD0/LLN0.Ind\" is \"P2LD0/GGIO1.Ind1.stVal\" (members keep "
         "the data set's order)\n"},
    };
    // Each case overwrites the same CSV file.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Table);
        Write_Test_File(plant.Csv(), c.Csv);
        const TCli_Run r = Points({QStringLiteral("import"), plant.Dir, QLatin1String(c.Table), given});
        EXPECT_EQ(r.Exit, 1);
        // %1 is replaced by the given name in every expected line. Exact equality also means
        // nothing else appears on stderr.
        EXPECT_EQ(r.Err, QString::fromUtf8(c.Errors).arg(given));
        EXPECT_TRUE(r.Out.isEmpty());
        // The files are checked after every case, so the valid "fine" row of the first case is not
        // written either.
        EXPECT_EQ(plant.Files(), before);
    }
}

// A project file that cannot be read is replaced as the window's OK would:
// kept first as NAME.bak.
TEST(Cli_Points, An_Unreadable_Project_File_Is_Kept_As_Bak)
{
    TPlant plant;
    const QString file = plant.Path("BACnet_Slave_SetAccess.xml");
    // An unclosed element, so the access file cannot be parsed.
    const QByteArray broken = "<BACnet_to_Modbus><BACnet_in_Read>";
    Write_Test_File(file, broken);
    // The CSV lacks the Bit, Swap and Mnemonic columns.
    Write_Test_File(plant.Csv(), "Data_Type;Eng_Unit;Position;Length\r\nAnalog Input;0;0;4\r\n");
    const TCli_Run r = Points({QStringLiteral("import"), plant.Dir, QStringLiteral("bacnet-read"), plant.Csv()});
    // The import still exits 0. stderr reports where the old file was kept.
    ASSERT_EQ(r.Exit, 0) << r.Err.toStdString();
    EXPECT_TRUE(r.Err.contains(QStringLiteral("is kept as"))) << r.Err.toStdString();
    // The .bak holds the broken bytes unchanged.
    EXPECT_EQ(Read_Test_File(file + QStringLiteral(".bak")), broken);
    TBACnet_Access tables;
    // The new file parses and holds only the imported read row. The write table is empty because
    // nothing of the broken file is carried over.
    ASSERT_TRUE(Load_BACnet_Access(file, tables));
    EXPECT_EQ(tables.Read.size(), 1);
    EXPECT_TRUE(tables.Write.isEmpty());
}

TEST(Cli_Points, Wrong_Command_Lines_And_Missing_Files)
{
    TPlant plant;
    const auto before = plant.Files();
    struct TCase
    {
        QStringList Args;
        int Exit;
    };
    const QString csv = plant.Csv();
    // Command line faults exit 2: no arguments, an unknown action or table, a missing CSV
    // argument, an unknown separator, --append on export and --separator on import. Faults met
    // while running exit 1: a missing CSV, a missing project folder, and an export onto a folder.
    const TCase cases[] = {
        {{}, 2},
        {{QStringLiteral("move"), plant.Dir, QStringLiteral("bacnet-read"), csv}, 2},
        {{QStringLiteral("export"), plant.Dir, QStringLiteral("bacnet"), csv}, 2},
        {{QStringLiteral("export"), plant.Dir, QStringLiteral("bacnet-read")}, 2},
        {{QStringLiteral("export"), plant.Dir, QStringLiteral("bacnet-read"), csv, QStringLiteral("--separator"),
          QStringLiteral("|")},
         2},
        {{QStringLiteral("export"), plant.Dir, QStringLiteral("bacnet-read"), csv, QStringLiteral("--append")}, 2},
        {{QStringLiteral("import"), plant.Dir, QStringLiteral("bacnet-read"), csv, QStringLiteral("--separator"),
          QStringLiteral(";")},
         2},
        {{QStringLiteral("import"), plant.Dir, QStringLiteral("bacnet-read"), csv}, 1}, // no such CSV file
        {{QStringLiteral("import"), plant.Root.filePath(QStringLiteral("Nowhere")), QStringLiteral("bacnet-read"), csv},
         1},
        {{QStringLiteral("export"), plant.Dir, QStringLiteral("bacnet-read"), plant.Root.path()}, 1}, // a folder
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(QLatin1Char(' ')).toStdString());
        const TCli_Run r = Points(c.Args);
        EXPECT_EQ(r.Exit, c.Exit) << r.Err.toStdString();
        // Every case explains itself on stderr.
        EXPECT_FALSE(r.Err.isEmpty());
    }
    // No case creates the CSV, so the import case also finds no such file.
    EXPECT_FALSE(QFileInfo::exists(csv));
    EXPECT_EQ(plant.Files(), before);
}

} // namespace
