// tessitor-cli map, run as a process on small projects: its lines and exit
// status.
#include "BACnet_Access_File.h"
#include "BACnet_Test_Rows.h"
#include "Cli_Runner.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A short alias for the shared row builder. Its fields run Data_Type, Eng_Unit, Position, Bit,
// Length, Swap, Mnemonic.
const auto Row = BACnet_Test_Row;

// Prefixes the "map" command, so each test passes only its own arguments.
TCli_Run Cli(const QStringList& args)
{
    return Run_Tessitor_Cli(QStringList{QStringLiteral("map")} + args);
}

// Both tables go into the access file that the command reads from the folder.
void Write_Tables(const QString& dir, const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write)
{
    TBACnet_Access t;
    t.Read = read;
    t.Write = write;
    Save_BACnet_Access(dir + QStringLiteral("/BACnet_Slave_SetAccess.xml"), t);
}

// A variable of IEC_61850_Client.xml with every attribute.
QByteArray Variable(const char* reference, const char* position, const char* bit, const char* rw)
{
    // Position and StartBit place the value, and ReadWrite decides whether it is listed with the
    // read or the write side.
    return QByteArray("<DA_Item Index=\"0\" bType=\"FLOAT32\" fc=\"MX\" Reference=\"") + reference +
           "\" IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"" +
           position + "\" StartBit=\"" + bit + "\" ReadWrite=\"" + rw +
           "\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
}

TEST(Cli_Map, Prints_Rows_Overlaps_Values_And_Hints_Exit_1_On_Overlaps)
{
    QTemporaryDir d;
    // Row 1 covers bytes 12-15 and row 3 covers 14-15, so they share 14-15. Rows 2 and 5 share bit
    // 20.3. Row 4 has no position.
    Write_Tables(d.path(),
                 {Row({"Analog Input", "62", "12", "", "4", "N", "Boiler_T"}),
                  Row({"Binary Input", "95", "20", "3", "1", "N", "Pump_On"}),
                  Row({"Analog Input", "62", "14", "", "2", "N", "Boiler \"B\""}),
                  Row({"Analog Input", "62", "", "", "4", "N", "X"}),
                  Row({"Binary Value", "95", "20", "3", "1", "N", "Pump_Copy"})},
                 {Row({"Analog Out", "62", "007", "", "4", "N", "SP"})});
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"),
                    "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>" +
                        Variable("LD0/MMXU1.TotW.mag.f", "12", "", "Read") +
                        Variable("LD0/ATCC1.BndCtr.setMag.f", "8", "0", "Write") +
                        Variable("LD0/MMXU1.Hz.mag.f", "60", "0", "Read") +
                        "</List_DA_Selected><List_DataSet_Selected><DataSet_Item Index=\"0\" "
                        "Reference=\"LD0/LLN0.DS1\" GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" Port=\"\" Time=\"\" "
                        "Mnemonic=\"\"><DataSet_List_DAs><DataSet_DA_Item bType=\"BOOLEAN\" "
                        "Reference=\"LD0/XCBR1.Pos.stVal\" Position=\"20\" StartBit=\"0\" Convertion=\"\" "
                        "MoltFact=\"\" Mnemonic=\"\"/></DataSet_List_DAs></DataSet_Item></List_DataSet_Selected>"
                        "</IEC_68850_Client><!--SW_VERSION = 1.001-->");
    const TCli_Run run = Cli({d.path()});
    // Overlaps alone make the exit status 1.
    EXPECT_EQ(run.Exit, 1) << run.Err.toStdString();
    // A byte range runs from Position to Position+Length-1: 12 and 4 give 12-15, and "007" with
    // length 4 gives 7-10. A quote inside a name is doubled. Overlaps and hints follow the read
    // items.
    EXPECT_EQ(run.Out, "read row 1 \"Analog Input\" \"Boiler_T\" bytes 12-15\n"
                       "read row 2 \"Binary Input\" \"Pump_On\" bit 20.3\n"
                       "read row 3 \"Analog Input\" \"Boiler \"\"B\"\"\" bytes 14-15\n"
                       "read row 4 \"Analog Input\" \"X\" no place\n"
                       "read row 5 \"Binary Value\" \"Pump_Copy\" bit 20.3\n"
                       "overlap read rows 1,3 bytes 14-15\n"
                       "overlap read rows 2,5 bit 20.3\n"
                       "iec read variable 1 \"LD0/MMXU1.TotW.mag.f\" at 12.0\n"
                       "iec read variable 3 \"LD0/MMXU1.Hz.mag.f\" at 60.0\n"
                       "iec read data set 1 member 1 \"LD0/XCBR1.Pos.stVal\" at 20.0\n"
                       "hint read row 3 unfed\n"
                       "hint iec read variable 3 unexposed\n"
                       "hint iec read data set 1 member 1 unexposed\n"
                       "write row 1 \"Analog Out\" \"SP\" bytes 7-10\n"
                       "iec write variable 2 \"LD0/ATCC1.BndCtr.setMag.f\" at 8.0\n");
    // Overlaps and hints are reported on stdout through the exit status, never on stderr.
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
}

TEST(Cli_Map, Exit_Status)
{
    QTemporaryDir d;
    // No project file yet: nothing to print, nothing overlaps.
    const TCli_Run empty = Cli({d.path()});
    // An empty folder is not a fault.
    EXPECT_EQ(empty.Exit, 0);
    EXPECT_EQ(empty.Out, "");

    // Adjacent values do not overlap.
    Write_Tables(
        d.path(), {Row({"Analog Input", "62", "0", "", "4", "N", "A"})},
        {Row({"Analog Out", "62", "0", "", "4", "N", "B"}), Row({"Analog Out", "62", "4", "", "4", "N", "C"})});
    // Write rows B (0-3) and C (from 4) touch without sharing a byte. Read row A also covers 0-3
    // but sits in the other table and is not reported with them.
    const TCli_Run apart = Cli({d.path()});
    EXPECT_EQ(apart.Exit, 0);
    EXPECT_EQ(apart.Out, "read row 1 \"Analog Input\" \"A\" bytes 0-3\n"
                         "hint read row 1 unfed\n"
                         "write row 1 \"Analog Out\" \"B\" bytes 0-3\n"
                         "write row 2 \"Analog Out\" \"C\" bytes 4-7\n");

    // A file that cannot be read: its name on stderr, nothing on stdout.
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), "<IEC_68850_Client>");
    // The file holds only an unclosed root element and cannot be read. That gives exit 2 and an
    // empty stdout, even though the access file is still readable.
    const TCli_Run unreadable = Cli({d.path()});
    EXPECT_EQ(unreadable.Exit, 2);
    EXPECT_EQ(unreadable.Out, "");
    EXPECT_TRUE(unreadable.Err.contains(QStringLiteral("IEC_61850_Client.xml"))) << unreadable.Err.toStdString();

    // A missing folder also exits 2, unlike an empty existing folder, which exits 0.
    EXPECT_EQ(Cli({d.path() + QStringLiteral("/none")}).Exit, 2);
    EXPECT_EQ(Cli({}).Exit, 2);
    // So do no arguments, two folders and an unknown option.
    EXPECT_EQ(Cli({d.path(), d.path()}).Exit, 2);
    EXPECT_EQ(Cli({d.path(), QStringLiteral("--what")}).Exit, 2);
}

} // namespace
