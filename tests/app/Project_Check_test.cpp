// The checks of a project's files without a window, one line per check, then
// the compiler's verdict and the warnings.
#include "BACnet_Access_Check.h"
#include "IEC_Revision_Cases.h"
#include "Project_Check.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Template for one selected variable row. Variable fills %1, %2 and %3 with the port, the
// functional constraint and the reference; every other attribute stays fixed, so cases differ only
// in those three values.
const QByteArray Var = "<DA_Item Index=\"0\" bType=\"BOOLEAN\" fc=\"%2\" Reference=\"%3\" IPAddress=\"10.0.0.1\" "
                       "Port=\"%1\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"1\" StartBit=\"0\" "
                       "ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";

// The defaults give a row that the window checks accept: port as given, fc "ST" and reference "R".
// An empty fc or a very long reference lets a case reach a limit that only the image line reports.
QByteArray Variable(const char* port, const char* fc = "ST", const QByteArray& reference = "R")
{
    // Var is const and replace edits in place, so a copy is taken first and every call starts from
    // the unfilled template.
    return QByteArray(Var).replace("%1", port).replace("%2", fc).replace("%3", reference);
}

// Wraps variable rows and data set items in the root and the two list elements. The ICD file list
// is always empty, so no reference can name a readable SCL file.
QByteArray Iec(const QByteArray& variables, const QByteArray& data_sets = {})
{
    return "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>" + variables +
           "</List_DA_Selected><List_DataSet_Selected>" + data_sets + "</List_DataSet_Selected></IEC_68850_Client>";
}

// Shorthand for a file with one default variable on the given port, for example Iec("70000") for a
// port out of range.
QByteArray Iec(const char* port)
{
    return Iec(Variable(port));
}

// A data set of n members.
QByteArray Data_Set(int n)
{
    QByteArray members;
    // Each member gets its own reference, M0, M1 and so on, so n members are n distinct entries; n
    // = 0 gives an empty member list.
    for (int i = 0; i < n; ++i)
        members += "<DataSet_DA_Item bType=\"FLOAT32\" Reference=\"M" + QByteArray::number(i) +
                   "\" Position=\"0\" StartBit=\"0\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
    // The data set's reference "D" is the one the image message quotes as data set 1 (Reference
    // "D").
    return "<DataSet_Item Index=\"0\" Reference=\"D\" GooseName=\"G\" EnGoose=\"N\" IPAddress=\"10.0.0.1\" "
           "Port=\"102\" Time=\"100\" Mnemonic=\"\"><DataSet_List_DAs>" +
           members + "</DataSet_List_DAs></DataSet_Item>";
}

// Check skips empty fields, so {} stands for a project folder with none of the three files.
struct TProject
{
    QByteArray ParGen; // empty: no file
    QByteArray Iec;
    QByteArray BACnet;
};

TProject_Check Check(const TProject& p)
{
    // The temporary folder is deleted when d leaves scope, after Check_Project has built its
    // result, so every call checks a fresh folder that holds only the given files.
    QTemporaryDir d;
    const auto put = [&d](const char* name, const QByteArray& text) {
        if (!text.isEmpty())
            Write_Test_File(d.path() + QLatin1Char('/') + QLatin1String(name), text);
    };
    // The names here match the ones the later tests write by hand into their own temporary
    // folders.
    put("ParGen.xml", p.ParGen);
    put("IEC_61850_Client.xml", p.Iec);
    put("BACnet_Slave_SetAccess.xml", p.BACnet);
    return Check_Project(d.path());
}

TEST(Project_Check, One_Line_Per_Check_In_Step_Order_Then_The_Image)
{
    struct TCase
    {
        TProject Files;
        QStringList Lines;
        bool Passed;
    };
    // These projects list no SCL file: a row naming one is a difference of
    // the references.
    const QString no_file = QStringLiteral("  variables row 1: R: no readable SCL file at Index 0");
    // Case one: no files at all passes every check. Case two: one variable naming no SCL file
    // gives "references: 1" followed by that row indented by two spaces, and fails although the
    // window checks pass. Case three: an IP octet of 999 and a port of 70000 each fail their own
    // line, while the references line still reports its difference.
    const TCase cases[] = {
        {{}, {"communication: ok", "iec61850: ok", "bacnet: ok", "references: ok", "image: ok"}, true},
        {{"<Par_Gen/>", Iec("102"), {}},
         {"communication: ok", "iec61850: ok", "bacnet: ok", "references: 1", no_file, "image: ok"},
         false},
        {{"<Par_Gen><IEC61850_Client_IP1>999</IEC61850_Client_IP1></Par_Gen>", Iec("70000"), {}},
         {"communication: Error IEC61850 Client!! IP Address 1 must be between 0 and 255",
          "iec61850: Error row 1!! Port must be between 0 and 65535", "bacnet: ok", "references: 1", no_file,
          "image: ok"},
         false},
    };
    // Text() gives the printed lines and Passed() the verdict, and both are compared for every
    // case.
    for (const TCase& k : cases) {
        const TProject_Check check = Check(k.Files);
        EXPECT_EQ(check.Text(), k.Lines);
        EXPECT_EQ(check.Passed(), k.Passed);
    }

    // A file that cannot be loaded: "error: " and why; the compiler stops on
    // it too.
    QTemporaryDir d;
    // An unclosed root cannot be parsed; the other two files are absent.
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), "<IEC_68850_Client>");
    const TProject_Check check = Check_Project(d.path());
    // Five lines: one per check plus the image, with no warnings after them.
    ASSERT_EQ(check.Lines.size(), 5u);
    const QString iec = check.Lines[1].Text();
    EXPECT_TRUE(iec.startsWith(QStringLiteral("iec61850: error: "))) << iec.toStdString();
    EXPECT_TRUE(iec.contains(QStringLiteral("IEC_61850_Client.xml: line 1")));
    // The references step reports the same load failure as the iec61850 line, with its Message
    // repeated after "error: ".
    EXPECT_EQ(check.Lines[3].Text(), QStringLiteral("references: error: ") + check.Lines[1].Result.Message);
    EXPECT_TRUE(check.Lines[4].Text().startsWith(QStringLiteral("image: ")));
    EXPECT_TRUE(check.Lines[4].Text().contains(QStringLiteral("IEC_61850_Client.xml: line 1")));
    EXPECT_FALSE(check.Passed());

    // The BACnet line is the BACnet window's check over the whole file.
    Write_Test_File(d.path() + QStringLiteral("/IEC_61850_Client.xml"), Iec("102"));
    // The IEC file is valid again, so the BACnet file is the only source of an error in this
    // second run.
    Write_Test_File(d.path() + QStringLiteral("/BACnet_Slave_SetAccess.xml"),
                    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"\" "
                    "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"\" Mnemonic=\"T\"/></BACnet_in_Read>"
                    "<BACnet_in_Write/></BACnet_to_Modbus>");
    const TProject_Check with_bacnet = Check_Project(d.path());
    ASSERT_EQ(with_bacnet.Lines.size(), 5u);
    // The line must equal what BACnet_Check_Line returns for the same folder, so the project check
    // and the BACnet window cannot disagree.
    EXPECT_EQ(with_bacnet.Lines[2].Text(), BACnet_Check_Line(d.path()));
    EXPECT_TRUE(with_bacnet.Lines[2].Text().startsWith(QStringLiteral("bacnet: Error")))
        << with_bacnet.Lines[2].Text().toStdString();
    EXPECT_FALSE(with_bacnet.Passed());
}

TEST(Project_Check, Projects_That_Pass_Every_Window_Check_But_Not_The_Compiler)
{
    struct TCase
    {
        const char* Name;
        TProject Files;
        const char* Image; // found in the image line
    };
    // 200 references of 700 'r' plus the index: 10 of 701 bytes, 90 of 702 and 100 of 703, which
    // is 140490 bytes of reference text, more than the 131072 the image line names.
    QByteArray long_references;
    for (int i = 0; i < 200; ++i)
        long_references += Variable("102", "ST", QByteArray(700, 'r') + QByteArray::number(i));
    // Every project here passes the three window checks; only the image line names the limit it
    // breaks, matched as a substring.
    const TCase cases[] = {
        {"a data set of 256 members",
         {{}, Iec(Variable("102"), Data_Set(256)), {}},
         "data set 1 (Reference \"D\"): 256 members; the device takes at most 255 per data set."},
        {"an empty functional constraint",
         {{}, Iec(Variable("102", "")), {}},
         "the functional constraint \"fc\" is "
         "empty."},
        {"a device name longer than the device takes",
         {"<Par_Gen><BACnet_NAME_STA>abcdefghijklmnop</BACnet_NAME_STA></Par_Gen>", {}, {}},
         "the device name \"abcdefghijklmnop\" of BACnet_NAME_STA has 16 characters; the device takes at most 15."},
        {"IEC 61850 tables bigger than bank 2", {{}, Iec(long_references), {}}, "the device holds at most 131072"},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        const TProject_Check check = Check(k.Files);
        ASSERT_EQ(check.Lines.size(), 5u);
        const QStringList lines = check.Text();
        EXPECT_EQ(lines.mid(0, 3), QStringList({"communication: ok", "iec61850: ok", "bacnet: ok"}));
        // (The references of these projects name no SCL file.)
        EXPECT_EQ(check.Lines[3].Name, QStringLiteral("references"));
        const QString image = check.Lines[4].Text();
        // The image line is the last printed line, so no warnings follow it.
        EXPECT_EQ(lines.last(), image);
        EXPECT_TRUE(image.startsWith(QStringLiteral("image: "))) << image.toStdString();
        EXPECT_TRUE(image.contains(QLatin1String(k.Image))) << image.toStdString();
        EXPECT_FALSE(check.Passed());
    }
    // Just within the limit: 255 members compile.
    EXPECT_EQ(Check({{}, Iec(Variable("102"), Data_Set(255)), {}}).Lines[4].Text(), QStringLiteral("image: ok"));
}

TEST(Project_Check, Warnings_Follow_The_Lines_And_Do_Not_Fail_The_Check)
{
    // An empty device name, device identifier 4194303 and an enabled gateway set to 10 each raise
    // only a warning.
    const TProject_Check check =
        Check({"<Par_Gen><BACnet_NAME_STA></BACnet_NAME_STA><BACnet_DEV_IDE>4194303</BACnet_DEV_IDE>"
               "<IEC61850_Client_En_GAT>1</IEC61850_Client_En_GAT><IEC61850_Client_GAT1>10</IEC61850_Client_GAT1>"
               "</Par_Gen>",
               {},
               {}});
    EXPECT_TRUE(check.Passed());
    // Warnings come after the image line in this order: IEC61850 Client first, then the BACnet
    // name, then the identifier.
    EXPECT_EQ(check.Text(),
              QStringList({"communication: ok", "iec61850: ok", "bacnet: ok", "references: ok", "image: ok",
                           "warning: IEC61850 Client: Gateway 10.168.0.1 lies outside the subnet of "
                           "IP Address 192.168.0.10 with SubNet Mask 255.255.255.0",
                           "warning: BACnet Slave: the BACnet Device Name is empty",
                           "warning: BACnet Slave: Device Identifier 4194303 is the BACnet wildcard, "
                           "which no device may use"}));
}

TEST(Project_Check, References_Line_Names_Each_Difference_A_Revised_SCL_File_Makes)
{
    // Each revision case lays out a project with its SCL files; the expected text is built from
    // the case: "references: ok" when it lists no differences, otherwise the count followed by
    // each line indented by two spaces.
    for (const TIEC_Revision_Case& k : IEC_Revision_Cases()) {
        SCOPED_TRACE(k.Name);
        QTemporaryDir d;
        ASSERT_TRUE(Lay_Out_Revision(d.path(), k));
        const TProject_Check check = Check_Project(d.path());
        QStringList expected = {"communication: ok", "iec61850: ok", "bacnet: ok"};
        expected << (k.Lines.isEmpty() ? QStringLiteral("references: ok")
                                       : QStringLiteral("references: %1").arg(k.Lines.size()));
        for (const QString& line : k.Lines)
            expected << QStringLiteral("  ") + line;
        expected << QStringLiteral("image: ok");
        EXPECT_EQ(check.Text(), expected);
        // The check passes exactly when the revision makes no difference.
        EXPECT_EQ(check.Passed(), k.Lines.isEmpty());
    }
}

} // namespace
