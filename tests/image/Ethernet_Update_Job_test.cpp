#include "Ethernet_Update_Job.h"

#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Xml_File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every element in document order as "depth name=text": compares structure,
// order and texts, not the indentation of the file.
QStringList Flatten(const pugi::xml_node& node, int depth = 0)
{
    // Recurses depth first, so each element's children follow it directly. Nodes that are not
    // elements, such as comments, are skipped, and an element's text is taken through text().
    QStringList out;
    for (const pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        // The depth prefix makes an element moved to another level compare unequal even when its
        // name and text stay the same.
        out << QStringLiteral("%1 %2=%3").arg(depth).arg(Q(c.name()), Q(c.text().get()));
        out << Flatten(c, depth + 1);
    }
    return out;
}

// The job names its files with native separators, so expected paths go through the same
// conversion.
QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

struct TJob_Fixture : ::testing::Test
{
    TTest_Program Program;
    QString Dir_Project;

    // The firmware holds 8 bytes and bank N holds 100 times N. The reading and updater tests check
    // these sizes later.
    void SetUp() override
    {
        Dir_Project = Program.State.Dir_Projects + QStringLiteral("/Plant A");
        Write_Test_File(Program.State.Dir_Master + QStringLiteral("/Sim40512.sim"), "firmware");
        for (int i = 1; i <= 3; ++i)
            Write_Test_File(Dir_Project + QStringLiteral("/bin/bank%1.bin").arg(i), QByteArray(100 * i, 'x'));
    }

    // By default read-back is on, the BACnet type is 0 and the device is the loopback. The option
    // picks which files become operations.
    QString Compile(int option, bool read_back = true, int bacnet_type = 0, const QString& ip = "127.0.0.1")
    {
        return Compile_XML_Parameter_New_Boot(ip, option, read_back, bacnet_type, Program.State.Dir_Master, Dir_Project,
                                              Program.State.Dir_Program);
    }
};

} // namespace

TEST_F(TJob_Fixture, Full_Job_Matches_The_Reference_File)
{
    const QString path = Compile(0, true, 1);
    EXPECT_EQ(path, Program.State.Dir_Program + QStringLiteral("/Ethernet_Update.xml"));

    QString expected_text = QString::fromUtf8(Read_Test_File(Test_Data("update/Firmware_Configuration_job.xml")));
    ASSERT_FALSE(expected_text.isEmpty());
    // Swaps the reference's placeholders for the fixture's native paths so that both documents
    // name the same files.
    expected_text.replace(QStringLiteral("@MASTER@/Sim40512.sim"), Native(Program.State.Dir_Master + "/Sim40512.sim"));
    for (int i = 1; i <= 3; ++i)
        expected_text.replace(QStringLiteral("@PROJECT@/bin/bank%1.bin").arg(i),
                              Native(Dir_Project + QStringLiteral("/bin/bank%1.bin").arg(i)));
    pugi::xml_document expected, written;
    Load_Xml_Buffer(U8(expected_text), QStringLiteral("reference"), expected);
    Load_Xml(path, written);

    EXPECT_EQ(Flatten(written), Flatten(expected));
    // No declaration, no attributes anywhere.
    EXPECT_EQ(written.first_child().type(), pugi::node_element);
    // A declaration or an attribute would not show in the flattened comparison, so the raw file is
    // searched for them too.
    EXPECT_FALSE(Read_Test_File(path).contains("<?xml"));
    EXPECT_FALSE(Read_Test_File(path).contains("=\""));
}

TEST_F(TJob_Fixture, Options_Give_Their_Operations_And_Only_The_Last_Goes_To_The_Application)
{
    struct TOp
    {
        QString File;
        QString Start;
        QString Bank;
        QString Css;
        QString After;
    };
    const QString fw = Native(Program.State.Dir_Master + "/Sim40512.sim");
    const auto bank = [&](int i) { return Native(Dir_Project + QStringLiteral("/bin/bank%1.bin").arg(i)); };
    // Option 0 gives the firmware, then the three banks. Option 1 gives only the firmware and
    // option 2 only the banks. Firmware goes as bank type 1 with Write_CSS 1 and banks as type 2
    // with 0. Ope_GoToApp_After is 1 only on the last operation.
    const struct
    {
        int Option;
        std::vector<TOp> Ops;
    } cases[] = {
        {0,
         {{fw, "0x8000", "1", "1", "0"},
          {bank(1), "0x07000", "2", "0", "0"},
          {bank(2), "0x80000", "2", "0", "0"},
          {bank(3), "0xA0000", "2", "0", "1"}}},
        {1, {{fw, "0x8000", "1", "1", "1"}}},
        {2,
         {{bank(1), "0x07000", "2", "0", "0"},
          {bank(2), "0x80000", "2", "0", "0"},
          {bank(3), "0xA0000", "2", "0", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Option);
        pugi::xml_document doc;
        Load_Xml(Compile(c.Option, false), doc);
        std::vector<TOp> got;
        for (const pugi::xml_node op : doc.child("Ethernet_Update").child("Operations").children("Operation")) {
            // Compile(option, false) turns read-back off, which each operation must show as 0.
            EXPECT_STREQ(op.child_value("Ope_Read_Back"), "0");
            got.push_back({Q(op.child_value("Ope_FileName")), Q(op.child_value("Ope_Start_Address")),
                           Q(op.child_value("Ope_Bank_Type")), Q(op.child_value("Ope_Write_CSS")),
                           Q(op.child_value("Ope_GoToApp_After"))});
        }
        ASSERT_EQ(got.size(), c.Ops.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].File, c.Ops[i].File) << i;
            EXPECT_EQ(got[i].Start, c.Ops[i].Start) << i;
            EXPECT_EQ(got[i].Bank, c.Ops[i].Bank) << i;
            EXPECT_EQ(got[i].Css, c.Ops[i].Css) << i;
            EXPECT_EQ(got[i].After, c.Ops[i].After) << i;
        }
    }
}

TEST_F(TJob_Fixture, Protection_Follows_The_Bacnet_Type)
{
    // Only BACnet type 1 gives protection 0x227, while 0, 2 and -1 all give 0x226.
    const struct
    {
        int Type;
        const char* Protection;
    } cases[] = {{0, "0x226"}, {1, "0x227"}, {2, "0x226"}, {-1, "0x226"}};
    for (const auto& c : cases) {
        pugi::xml_document doc;
        Load_Xml(Compile(2, true, c.Type), doc);
        EXPECT_STREQ(doc.child("Ethernet_Update").child("Protections").child_value("Protection"), c.Protection)
            << c.Type;
    }
}

TEST_F(TJob_Fixture, A_Bad_Option_Or_An_Unwritable_Folder_Leaves_The_Earlier_Job_Whole)
{
    const QString path = Compile(2);
    const QByteArray before = Read_Test_File(path);

    // Options outside 0..2 throw, and the job written by option 2 stays byte for byte the same.
    EXPECT_THROW(Compile(3), TTessitor_Error);
    EXPECT_THROW(Compile(-1), TTessitor_Error);
    EXPECT_EQ(Read_Test_File(path), before);

    // A program folder that is a file: the save fails with the path named.
    const QString not_a_dir = Program.Path("plain-file");
    Write_Test_File(not_a_dir, "x");
    try {
        Compile_XML_Parameter_New_Boot("127.0.0.1", 0, true, 0, Program.State.Dir_Master, Dir_Project, not_a_dir);
        FAIL() << "no error";
    } catch (const TTessitor_Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Ethernet_Update.xml"))) << e.message().toStdString();
    }
    EXPECT_EQ(Read_Test_File(not_a_dir), QByteArray("x"));
}

TEST_F(TJob_Fixture, Reading_A_Written_Job_Gives_Its_Transfers)
{
    const TUpdate_Job job = Read_Update_Job(Compile(0, true, 1, "10.1.2.3"));
    EXPECT_EQ(job.IP_Address, "10.1.2.3");
    EXPECT_EQ(job.Protection, "0x227");
    ASSERT_EQ(job.Operations.size(), 4u);
    // Start addresses come parsed from the hex texts and sizes from the files on disk: 8 for the
    // firmware, and 100, 200 and 300 for the banks.
    const quint32 starts[] = {0x8000, 0x07000, 0x80000, 0xA0000};
    const qint64 sizes[] = {8, 100, 200, 300};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(job.Operations[i].Start_Address, starts[i]);
        EXPECT_EQ(job.Operations[i].File_Size, sizes[i]);
        EXPECT_TRUE(job.Operations[i].Read_Back);
        EXPECT_EQ(job.Operations[i].Go_To_App_After, i == 3);
    }
}

TEST_F(TJob_Fixture, A_Broken_Job_Is_Refused_With_Its_Fault)
{
    using TEdit = std::function<void(pugi::xml_node root)>;
    // Each case edits a fresh load of one good job, saves it as broken.xml, and expects the
    // reader's message to contain Expected. Operations are counted from 1, so the second child is
    // Operation 2.
    const struct
    {
        const char* Name;
        TEdit Edit;
        const char* Expected;
    } cases[] = {
        {"wrong root", [](pugi::xml_node r) { r.set_name("Update"); }, "root element"},
        {"missing Boot_Port", [](pugi::xml_node r) { r.remove_child("Boot_Port"); }, "Boot_Port"},
        {"missing Protection", [](pugi::xml_node r) { r.child("Protections").remove_child("Protection"); },
         "Protection"},
        {"no operation",
         [](pugi::xml_node r) {
             r.remove_child("Operations");
             r.append_child("Operations");
         },
         "no Operation"},
        {"missing child of operation 2",
         [](pugi::xml_node r) { r.child("Operations").first_child().next_sibling().remove_child("Ope_WID_Data"); },
         "Ope_WID_Data missing in Operation 2"},
        {"file not there",
         [](pugi::xml_node r) {
             r.child("Operations").last_child().child("Ope_FileName").text().set("/no/such/bank3.bin");
         },
         "/no/such/bank3.bin"},
        {"start address not hexadecimal",
         [](pugi::xml_node r) { r.child("Operations").first_child().child("Ope_Start_Address").text().set("32768"); },
         "start address \"32768\""},
        {"start address with a bad digit",
         [](pugi::xml_node r) { r.child("Operations").first_child().child("Ope_Start_Address").text().set("0x8G00"); },
         "0x8G00"},
        {"address of three parts", [](pugi::xml_node r) { r.child("IP_Address_Dev").text().set("10.0.0"); }, "10.0.0"},
        {"address with a blank", [](pugi::xml_node r) { r.child("IP_Address_Dev").text().set("10.0.0. 1"); },
         "10.0.0. 1"},
    };
    const QString path = Compile(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        pugi::xml_document doc;
        Load_Xml(path, doc);
        c.Edit(doc.document_element());
        const QString broken = Program.Path(QStringLiteral("broken.xml"));
        Save_Xml_Atomic(doc, broken);
        try {
            Read_Update_Job(broken);
            ADD_FAILURE() << "accepted";
        } catch (const TTessitor_Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.Expected))) << e.message().toStdString();
        }
    }
    // A missing file and one that is not well-formed XML are refused as well.
    EXPECT_THROW(Read_Update_Job(Program.Path("missing.xml")), TTessitor_Error);
    Write_Test_File(Program.Path("bad.xml"), "<Ethernet_Update><Version>");
    EXPECT_THROW(Read_Update_Job(Program.Path("bad.xml")), TTessitor_Error);
}

TEST(Ethernet_Update_Job, Hex_Address_Reader)
{
    // Only a lowercase 0x followed by hex digits that fit 32 bits is taken. Blanks, signs, a bare
    // 0x, a missing or uppercase prefix, and 0x100000000 are refused.
    const struct
    {
        const char* Text;
        bool Ok;
        quint32 Value;
    } cases[] = {
        {"0x8000", true, 0x8000},   {"0x07000", true, 0x7000},
        {"0xA0000", true, 0xA0000}, {"0xffffffff", true, 0xFFFFFFFF},
        {"0x", false, 0},           {"8000", false, 0},
        {"0X8000", false, 0},       {"0x100000000", false, 0},
        {" 0x1", false, 0},         {"0x1 ", false, 0},
        {"-0x1", false, 0},
    };
    for (const auto& c : cases) {
        quint32 v = 0;
        EXPECT_EQ(Parse_Hex_Address(QString::fromLatin1(c.Text), v), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(v, c.Value) << c.Text;
        }
    }
}

// The stand-in updater, run as the program runs it: copied into a program
// folder beside its job.
TEST_F(TJob_Fixture, Stand_In_Updater_Checks_The_Job_And_Prints_The_Transfers)
{
    // TESSITOR_STAGE_DIR names where the build puts the updater, and without an executable there
    // the test is skipped.
    const QString built = QStringLiteral(TESSITOR_STAGE_DIR) + "/Ethernet_Update";
    if (!QFileInfo(built).isExecutable())
        GTEST_SKIP() << "Ethernet_Update is not built";
    const QString updater = Updater_Program_Path(Program.State.Dir_Program);
    ASSERT_TRUE(QFile::copy(built, updater));
    const auto run = [&](QByteArray& out, QByteArray& err) {
        QProcess p;
        p.setWorkingDirectory(QDir::tempPath()); // it must find the job by its own folder
        p.start(updater, {});
        EXPECT_TRUE(p.waitForFinished(30000));
        out = p.readAllStandardOutput();
        err = p.readAllStandardError();
        // Gives the exit code, or -1 when the updater did not end normally, so a crash never
        // passes as status 0 or 1.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray out, err;

    // With no job compiled yet, the updater must fail with status 1 and name the missing job file.
    EXPECT_EQ(run(out, err), 1);
    EXPECT_TRUE(err.contains("Ethernet_Update.xml: file not found")) << err.toStdString();

    Compile(0, true, 1, "10.1.2.3");
    EXPECT_EQ(run(out, err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("device 10.1.2.3")) << out.toStdString();
    EXPECT_TRUE(out.contains("nothing is sent"));
    // Each transfer line gives the native path, the file size and the start address, here 200
    // bytes of bank 2 at 0x80000.
    EXPECT_TRUE(out.contains(U8(Native(Dir_Project + "/bin/bank2.bin")) + "  200 bytes  at 0x80000"))
        << out.toStdString();
    EXPECT_TRUE(out.contains(U8(Native(Program.State.Dir_Master + "/Sim40512.sim")) + "  8 bytes  at 0x8000"));

    // With bank 3 removed, the fourth operation's file check must fail.
    QFile::remove(Dir_Project + "/bin/bank3.bin");
    EXPECT_EQ(run(out, err), 1);
    EXPECT_TRUE(err.contains("Operation 4: file")) << err.toStdString();
}
