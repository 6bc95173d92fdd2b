/*
 * Tests reading and writing the program's settings file. Read_Settings fills TApp_State from the
 * file and returns a TXml_Status; any value the file lacks, or that cannot be used, falls back to
 * its default whatever the state held before. Save_Settings_File writes a fixed layout.
 * Save_Setting also guards a file that read as malformed by copying it to a .bak before replacing
 * it, and clears its keep flag only once that copy exists. The EDE layout version and the window
 * places are written as later groups, after the original elements, and only when they hold
 * something other than the default.
 */
#include "Settings_File.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct TExpected
{
    QString Name_Project;
    QString Ip = QStringLiteral("192.168.2.205");
    QString Language = QStringLiteral("English");
    bool Internet = false, Update = false, Jump = false, Auto_Size = false;
};

// Status is what Read_Settings must return; Expected holds the state's values after the read.
struct TCase
{
    const char* Name;
    const char* Content; // nullptr: no file at all
    TXml_Status Status;
    TExpected Expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.Name;
}

const char* const Full_File = "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
                              "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                              "<lastlang><language>Italiano</language></lastlang>"
                              "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
                              "<enable_jump_field_tables>1</enable_jump_field_tables>"
                              "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Positional order follows TExpected: project, address, language, then the internet, update, jump
// and auto size flags.
const TExpected Full_Values{
    QStringLiteral("Plant A"), QStringLiteral("10.0.0.7"), QStringLiteral("Italiano"), true, true, true, true};

class Settings_Read : public ::testing::TestWithParam<TCase>
{};

TEST_P(Settings_Read, Gives_Each_Value_Or_Its_Default)
{
    const TCase& c = GetParam();
    TTest_Program program;
    TApp_State& s = program.State;
    // Values from an earlier read must not survive a file that lacks them.
    s.Name_Project = QStringLiteral("stale");
    s.Last_IP_Address = QStringLiteral("1.1.1.1");
    s.Language = QStringLiteral("Stale");
    s.Enable_Internet = s.Enable_Update = s.Enable_Jump_Field_Tables = s.Double_Click_Auto_Size = true;
    // A null Content writes no file and gives Missing; an empty string still writes a file, which
    // reads as Malformed.
    if (c.Content)
        Write_Test_File(Settings_File_Path(s), QByteArray(c.Content));

    EXPECT_EQ(Read_Settings(s), c.Status);
    EXPECT_EQ(s.Name_Project, c.Expected.Name_Project);
    EXPECT_EQ(s.Last_IP_Address, c.Expected.Ip);
    EXPECT_EQ(s.Language, c.Expected.Language);
    EXPECT_EQ(s.Enable_Internet, c.Expected.Internet);
    EXPECT_EQ(s.Enable_Update, c.Expected.Update);
    EXPECT_EQ(s.Enable_Jump_Field_Tables, c.Expected.Jump);
    EXPECT_EQ(s.Double_Click_Auto_Size, c.Expected.Auto_Size);
}

// Uses the case name as the test name suffix, so each name must be letters, digits and underscores
// only.
std::string Case_Name(const ::testing::TestParamInfo<TCase>& info)
{
    return info.param.Name;
}

// A missing file gives Missing, and a malformed or truncated one gives Malformed with all
// defaults. Partial files set only what they hold. Flags are set only by exactly "1", so "true",
// "01", " 1" and "Y" leave them off, and flags outside lastinternet are ignored. The root's name
// is not checked, and a declaration or comment before it is accepted. An out-of-range address, a
// path-like language and empty texts all give defaults, and a UTF-8 name is decoded.
INSTANTIATE_TEST_SUITE_P(
    Files, Settings_Read,
    ::testing::Values(
        TCase{"missing_file", nullptr, TXml_Status::Missing, {}},
        TCase{"every_value", Full_File, TXml_Status::Ok, Full_Values},
        TCase{"empty_file", "", TXml_Status::Malformed, {}},
        TCase{"not_well_formed", "<Conf_Settings><lastproj><projectname>A</lastproj>", TXml_Status::Malformed, {}},
        TCase{"truncated",
              "<Conf_Settings><lastproj><projectname>Plant A</projectname></lastproj>"
              "<lastipadd><ipaddress>10.0.0.7</ipadd",
              TXml_Status::Malformed,
              {}},
        TCase{"only_enable_internet",
              "<Conf_Settings><lastinternet><enable_internet>1</enable_internet></lastinternet></Conf_Settings>",
              TXml_Status::Ok,
              {QString(), QStringLiteral("192.168.2.205"), QStringLiteral("English"), true}},
        TCase{"flags_set_only_by_exactly_1",
              "<Conf_Settings><lastinternet><enable_internet>true</enable_internet>"
              "<enable_update>01</enable_update><enable_jump_field_tables> 1</enable_jump_field_tables>"
              "<Double_Click_Auto_Size>Y</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
              TXml_Status::Ok,
              {}},
        TCase{"flags_outside_their_group_ignored",
              "<Conf_Settings><enable_internet>1</enable_internet><enable_update>1</enable_update></Conf_Settings>",
              TXml_Status::Ok,
              {}},
        TCase{"only_language_group",
              "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>",
              TXml_Status::Ok,
              {QString(), QStringLiteral("192.168.2.205"), QStringLiteral("Deutsch")}},
        TCase{"group_without_its_element",
              "<Conf_Settings><lastproj/><lastipadd><other>1.2.3.4</other></lastipadd><lastlang/></Conf_Settings>",
              TXml_Status::Ok,
              {}},
        TCase{"root_of_another_name",
              "<Settings><lastproj><projectname>P</projectname></lastproj></Settings>",
              TXml_Status::Ok,
              {QStringLiteral("P")}},
        TCase{"declaration_before_root",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
              TXml_Status::Ok,
              {QStringLiteral("P")}},
        TCase{"comment_before_root",
              "<!-- edited by hand -->"
              "<Conf_Settings><lastinternet><enable_update>1</enable_update></lastinternet></Conf_Settings>",
              TXml_Status::Ok,
              {QString(), QStringLiteral("192.168.2.205"), QStringLiteral("English"), false, true}},
        TCase{"wrong_ip_address_and_language",
              "<Conf_Settings><lastipadd><ipaddress>10.0.0.256</ipaddress></lastipadd>"
              "<lastlang><language>../../etc/passwd</language></lastlang></Conf_Settings>",
              TXml_Status::Ok,
              {}},
        TCase{"empty_texts",
              "<Conf_Settings><lastproj><projectname></projectname></lastproj>"
              "<lastipadd><ipaddress/></lastipadd><lastlang><language></language></lastlang></Conf_Settings>",
              TXml_Status::Ok,
              {}},
        TCase{"utf8_project_name",
              "<Conf_Settings><lastproj><projectname>Sottostazione \xC3\xA8 n\xC2\xB0"
              "1</projectname>"
              "</lastproj></Conf_Settings>",
              TXml_Status::Ok,
              {QStringLiteral("Sottostazione \u00E8 n\u00B0"
                              "1")}}),
    Case_Name);

TEST(Settings_Write, Defaults_In_Order_Without_Declaration)
{
    TTest_Program program;
    // A fresh state's defaults are written with tab indentation, one element per line and groups
    // in fixed order, with no XML declaration and no lastede or lastwindows group.
    Save_Settings_File(program.State);
    EXPECT_EQ(Read_Test_File(Settings_File_Path(program.State)),
              QByteArray("<Conf_Settings>\n"
                         "\t<lastproj>\n"
                         "\t\t<projectname></projectname>\n"
                         "\t</lastproj>\n"
                         "\t<lastipadd>\n"
                         "\t\t<ipaddress>192.168.2.205</ipaddress>\n"
                         "\t</lastipadd>\n"
                         "\t<lastlang>\n"
                         "\t\t<language>English</language>\n"
                         "\t</lastlang>\n"
                         "\t<lastinternet>\n"
                         "\t\t<enable_internet>0</enable_internet>\n"
                         "\t\t<enable_update>0</enable_update>\n"
                         "\t\t<enable_jump_field_tables>0</enable_jump_field_tables>\n"
                         "\t\t<Double_Click_Auto_Size>0</Double_Click_Auto_Size>\n"
                         "\t</lastinternet>\n"
                         "</Conf_Settings>\n"));
}

TEST(Settings_Write, Reads_Back_What_It_Wrote_And_Drops_Foreign_Nodes)
{
    TTest_Program program;
    TApp_State& s = program.State;
    // The old file has a declaration and an extra element; the save rewrites the whole file rather
    // than editing it.
    Write_Test_File(Settings_File_Path(s), "<?xml version=\"1.0\"?><Conf_Settings><extra a=\"1\"/></Conf_Settings>");
    // An ampersand and angle brackets must be escaped on write and restored on read; the non-ASCII
    // language checks the encoding both ways.
    s.Name_Project = QStringLiteral("A & <B>");
    s.Last_IP_Address = QStringLiteral("172.16.0.1");
    s.Language = QStringLiteral("Fran\u00E7ais");
    s.Enable_Update = true;
    s.Double_Click_Auto_Size = true;
    Save_Settings_File(s);

    const QByteArray bytes = Read_Test_File(Settings_File_Path(s));
    EXPECT_FALSE(bytes.contains("<?xml"));
    EXPECT_FALSE(bytes.contains("extra"));

    // A fresh state with only Dir_Program copied reads the file, so every value compared comes
    // from disk.
    TApp_State back;
    back.Dir_Program = s.Dir_Program;
    ASSERT_EQ(Read_Settings(back), TXml_Status::Ok);
    EXPECT_EQ(back.Name_Project, s.Name_Project);
    EXPECT_EQ(back.Last_IP_Address, s.Last_IP_Address);
    EXPECT_EQ(back.Language, s.Language);
    EXPECT_FALSE(back.Enable_Internet);
    EXPECT_TRUE(back.Enable_Update);
    EXPECT_FALSE(back.Enable_Jump_Field_Tables);
    EXPECT_TRUE(back.Double_Click_Auto_Size);
}

TEST(Settings_Save, Unreadable_File_Is_Kept_As_Bak_And_Never_Replaced_Without_It)
{
    TTest_Program program;
    TApp_State& s = program.State;
    const QString path = Settings_File_Path(s);
    const QString bak = path + QStringLiteral(".bak");
    const QByteArray broken = "<Conf_Settings><lastproj><projectname>P</proj";
    Write_Test_File(path, broken);
    // keep records that the file on disk read as malformed; Save_Setting uses it to decide whether
    // a copy is needed first.
    bool keep = Read_Settings(s) == TXml_Status::Malformed;
    ASSERT_TRUE(keep);

    // The copy cannot be made (a folder holds the .bak name): nothing is
    // written, the message names both files, and the next save tries again.
    Write_Test_File(bak + QStringLiteral("/in-the-way"), "x");
    try {
        // The save must throw rather than write, leaving the broken bytes in place and keep still
        // true.
        Save_Setting(s, keep);
        ADD_FAILURE() << "the save went on without its copy";
    } catch (const TTessitor_Error& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(path))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(bak))) << e.message().toStdString();
    }
    EXPECT_EQ(Read_Test_File(path), broken);
    EXPECT_TRUE(keep);

    ASSERT_TRUE(QDir(bak).removeRecursively());
    // With the obstacle gone, the next save copies the broken bytes to .bak, writes the settings
    // and clears keep.
    Save_Setting(s, keep);
    EXPECT_FALSE(keep);
    EXPECT_EQ(Read_Test_File(bak), broken);
    EXPECT_EQ(Read_Test_File(path), Settings_Bytes(s));

    // Once kept, later saves replace the file and leave the copy alone.
    s.Name_Project = QStringLiteral("Later");
    // With keep false, the .bak is not touched again.
    Save_Setting(s, keep);
    EXPECT_EQ(Read_Test_File(bak), broken);
    EXPECT_EQ(Read_Test_File(path), Settings_Bytes(s));
}

TEST(Settings_Save, Readable_Or_Missing_File_Makes_No_Bak)
{
    TTest_Program program;
    const QString path = Settings_File_Path(program.State);
    bool keep = false;
    // Saving twice with keep false writes the bytes Settings_Bytes gives for the state and never
    // creates a .bak.
    Save_Setting(program.State, keep);
    Save_Setting(program.State, keep);
    EXPECT_EQ(Read_Test_File(path), Settings_Bytes(program.State));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));

    // A file that was unreadable and is gone by the time of the save: no
    // copy to make, the settings are written.
    QFile::remove(path);
    // keep is true but no file exists: there is nothing to copy, so the save writes and clears
    // keep.
    keep = true;
    Save_Setting(program.State, keep);
    EXPECT_FALSE(keep);
    EXPECT_EQ(Read_Test_File(path), Settings_Bytes(program.State));
}

} // namespace

TEST(Settings_Write, Ede_Layout_Version_Is_Kept_Only_When_Not_The_Default)
{
    TTest_Program program;
    TApp_State& s = program.State;
    const QString path = Settings_File_Path(s);
    const struct
    {
        const char* Chosen;
        const char* Element; // nullptr: not written
    } cases[] = {{"2", "<lastede>\n\t\t<layout_version>2</layout_version>\n\t</lastede>\n</Conf_Settings>\n"},
                 {"2.3", nullptr}};
    for (const auto& c : cases) {
        s.EDE_Layout_Version = QString::fromLatin1(c.Chosen);
        Save_Settings_File(s);
        const QByteArray bytes = Read_Test_File(path);
        if (c.Element)
            EXPECT_TRUE(bytes.endsWith(c.Element)) << bytes.toStdString();
        else
            EXPECT_FALSE(bytes.contains("lastede")) << bytes.toStdString();
        TApp_State back;
        back.Dir_Program = s.Dir_Program;
        // The value "x" shows the read sets the version in both cases: from the group, or to 2.3
        // when the group is missing.
        back.EDE_Layout_Version = QStringLiteral("x");
        Read_Settings(back);
        EXPECT_EQ(back.EDE_Layout_Version, QString::fromLatin1(c.Chosen));
    }
    // A version the export does not offer reads as the default.
    Write_Test_File(path, "<Conf_Settings><lastede><layout_version>3</layout_version></lastede></Conf_Settings>");
    Read_Settings(s);
    EXPECT_EQ(s.EDE_Layout_Version, QStringLiteral("2.3"));
}

TEST(Settings_Write, Window_Places_Are_Kept_After_The_Old_Elements_And_Read_Back)
{
    TTest_Program program;
    TApp_State& s = program.State;
    // Settings_Bytes gives the bytes a save would write; with no window placed they contain no
    // lastwindows group.
    const QByteArray without = Settings_Bytes(s);
    EXPECT_FALSE(without.contains("lastwindows")); // nothing placed: the file stays as it was

    // Fields in order: width, height, maximized and splitter sizes.
    s.IEC_Access_Place = {1100, 620, true, {300, 780, 120, 400, 150, 310}};
    s.BACnet_Access_Place = {900, 480, false, {}};
    Save_Settings_File(s);
    const QByteArray with = Read_Test_File(Settings_File_Path(s));
    // Every old element keeps its place; the new group only follows them, so
    // a reader that finds its elements by name reads the same values.
    const QByteArray old_part = without.left(without.indexOf("</Conf_Settings>"));
    EXPECT_TRUE(with.startsWith(old_part)) << with.toStdString();
    // The size is written as width x height and the splitters as space-separated integers; an
    // empty splitter list, as for the BACnet window, writes no splitters element.
    EXPECT_TRUE(with.contains("<iec61850_access_size>1100x620</iec61850_access_size>"));
    EXPECT_TRUE(with.contains("<iec61850_access_splitters>300 780 120 400 150 310</iec61850_access_splitters>"));
    EXPECT_FALSE(with.contains("bacnet_access_splitters"));

    TApp_State back;
    back.Dir_Program = s.Dir_Program;
    ASSERT_EQ(Read_Settings(back), TXml_Status::Ok);
    EXPECT_EQ(back.IEC_Access_Place.Width, 1100);
    EXPECT_EQ(back.IEC_Access_Place.Height, 620);
    EXPECT_TRUE(back.IEC_Access_Place.Maximized);
    EXPECT_EQ(back.IEC_Access_Place.Splitters, (QList<int>{300, 780, 120, 400, 150, 310}));
    EXPECT_EQ(back.BACnet_Access_Place.Width, 900);
    EXPECT_FALSE(back.BACnet_Access_Place.Maximized);
    // Reading the new group leaves the older values as written.
    EXPECT_EQ(back.Last_IP_Address, s.Last_IP_Address);
}

TEST(Settings_Read, Window_Places_That_Cannot_Be_Used_Are_Left_Out)
{
    const struct
    {
        const char* Name;
        const char* Windows; // the lastwindows group's content
        // A width of 0 means no place was read. A place needs a size, and splitters without one
        // are discarded with it.
        int Width;           // of the IEC window as read; 0: no place
        int Splitters;       // how many splitter sizes were read
    } cases[] = {
        {"good",
         "<iec61850_access_size>800x500</iec61850_access_size>"
         "<iec61850_access_splitters>1 2</iec61850_access_splitters>",
         800, 2},
        {"no size, no place", "<iec61850_access_splitters>1 2</iec61850_access_splitters>", 0, 0},
        {"size without x", "<iec61850_access_size>800</iec61850_access_size>", 0, 0},
        {"zero width", "<iec61850_access_size>0x500</iec61850_access_size>", 0, 0},
        {"huge height", "<iec61850_access_size>800x100001</iec61850_access_size>", 0, 0},
        {"text in the size", "<iec61850_access_size>wide x tall</iec61850_access_size>", 0, 0},
        {"bad splitters dropped, size kept",
         "<iec61850_access_size>800x500</iec61850_access_size>"
         "<iec61850_access_splitters>1 -2</iec61850_access_splitters>",
         800, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TTest_Program program;
        // Each case puts the windows content after a language group that must still read as
        // Italiano, so a rejected place does not fail the rest of the file.
        Write_Test_File(Settings_File_Path(program.State),
                        QByteArray("<Conf_Settings><lastlang><language>Italiano</language></lastlang><lastwindows>") +
                            c.Windows + "</lastwindows></Conf_Settings>");
        ASSERT_EQ(Read_Settings(program.State), TXml_Status::Ok);
        EXPECT_EQ(program.State.IEC_Access_Place.Width, c.Width);
        // A negative splitter size drops the whole list but keeps the size.
        EXPECT_EQ(program.State.IEC_Access_Place.Splitters.size(), c.Splitters);
        // No BACnet element appears, so its width stays 0.
        EXPECT_EQ(program.State.BACnet_Access_Place.Width, 0);
        EXPECT_EQ(program.State.Language, QStringLiteral("Italiano"));
    }
}
