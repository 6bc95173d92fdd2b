// tessitor-cli check, run as a process: its lines and exit status.
#include "Cli_Runner.h"
#include "IEC_Revision_Cases.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TCli_Run Cli(const QStringList& args)
{
    // Every run is prefixed with the "check" subcommand.
    return Run_Tessitor_Cli(QStringList{QStringLiteral("check")} + args);
}

// One Read variable at position 1 with Index 0. %1 is replaced by its Time.
const QByteArray Variable = "<DA_Item Index=\"0\" bType=\"INT32\" fc=\"MX\" Reference=\"R\" IPAddress=\"10.0.0.1\" "
                            "Port=\"102\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"%1\" Position=\"1\" "
                            "StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";

// The ICD file list is always empty. Each variable or data set therefore draws a "no readable SCL
// file at Index 0" line from the references check.
QByteArray Iec(const char* time, const QByteArray& data_sets = {})
{
    return "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>" + QByteArray(Variable).replace("%1", time) +
           "</List_DA_Selected><List_DataSet_Selected>" + data_sets + "</List_DataSet_Selected></IEC_68850_Client>";
}

TEST(Cli_Check, Prints_A_Line_Per_Check_And_Exits_1_Unless_All_Pass)
{
    QTemporaryDir d;
    const QString iec = d.path() + QStringLiteral("/IEC_61850_Client.xml");
    // An empty folder passes all five checks, in a fixed order, with exit 0.
    const TCli_Run empty = Cli({d.path()});
    EXPECT_EQ(empty.Exit, 0);
    EXPECT_EQ(empty.Out, "communication: ok\niec61850: ok\nbacnet: ok\nreferences: ok\nimage: ok\n");

    // (The project lists no SCL file for its row.)
    Write_Test_File(iec, Iec("0"));
    const TCli_Run bad = Cli({d.path()});
    EXPECT_EQ(bad.Exit, 1);
    // A Time of 0 fails the iec61850 line. The references line gives a count, then one indented
    // line per finding. Any failing line makes the exit 1.
    EXPECT_EQ(bad.Out, "communication: ok\niec61850: Error row 1!! Time must be between 1 and 100000000 ms\n"
                       "bacnet: ok\nreferences: 1\n  variables row 1: R: no readable SCL file at Index 0\n"
                       "image: ok\n");

    // A missing folder, no arguments or an unknown option each give exit 2.
    EXPECT_EQ(Cli({d.path() + QStringLiteral("/none")}).Exit, 2);
    EXPECT_EQ(Cli({}).Exit, 2);
    EXPECT_EQ(Cli({d.path(), QStringLiteral("--what")}).Exit, 2);
}

TEST(Cli_Check, The_Image_Line_Comes_Last_And_Fails_The_Check)
{
    // Every window's check passes; the compiler refuses a data set of 256
    // members. Nothing is written into the project.
    QTemporaryDir d;
    QByteArray members;
    // The loop adds 256 data-set members, one more than the limit named in the expected image
    // line.
    for (int i = 0; i < 256; ++i)
        members += "<DataSet_DA_Item bType=\"FLOAT32\" Reference=\"M\" Position=\"0\" StartBit=\"0\" "
                   "Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"),
                    Iec("100", "<DataSet_Item Index=\"0\" Reference=\"D\" GooseName=\"G\" EnGoose=\"N\" "
                               "IPAddress=\"10.0.0.1\" Port=\"102\" Time=\"100\" Mnemonic=\"\"><DataSet_List_DAs>" +
                                   members + "</DataSet_List_DAs></DataSet_Item>"));
    const TCli_Run r = Cli({d.path()});
    EXPECT_EQ(r.Exit, 1);
    const QList<QByteArray> lines = r.Out.split('\n');
    // The output has seven lines and a final newline, so split gives an eighth, empty piece.
    ASSERT_EQ(lines.size(), 8) << r.Out.toStdString();
    EXPECT_EQ(lines.mid(0, 6), QList<QByteArray>({"communication: ok", "iec61850: ok", "bacnet: ok", "references: 2",
                                                  "  variables row 1: R: no readable SCL file at Index 0",
                                                  "  data set row 1: D: no readable SCL file at Index 0"}));
    EXPECT_TRUE(lines[6].startsWith("image: ")) << lines[6].toStdString();
    EXPECT_TRUE(lines[6].endsWith("data set 1 (Reference \"D\"): 256 members; the device takes at most 255 per data "
                                  "set."))
        << lines[6].toStdString();
    EXPECT_TRUE(lines[7].isEmpty());
    // The image check writes no bin folder into the project.
    EXPECT_FALSE(QFileInfo::exists(d.path() + QStringLiteral("/bin")));
}

TEST(Cli_Check, Warnings_Come_After_The_Lines_And_Leave_The_Status)
{
    QTemporaryDir d;
    // Only the last IP octet is in the file, yet the warning prints 192.168.0.255. The device name
    // is empty, and 4194303 is the wildcard instance named in the warning.
    Write_Test_File(d.path() + QStringLiteral("/ParGen.xml"),
                    "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_NAME_STA/>"
                    "<BACnet_Ser_DEV_IDE>4194303</BACnet_Ser_DEV_IDE><IEC61850_Client_IP4>255</IEC61850_Client_IP4>"
                    "</Par_Gen>");
    const TCli_Run ok = Cli({d.path()});
    EXPECT_EQ(ok.Exit, 0);
    EXPECT_EQ(ok.Out, "communication: ok\niec61850: ok\nbacnet: ok\nreferences: ok\nimage: ok\n"
                      "warning: IEC61850 Client: IP Address 192.168.0.255 is a broadcast address, no device's "
                      "address\n"
                      "warning: BACnet Slave: the BACnet Device Name is empty\n"
                      "warning: BACnet Slave: Device Instance 4194303 is the BACnet wildcard, which no device may "
                      "use\n");

    // With a failing line the status is 1 and the warnings still follow.
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), Iec("0"));
    const TCli_Run bad = Cli({d.path()});
    EXPECT_EQ(bad.Exit, 1);
    // The warnings still follow the image line when a check fails.
    EXPECT_TRUE(bad.Out.contains("\nimage: ok\nwarning: IEC61850 Client: ")) << bad.Out.toStdString();
}

TEST(Cli_Check, A_Revised_SCL_File_Fails_The_Check_Naming_Each_Row)
{
    for (const TIEC_Revision_Case& k : IEC_Revision_Cases()) {
        SCOPED_TRACE(k.Name);
        QTemporaryDir d;
        ASSERT_TRUE(Lay_Out_Revision(d.path(), k));
        const QByteArray before = Read_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"));
        const TCli_Run r = Cli({d.path()});
        QByteArray expected = "communication: ok\niec61850: ok\nbacnet: ok\nreferences: ";
        // The expected output reads "ok" when the case has no lines, and otherwise the count,
        // followed by each line indented two spaces. The exit is 0 only when there are no lines.
        expected += k.Lines.isEmpty() ? QByteArray("ok") : QByteArray::number(k.Lines.size());
        expected += '\n';
        for (const QString& line : k.Lines)
            expected += "  " + line.toUtf8() + '\n';
        expected += "image: ok\n";
        EXPECT_EQ(r.Out, expected);
        EXPECT_EQ(r.Exit, k.Lines.isEmpty() ? 0 : 1);
        // The check changes nothing.
        EXPECT_EQ(Read_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml")), before);
    }
}

} // namespace
