// CSV point lists of the BACnet tables: export, import with the window's
// checks, and the round trip through the project file.
#include "BACnet_Access_Check.h"
#include "BACnet_Points.h"
#include "BACnet_Test_Rows.h"
#include "Test_Support.h"
#include "Text_Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using F = TBACnet_Field;

// Each error is formatted with the fixed name "f.csv" and joined one per line, so a case's
// expected messages compare as one string.
QString Errors_Text(const std::vector<TCsv_Error>& errors)
{
    QStringList lines;
    for (const TCsv_Error& e : errors)
        lines << Csv_Error_Text(QStringLiteral("f.csv"), e);
    return lines.join(QLatin1Char('\n'));
}

// Both tables are passed because the object limit counts Read and Write together. Default_Texts
// supplies the messages the checks print.
TBACnet_Points_Import Import(const QByteArray& csv, TBACnet_Table t, const TBACnet_Access& tables, bool append = false,
                             bool desc_lenght = false)
{
    return Import_BACnet_Points(csv, t, tables.Read, tables.Write, append, desc_lenght, Default_Texts());
}

// The key line Export writes, in field order and ending in CR LF as every exported line does.
const QByteArray Keys = "Data_Type;Eng_Unit;Position;Bit;Length;Swap;Mnemonic\r\n";

// Valid rows of each table.
TBACnet_Access Sample_Tables()
{
    // The mnemonics need quoting in some separators: one holds a ";" and double quotes, one has
    // outer blanks around a CR LF, and one holds non-ASCII UTF-8 and a comma.
    TBACnet_Access t;
    t.Read = {
        BACnet_Test_Row({"Analog Input", "62", "0", "", "4", "N", "Boiler; room \"B\""}),
        BACnet_Test_Row({"Binary Input", "95", "7", "5", "1", "", " Pump\r\nmain "}),
        BACnet_Test_Row({"CharacterString Value", "95", "10", "", "50", "Y", "Zeit \xC3\xA9\xC2\xB0, \xE2\x82\xAC"})};
    t.Write = {BACnet_Test_Row({"Analog Out", "70", "0", "", "4", "Y", "Setpoint"}),
               BACnet_Test_Row({"Binary Value", "0", "1", "3", "1", "N", ""})};
    return t;
}

TEST(BACnet_Points_Export, Key_Line_Then_Every_Cell_As_It_Stands)
{
    const TBACnet_Access t = Sample_Tables();
    // Export writes a UTF-8 byte order mark, then the key line, then every cell unchanged. A cell
    // is quoted when it holds the separator, a quote or a line break, and inner quotes are
    // doubled.
    EXPECT_EQ(Export_BACnet_Points(t.Read, u';'),
              "\xEF\xBB\xBF" + Keys +
                  "Analog Input;62;0;;4;N;\"Boiler; room \"\"B\"\"\"\r\n"
                  "Binary Input;95;7;5;1;;\" Pump\r\nmain \"\r\n"
                  "CharacterString Value;95;10;;50;Y;Zeit \xC3\xA9\xC2\xB0, \xE2\x82\xAC\r\n");
    // With "," as separator the comma-bearing mnemonic of row 3 is quoted too, while under ";" it
    // was not.
    EXPECT_EQ(Export_BACnet_Points(t.Read, u','),
              "\xEF\xBB\xBF"
              "Data_Type,Eng_Unit,Position,Bit,Length,Swap,Mnemonic\r\n"
              "Analog Input,62,0,,4,N,\"Boiler; room \"\"B\"\"\"\r\n"
              "Binary Input,95,7,5,1,,\" Pump\r\nmain \"\r\n"
              "CharacterString Value,95,10,,50,Y,\"Zeit \xC3\xA9\xC2\xB0, \xE2\x82\xAC\"\r\n");
    EXPECT_EQ(Export_BACnet_Points(t.Write, u'\t'), "\xEF\xBB\xBF"
                                                    "Data_Type\tEng_Unit\tPosition\tBit\tLength\tSwap\tMnemonic\r\n"
                                                    "Analog Out\t70\t0\t\t4\tY\tSetpoint\r\n"
                                                    "Binary Value\t0\t1\t3\t1\tN\t\r\n");
    // An empty table still gives the byte order mark and the key line.
    EXPECT_EQ(Export_BACnet_Points(QList<TBACnet_Row>(), u';'), "\xEF\xBB\xBF" + Keys);
}

// Export, then import, of either table gives the project file byte for byte,
// with every separator.
TEST(BACnet_Points, Round_Trip_Through_The_Project_File_Is_Byte_For_Byte)
{
    // Each pass loads the saved file afresh, so every table and separator starts from the same
    // rows. Saving the imported rows must reproduce the first save byte for byte, so any cell that
    // export or import altered shows up here.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml"));
    Save_BACnet_Access(path, Sample_Tables());
    const QByteArray before = Read_Test_File(path);
    for (const TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write})
        for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
            SCOPED_TRACE(int(separator.unicode()));
            TBACnet_Access tables;
            ASSERT_TRUE(Load_BACnet_Access(path, tables));
            // tables.Rows(t) returns the chosen table by reference, which is why the import result
            // is assigned back through it below.
            const TBACnet_Points_Import import = Import(Export_BACnet_Points(tables.Rows(t), separator), t, tables);
            ASSERT_TRUE(import.Ok()) << Errors_Text(import.Errors).toStdString();
            tables.Rows(t) = import.Rows;
            Save_BACnet_Access(path, tables);
            EXPECT_EQ(Read_Test_File(path), before);
        }
}

TEST(BACnet_Points_Import, Columns_Bound_By_Key_In_Any_Order_Missing_Ones_Empty)
{
    const TBACnet_Access tables = Sample_Tables();
    const TBACnet_Points_Import import = Import("mnemonic;POSITION;Data_Type;length;eng_unit\r\n"
                                                "Flow;12;Analog Input;2;62\r\n"
                                                "Valve;3;Binary Input;;95\r\n",
                                                TBACnet_Table::Read, tables);
    // The Binary Input lacks its Start Bit: the Bit column is missing.
    EXPECT_EQ(Errors_Text(import.Errors), "f.csv:3: Bit: Error row 2!! [BACnet in Read] Bit must be between 0 and 7");
    // Without the Binary Input, the Analog Input alone passes, since its Bit may stay empty.
    const TBACnet_Points_Import fine = Import("mnemonic;POSITION;Data_Type;length;eng_unit\r\n"
                                              "Flow;12;Analog Input;2;62\r\n",
                                              TBACnet_Table::Read, tables);
    ASSERT_TRUE(fine.Ok()) << Errors_Text(fine.Errors).toStdString();
    ASSERT_EQ(fine.Rows.size(), 1);
    // The row comes back in field order, with the missing Bit and Swap empty.
    EXPECT_EQ(fine.Rows[0].Cells, BACnet_Test_Row({"Analog Input", "62", "12", "", "2", "", "Flow"}).Cells);
}

TEST(BACnet_Points_Import, Every_Bad_Line_With_The_Checks_Message_And_No_Rows)
{
    const TBACnet_Access tables = Sample_Tables();
    struct TCase
    {
        const char* Name;
        TBACnet_Table Table;
        bool Append;
        QByteArray Csv;
        const char* Errors;
    };
    const TCase cases[] = {
        {"unknown key", TBACnet_Table::Read, false, "Data_Type;Unit\r\nAnalog Input;62\r\n",
         "f.csv:1: Unit: no column of this table has this key (the keys are Data_Type, Eng_Unit, Position, Bit, "
         "Length, Swap, Mnemonic)"},
        {"each row's first fault, in line order", TBACnet_Table::Read, false,
         Keys + "Analog Input;62;0;;4;N;ok\r\n"
                "Analog Input;70000;0;;4;N;unit\r\n"
                "\"Analog Input\";62;;;4;N;\"position\r\nover two lines\"\r\n"
                "Large Analog Value;62;1495;;8;N;memory end\r\n"
                "Octet String;62;0;;51;N;length\r\n"
                "Integer Value;62;1499;;2;N;memory end too\r\n"
                " ;62;0;;4;N;no type\r\n",
         "f.csv:3: Eng_Unit: Error row 2!! [BACnet in Read] Eng. Unit must be between 0 and 65535\n"
         "f.csv:4: Position: Error row 3!! [BACnet in Read] Position must be between 0 and 1499\n"
         "f.csv:6: Length: Error row 4!! [BACnet in Read] Too many bytes to save starting from the Position indicate\n"
         "f.csv:7: Length: Error row 5!! [BACnet in Read] Length with variable \"Octet String\" must be between 1 "
         "and 50\n"
         "f.csv:8: Length: Error row 6!! [BACnet in Read] Too many bytes to save starting from the Position indicate\n"
         "f.csv:9: Data_Type: the type is empty: a row without a type is no object and is not saved"},
        {"the Write table's rules, row numbers after the kept rows", TBACnet_Table::Write, true,
         Keys + "CharacterString Value;0;0;;51;N;x\r\nBinary Out;0;0;;;N;y\r\nAnalog Out;0;0;;4;N;z\r\n",
         "f.csv:2: Length: Error row 3!! [BACnet in Write] Length with variable \"Characterstring Value\" must be "
         "between 1 and 50\n"
         "f.csv:3: Bit: Error row 4!! [BACnet in Write] Bit must be between 0 and 7"},
        {"reader and check faults together", TBACnet_Table::Read, false,
         Keys + "Analog Input;62;0;;4;N;ok;extra\r\nAnalog Input;-1;0;;4;N;x\r\n",
         "f.csv:2: field 8: the line has 8 fields, the key line 7\n"
         "f.csv:3: Eng_Unit: Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
    };
    // In the Write case two rows are kept, so the imported rows are numbered 3 and 4. In the last
    // case the line with eight fields becomes no row, so the next line is checked as row 1.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBACnet_Points_Import import = Import(c.Csv, c.Table, tables, c.Append);
        EXPECT_EQ(Errors_Text(import.Errors), QString::fromUtf8(c.Errors));
        // Any error, whether from the reader, the checks or the import itself, leaves Rows empty,
        // so no part of a faulty file is returned.
        EXPECT_TRUE(import.Rows.isEmpty());
    }
}

TEST(BACnet_Points_Import, Replace_Or_Append_After_The_Last_Row)
{
    const TBACnet_Access tables = Sample_Tables();
    const QByteArray csv = Keys + "Analog Value;1;100;;4;Y;added\r\n";
    // Replacing returns only the imported rows.
    const TBACnet_Points_Import replaced = Import(csv, TBACnet_Table::Read, tables);
    ASSERT_TRUE(replaced.Ok()) << Errors_Text(replaced.Errors).toStdString();
    ASSERT_EQ(replaced.Rows.size(), 1);
    EXPECT_EQ(replaced.Rows[0][F::Mnemonic], QStringLiteral("added"));

    // Appending returns the table's three rows unchanged, followed by the imported one.
    const TBACnet_Points_Import appended = Import(csv, TBACnet_Table::Read, tables, true);
    ASSERT_TRUE(appended.Ok()) << Errors_Text(appended.Errors).toStdString();
    ASSERT_EQ(appended.Rows.size(), 4);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(appended.Rows[r].Cells, tables.Read[r].Cells);
    EXPECT_EQ(appended.Rows[3][F::Mnemonic], QStringLiteral("added"));

    // An empty list empties the table; appended, it changes nothing.
    EXPECT_TRUE(Import(Keys, TBACnet_Table::Read, tables).Rows.isEmpty());
    // A file with only the key line brings no rows: replacing gives an empty table, and appending
    // leaves the three rows.
    EXPECT_EQ(Import(Keys, TBACnet_Table::Read, tables, true).Rows.size(), 3);
}

// Both tables together hold at most 2000 objects (1000 with the description
// limit): the fault stands at the first imported row beyond the limit.
TEST(BACnet_Points_Import, Object_Count_Of_Both_Tables)
{
    TBACnet_Access tables;
    for (int i = 0; i < 20; ++i)
        tables.Write << BACnet_Test_Row({"Analog Out", "0", "0", "", "4", "N", "w"});
    // Builds a point list with n identical Analog Input rows after the key line.
    const auto rows = [](int n) {
        QByteArray csv = Keys;
        for (int i = 0; i < n; ++i)
            csv += "Analog Input;0;0;;4;N;r\r\n";
        return csv;
    };
    EXPECT_TRUE(Import(rows(1980), TBACnet_Table::Read, tables).Ok());
    EXPECT_EQ(Errors_Text(Import(rows(1981), TBACnet_Table::Read, tables).Errors),
              "f.csv:1982: Data_Type: Error!! Too many Requests. Max requests 2000");
    EXPECT_TRUE(Import(rows(980), TBACnet_Table::Read, tables, false, true).Ok());
    EXPECT_EQ(Errors_Text(Import(rows(990), TBACnet_Table::Read, tables, false, true).Errors),
              "f.csv:982: Data_Type: Error!! Too many Requests. Max requests 1000");
    // Appending to a table already at the limit: the first imported row.
    tables.Read = QList<TBACnet_Row>(980, BACnet_Test_Row({"Analog Input", "0", "0", "", "4", "N", "r"}));
    EXPECT_EQ(Errors_Text(Import(rows(2), TBACnet_Table::Read, tables, true, true).Errors),
              "f.csv:2: Data_Type: Error!! Too many Requests. Max requests 1000");
}

} // namespace
