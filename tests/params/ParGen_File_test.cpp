/*
 * Tests the ParGen.xml layer: the element table, the defaults of the window and compiler readers,
 * how Load_ParGen reads each element, the two single-value readers Get_Type_BACnet and
 * Read_Desc_Chars_Limit, and the exact shape Save_ParGen writes. The save tests also cover keeping
 * an unreadable file as ".bak" and leaving the old file intact when writing fails. The
 * TParGen_Files fixture gives each test its own program folder with the project directory already
 * created.
 */
#include "ParGen_File.h"

#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using E = TParGen_Element;

namespace {

// Wraps the given children in the Par_Gen root with no declaration before it, the same shape
// Save_ParGen writes.
QString Par_Gen_With(const char* children)
{
    return QStringLiteral("<Par_Gen>%1</Par_Gen>").arg(QString::fromUtf8(children));
}

struct TParGen_Files : ::testing::Test
{
    TTest_Program Program;
    // Program is declared before Path, so it is built first and Path can be derived from it.
    QString Path = Program.Path(QStringLiteral("PROJECTS/P1/ParGen.xml"));
    // Creates the project folder so saves and test files have a directory to go into.
    TParGen_Files() { QDir().mkpath(QFileInfo(Path).absolutePath()); }
    void Write(const QString& text) { Write_Test_File(Path, text.toUtf8()); }
};

} // namespace

// The table has 41 entries, each at the index of its own enum value, with no repeated names. The
// spot checks fix the group boundaries: IEC 0 to 14, BACnet/IP 15 to 31, serial 32 onward, and
// BACnet_Desc_Chars_Limit last at 40.
TEST(ParGen_Table, Names_Are_Unique_And_Writing_Order_Follows_The_Groups)
{
    const auto& t = ParGen_Elements();
    ASSERT_EQ(t.size(), 41u);
    for (int i = 0; i < ParGen_Count; ++i) {
        EXPECT_EQ(static_cast<int>(t[i].Element), i);
        for (int j = i + 1; j < ParGen_Count; ++j)
            EXPECT_STRNE(t[i].Name, t[j].Name);
    }
    EXPECT_STREQ(t[0].Name, "IEC61850_Client_IP1");
    EXPECT_STREQ(t[14].Name, "IEC61850_Client_Application_ID");
    EXPECT_STREQ(t[15].Name, "BACnet_Type");
    EXPECT_STREQ(t[31].Name, "BACnet_DEV_IDE");
    EXPECT_STREQ(t[32].Name, "BACnet_Ser_Baudrate");
    EXPECT_STREQ(t[40].Name, "BACnet_Desc_Chars_Limit");
}

// The two readers differ only in BACnet_Ser_Baudrate (3 against 5) and BACnet_Ser_DEV_IDE (1
// against 0). Every other element has the same default text under both.
TEST(ParGen_Table, Window_And_Compiler_Defaults_Differ_Where_The_Readers_Disagree)
{
    const TParGen w(TParGen_Reader::Window);
    const TParGen c(TParGen_Reader::Compiler);
    EXPECT_EQ(w.Int(E::BACnet_Ser_Baudrate), 3);
    EXPECT_EQ(c.Int(E::BACnet_Ser_Baudrate), 5);
    EXPECT_EQ(w.Int(E::BACnet_Ser_DEV_IDE), 1);
    EXPECT_EQ(c.Int(E::BACnet_Ser_DEV_IDE), 0);
    for (int i = 0; i < ParGen_Count; ++i) {
        const auto e = static_cast<E>(i);
        if (e != E::BACnet_Ser_Baudrate && e != E::BACnet_Ser_DEV_IDE) {
            EXPECT_EQ(w.Text(e), c.Text(e)) << ParGen_Info(e).Name;
        }
    }
    EXPECT_EQ(w.Text(E::BACnet_NAME_STA), QStringLiteral("devicename1"));
    EXPECT_EQ(w.Text(E::BACnet_PORT), QStringLiteral("47808"));
    EXPECT_FALSE(w.Flag(E::IEC61850_Client_En_GAT));
}

// A missing file reports Missing and leaves every value at the reader's default, with Found false.
// The type reads as 0 and the description limit as off.
TEST_F(TParGen_Files, Missing_File_Gives_The_Readers_Defaults)
{
    const TParGen_Load w = Load_ParGen(Path, TParGen_Reader::Window);
    EXPECT_EQ(w.Status, TXml_Status::Missing);
    EXPECT_EQ(w.Values.Text(E::IEC61850_Client_IP4), QStringLiteral("10"));
    EXPECT_EQ(w.Values.Text(E::BACnet_IP4), QStringLiteral("5"));
    EXPECT_FALSE(w.Values.Found(E::BACnet_IP4));
    EXPECT_EQ(Load_ParGen(Path, TParGen_Reader::Compiler).Values.Int(E::BACnet_Ser_Baudrate), 5);
    EXPECT_EQ(Get_Type_BACnet(Path), 0);
    EXPECT_FALSE(Read_Desc_Chars_Limit(Path));
}

// A save writes the root first, with no XML declaration. The only node after the root is a
// comment, and the root holds all 41 elements in table order with no attributes.
TEST_F(TParGen_Files, Saved_File_Has_Root_Comment_And_41_Elements_In_Order)
{
    TParGen v;
    v[E::IEC61850_Client_Application_ID] = QStringLiteral("abc");
    // "007" is stored as written; the window reads it back as the text "007" and as the integer 7.
    v[E::BACnet_PORT] = QStringLiteral("007");
    Save_ParGen(Path, v);

    const QByteArray bytes = Read_Test_File(Path);
    EXPECT_TRUE(bytes.startsWith("<Par_Gen>")) << bytes.left(40).constData();
    EXPECT_FALSE(bytes.contains("<?xml"));

    pugi::xml_document doc;
    Load_Xml(Path, doc);
    const pugi::xml_node root = doc.first_child();
    EXPECT_STREQ(root.name(), "Par_Gen");
    ASSERT_EQ(root.next_sibling().type(), pugi::node_comment);
    EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.001");
    EXPECT_FALSE(root.next_sibling().next_sibling());
    int i = 0;
    for (const pugi::xml_node c : root.children()) {
        ASSERT_LT(i, ParGen_Count);
        EXPECT_STREQ(c.name(), ParGen_Elements()[i].Name);
        EXPECT_FALSE(c.first_attribute());
        ++i;
    }
    EXPECT_EQ(i, ParGen_Count);

    // Texts come back exactly as written: the window does not reformat them.
    const TParGen_Load back = Load_ParGen(Path, TParGen_Reader::Window);
    ASSERT_EQ(back.Status, TXml_Status::Ok);
    for (int k = 0; k < ParGen_Count; ++k) {
        EXPECT_EQ(back.Values.Text(static_cast<E>(k)), v.Text(static_cast<E>(k)));
        EXPECT_TRUE(back.Values.Found(static_cast<E>(k)));
    }
    // The compiler reader turns the non-numeric "abc" into 0.
    EXPECT_EQ(Load_ParGen(Path, TParGen_Reader::Compiler).Values.Int(E::IEC61850_Client_Application_ID), 0);
    EXPECT_EQ(back.Values.Int(E::BACnet_PORT), 7);
}

// One file mixes an unknown element, junk, an empty element, nested content and near-miss flag
// values. It shows that each element is read on its own and that a bad one does not affect the
// others.
TEST_F(TParGen_Files, Each_Element_Is_Read_On_Its_Own)
{
    Write(Par_Gen_With("<Unknown>1</Unknown>"
                       "<BACnet_Type>1</BACnet_Type>"
                       "<IEC61850_Client_SM4>x</IEC61850_Client_SM4>"
                       "<BACnet_PORT></BACnet_PORT>"
                       "<BACnet_DEV_IDE><Inner>5</Inner></BACnet_DEV_IDE>"
                       "<BACnet_Ser_Baudrate>fast</BACnet_Ser_Baudrate>"
                       "<IEC61850_Client_En_GAT>true</IEC61850_Client_En_GAT>"
                       "<BACnet_EN_GAT> 1</BACnet_EN_GAT>"
                       "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"
                       "<IEC61850_Client_IP1>7</IEC61850_Client_IP1>"));
    const TParGen_Load w = Load_ParGen(Path, TParGen_Reader::Window);
    const TParGen_Load c = Load_ParGen(Path, TParGen_Reader::Compiler);
    ASSERT_EQ(w.Status, TXml_Status::Ok);
    ASSERT_EQ(c.Status, TXml_Status::Ok);

    EXPECT_EQ(w.Values.Int(E::BACnet_Type), 1);
    EXPECT_EQ(w.Values.Text(E::IEC61850_Client_IP1), QStringLiteral("7"));
    EXPECT_EQ(w.Values.Text(E::IEC61850_Client_IP2), QStringLiteral("168"));
    // The window shows junk as it stands and lets its check refuse it.
    EXPECT_EQ(w.Values.Text(E::IEC61850_Client_SM4), QStringLiteral("x"));
    // An empty element gives the window an empty text, while the compiler reader falls back to
    // 47808.
    EXPECT_EQ(w.Values.Text(E::BACnet_PORT), QString());
    // The compiler: 0 when the fourth client mask octet is missing, 255 when unreadable.
    EXPECT_EQ(c.Values.Int(E::IEC61850_Client_SM4), 255);
    EXPECT_EQ(TParGen(TParGen_Reader::Compiler).Int(E::IEC61850_Client_SM4), 0);
    EXPECT_EQ(c.Values.Int(E::BACnet_PORT), 47808);
    // Nested content is unreadable: the default, as if missing.
    EXPECT_FALSE(w.Values.Found(E::BACnet_DEV_IDE));
    // The compiler reader gives 1 here, its value for a missing BACnet_DEV_IDE.
    EXPECT_EQ(c.Values.Int(E::BACnet_DEV_IDE), 1);
    EXPECT_EQ(w.Values.Int(E::BACnet_Ser_Baudrate), 3);
    EXPECT_EQ(c.Values.Int(E::BACnet_Ser_Baudrate), 5);
    // Flags only for exactly "1".
    EXPECT_FALSE(w.Values.Flag(E::IEC61850_Client_En_GAT));
    // " 1" with a leading space is not a set flag, and neither is "true".
    EXPECT_FALSE(w.Values.Flag(E::BACnet_EN_GAT));
    EXPECT_TRUE(w.Values.Flag(E::BACnet_Desc_Chars_Limit));

    EXPECT_EQ(Get_Type_BACnet(Path), 1);
    EXPECT_TRUE(Read_Desc_Chars_Limit(Path));
}

// A declaration or a comment before the root makes every element read as not found, yet the status
// stays Ok. The single-value readers then also return their defaults.
TEST_F(TParGen_Files, A_Node_Before_The_Root_Leaves_Every_Element_Missing)
{
    for (const char* prefix : {"<?xml version=\"1.0\"?>", "<!-- saved by hand -->"}) {
        Write(QString::fromUtf8(prefix) + Par_Gen_With("<BACnet_Type>1</BACnet_Type>"
                                                       "<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>"));
        const TParGen_Load w = Load_ParGen(Path, TParGen_Reader::Window);
        EXPECT_EQ(w.Status, TXml_Status::Ok) << prefix;
        for (int k = 0; k < ParGen_Count; ++k)
            EXPECT_FALSE(w.Values.Found(static_cast<E>(k))) << prefix;
        EXPECT_EQ(Get_Type_BACnet(Path), 0) << prefix;
        EXPECT_FALSE(Read_Desc_Chars_Limit(Path)) << prefix;
    }
}

// Only a plain integer is taken, and any value such as 7 is returned as it stands. Junk, a leading
// space or a missing element give 0.
TEST_F(TParGen_Files, Get_Type_BA_Cnet_Reads_The_Integer_Or_Zero)
{
    struct Case
    {
        const char* children;
        int type;
    };
    const Case cases[] = {
        {"<BACnet_Type>1</BACnet_Type>", 1}, {"<BACnet_Type>0</BACnet_Type>", 0},  {"<BACnet_Type>7</BACnet_Type>", 7},
        {"<BACnet_Type>x</BACnet_Type>", 0}, {"<BACnet_Type> 1</BACnet_Type>", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        Write(Par_Gen_With(c.children));
        EXPECT_EQ(Get_Type_BACnet(Path), c.type) << c.children;
    }
}

TEST_F(TParGen_Files, Malformed_File_Names_File_And_Line_And_Gives_Defaults)
{
    Write(QStringLiteral("<Par_Gen>\n<BACnet_Type>1</BACnet_Type>\n<BACnet_PORT>5</BACnet_POR>\n</Par_Gen>"));
    const TParGen_Load w = Load_ParGen(Path, TParGen_Reader::Window);
    EXPECT_EQ(w.Status, TXml_Status::Malformed);
    EXPECT_TRUE(w.Message.contains(QStringLiteral("ParGen.xml"))) << w.Message.toStdString();
    EXPECT_TRUE(w.Message.contains(QStringLiteral("line 3"))) << w.Message.toStdString();
    EXPECT_EQ(w.Values.Int(E::BACnet_Type), 0);
    EXPECT_EQ(Get_Type_BACnet(Path), 0);
}

// With the third argument true, the unreadable file is copied to ".bak" byte for byte before the
// new file is written, and the new file then loads as Ok.
TEST_F(TParGen_Files, Saving_Over_An_Unreadable_File_Keeps_It_As_Bak)
{
    const QByteArray broken = "<Par_Gen><BACnet_Type>1</Par_Gen>";
    Write_Test_File(Path, broken);
    Save_ParGen(Path, TParGen(), true);
    EXPECT_EQ(Read_Test_File(Path + QStringLiteral(".bak")), broken);
    EXPECT_EQ(Load_ParGen(Path, TParGen_Reader::Window).Status, TXml_Status::Ok);
}

TEST_F(TParGen_Files, No_Copy_Of_The_Unreadable_File_Means_Nothing_Is_Replaced)
{
    const QByteArray broken = "<Par_Gen><BACnet_Type>1</Par_Gen>";
    Write_Test_File(Path, broken);
    // A folder in the way of the copy, with something inside so it cannot be removed.
    Write_Test_File(Path + QStringLiteral(".bak/keep"), "x");
    // The save must throw TTessitor_Error and leave the broken file untouched, since its copy
    // could not be kept.
    EXPECT_THROW(Save_ParGen(Path, TParGen(), true), TTessitor_Error);
    EXPECT_EQ(Read_Test_File(Path), broken);
}

TEST_F(TParGen_Files, A_Failed_Save_Throws_And_Leaves_The_Old_File_Whole)
{
    TParGen old;
    old[E::BACnet_NAME_STA] = QStringLiteral("oldname");
    Save_ParGen(Path, old);
    const QByteArray before = Read_Test_File(Path);
    const QString dir = QFileInfo(Path).absolutePath();
    // The folder is made read-only so that every write into it fails.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        QFile probe(dir + QStringLiteral("/probe"));
        // Where the probe can still be written, for example when running as root, permissions are
        // restored before skipping so the temporary folder can be cleaned up.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "folder stays writable (running as root)";
        }
    }
    TParGen changed;
    changed[E::BACnet_NAME_STA] = QStringLiteral("newname");
    EXPECT_THROW(Save_ParGen(Path, changed), TTessitor_Error);
    // A broken file kept beside itself cannot be written either: nothing may be replaced.
    EXPECT_THROW(Save_ParGen(Path, changed, true), TTessitor_Error);
    // Write permission is restored before the checks, so the file can be read and the folder
    // cleaned up.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(Read_Test_File(Path), before);
    // The folder must hold only ParGen.xml: a failed save leaves no ".bak" and no other file
    // behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("ParGen.xml")});
}
