// The EDE export: small projects and the lines they give, the encodings, the
// warnings, and the standard layout read back as a BACnet tool reads it.
#include "EDE_Export.h"

#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Text_Table.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>

namespace {

// One row of the access file. Rows_Xml fixes Length and Swap, so only these fields vary; Position
// defaults to "0" and Bit to empty.
struct TRow
{
    const char* Type;
    const char* Unit;
    const char* Mnemonic;
    const char* Position = "0";
    const char* Bit = "";
};

// Each row is serialised as its own document and the results are concatenated. Attribute text is
// escaped by pugixml, so an "&" written here becomes "&amp;". Tests that need raw character
// references such as "&#10;" undo this with replace("&amp;", "&").
QByteArray Rows_Xml(const std::vector<TRow>& rows)
{
    QByteArray x;
    for (const TRow& r : rows) {
        pugi::xml_document d;
        pugi::xml_node n = d.append_child("row");
        n.append_attribute("Data_Type") = r.Type;
        n.append_attribute("Eng_Unit") = r.Unit;
        n.append_attribute("Position") = r.Position;
        n.append_attribute("Bit") = r.Bit;
        n.append_attribute("Length") = "4";
        n.append_attribute("Swap") = "N";
        n.append_attribute("Mnemonic") = r.Mnemonic;
        x += Xml_To_Bytes(d, true);
    }
    return x;
}

// Puts the Read rows and Write rows in their own elements under the root, with the version comment
// after the root element.
QByteArray Access_Xml(const std::vector<TRow>& read, const std::vector<TRow>& write)
{
    return "<BACnet_to_Modbus><BACnet_in_Read>" + Rows_Xml(read) + "</BACnet_in_Read><BACnet_in_Write>" +
           Rows_Xml(write) + "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.001-->";
}

// The elements of ParGen.xml the export reads; nullptr leaves one out.
struct TParGen_Fixture
{
    // BACnet_Type "0" selects the IP device instance from BACnet_DEV_IDE; Limit "0" leaves the
    // description limit off.
    const char* Type = "0";
    const char* Dev = "770";    // BACnet_DEV_IDE
    const char* Ser_Dev = "12"; // BACnet_Ser_DEV_IDE
    const char* Name = "Plant-IP";
    const char* Limit = "0";
};

QByteArray ParGen_Xml(const TParGen_Fixture& f)
{
    pugi::xml_document d;
    pugi::xml_node root = d.append_child("Par_Gen");
    // The element is written only when its text is not nullptr, which is how a case leaves one
    // out. BACnet_Ser_NAME_STA is written in every case.
    const auto element = [&root](const char* name, const char* text) {
        if (text)
            root.append_child(name).text() = text;
    };
    element("BACnet_Type", f.Type);
    element("BACnet_NAME_STA", f.Name);
    element("BACnet_DEV_IDE", f.Dev);
    element("BACnet_Ser_NAME_STA", "Plant-MSTP");
    element("BACnet_Ser_DEV_IDE", f.Ser_Dev);
    element("BACnet_Desc_Chars_Limit", f.Limit);
    return Xml_To_Bytes(d, true) + "<!--SW_VERSION = 1.001-->";
}

// Shorthand for the cases that vary only the BACnet type and the description limit.
QByteArray ParGen_Xml(const char* type, const char* limit = "0")
{
    TParGen_Fixture f;
    f.Type = type;
    f.Limit = limit;
    return ParGen_Xml(f);
}

const QDateTime Stamp(QDate(2024, 4, 3), QTime(9, 5, 7));

// Each project has its own temporary folder, so cases share no files. Dir is declared first so it
// is built before the path members that call Dir.filePath.
struct TProject
{
    QTemporaryDir Dir;
    QString ParGen = Dir.filePath(QStringLiteral("ParGen.xml"));
    QString Access = Dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml"));
    QString Out = Dir.filePath(QStringLiteral("plant.csv"));

    // Project name, layout version and time stamp are fixed so every build gives the same bytes.
    TEDE_Export Build(TEDE_Layout layout = TEDE_Layout::Stated, const QString& version = QStringLiteral("2.3"))
    {
        TEDE_Options o;
        o.Project_Name = QStringLiteral("Plant");
        o.Layout = layout;
        o.Layout_Version = version;
        o.Time_Stamp = Stamp;
        return Build_EDE_File(Out, ParGen, Access, o);
    }
};

// The lines of a file, each checked to end in CR LF.
QStringList Lines(const QByteArray& bytes)
{
    // Splitting at LF and skipping empty pieces drops the piece after the final CR LF. A bare LF
    // inside a field also splits a line here, and that line's missing CR is then reported.
    QStringList lines;
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (QByteArray l : bytes.split('\n')) {
        if (l.isEmpty())
            continue;
        EXPECT_TRUE(l.endsWith('\r')) << l.toStdString();
        l.chop(1);
        lines << QString::fromUtf8(l);
    }
    return lines;
}

// The stated header is seven lines, padded with empty fields. The project name follows a fixed
// prefix, and VERSION_OF_LAYOUT is 2 whatever Layout_Version Build passes.
const QStringList Stated_Header = {
    QStringLiteral("PROJECT_NAME; Orvane-KD40417-Plant;;;;;;"),
    QStringLiteral("VERSION_OF_REFERENCEFILE;1.0;;;;;;"),
    QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;09:05:07 03/04/2024;;;;;;"),
    QStringLiteral("AUTHOR_OF_LAST_CHANGE;Orvane;;;;;;"),
    QStringLiteral("VERSION_OF_LAYOUT;2;;;;;;"),
    QStringLiteral("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;"),
    QStringLiteral("# keyname;device obj.-instance;object-name;object-type;object-instance;description;unit-code;"),
};

TEST(EDE_Export, Stated_Layout_Lines)
{
    struct TCase
    {
        const char* Name;
        const char* ParGen; // BACnet_Type; nullptr: no ParGen.xml
        const char* Limit;
        std::vector<TRow> Read;
        std::vector<TRow> Write;
        std::vector<const char*> Lines; // after the seven header lines
    };
    // Instances count per EDE type across Read then Write: two Analog Inputs get 0 and 1, the Read
    // Analog Value 0 and the Write one 1. A line is keyname, device instance, name, type,
    // instance, description and unit. The keyname is device, mnemonic and instance joined by "_".
    const TCase cases[] = {
        {"instances are counted per type across both tables",
         "0",
         "0",
         {{"Analog Input", "62", "T1"}, {"Analog Input", "62", "T2"}, {"Analog Value", "98", "V1"}},
         {{"Analog Value", "98", "V2"}},
         {"770_T1_0;770;T1;0;0;T1;62;", "770_T2_1;770;T2;0;1;T2;62;", "770_V1_0;770;V1;2;0;V1;98;",
          "770_V2_1;770;V2;2;1;V2;98;"}},
        {"Multi State Value in each table",
         "0",
         "0",
         {{"Multi State Value", "95", "M1"}},
         {{"Multi State Value", "95", "M2"}},
         {"770_M1_0;770;M1;19;0;M1;95;", "770_M2_1;770;M2;19;1;M2;95;"}},
        {"the name is cut to 16 characters, the keyname keeps the whole mnemonic",
         "0",
         "0",
         {{"Analog Input", "62", "Boiler_Temperature_Main_Loop_01"}},
         {},
         {"770_Boiler_Temperature_Main_Loop_01_0;770;Boiler_Temperatu;0;0;Boiler_Temperatu;62;"}},
        {"with the description limit the name is cut to 32",
         "0",
         "1",
         {{"Analog Input", "62", "Boiler_Temperature_Main_Loop_01"}},
         {},
         {"770_Boiler_Temperature_Main_Loop_01_0;770;Boiler_Temperature_Main_Loop_01;0;0;"
          "Boiler_Temperature_Main_Loop_01;62;"}},
        {"BACnet MS/TP takes the serial device instance",
         "1",
         "0",
         {{"Binary Input", "95", "Alarm"}},
         {{"Binary Out", "95", "Reset"}},
         {"12_Alarm_0;12;Alarm;3;0;Alarm;95;", "12_Reset_0;12;Reset;4;0;Reset;95;"}},
        {"type names are compared in upper case, untrimmed; the device has no object of any other",
         "x",
         " 1",
         {{"Analog Input", "62", "A"},
          {"Pump", "", "P"},
          {"  multi STATE value ", "95", "M"},
          {"", "1", "E"},
          {"analog INPUT", "62", "A2"}},
         {{"datetime value", "95", "D"}, {"CharacterString Value", "95", "C"}},
         {"770_A_0;770;A;0;0;A;62;", "770_A2_1;770;A2;0;1;A2;62;", "770_D_0;770;D;44;0;D;95;",
          "770_C_0;770;C;40;0;C;95;"}},
        {"no ParGen.xml: device instance 0 as in the image, 16 characters",
         nullptr,
         nullptr,
         {{"Octet String", "95", "Boiler_Temperature_Main_Loop_01"}},
         {{"Positive Integer Value", "95", "Count"},
          {"Large Analog Value", "19", "Energy"},
          {"Integer Value", "95", "Level"}},
         {"0_Boiler_Temperature_Main_Loop_01_0;0;Boiler_Temperatu;47;0;Boiler_Temperatu;95;",
          "0_Count_0;0;Count;48;0;Count;95;", "0_Energy_0;0;Energy;46;0;Energy;19;",
          "0_Level_0;0;Level;45;0;Level;95;"}},
        {"a \";\" in a mnemonic is written as it is",
         "0",
         "0",
         {{"Analog Input", "62", "a;b"}},
         {},
         {"770_a;b_0;770;a;b;0;0;a;b;62;"}},
    };
    // Every line after the header must equal the case's line in order, so an extra or missing
    // object fails here.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        if (c.ParGen)
            Write_Test_File(p.ParGen, ParGen_Xml(c.ParGen, c.Limit));
        Write_Test_File(p.Access, Access_Xml(c.Read, c.Write));
        const TEDE_Export ede = p.Build();
        ASSERT_EQ(ede.Files.size(), 1u);
        EXPECT_EQ(ede.Files[0].Path, p.Out);
        // Object_Count equals the number of object lines, one per row the compiler makes an object
        // of.
        EXPECT_EQ(ede.Object_Count, static_cast<int>(c.Lines.size()));
        const QStringList lines = Lines(ede.Files[0].Bytes);
        ASSERT_EQ(lines.size(), 7 + static_cast<qsizetype>(c.Lines.size()));
        EXPECT_EQ(lines.mid(0, 7), Stated_Header);
        for (size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(lines[7 + static_cast<qsizetype>(i)], QString::fromUtf8(c.Lines[i]));
    }
}

// Without ParGen.xml or an access file the build still gives the seven header lines and no object
// line, and the project name still follows the fixed prefix.
TEST(EDE_Export, Time_Stamp_And_Missing_Access_File)
{
    TProject p;
    TEDE_Options o;
    o.Project_Name = QStringLiteral("P");
    o.Time_Stamp = QDateTime(QDate(5, 12, 31), QTime(23, 0, 9));
    const QStringList lines = Lines(Build_EDE_File(p.Out, p.ParGen, p.Access, o).Files[0].Bytes);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("PROJECT_NAME; Orvane-KD40417-P;;;;;;"));
    EXPECT_EQ(lines[2], QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;23:00:09 31/12/05;;;;;;"));
}

// Build reads ParGen.xml each time. Changing the limit from 1 to 0 between builds changes the cut
// from 32 to 16 characters.
TEST(EDE_Export, Second_Export_Reads_The_Parameters_Afresh)
{
    TProject p;
    Write_Test_File(p.Access, Access_Xml({{"Analog Input", "62", "Boiler_Temperature_Main_Loop_01"}}, {}));
    Write_Test_File(p.ParGen, ParGen_Xml("0", "1"));
    EXPECT_TRUE(
        Lines(p.Build().Files[0].Bytes).last().contains(QStringLiteral(";Boiler_Temperature_Main_Loop_01;0;0;")));
    Write_Test_File(p.ParGen, ParGen_Xml("0", "0"));
    EXPECT_TRUE(Lines(p.Build().Files[0].Bytes).last().contains(QStringLiteral(";Boiler_Temperatu;0;0;")));
}

// Each unreadable input makes Create_EDE_File throw a TTessitor_Error whose message names the
// missing element or the file at fault.
TEST(EDE_Export, Stops_Without_Writing_On_Unreadable_Files)
{
    struct TCase
    {
        const char* Name;
        QByteArray ParGen; // empty: none
        QByteArray Access;
        const char* Message;
    };
    const TCase cases[] = {
        {"no BACnet_in_Write", "", "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>", "BACnet_in_Write"},
        {"no BACnet_in_Read", "", "<BACnet_to_Modbus><BACnet_in_Write/></BACnet_to_Modbus>", "BACnet_in_Read"},
        {"access file not well-formed", "", "<BACnet_to_Modbus><BACnet_in_Read>", "BACnet_Slave_SetAccess.xml"},
        {"ParGen.xml not well-formed", "<Par_Gen><BACnet_Type>", Access_Xml({}, {}), "ParGen.xml"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        if (!c.ParGen.isEmpty())
            Write_Test_File(p.ParGen, c.ParGen);
        Write_Test_File(p.Access, c.Access);
        // The old output file must keep its bytes, and no second .csv may appear, so nothing is
        // written before the inputs have been read.
        Write_Test_File(p.Out, "old");
        try {
            TEDE_Options o;
            o.Layout = TEDE_Layout::Standard;
            Create_EDE_File(p.Out, p.ParGen, p.Access, o);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "no error";
        } catch (const TTessitor_Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.Message))) << e.message().toStdString();
        }
        EXPECT_EQ(Read_Test_File(p.Out), "old");
        EXPECT_EQ(QDir(p.Dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 1);
    }

    // A folder that does not exist: the error names the file, nothing appears.
    TProject p;
    // The output's folder does not exist and is not created.
    const QString out = p.Dir.filePath(QStringLiteral("missing/plant.csv"));
    try {
        Create_EDE_File(out, p.ParGen, p.Access, TEDE_Options{});
        ADD_FAILURE() << "no error";
    } catch (const TTessitor_Error& e) {
        // The message starts with "Cannot write " and the path with the platform's separators.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write ") + QDir::toNativeSeparators(out)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(p.Dir.filePath(QStringLiteral("missing"))));
}

TEST(EDE_Export, Create_Replaces_Every_File_Of_The_Layout)
{
    TProject p;
    Write_Test_File(p.ParGen, ParGen_Xml("0"));
    Write_Test_File(p.Access, Access_Xml({{"Analog Input", "62", "T"}}, {}));
    // The standard layout has three paths: the chosen file, then _ObjTypes and _Units beside it.
    const QStringList paths = EDE_Output_Paths(p.Out, TEDE_Layout::Standard);
    Write_Test_File(paths[1], "old");
    // Existing_EDE_Files lists only the layout's paths that exist now. The stated layout uses only
    // the chosen file, which is absent.
    EXPECT_EQ(Existing_EDE_Files(p.Out, TEDE_Layout::Standard), QStringList{paths[1]});
    EXPECT_TRUE(Existing_EDE_Files(p.Out, TEDE_Layout::Stated).isEmpty());
    TEDE_Options o;
    o.Layout = TEDE_Layout::Standard;
    // Create writes all three files, replacing the old one, and each file on disk equals the bytes
    // it returns.
    const TEDE_Export ede = Create_EDE_File(p.Out, p.ParGen, p.Access, o);
    ASSERT_EQ(ede.Files.size(), 3u);
    for (const TEDE_File& f : ede.Files)
        EXPECT_EQ(Read_Test_File(f.Path), f.Bytes) << f.Path.toStdString();
    EXPECT_EQ(Existing_EDE_Files(p.Out, TEDE_Layout::Standard), paths);
}

TEST(EDE_Export, File_Names)
{
    // ".csv" is appended unless the name already ends in ".csv" in any letter case, and that case
    // is kept. "plant.csv.bak" therefore gains a further ".csv".
    const std::pair<const char*, const char*> names[] = {
        {"/p/plant", "/p/plant.csv"},         {"/p/plant.csv", "/p/plant.csv"},
        {"/p/plant.CSV", "/p/plant.CSV"},     {"/p/plant.cSv", "/p/plant.cSv"},
        {"/p/plant.txt", "/p/plant.txt.csv"}, {"/p/plant.csv.bak", "/p/plant.csv.bak.csv"},
    };
    for (const auto& [chosen, written] : names)
        EXPECT_EQ(EDE_File_Name(QString::fromLatin1(chosen)), QString::fromLatin1(written));
    // The extra standard files are named from the base name without its extension, and end in
    // lower-case ".csv".
    EXPECT_EQ(EDE_Output_Paths(QStringLiteral("/p/plant.CSV"), TEDE_Layout::Standard),
              (QStringList{QStringLiteral("/p/plant.CSV"), QStringLiteral("/p/plant_ObjTypes.csv"),
                           QStringLiteral("/p/plant_Units.csv")}));
    EXPECT_EQ(EDE_Output_Paths(QStringLiteral("/p/plant.csv"), TEDE_Layout::Stated),
              QStringList{QStringLiteral("/p/plant.csv")});
}

TEST(EDE_Export, Warnings_List_What_Breaks_Readers)
{
    struct TCase
    {
        const char* Name;
        TEDE_Layout Layout;
        bool Device;
        std::vector<TRow> Read;
        std::vector<TRow> Write;
        std::vector<std::tuple<TEDE_Problem, TBACnet_Table, int>> Warnings;
    };
    using P = TEDE_Problem;
    const auto R = TBACnet_Table::Read;
    const auto W = TBACnet_Table::Write;
    // Warnings give the table and a 1-based row. Warnings about the file as a whole use row 0. The
    // stated layout writes ";" and line breaks unchanged and warns Column_Shift. The standard
    // layout replaces them and warns Text_Changed, here also for the Write row's unit "6;2".
    const TCase cases[] = {
        {"clean", TEDE_Layout::Stated, true, {{"Analog Input", "62", "A"}}, {{"Analog Value", "62", "B"}}, {}},
        {"stated: \";\" and a line break shift columns",
         TEDE_Layout::Stated,
         true,
         {{"Analog Input", "62", "a;b"}, {"Analog Input", "62", "a&#10;c"}},
         {},
         {{P::Column_Shift, R, 1}, {P::Column_Shift, R, 2}}},
        {"standard: \";\", quotes and line breaks are replaced",
         TEDE_Layout::Standard,
         true,
         {{"Analog Input", "62", "a;b"}, {"Analog Input", "62", "say &quot;hi&quot;"}},
         {{"Analog Input", "6;2", "c"}},
         {{P::Text_Changed, R, 1}, {P::Text_Changed, R, 2}, {P::Text_Changed, W, 1}}},
        {"empty names, repeated keynames and cut names",
         TEDE_Layout::Stated,
         true,
         {{"Analog Input", "62", ""},
          {"Analog Input", "62", "X"},
          {"Binary Input", "95", "X"},
          {"Analog Input", "62", "Boiler_Temperature_A"}},
         {{"Analog Value", "62", ""}, {"Analog Value", "62", "Boiler_Temperature_B"}},
         // The two empty mnemonics are both instance 0: keyname "770__0" twice.
         {{P::Empty_Name, R, 1},
          {P::Repeated_Keyname, R, 1},
          {P::Repeated_Name, R, 2},
          {P::Repeated_Name, R, 3},
          {P::Repeated_Name, R, 4},
          {P::Empty_Name, W, 1},
          {P::Repeated_Keyname, W, 1},
          {P::Repeated_Name, W, 2}}},
        {"no device instance",
         TEDE_Layout::Standard,
         false,
         {{"Analog Input", "62", "A"}},
         {},
         {{P::No_Device_Instance, R, 0}}},
        // Left out of the file: the compiler, which neither trims nor knows
        // "Pump", makes no object of them; any letter case it takes.
        {"type names the device gets no object of",
         TEDE_Layout::Stated,
         true,
         {{"Analog Input ", "62", "A"}, {"analog input", "62", "B"}, {"Pump", "62", "C"}, {" ", "62", "D"}},
         {{"Analog Out", "62", "E"}},
         {{P::No_Device_Object, R, 1}, {P::No_Device_Object, R, 3}, {P::No_Device_Object, R, 4}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        if (c.Device)
            Write_Test_File(p.ParGen, ParGen_Xml("0"));
        // Undoes pugixml's escaping of "&" so character references such as "&#10;" reach the file
        // as line breaks.
        Write_Test_File(p.Access, Access_Xml(c.Read, c.Write).replace("&amp;", "&"));
        const TEDE_Export ede = p.Build(c.Layout);
        std::vector<std::tuple<TEDE_Problem, TBACnet_Table, int>> got;
        for (const TEDE_Warning& w : ede.Warnings)
            got.emplace_back(w.Problem, w.Table, w.Row);
        EXPECT_EQ(got, c.Warnings);
    }
}

TEST(EDE_Export, Warning_And_Done_Texts)
{
    TApp_State s;
    Build_Default_Texts(s);
    const auto R = TBACnet_Table::Read;
    const auto W = TBACnet_Table::Write;
    const auto N = TEDE_Field::None;
    const QString access = QStringLiteral("/p/BACnet_Slave_SetAccess.xml");
    const std::vector<TEDE_Warning> w = {
        {TEDE_Problem::No_Device_Instance, R, 0, N, QString()},
        {TEDE_Problem::Not_Utf8, R, 0, N, access},
        {TEDE_Problem::Column_Shift, R, 0, TEDE_Field::Project_Name, QString()},
        {TEDE_Problem::Text_Changed, R, 0, TEDE_Field::Device_Name, QString()},
        {TEDE_Problem::Empty_Name, R, 3, N, QString()},
        {TEDE_Problem::Lost_Character, W, 12, N, QString()},
        {TEDE_Problem::Repeated_Name, W, 13, N, QString()},
        {TEDE_Problem::No_Device_Object, W, 14, N, QString()},
    };
    // An empty warning list gives an empty text, so callers can append it unconditionally.
    EXPECT_EQ(EDE_Warning_Text(s, {}), QString());
    // The text is a title line, then one line per warning in order. A field warning names the
    // field, a file warning names the file in native form, and a row warning names the table and
    // row.
    EXPECT_EQ(EDE_Warning_Text(s, w).split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Rows that BACnet tools may read wrongly:"),
                           QStringLiteral("ParGen.xml gives no readable device instance for the BACnet type in use: "
                                          "the file holds the compiler's default, which the device gets"),
                           QDir::toNativeSeparators(access) +
                               QStringLiteral(": bytes that are not UTF-8 were read as U+FFFD"),
                           QStringLiteral("Project name: a \";\" or a line break in its text shifts the columns of "
                                          "its line"),
                           QStringLiteral("Device name: \";\" was written as \",\", quotes were left out and line "
                                          "breaks became blanks"),
                           QStringLiteral("BACnet in Read, row 3: the object name is empty"),
                           QStringLiteral("BACnet in Write, row 12: a character that Windows-1252 cannot hold was "
                                          "written as \"?\""),
                           QStringLiteral("BACnet in Write, row 13: another object has the same object name"),
                           QStringLiteral("BACnet in Write, row 14: not exported: the device has no object for this "
                                          "row")}));
    // A limit of 2 lists the title and two warnings, then counts the six not listed: 8 - 2 = 6.
    const QStringList cut = EDE_Warning_Text(s, w, 2).split(QLatin1Char('\n'));
    ASSERT_EQ(cut.size(), 4);
    EXPECT_EQ(cut[3], QStringLiteral("Lines not listed: 6"));

    TEDE_Export ede;
    ede.Files = {{QStringLiteral("/p/a.csv"), {}}, {QStringLiteral("/p/a_Units.csv"), {}}};
    // The done text lists every written file in native form. With warnings it adds a blank line
    // and then the warning text.
    EXPECT_EQ(EDE_Done_Text(s, ede), QStringLiteral("The EDE file has been written:\n") +
                                         QDir::toNativeSeparators(QStringLiteral("/p/a.csv")) + QLatin1Char('\n') +
                                         QDir::toNativeSeparators(QStringLiteral("/p/a_Units.csv")));
    ede.Warnings = {w[4]};
    EXPECT_TRUE(EDE_Done_Text(s, ede).endsWith(QStringLiteral(
        "\n\nRows that BACnet tools may read wrongly:\nBACnet in Read, row 3: the object name is empty")));
    EXPECT_EQ(EDE_Replace_Question(s, {QStringLiteral("/p/a.csv")}),
              QStringLiteral("The file already exists. Do you want to replace it?\n") +
                  QDir::toNativeSeparators(QStringLiteral("/p/a.csv")));
}

// ---- The standard layout, read back as BACnet tools read it -----------------

// A reader that finds the title line by its "# keyname" and binds the columns
// by their titles, as title-based EDE readers do.
struct TTitle_Reader
{
    QStringList Titles;
    std::vector<std::map<QString, QString>> Rows;
    int Title_Line = -1;

    explicit TTitle_Reader(const QStringList& lines)
    {
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(QLatin1Char(';'));
            if (Title_Line < 0) {
                if (lines[i].startsWith(QStringLiteral("# keyname;"))) {
                    Title_Line = i;
                    Titles = f;
                    // The title line's first field is "# keyname". It is renamed so rows can be
                    // looked up by "keyname".
                    Titles[0] = QStringLiteral("keyname");
                }
                continue;
            }
            if (lines[i].startsWith(QLatin1Char('#')))
                continue;
            std::map<QString, QString> row;
            for (int c = 0; c < f.size() && c < Titles.size(); ++c)
                row[Titles[c]] = f[c];
            Rows.push_back(row);
        }
    }
};

// The input mixes IP-unused serial settings, bits, both tables and a "Pump" row the device has no
// object for. Each version from EDE_Layout_Versions must give the same layout apart from
// VERSION_OF_LAYOUT.
TEST(EDE_Export, Standard_Layout_Read_By_Title_And_By_Position)
{
    TProject p;
    Write_Test_File(p.ParGen, ParGen_Xml("1"));
    const std::vector<TRow> read = {{"Analog Input", "62", "Boiler_Temperature_Main_Loop_01", "120"},
                                    {"Binary Input", "95", "Alarm;Pump", "121", "3"},
                                    {"Multi State Value", "95", "Mode", "122"},
                                    {"Pump", "98", "Valve \"A\"", "124"}};
    const std::vector<TRow> write = {{"Analog Out", "62", "Setpoint", "16"},
                                     {"Binary Value", "95", "Reset", "20", "7"},
                                     {"Multi State Value", "95", "Mode_W", "21"}};
    Write_Test_File(p.Access, Access_Xml(read, write));
    for (const QString& version : EDE_Layout_Versions()) {
        SCOPED_TRACE(version.toStdString());
        const TEDE_Export ede = p.Build(TEDE_Layout::Standard, version);
        ASSERT_EQ(ede.Files.size(), 3u);
        const QStringList lines = Lines(ede.Files[0].Bytes);
        for (const QString& l : lines)
            EXPECT_EQ(l.count(QLatin1Char(';')), 15) << l.toStdString();

        // Exactly eight preamble lines, so positional readers find the
        // Device row on line 9. The "Pump" row is none of the device's
        // objects: not listed.
        ASSERT_EQ(lines.size(), 8 + 1 + 6);
        EXPECT_EQ(lines[0], QStringLiteral("# Proposal_Engineering-Data-Exchange - B.I.G.-EU;;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[1], QStringLiteral("PROJECT_NAME;Plant;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[2], QStringLiteral("VERSION_OF_REFERENCEFILE;1;;;;;;;;;;;;;;"));
        // The standard layout writes the time stamp in a different field order than the stated
        // one.
        EXPECT_EQ(lines[3], QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;2024-04-03 09:05:07;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[4], QStringLiteral("AUTHOR_OF_LAST_CHANGE;Orvane;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[5], QStringLiteral("VERSION_OF_LAYOUT;") + version + QStringLiteral(";;;;;;;;;;;;;;"));
        EXPECT_TRUE(
            lines[6].startsWith(QStringLiteral("#mandatory;mandatory;mandatory;mandatory;mandatory;optional;")));
        // The Device row has type 8, and its instance equals the device instance, here the MS/TP
        // 12. Its keyname joins device instance, device name and instance, and its unit and
        // address stay empty.
        EXPECT_EQ(lines[8], QStringLiteral("12_Plant-MSTP_12;12;Plant-MSTP;8;12;Plant-MSTP;;;;N;N;;;;;"));

        const TTitle_Reader r(lines);
        EXPECT_EQ(r.Title_Line, 7);
        ASSERT_EQ(r.Rows.size(), 7u);
        struct TExpect
        {
            const char* Name;
            const char* Type;
            const char* Instance;
            const char* Unit;
            const char* Settable;
            const char* Address;
        };
        // Expected values per object. ";" in a name becomes ",". Write rows are settable. The
        // address is the table letter and Position, plus "." and Bit when a bit is given:
        // "R:121.3".
        const TExpect expect[] = {
            {"Plant-MSTP", "8", "12", "", "N", ""},         {"Boiler_Temperatu", "0", "0", "62", "N", "R:120"},
            {"Alarm,Pump", "3", "0", "95", "N", "R:121.3"}, {"Mode", "19", "0", "95", "N", "R:122"},
            {"Setpoint", "1", "0", "62", "Y", "W:16"},      {"Reset", "5", "0", "95", "Y", "W:20.7"},
            {"Mode_W", "19", "1", "95", "Y", "W:21"},
        };
        for (size_t i = 0; i < r.Rows.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& row = r.Rows[i];
            EXPECT_EQ(row.at(QStringLiteral("device obj.-instance")), QStringLiteral("12"));
            EXPECT_EQ(row.at(QStringLiteral("object-name")), QString::fromUtf8(expect[i].Name));
            EXPECT_EQ(row.at(QStringLiteral("description")), QString::fromUtf8(expect[i].Name));
            EXPECT_EQ(row.at(QStringLiteral("object-type")), QString::fromUtf8(expect[i].Type));
            EXPECT_EQ(row.at(QStringLiteral("object-instance")), QString::fromUtf8(expect[i].Instance));
            EXPECT_EQ(row.at(QStringLiteral("unit-code")), QString::fromUtf8(expect[i].Unit));
            EXPECT_EQ(row.at(QStringLiteral("settable")), QString::fromUtf8(expect[i].Settable));
            EXPECT_EQ(row.at(QStringLiteral("supports COV")), QStringLiteral("N"));
            EXPECT_EQ(row.at(QStringLiteral("vendor-specific-address")), QString::fromUtf8(expect[i].Address));
            // A positional reader sees the same values in columns 4, 5 and 15.
            const QStringList f = lines[8 + static_cast<qsizetype>(i)].split(QLatin1Char(';'));
            // Indexes 3, 4 and 14 are the 4th, 5th and 15th fields.
            EXPECT_EQ(f[3], QString::fromUtf8(expect[i].Type));
            EXPECT_EQ(f[4], QString::fromUtf8(expect[i].Instance));
            EXPECT_EQ(f[14], QString::fromUtf8(expect[i].Unit));
        }
        // The ObjTypes file lists only the type codes in use, the device included, in rising
        // order.
        EXPECT_EQ(Lines(ede.Files[1].Bytes),
                  (QStringList{QStringLiteral("# code;object-type"), QStringLiteral("0;analog-input"),
                               QStringLiteral("1;analog-output"), QStringLiteral("3;binary-input"),
                               QStringLiteral("5;binary-value"), QStringLiteral("8;device"),
                               QStringLiteral("19;multi-state-value")}));
        // The Units file lists the unit codes used by objects, in rising order.
        EXPECT_EQ(Lines(ede.Files[2].Bytes),
                  (QStringList{QStringLiteral("# code;unit"), QStringLiteral("62;degrees-Celsius"),
                               QStringLiteral("95;no-units")}));
    }
}

// The objects of a file as a reader binds them: the stated layout by
// position, the standard layout by title and by position. Each object is
// "device-instance name type instance"; the standard layout's Device row is
// one of them.
QStringList Stated_By_Position(const QByteArray& bytes)
{
    // Objects start after the seven header lines. Every line must have 8 fields, and its keyname
    // must rebuild from device, name and instance, which catches a shifted column.
    QStringList objects;
    const QStringList lines = Lines(bytes);
    for (const QString& l : lines.mid(7)) {
        const QStringList f = l.split(QLatin1Char(';'));
        EXPECT_EQ(f.size(), 8) << l.toStdString();
        if (f.size() != 8)
            continue;
        EXPECT_EQ(f[0], f[1] + QLatin1Char('_') + f[2] + QLatin1Char('_') + f[4]) << "keyname of " << l.toStdString();
        objects << QStringList{f[1], f[2], f[3], f[4]}.join(QLatin1Char(' '));
    }
    return objects;
}

// Reads the objects by column title, so it does not depend on where the columns stand.
QStringList Standard_By_Title(const QByteArray& bytes)
{
    QStringList objects;
    for (const auto& row : TTitle_Reader(Lines(bytes)).Rows)
        objects << QStringList{row.at(QStringLiteral("device obj.-instance")), row.at(QStringLiteral("object-name")),
                               row.at(QStringLiteral("object-type")), row.at(QStringLiteral("object-instance"))}
                       .join(QLatin1Char(' '));
    return objects;
}

// Reads the objects by place: the eight preamble lines are skipped, and fields 1 to 4 are taken as
// device, name, type and instance.
QStringList Standard_By_Position(const QByteArray& bytes)
{
    QStringList objects;
    const QStringList lines = Lines(bytes);
    for (const QString& l : lines.mid(8)) {
        const QStringList f = l.split(QLatin1Char(';'));
        EXPECT_EQ(f.size(), 16) << l.toStdString();
        objects << QStringList{f[1], f[2], f[3], f[4]}.join(QLatin1Char(' '));
    }
    return objects;
}

using TWarning_Tuple = std::tuple<TEDE_Problem, TBACnet_Table, int, TEDE_Field, QString>;

// Warnings with the file reduced to its name.
std::vector<TWarning_Tuple> Warning_Tuples(const TEDE_Export& ede)
{
    // Only the file name is kept, since each case writes into a different temporary folder.
    std::vector<TWarning_Tuple> got;
    for (const TEDE_Warning& w : ede.Warnings)
        got.emplace_back(w.Problem, w.Table, w.Row, w.Field, QFileInfo(w.File).fileName());
    return got;
}

// Every line carries the device instance the image gives the device, and
// only the rows the compiler makes objects of are listed, with the instances
// the device numbers them by.
TEST(EDE_Export, Lists_The_Device_The_Compiler_Makes)
{
    using P = TEDE_Problem;
    const auto R = TBACnet_Table::Read;
    const auto N = TEDE_Field::None;
    const TWarning_Tuple no_instance{P::No_Device_Instance, R, 0, N, QString()};
    const std::vector<TRow> one = {{"Analog Input", "62", "T"}};
    struct TCase
    {
        const char* Name;
        bool Has_ParGen;
        TParGen_Fixture ParGen;
        std::vector<TRow> Read;
        std::vector<TRow> Write;
        const char* Device; // device obj.-instance and name of the Device row
        std::vector<const char*> Objects;
        std::vector<TWarning_Tuple> Warnings;
    };
    // A leading "+" is read, but "0x10" and " 770" are not integers, so IP falls back to 1 and
    // MS/TP to 0, each with No_Device_Instance. A missing name gives "devicename1". BACnet_Type
    // "2", or no ParGen.xml, gives instance 0 and an empty name.
    const TCase cases[] = {
        {"BACnet/IP", true, {}, one, {}, "770 Plant-IP", {"770 T 0 0"}, {}},
        {"a sign is read, as the compiler reads it",
         true,
         {.Dev = "+0770"},
         one,
         {},
         "770 Plant-IP",
         {"770 T 0 0"},
         {}},
        {"no BACnet_DEV_IDE: the compiler's 1",
         true,
         {.Dev = nullptr},
         one,
         {},
         "1 Plant-IP",
         {"1 T 0 0"},
         {no_instance}},
        {"BACnet_DEV_IDE not an integer: the compiler's 1",
         true,
         {.Dev = "0x10"},
         one,
         {},
         "1 Plant-IP",
         {"1 T 0 0"},
         {no_instance}},
        {"blanks make no integer either", true, {.Dev = " 770"}, one, {}, "1 Plant-IP", {"1 T 0 0"}, {no_instance}},
        {"no device name: the compiler's", true, {.Name = nullptr}, one, {}, "770 devicename1", {"770 T 0 0"}, {}},
        {"MS/TP", true, {.Type = "1"}, one, {}, "12 Plant-MSTP", {"12 T 0 0"}, {}},
        {"MS/TP without BACnet_Ser_DEV_IDE: the compiler's 0",
         true,
         {.Type = "1", .Ser_Dev = nullptr},
         one,
         {},
         "0 Plant-MSTP",
         {"0 T 0 0"},
         {no_instance}},
        {"MS/TP with an unreadable instance: the compiler's 0",
         true,
         {.Type = "1", .Ser_Dev = "twelve"},
         one,
         {},
         "0 Plant-MSTP",
         {"0 T 0 0"},
         {no_instance}},
        {"no ParGen.xml: 0, no name", false, {}, one, {}, "0 ", {"0 T 0 0"}, {no_instance}},
        {"a BACnet type the compiler knows not: neither instance nor name",
         true,
         {.Type = "2"},
         one,
         {},
         "0 ",
         {"0 T 0 0"},
         {no_instance}},
        {"unknown and blank types take no instance",
         true,
         {},
         {{"Analog Input", "62", "A"},
          {"Pump", "62", "P"},
          {"", "62", "E"},
          {" ", "62", "S"},
          {"Analog Input ", "62", "T"},
          {"Analog&#9;Input", "62", "U"},
          {"analog input", "62", "B"}},
         {{"Analog Value", "62", "V"}, {"Multi State Value", "95", "M"}, {"ANALOG INPUT", "62", "C"}},
         "770 Plant-IP",
         {"770 A 0 0", "770 B 0 1", "770 V 2 0", "770 M 19 0", "770 C 0 2"},
         {{P::No_Device_Object, R, 2, N, QString()},
          {P::No_Device_Object, R, 3, N, QString()},
          {P::No_Device_Object, R, 4, N, QString()},
          {P::No_Device_Object, R, 5, N, QString()},
          {P::No_Device_Object, R, 6, N, QString()}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        if (c.Has_ParGen)
            Write_Test_File(p.ParGen, ParGen_Xml(c.ParGen));
        Write_Test_File(p.Access, Access_Xml(c.Read, c.Write).replace("&amp;", "&"));
        QStringList objects;
        for (const char* o : c.Objects)
            objects << QString::fromUtf8(o);

        const TEDE_Export stated = p.Build();
        EXPECT_EQ(stated.Object_Count, objects.size());
        EXPECT_EQ(Stated_By_Position(stated.Files[0].Bytes), objects);
        EXPECT_EQ(Warning_Tuples(stated), c.Warnings);

        const TEDE_Export standard = p.Build(TEDE_Layout::Standard);
        const QString device = QString::fromUtf8(c.Device);
        const QString instance = device.section(QLatin1Char(' '), 0, 0);
        // The standard layout lists the Device row first as "instance name 8 instance", then the
        // same objects as the stated layout.
        const QStringList with_device = QStringList{instance + QLatin1Char(' ') + device.section(QLatin1Char(' '), 1) +
                                                    QStringLiteral(" 8 ") + instance} +
                                        objects;
        EXPECT_EQ(Standard_By_Title(standard.Files[0].Bytes), with_device);
        EXPECT_EQ(Standard_By_Position(standard.Files[0].Bytes), with_device);
        EXPECT_EQ(Warning_Tuples(standard), c.Warnings);
    }
}

// Text that a reader would split, misread or fail to decode: the bytes of the
// line it ends up in, in both layouts.
TEST(EDE_Export, Bad_Text_In_Both_Layouts)
{
    using P = TEDE_Problem;
    const auto R = TBACnet_Table::Read;
    const auto N = TEDE_Field::None;
    // Every object warning here concerns Read row 1, the only row of the case.
    const auto row = [](P p) { return TWarning_Tuple{p, TBACnet_Table::Read, 1, TEDE_Field::None, QString()}; };
    const TWarning_Tuple access_not_utf8{P::Not_Utf8, R, 0, N, QStringLiteral("BACnet_Slave_SetAccess.xml")};
    struct TCase
    {
        const char* Name;
        const char* Project = "Plant";
        TParGen_Fixture ParGen;
        TRow Row;
        // A line of each file (after CR LF, before CR LF), in its encoding.
        QByteArray Stated;
        QByteArray Standard;
        std::vector<TWarning_Tuple> Stated_Warnings;
        std::vector<TWarning_Tuple> Standard_Warnings;
    };
    // Each case gives one line of each layout and its warnings. The stated layout writes ";",
    // quotes and line breaks unchanged and warns only when columns can shift. The standard layout
    // writes ";" as ",", leaves quotes out, turns each CR or LF into one blank, and warns
    // Text_Changed.
    const TCase cases[] = {
        {"\";\" in a mnemonic",
         "Plant",
         {},
         {"Analog Input", "62", "a;b"},
         "770_a;b_0;770;a;b;0;0;a;b;62;",
         "770_a,b_0;770;a,b;0;0;a,b;;;;N;N;;;;62;R:0",
         {row(P::Column_Shift)},
         {row(P::Text_Changed)}},
        {"a quote in a mnemonic",
         "Plant",
         {},
         {"Analog Input", "62", "say \"hi\""},
         "770_say \"hi\"_0;770;say \"hi\";0;0;say \"hi\";62;",
         "770_say hi_0;770;say hi;0;0;say hi;;;;N;N;;;;62;R:0",
         {},
         {row(P::Text_Changed)}},
        {"CR LF in a mnemonic",
         "Plant",
         {},
         {"Analog Input", "62", "a&#13;&#10;b"},
         "770_a\r\nb_0;770;a\r\nb;0;0;a\r\nb;62;",
         "770_a  b_0;770;a  b;0;0;a  b;;;;N;N;;;;62;R:0",
         {row(P::Column_Shift)},
         {row(P::Text_Changed)}},
        {"\";\" in a unit",
         "Plant",
         {},
         {"Analog Input", "6;2", "T"},
         "770_T_0;770;T;0;0;T;6;2;",
         "770_T_0;770;T;0;0;T;;;;N;N;;;;6,2;R:0",
         {row(P::Column_Shift)},
         {row(P::Text_Changed)}},
        {"a line break in a unit",
         "Plant",
         {},
         {"Analog Input", "6&#10;2", "T"},
         "770_T_0;770;T;0;0;T;6\n2;",
         "770_T_0;770;T;0;0;T;;;;N;N;;;;6 2;R:0",
         {row(P::Column_Shift)},
         {row(P::Text_Changed)}},
        {"characters of Windows-1252 and a control character",
         "Plant",
         {},
         {"Analog Input", "62", "Pompe_é€\x1A"},
         "770_Pompe_\xE9\x80\x1A_0;770;Pompe_\xE9\x80\x1A;0;0;Pompe_\xE9\x80\x1A;62;",
         "770_Pompe_\xC3\xA9\xE2\x82\xAC\x1A_0;770;Pompe_\xC3\xA9\xE2\x82\xAC\x1A;0;0;Pompe_\xC3\xA9\xE2\x82\xAC\x1A;;;"
         ";N;N;"
         ";;;62;R:0",
         {},
         {}},
        // Zero-width, joining and other ignorable characters, a letter with
        // only a look-alike and a character beyond 16 bits: one "?" each.
        {"characters Windows-1252 cannot hold",
         "Plant",
         {},
         {"Analog Input", "62", "a\u200Bb\u2060c\uFEFFd\u00ADe\u0100\U0001F600"},
         "770_a?b?c?d\xAD"
         "e??_0;770;a?b?c?d\xAD"
         "e??;0;0;a?b?c?d\xAD"
         "e??;62;",
         "770_a\u200Bb\u2060c\uFEFFd\u00ADe\u0100\U0001F600_0;770;a\u200Bb\u2060c\uFEFFd\u00ADe\u0100\U0001F600;0;0;"
         "a\u200Bb\u2060c\uFEFFd\u00ADe\u0100\U0001F600;;;;N;N;;;;62;R:0",
         {row(P::Lost_Character)},
         {}},
        {"a 16-character cut before a surrogate pair",
         "Plant",
         {},
         {"Analog Input", "62", "123456789012345\U0001F600z"},
         "770_123456789012345?z_0;770;123456789012345;0;0;123456789012345;62;",
         "770_123456789012345\U0001F600z_0;770;123456789012345;0;0;123456789012345;;;;N;N;;;;62;R:0",
         {row(P::Lost_Character)},
         {}},
        {"a 32-character cut before a surrogate pair",
         "Plant",
         {.Limit = "1"},
         {"Analog Input", "62", "1234567890123456789012345678901\U0001F600"},
         "770_1234567890123456789012345678901?_0;770;1234567890123456789012345678901;0;0;"
         "1234567890123456789012345678901;62;",
         "770_1234567890123456789012345678901\U0001F600_0;770;1234567890123456789012345678901;0;0;"
         "1234567890123456789012345678901;;;;N;N;;;;62;R:0",
         {row(P::Lost_Character)},
         {}},
        // Each byte that is not UTF-8 is one U+FFFD.
        {"bytes that are not UTF-8 in the access file",
         "Plant",
         {},
         {"Binary Input", "6\xFF", "a\xC3(b\xFF", "1\xE2\x82", "\xF0"},
         "770_a?(b?_0;770;a?(b?;3;0;a?(b?;6?;",
         "770_a\uFFFD(b\uFFFD_0;770;a\uFFFD(b\uFFFD;3;0;a\uFFFD(b\uFFFD;;;;N;N;;;;6\uFFFD;R:1\uFFFD\uFFFD.\uFFFD",
         {access_not_utf8, row(P::Lost_Character)},
         {access_not_utf8}},
        {"\";\" in the project name",
         "a;b",
         {},
         {"Analog Input", "62", "T"},
         "PROJECT_NAME; Orvane-KD40417-a;b;;;;;;",
         "PROJECT_NAME;a,b;;;;;;;;;;;;;;",
         {{P::Column_Shift, R, 0, TEDE_Field::Project_Name, QString()}},
         {{P::Text_Changed, R, 0, TEDE_Field::Project_Name, QString()}}},
        {"a quote and a character Windows-1252 cannot hold in the project name",
         "\"Ω\"",
         {},
         {"Analog Input", "62", "T"},
         "PROJECT_NAME; Orvane-KD40417-\"?\";;;;;;",
         "PROJECT_NAME;\xCE\xA9;;;;;;;;;;;;;;",
         {{P::Lost_Character, R, 0, TEDE_Field::Project_Name, QString()}},
         {{P::Text_Changed, R, 0, TEDE_Field::Project_Name, QString()}}},
        {"\";\" and quotes in the device name",
         "Plant",
         {.Name = "Dev;\"1\""},
         {"Analog Input", "62", "T"},
         "770_T_0;770;T;0;0;T;62;",
         "770_Dev,1_770;770;Dev,1;8;770;Dev,1;;;;N;N;;;;;",
         {},
         {{P::Text_Changed, R, 0, TEDE_Field::Device_Name, QString()}}},
        {"bytes that are not UTF-8 in the device name",
         "Plant",
         {.Name = "D\xE9v"},
         {"Analog Input", "62", "T"},
         "770_T_0;770;T;0;0;T;62;",
         "770_D\uFFFDv_770;770;D\uFFFDv;8;770;D\uFFFDv;;;;N;N;;;;;",
         {},
         {{P::Not_Utf8, R, 0, N, QStringLiteral("ParGen.xml")}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        Write_Test_File(p.ParGen, ParGen_Xml(c.ParGen));
        Write_Test_File(p.Access, Access_Xml({c.Row}, {}).replace("&amp;", "&"));
        const auto build = [&](TEDE_Layout layout) {
            TEDE_Options o;
            o.Project_Name = QString::fromUtf8(c.Project);
            o.Layout = layout;
            o.Time_Stamp = Stamp;
            return Build_EDE_File(p.Out, p.ParGen, p.Access, o);
        };

        const TEDE_Export stated = build(TEDE_Layout::Stated);
        const QByteArray& s = stated.Files[0].Bytes;
        // A CR LF is added in front so the first line can match too. The match must be bounded by
        // CR LF on both sides.
        EXPECT_TRUE(("\r\n" + s).contains("\r\n" + c.Stated + "\r\n")) << s.toStdString();
        // The object's line is the last: nothing follows its CR LF.
        EXPECT_TRUE(s.endsWith(";\r\n")) << s.toStdString();
        EXPECT_EQ(Warning_Tuples(stated), c.Stated_Warnings);

        const TEDE_Export standard = build(TEDE_Layout::Standard);
        const QByteArray& u = standard.Files[0].Bytes;
        // The standard layout's bytes must be valid UTF-8 even when the access file was not.
        EXPECT_TRUE(u.isValidUtf8());
        EXPECT_TRUE(u.contains("\r\n" + c.Standard + "\r\n")) << u.toStdString();
        for (const QByteArray& line : u.split('\n')) {
            if (!line.isEmpty()) {
                // Every line must have 16 fields, so no replaced text added or removed a column.
                EXPECT_EQ(line.count(';'), 15) << line.toStdString();
            }
        }
        // Two rows are read by title: the Device row and the one object.
        EXPECT_EQ(Standard_By_Title(u).size(), 2);
        EXPECT_EQ(Warning_Tuples(standard), c.Standard_Warnings);
    }
}

TEST(EDE_Export, Units_File_Names_Each_Unit_As_The_BA_Cnet_Standard_Does)
{
    TProject p;
    Write_Test_File(p.ParGen, ParGen_Xml("0"));
    // Each unit code here must be named in the Units file by its standard hyphenated name.
    Write_Test_File(p.Access, Access_Xml({{"Analog Input", "51", "P"},
                                          {"Analog Input", "77", "V"},
                                          {"Analog Input", "103", "A"},
                                          {"Analog Input", "128", "C"},
                                          {"Analog Input", "139", "E"},
                                          {"Analog Input", "172", "R"}},
                                         {}));
    const TEDE_Export ede = p.Build(TEDE_Layout::Standard);
    ASSERT_EQ(ede.Files.size(), 3u);
    EXPECT_EQ(Lines(ede.Files[2].Bytes),
              (QStringList{QStringLiteral("# code;unit"), QStringLiteral("51;horsepower"),
                           QStringLiteral("77;feet-per-minute"), QStringLiteral("103;radians"),
                           QStringLiteral("128;joules-per-kilogram-degree-Kelvin"),
                           QStringLiteral("139;megajoules-per-square-meter"), QStringLiteral("172;ohm-meters")}));
}

TEST(EDE_Export, Standard_Layout_Is_Utf8_And_Refuses_Unknown_Versions)
{
    TProject p;
    Write_Test_File(p.ParGen, ParGen_Xml("0"));
    Write_Test_File(p.Access, Access_Xml({{"Analog Input", "62", "Pompe_é_Ω"}}, {}));
    const TEDE_Export ede = p.Build(TEDE_Layout::Standard);
    // Non-ASCII names keep their UTF-8 bytes in the standard layout.
    EXPECT_TRUE(ede.Files[0].Bytes.contains("770_Pompe_\xC3\xA9_\xCE\xA9_0;770;Pompe_\xC3\xA9_\xCE\xA9;0;0;"));
    // The standard layout has no byte order mark, unlike the CSV point export.
    EXPECT_FALSE(ede.Files[0].Bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(ede.Warnings.empty());
    // A layout version that EDE_Layout_Versions does not offer makes the build throw.
    EXPECT_THROW(p.Build(TEDE_Layout::Standard, QStringLiteral("3")), TTessitor_Error);
}

} // namespace
