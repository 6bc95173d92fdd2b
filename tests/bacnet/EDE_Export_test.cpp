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

struct TRow
{
    const char* Type;
    const char* Unit;
    const char* Mnemonic;
    const char* Position = "0";
    const char* Bit = "";
};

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

QByteArray Access_Xml(const std::vector<TRow>& read, const std::vector<TRow>& write)
{
    return "<BACnet_to_Modbus><BACnet_in_Read>" + Rows_Xml(read) + "</BACnet_in_Read><BACnet_in_Write>" +
           Rows_Xml(write) + "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.001-->";
}

QByteArray ParGen_Xml(const char* type, const char* limit = "0")
{
    return QByteArray("<Par_Gen><BACnet_Type>") + type +
           "</BACnet_Type><BACnet_NAME_STA>Plant-IP</BACnet_NAME_STA><BACnet_DEV_IDE>770</BACnet_DEV_IDE>"
           "<BACnet_Ser_NAME_STA>Plant-MSTP</BACnet_Ser_NAME_STA><BACnet_Ser_DEV_IDE>12</BACnet_Ser_DEV_IDE>"
           "<BACnet_Desc_Chars_Limit>" +
           limit + "</BACnet_Desc_Chars_Limit></Par_Gen><!--SW_VERSION = 1.001-->";
}

const QDateTime Stamp(QDate(2024, 4, 3), QTime(9, 5, 7));

struct TProject
{
    QTemporaryDir Dir;
    QString ParGen = Dir.filePath(QStringLiteral("ParGen.xml"));
    QString Access = Dir.filePath(QStringLiteral("BACnet_Slave_SetAccess.xml"));
    QString Out = Dir.filePath(QStringLiteral("plant.csv"));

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
        {"an unknown type is an Analog Input; names are trimmed and compared in upper case",
         "x",
         " 1",
         {{"Analog Input", "62", "A"}, {"Pump", "", "P"}, {"  multi STATE value ", "95", "M"}, {"", "1", "E"}},
         {{"datetime value", "95", "D"}, {"CharacterString Value", "95", "C"}},
         {"770_A_0;770;A;0;0;A;62;", "770_P_1;770;P;0;1;P;;", "770_M_0;770;M;19;0;M;95;", "770_E_2;770;E;0;2;E;1;",
          "770_D_0;770;D;44;0;D;95;", "770_C_0;770;C;40;0;C;95;"}},
        {"no ParGen.xml: empty device instance, 16 characters",
         nullptr,
         nullptr,
         {{"Octet String", "95", "Boiler_Temperature_Main_Loop_01"}},
         {{"Positive Integer Value", "95", "Count"},
          {"Large Analog Value", "19", "Energy"},
          {"Integer Value", "95", "Level"}},
         {"_Boiler_Temperature_Main_Loop_01_0;;Boiler_Temperatu;47;0;Boiler_Temperatu;95;",
          "_Count_0;;Count;48;0;Count;95;", "_Energy_0;;Energy;46;0;Energy;19;", "_Level_0;;Level;45;0;Level;95;"}},
        {"a \";\" in a mnemonic is written as it is",
         "0",
         "0",
         {{"Analog Input", "62", "a;b"}},
         {},
         {"770_a;b_0;770;a;b;0;0;a;b;62;"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TProject p;
        if (c.ParGen)
            Write_Test_File(p.ParGen, ParGen_Xml(c.ParGen, c.Limit));
        Write_Test_File(p.Access, Access_Xml(c.Read, c.Write));
        const TEDE_Export ede = p.Build();
        ASSERT_EQ(ede.Files.size(), 1u);
        EXPECT_EQ(ede.Files[0].Path, p.Out);
        EXPECT_EQ(ede.Object_Count, static_cast<int>(c.Read.size() + c.Write.size()));
        const QStringList lines = Lines(ede.Files[0].Bytes);
        ASSERT_EQ(lines.size(), 7 + static_cast<qsizetype>(c.Lines.size()));
        EXPECT_EQ(lines.mid(0, 7), Stated_Header);
        for (size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(lines[7 + static_cast<qsizetype>(i)], QString::fromUtf8(c.Lines[i]));
    }
}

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

TEST(EDE_Export, Stated_Layout_Is_Windows_1252_With_Question_Marks)
{
    TProject p;
    Write_Test_File(p.ParGen, ParGen_Xml("0"));
    // é and € exist in Windows-1252; Ω, a character beyond 16 bits and a
    // surrogate cut in half by the 16-character limit do not.
    Write_Test_File(p.Access, Access_Xml({{"Analog Input", "62", "Pompe_é€"},
                                          {"Analog Input", "62", "Ω\x1A"},
                                          {"Analog Input", "62", "123456789012345\xF0\x9F\x98\x80"}},
                                         {}));
    const TEDE_Export ede = p.Build();
    const QList<QByteArray> lines = ede.Files[0].Bytes.split('\n');
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[7], QByteArray("770_Pompe_\xE9\x80_0;770;Pompe_\xE9\x80;0;0;Pompe_\xE9\x80;62;\r"));
    EXPECT_EQ(lines[8], QByteArray("770_?\x1A_1;770;?\x1A;0;1;?\x1A;62;\r"));
    EXPECT_EQ(lines[9], QByteArray("770_123456789012345?_2;770;123456789012345?;0;2;123456789012345?;62;\r"));
    ASSERT_EQ(ede.Warnings.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ede.Warnings[i].Problem, TEDE_Problem::Lost_Character);
        EXPECT_EQ(ede.Warnings[i].Row, i + 2);
    }
}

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
        Write_Test_File(p.Out, "old");
        try {
            TEDE_Options o;
            o.Layout = TEDE_Layout::Standard;
            Create_EDE_File(p.Out, p.ParGen, p.Access, o);
            ADD_FAILURE() << "no error";
        } catch (const TTessitor_Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.Message))) << e.message().toStdString();
        }
        EXPECT_EQ(Read_Test_File(p.Out), "old");
        EXPECT_EQ(QDir(p.Dir.path()).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 1);
    }

    // A folder that does not exist: the error names the file, nothing appears.
    TProject p;
    const QString out = p.Dir.filePath(QStringLiteral("missing/plant.csv"));
    try {
        Create_EDE_File(out, p.ParGen, p.Access, TEDE_Options{});
        ADD_FAILURE() << "no error";
    } catch (const TTessitor_Error& e) {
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
    const QStringList paths = EDE_Output_Paths(p.Out, TEDE_Layout::Standard);
    Write_Test_File(paths[1], "old");
    EXPECT_EQ(Existing_EDE_Files(p.Out, TEDE_Layout::Standard), QStringList{paths[1]});
    EXPECT_TRUE(Existing_EDE_Files(p.Out, TEDE_Layout::Stated).isEmpty());
    TEDE_Options o;
    o.Layout = TEDE_Layout::Standard;
    const TEDE_Export ede = Create_EDE_File(p.Out, p.ParGen, p.Access, o);
    ASSERT_EQ(ede.Files.size(), 3u);
    for (const TEDE_File& f : ede.Files)
        EXPECT_EQ(Read_Test_File(f.Path), f.Bytes) << f.Path.toStdString();
    EXPECT_EQ(Existing_EDE_Files(p.Out, TEDE_Layout::Standard), paths);
}

TEST(EDE_Export, File_Names)
{
    const std::pair<const char*, const char*> names[] = {
        {"/p/plant", "/p/plant.csv"},         {"/p/plant.csv", "/p/plant.csv"},
        {"/p/plant.CSV", "/p/plant.CSV"},     {"/p/plant.cSv", "/p/plant.cSv"},
        {"/p/plant.txt", "/p/plant.txt.csv"}, {"/p/plant.csv.bak", "/p/plant.csv.bak.csv"},
    };
    for (const auto& [chosen, written] : names)
        EXPECT_EQ(EDE_File_Name(QString::fromLatin1(chosen)), QString::fromLatin1(written));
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
        // Listed in the file, but the compiler, which neither trims nor knows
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
    const std::vector<TEDE_Warning> w = {
        {TEDE_Problem::No_Device_Instance, TBACnet_Table::Read, 0},
        {TEDE_Problem::Empty_Name, TBACnet_Table::Read, 3},
        {TEDE_Problem::Lost_Character, TBACnet_Table::Write, 12},
        {TEDE_Problem::Repeated_Name, TBACnet_Table::Write, 13},
        {TEDE_Problem::No_Device_Object, TBACnet_Table::Write, 14},
    };
    EXPECT_EQ(EDE_Warning_Text(s, {}), QString());
    EXPECT_EQ(EDE_Warning_Text(s, w).split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("Rows that BACnet tools may read wrongly:"),
                           QStringLiteral("ParGen.xml gives no device instance for the BACnet type in use: the "
                                          "device column is empty"),
                           QStringLiteral("BACnet in Read, row 3: the object name is empty"),
                           QStringLiteral("BACnet in Write, row 12: a character that Windows-1252 cannot hold was "
                                          "written as \"?\""),
                           QStringLiteral("BACnet in Write, row 13: another object has the same object name"),
                           QStringLiteral("BACnet in Write, row 14: the compiler makes no object of this type name: "
                                          "the device lacks it, and the later objects of its type have lower "
                                          "instances in the device than in this file")}));
    const QStringList cut = EDE_Warning_Text(s, w, 2).split(QLatin1Char('\n'));
    ASSERT_EQ(cut.size(), 4);
    EXPECT_EQ(cut[3], QStringLiteral("Lines not listed: 3"));

    TEDE_Export ede;
    ede.Files = {{QStringLiteral("/p/a.csv"), {}}, {QStringLiteral("/p/a_Units.csv"), {}}};
    EXPECT_EQ(EDE_Done_Text(s, ede), QStringLiteral("The EDE file has been written:\n") +
                                         QDir::toNativeSeparators(QStringLiteral("/p/a.csv")) + QLatin1Char('\n') +
                                         QDir::toNativeSeparators(QStringLiteral("/p/a_Units.csv")));
    ede.Warnings = {w[1]};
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
        // Device row on line 9.
        ASSERT_EQ(lines.size(), 8 + 1 + 7);
        EXPECT_EQ(lines[0], QStringLiteral("# Proposal_Engineering-Data-Exchange - B.I.G.-EU;;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[1], QStringLiteral("PROJECT_NAME;Plant;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[2], QStringLiteral("VERSION_OF_REFERENCEFILE;1;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[3], QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;2024-04-03 09:05:07;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[4], QStringLiteral("AUTHOR_OF_LAST_CHANGE;Orvane;;;;;;;;;;;;;;"));
        EXPECT_EQ(lines[5], QStringLiteral("VERSION_OF_LAYOUT;") + version + QStringLiteral(";;;;;;;;;;;;;;"));
        EXPECT_TRUE(
            lines[6].startsWith(QStringLiteral("#mandatory;mandatory;mandatory;mandatory;mandatory;optional;")));
        EXPECT_EQ(lines[8], QStringLiteral("12_Plant-MSTP_12;12;Plant-MSTP;8;12;Plant-MSTP;;;;N;N;;;;;"));

        const TTitle_Reader r(lines);
        EXPECT_EQ(r.Title_Line, 7);
        ASSERT_EQ(r.Rows.size(), 8u);
        struct TExpect
        {
            const char* Name;
            const char* Type;
            const char* Instance;
            const char* Unit;
            const char* Settable;
            const char* Address;
        };
        const TExpect expect[] = {
            {"Plant-MSTP", "8", "12", "", "N", ""},         {"Boiler_Temperatu", "0", "0", "62", "N", "R:120"},
            {"Alarm,Pump", "3", "0", "95", "N", "R:121.3"}, {"Mode", "19", "0", "95", "N", "R:122"},
            {"Valve A", "0", "1", "98", "N", "R:124"},      {"Setpoint", "1", "0", "62", "Y", "W:16"},
            {"Reset", "5", "0", "95", "Y", "W:20.7"},       {"Mode_W", "19", "1", "95", "Y", "W:21"},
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
            EXPECT_EQ(f[3], QString::fromUtf8(expect[i].Type));
            EXPECT_EQ(f[4], QString::fromUtf8(expect[i].Instance));
            EXPECT_EQ(f[14], QString::fromUtf8(expect[i].Unit));
        }
        EXPECT_EQ(Lines(ede.Files[1].Bytes),
                  (QStringList{QStringLiteral("# code;object-type"), QStringLiteral("0;analog-input"),
                               QStringLiteral("1;analog-output"), QStringLiteral("3;binary-input"),
                               QStringLiteral("5;binary-value"), QStringLiteral("8;device"),
                               QStringLiteral("19;multi-state-value")}));
        EXPECT_EQ(Lines(ede.Files[2].Bytes),
                  (QStringList{QStringLiteral("# code;unit"), QStringLiteral("62;degrees-Celsius"),
                               QStringLiteral("95;no-units"), QStringLiteral("98;percent")}));
    }
}

TEST(EDE_Export, Units_File_Names_Each_Unit_As_The_BACnet_Standard_Does)
{
    TProject p;
    Write_Test_File(p.ParGen, ParGen_Xml("0"));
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
    EXPECT_TRUE(ede.Files[0].Bytes.contains("770_Pompe_\xC3\xA9_\xCE\xA9_0;770;Pompe_\xC3\xA9_\xCE\xA9;0;0;"));
    EXPECT_FALSE(ede.Files[0].Bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(ede.Warnings.empty());
    EXPECT_THROW(p.Build(TEDE_Layout::Standard, QStringLiteral("3")), TTessitor_Error);
}

} // namespace
