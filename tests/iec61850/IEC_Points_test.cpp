// CSV point lists of the IEC 61850 access tables: export, import resolved
// against the devices and checked as the window checks, and the round trip
// of each table through the project file.
#include "IEC_Points.h"
#include "Number_Text.h"
#include "Test_Support.h"
#include "Text_Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using TConfig = TIEC_Access_Config;

// A project folder whose catalogue holds two_ieds.scd: device 0 is its IED
// P1, device 1 its IED P2.
struct TProject
{
    // Each TProject has its own temporary folder, so no two tests share a project file or a
    // catalogue. QTemporaryDir removes the folder and its files when the object is destroyed.
    QTemporaryDir Dir;
    // Text table handed to Import_IEC_Variables. The expected "Error row 9!! Port must be ..."
    // messages come from these texts, which the constructor fills with the defaults.
    TApp_State Texts;
    TProject()
    {
        // The SCL file must be in the catalogue before the first Load, because Load_IEC_Access
        // resolves the listed FileName against this folder. A_Device_Not_Read_Or_No_Device_At_All
        // deletes it to get a device that keeps its place but was not read.
        Write_Test_File(Catalogue() + QStringLiteral("/two_ieds.scd"),
                        Read_Test_File(Test_Data(QStringLiteral("scl/two_ieds.scd"))));
        Build_Default_Texts(Texts);
    }
    // Folder derived from the project folder by IEC_Catalog_Dir. The constructor copies the SCL
    // file here, and every load reads devices from here.
    QString Catalogue() const { return IEC_Catalog_Dir(Dir.path()); }
    // One fixed project file per folder. Load reads it and Saved overwrites it, so whatever was
    // written or saved last is what the next Load sees.
    QString File() const { return Dir.path() + QStringLiteral("/IEC_61850_Client.xml"); }
    // ASSERT_EQ in a void helper returns only from this helper on failure. The calling test goes
    // on, and its later checks then report the failure again.
    void Load(TConfig& c) const
    {
        const TIEC_Load_Report r = Load_IEC_Access(File(), Catalogue(), c);
        ASSERT_EQ(r.Status, TXml_Status::Ok) << r.Message.toStdString();
    }
    // Writes the document as the project file before reading it. A later Load(c) without text
    // therefore reads this same document into a fresh configuration.
    void Load(TConfig& c, const QByteArray& text) const
    {
        Write_Test_File(File(), text);
        Load(c);
    }
    // Saving replaces the project file. In the round trip this matters: the Load calls after
    // "before" read the normalised file saved from it, not the hand-written document.
    QByteArray Saved(const TConfig& c) const
    {
        Save_IEC_Access(File(), c);
        return Read_Test_File(File());
    }
};

// Builds one DA_Item element with every other attribute fixed, so exported lines differ only in
// Index, bType, fc, Reference and Mnemonic. The mnemonic goes into the attribute as given, so
// callers pass XML-escaped text: "two&#13;&#10;lines" loads as two lines joined by CR LF and
// exports as a quoted cell.
QByteArray Var(const char* index, const char* btype, const char* fc, const char* reference, const char* mnemonic = "")
{
    return QByteArray("<DA_Item Index=\"") + index + "\" bType=\"" + btype + "\" fc=\"" + fc + "\" Reference=\"" +
           reference +
           "\" IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"500\" "
           "Position=\"4\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"0,5\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

// Fixed Position 7, StartBit 1, Convertion ItoF/FtoI and MoltFact None. These reappear as
// "7;1;ItoF/FtoI;None" in the members export.
QByteArray Member(const char* btype, const char* reference, const char* mnemonic)
{
    return QByteArray("<DataSet_DA_Item bType=\"") + btype + "\" Reference=\"" + reference +
           "\" Position=\"7\" StartBit=\"1\" Convertion=\"ItoF/FtoI\" MoltFact=\"None\" Mnemonic=\"" + mnemonic +
           "\"/>";
}

// A data set without members is written as a self-closing DataSet_List_DAs. Otherwise the members
// are wrapped in the list element.
QByteArray Data_Set(const char* index, const char* reference, const char* goose, const QByteArray& members)
{
    return QByteArray("<DataSet_Item Index=\"") + index + "\" Reference=\"" + reference + "\" GooseName=\"" + goose +
           "\" EnGoose=\"Y\" IPAddress=\"10.0.0.2\" Port=\"102\" Time=\"500\" Mnemonic=\"ds\">" +
           (members.isEmpty() ? QByteArray("<DataSet_List_DAs/>")
                              : "<DataSet_List_DAs>" + members + "</DataSet_List_DAs>") +
           "</DataSet_Item>";
}

// Both ICD_File entries name the same SCL file. The inner lambda writes an empty body as a
// self-closing element, so Document("", "") has the devices but no variable or data-set rows.
QByteArray Document(const QByteArray& vars, const QByteArray& sets)
{
    const auto list = [](const char* name, const QByteArray& body) {
        return body.isEmpty() ? QByteArray("<") + name + "/>" : QByteArray("<") + name + ">" + body + "</" + name + ">";
    };
    return "<IEC_68850_Client>" +
           list("List_ICD_Files", "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>"
                                  "<ICD_File Name=\"P2\" FileName=\"two_ieds.scd\"/>") +
           list("List_DA_Selected", vars) + list("List_DataSet_Selected", sets) +
           "</IEC_68850_Client><!--SW_VERSION = 1.001-->";
}

// The three members of P1LD0/LLN0.Meas in the data set's order: TotW.q, Hz.q, Mod.stVal. Their
// mnemonics hold a separator with quotes, a line break, and leading and trailing spaces, and each
// of these is exported inside quotes.
const QByteArray Meas_Members = Member("Quality", "P1LD0/MMXU1.TotW.q", "first; &quot;one&quot;") +
                                Member("Quality", "P1LD0/MMXU1.Hz.q", "second&#13;&#10;line") +
                                Member("Enum", "P1LD0/LLN0.Mod.stVal", " third ");

// A configuration using every table: two variables, three data-set rows
// (one of each data set) with their members.
const QByteArray Full =
    Document(Var("0", "Quality", "MX", "P1LD0/MMXU1.TotW.q", "Leistung \xC3\xBC; &quot;q&quot;") +
                 Var("1", "BOOLEAN", "ST", "P2LD0/GGIO1.Ind1.stVal", "two&#13;&#10;lines"),
             Data_Set("0", "P1LD0/LLN0.Meas", "GC1", Meas_Members) +
                 Data_Set("1", "P2LD0/LLN0.Ind", "", Member("BOOLEAN", "P2LD0/GGIO1.Ind1.stVal", "ind")) +
                 Data_Set("0", "P1LD0/LLN0.Status", "", Member("Dbpos", "P1LD0/Q0XCBR1.Pos.stVal", "pos")));

QString Errors_Text(const std::vector<TCsv_Error>& errors)
{
    QStringList lines;
    for (const TCsv_Error& e : errors)
        lines << Csv_Error_Text(QStringLiteral("f.csv"), e);
    return lines.join(QLatin1Char('\n'));
}

// Key line exactly as the export writes it, ending in CR LF, in the DA_Item attribute order. The
// import tests reuse it as the header of ';'-separated input.
const QByteArray Var_Keys = "Index;bType;fc;Reference;IPAddress;Port;OnChange;OnCMD;OnTimer;Time;Position;StartBit;"
                            "ReadWrite;Convertion;MoltFact;Mnemonic\r\n";
// Key line of the data-set table. The empty-configuration export and the data-set import tests use
// it.
const QByteArray Set_Keys = "Index;Reference;GooseName;EnGoose;IPAddress;Port;Time;Mnemonic\r\n";
// The first two keys name the data-set row a member belongs to, by Index and Reference. The import
// uses this pair to find that row.
const QByteArray Member_Keys =
    "DataSet_Index;DataSet_Reference;bType;Reference;Position;StartBit;Convertion;MoltFact;Mnemonic\r\n";

// Every export starts with the same three bytes before the key line, including the export of an
// empty table.
TEST(IEC_Points_Export, Key_Lines_And_Cells_As_They_Stand)
{
    TProject p;
    TConfig c;
    p.Load(c, Full);
    // Worked quoting example: the mnemonic with a ';' and quotes becomes "Leistung …; ""q""", with
    // each inner quote doubled. MoltFact 0,5 stays unquoted because the separator here is ';'.
    EXPECT_EQ(Export_IEC_Variables(c, u';'),
              "\xEF\xBB\xBF" + Var_Keys +
                  "0;Quality;MX;P1LD0/MMXU1.TotW.q;10.0.0.1;102;Y;N;Y;500;4;0;Read;None;0,5;\"Leistung \xC3\xBC; "
                  "\"\"q\"\"\"\r\n"
                  "1;BOOLEAN;ST;P2LD0/GGIO1.Ind1.stVal;10.0.0.1;102;Y;N;Y;500;4;0;Read;None;0,5;\"two\r\nlines\"\r\n");
    // With ',' as separator no cell here holds a comma, quote or line break, so nothing is quoted.
    // The empty GooseName gives two separators in a row.
    EXPECT_EQ(Export_IEC_DataSets(c, u','), "\xEF\xBB\xBF"
                                            "Index,Reference,GooseName,EnGoose,IPAddress,Port,Time,Mnemonic\r\n"
                                            "0,P1LD0/LLN0.Meas,GC1,Y,10.0.0.2,102,500,ds\r\n"
                                            "1,P2LD0/LLN0.Ind,,Y,10.0.0.2,102,500,ds\r\n"
                                            "0,P1LD0/LLN0.Status,,Y,10.0.0.2,102,500,ds\r\n");
    // Rows follow the data-set rows, then each row's members in order. The unlisted Ind1.q row
    // takes its bType from the device and leaves its own cells empty. " third " is quoted though
    // it holds no separator.
    EXPECT_EQ(Export_IEC_Members(c, u';'),
              "\xEF\xBB\xBF" + Member_Keys +
                  "0;P1LD0/LLN0.Meas;Quality;P1LD0/MMXU1.TotW.q;7;1;ItoF/FtoI;None;\"first; \"\"one\"\"\"\r\n"
                  "0;P1LD0/LLN0.Meas;Quality;P1LD0/MMXU1.Hz.q;7;1;ItoF/FtoI;None;\"second\r\nline\"\r\n"
                  "0;P1LD0/LLN0.Meas;Enum;P1LD0/LLN0.Mod.stVal;7;1;ItoF/FtoI;None;\" third \"\r\n"
                  "1;P2LD0/LLN0.Ind;BOOLEAN;P2LD0/GGIO1.Ind1.stVal;7;1;ItoF/FtoI;None;ind\r\n"
                  // Ind1.q: a member of the data set the file does not list
                  "1;P2LD0/LLN0.Ind;Quality;P2LD0/GGIO1.Ind1.q;;;;;\r\n"
                  "0;P1LD0/LLN0.Status;Dbpos;P1LD0/Q0XCBR1.Pos.stVal;7;1;ItoF/FtoI;None;pos\r\n");

    // Tables without entries: the key line alone.
    TConfig empty;
    // Fresh configuration of a document with both devices but no rows.
    p.Load(empty, Document("", ""));
    // An empty table exports the leading bytes and the key line, nothing more.
    EXPECT_EQ(Export_IEC_Variables(empty, u';'), "\xEF\xBB\xBF" + Var_Keys);
    EXPECT_EQ(Export_IEC_DataSets(empty, u';'), "\xEF\xBB\xBF" + Set_Keys);
    EXPECT_EQ(Export_IEC_Members(empty, u';'), "\xEF\xBB\xBF" + Member_Keys);
}

// Export, then import, of each table gives the project file byte for byte,
// with every separator, for a full configuration and an empty one.
TEST(IEC_Points, Round_Trip_Of_Each_Table_Is_Byte_For_Byte)
{
    // One project for all cases. Each Load below rereads whatever the last save wrote.
    TProject p;
    // Runs a configuration with every table filled, then one with every table empty.
    for (const QByteArray& document : {Full, Document("", "")}) {
        TConfig c;
        p.Load(c, document);
        // The reference is the saved form of the loaded document, not the document itself. After
        // this save the project file holds exactly these bytes.
        const QByteArray before = p.Saved(c);
        // Tab is included among the separators. SCOPED_TRACE labels a failure with the separator's
        // code: 59, 44 or 9.
        for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
            SCOPED_TRACE(int(separator.unicode()));
            {
                // Each table gets its own fresh configuration, so one table's import cannot mask a
                // fault in another.
                TConfig v;
                p.Load(v);
                // The third argument is the append flag; false replaces the table. This variables
                // import alone also takes a decimal separator and the text table.
                const TIEC_Variables_Import i = Import_IEC_Variables(Export_IEC_Variables(v, separator), v, false,
                                                                     Read_Decimal_Separator(), p.Texts);
                // ASSERT stops the test when the import reports errors, so Apply never runs on a
                // failed import.
                ASSERT_TRUE(i.Ok()) << Errors_Text(i.Errors).toStdString();
                Apply_IEC_Variables(v, i);
                EXPECT_EQ(p.Saved(v), before);
            }
            {
                TConfig d;
                p.Load(d);
                // The data-set import takes no decimal separator and no texts.
                const TIEC_DataSets_Import i = Import_IEC_DataSets(Export_IEC_DataSets(d, separator), d, false);
                ASSERT_TRUE(i.Ok()) << Errors_Text(i.Errors).toStdString();
                Apply_IEC_DataSets(d, i);
                EXPECT_EQ(p.Saved(d), before);
            }
            {
                TConfig m;
                p.Load(m);
                // With append off, the members import rebuilds each data-set row's member list
                // from the exported lines.
                const TIEC_Members_Import i = Import_IEC_Members(Export_IEC_Members(m, separator), m, false);
                ASSERT_TRUE(i.Ok()) << Errors_Text(i.Errors).toStdString();
                Apply_IEC_Members(m, i);
                EXPECT_EQ(p.Saved(m), before);
            }
        }
    }
}

TEST(IEC_Points_Import, Variables_Take_B_Type_And_Fc_From_The_Device)
{
    // p.Load writes Full as the project file, which the data-set and member tests below also rely
    // on.
    TProject p;
    TConfig c;
    p.Load(c, Full);
    // Reordered, case-insensitive keys; bType and fc missing or empty.
    const TIEC_Variables_Import i = Import_IEC_Variables("reference;INDEX;ipaddress;port;position;moltfact;fc\r\n"
                                                         "P1LD0/MMXU1.TotW.mag.f;0;10.0.0.9;102;8;none;\r\n"
                                                         "P1LD0/LLN0.Mod.stVal;0;10.0.0.9;102;9;1.5;ST\r\n",
                                                         c, true, u',', p.Texts);
    // Columns missing from the key line are allowed: the rows carry only the given keys.
    ASSERT_TRUE(i.Ok()) << Errors_Text(i.Errors).toStdString();
    // With append on, the two stored rows come first and the two CSV rows follow: 2 + 2 = 4.
    ASSERT_EQ(i.Rows.size(), 4); // appended after the two rows
    EXPECT_EQ(i.Rows[0], c.List_Variables()[0]);
    // Expected third row: FLOAT32 and MX come from the device's attribute because the CSV left
    // bType out and fc empty. Columns not in the key line stay empty, and "none" keeps its
    // lowercase as typed.
    TIEC_Variable_Row third;
    third[DA::Index] = QStringLiteral("0");
    third[DA::bType] = QStringLiteral("FLOAT32");
    third[DA::fc] = QStringLiteral("MX");
    third[DA::Reference] = QStringLiteral("P1LD0/MMXU1.TotW.mag.f");
    third[DA::IPAddress] = QStringLiteral("10.0.0.9");
    third[DA::Port] = QStringLiteral("102");
    third[DA::Position] = QStringLiteral("8");
    third[DA::MoltFact] = QStringLiteral("none");
    EXPECT_EQ(i.Rows[2].Row, third);
    // Each imported row names its attribute.
    ASSERT_NE(i.Rows[2].Select_DA, nullptr);
    EXPECT_EQ(i.Rows[2].Select_DA->Reference(), third[DA::Reference]);
    // The fourth CSV row gave fc ST and no bType, so bType Enum comes from the device.
    EXPECT_EQ(i.Rows[3].Row[DA::bType], QStringLiteral("Enum"));

    Apply_IEC_Variables(c, i);
    // Apply places every imported row in the grid: the two kept rows plus the two new ones.
    EXPECT_EQ(c.DA_Rows.rowCount(), 4);
}

TEST(IEC_Points_Import, Variables_Faults_Name_Line_Column_And_Reason)
{
    TProject p;
    TConfig c;
    p.Load(c, Full);
    const QByteArray csv = Var_Keys +
                           // 2: fine
                           "0;;;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           // 3: the device lacks the reference (P1's attribute under P2)
                           "1;;;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           // 4: a structured attribute is no variable
                           "0;;;P1LD0/MMXU1.TotW.mag;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           // 5: no such device; 6: no number
                           "2;;;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           "%1;;;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           // 7: fc and 8: bType disagree
                           "0;;ST;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           "0;FLOAT32;;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           // 9: empty reference
                           "0;;;;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n"
                           // 10: the window's check: port, then 11: time with On Timer
                           "0;;;P1LD0/MMXU1.TotW.q;10.0.0.1;70000;N;N;N;;4;;Read;None;None;\r\n"
                           "0;;;P1LD0/MMXU1.TotW.q;10.0.0.1;1;N;N;Y;0;1400;;Read;None;x;\r\n";
    const TIEC_Variables_Import i = Import_IEC_Variables(csv, c, false, u',', p.Texts);
    EXPECT_EQ(Errors_Text(i.Errors),
              "f.csv:3: Reference: device 1 (IED \"P2\") has no data attribute (without parts) of this reference\n"
              "f.csv:4: Reference: device 0 (IED \"P1\") has no data attribute (without parts) of this reference\n"
              "f.csv:5: Index: \"2\" is no device of the SCL file list (0 to 1)\n"
              "f.csv:6: Index: \"%1\" is no device of the SCL file list (0 to 1)\n"
              "f.csv:7: fc: does not agree with the device, whose fc is \"MX\"\n"
              "f.csv:8: bType: does not agree with the device, whose bType is \"Quality\"\n"
              "f.csv:9: Reference: the reference is empty\n"
              "f.csv:10: Port: Error row 9!! Port must be between 0 and 65535\n"
              "f.csv:11: Time: Error row 10!! Time must be between 1 and 100000000 ms");
    EXPECT_TRUE(i.Rows.empty());
}

TEST(IEC_Points_Import, A_Device_Not_Read_Or_No_Device_At_All)
{
    TProject p;
    TConfig none;
    // A document that lists no SCL file: no Index can name a device.
    p.Load(none, "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected/><List_DataSet_Selected/>"
                 "</IEC_68850_Client>");
    // A valid-looking row naming device 0, reused for both cases below.
    const QByteArray row = "0;;;P1LD0/MMXU1.TotW.q;10.0.0.1;102;N;N;N;;4;;Read;None;None;\r\n";
    EXPECT_EQ(Errors_Text(Import_IEC_Variables(Var_Keys + row, none, false, u',', p.Texts).Errors),
              "f.csv:2: Index: the project lists no SCL file, so no device has this Index");

    // The catalogue lost the file: the device keeps its place, unread.
    QFile::remove(p.Catalogue() + QStringLiteral("/two_ieds.scd"));
    TConfig gone;
    // The file on disk still holds the empty document loaded above, so Full is written again
    // before this load.
    Write_Test_File(p.File(), Full);
    const TIEC_Load_Report r = Load_IEC_Access(p.File(), p.Catalogue(), gone);
    // The load still succeeds with Ok while the catalogue lacks the SCL file; the entry stays as
    // device 0.
    ASSERT_EQ(r.Status, TXml_Status::Ok);
    const QString errors = Errors_Text(Import_IEC_Variables(Var_Keys + row, gone, false, u',', p.Texts).Errors);
    // Only the prefix is fixed. The reason after "was not read: " is left open.
    EXPECT_TRUE(errors.startsWith(QStringLiteral("f.csv:2: Index: device 0 (\"two_ieds.scd\") was not read: ")))
        << errors.toStdString();
}

TEST(IEC_Points_Import, Data_Sets_Resolve_And_Keep_Their_Members)
{
    TProject p;
    TConfig c;
    p.Load(c, Full);
    // The rows in another order, GooseName left empty, one data set new.
    const TIEC_DataSets_Import i = Import_IEC_DataSets(Set_Keys + "0;P1LD0/LLN0.Status;;N;;;;a\r\n"
                                                                  "0;P1LD0/LLN0.Meas;;N;;;;b\r\n"
                                                                  "0;P1LD0/LLN0.Meas;GC1;N;;;;c\r\n",
                                                       c, false);
    // Data-set rows are matched to the device by Index and Reference.
    ASSERT_TRUE(i.Ok()) << Errors_Text(i.Errors).toStdString();
    ASSERT_EQ(i.Rows.size(), 3u);
    // The row with empty GooseName took GC1 from the device's GOOSE control block.
    EXPECT_EQ(i.Rows[1].Row[DS::GooseName], QStringLiteral("GC1"));
    // An imported row whose data set already has a row takes over that row's member list, texts
    // included.
    EXPECT_EQ(i.Rows[0].List_DAs.size(), 1u); // Status keeps its member
    EXPECT_EQ(i.Rows[0].List_DAs[0].Row[TIEC_Member_Attr::Mnemonic], QStringLiteral("pos"));
    EXPECT_EQ(i.Rows[1].List_DAs.size(), 3u); // Meas keeps its members
    EXPECT_EQ(i.Rows[1].List_DAs[2].Row[TIEC_Member_Attr::Mnemonic], QStringLiteral(" third "));
    // A second row of Meas: every member of the data set, texts empty.
    ASSERT_EQ(i.Rows[2].List_DAs.size(), 3u);
    // Select_DataSet points at the same data set object that the configuration returns for device
    // 0 and this reference.
    EXPECT_EQ(i.Rows[2].Select_DataSet, c.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas")));
    EXPECT_TRUE(i.Rows[2].List_DAs[0].Row[TIEC_Member_Attr::Mnemonic].isEmpty());
    EXPECT_EQ(i.Rows[2].List_DAs[1].Select_DA->Reference(), QStringLiteral("P1LD0/MMXU1.Hz.q"));

    // Selecting grid row 2 before Apply means the member grid shows the new Meas row's members
    // once the import is applied.
    c.Show_DataSet_DAs(2);
    Apply_IEC_DataSets(c, i);
    EXPECT_EQ(c.DataSet_Rows.rowCount(), 3);
    EXPECT_EQ(c.Member_Rows.rowCount(), 3); // the members shown are row 3's
    EXPECT_TRUE(c.Member_Rows.Cell(0, IEC_Col(TIEC_Member_Attr::Mnemonic)).isEmpty());

    // Appended rows follow the kept ones, which keep their members.
    TConfig a;
    // The project file still holds Full, so this reloads the three original rows.
    p.Load(a);
    // Append keeps the three rows with their members and adds the Ind row as the fourth. It gets
    // both members of the device's data set (Ind1.stVal and Ind1.q), texts empty.
    const TIEC_DataSets_Import appended = Import_IEC_DataSets(Set_Keys + "1;P2LD0/LLN0.Ind;;N;;;;d\r\n", a, true);
    ASSERT_TRUE(appended.Ok()) << Errors_Text(appended.Errors).toStdString();
    ASSERT_EQ(appended.Rows.size(), 4u);
    EXPECT_EQ(appended.Rows[1].List_DAs[0].Row[TIEC_Member_Attr::Mnemonic], QStringLiteral("ind"));
    EXPECT_EQ(appended.Rows[3].List_DAs.size(), 2u);
    EXPECT_TRUE(appended.Rows[3].List_DAs[0].Row[TIEC_Member_Attr::Mnemonic].isEmpty());
}

TEST(IEC_Points_Import, A_Data_Set_The_Device_Lacks_Is_An_Error)
{
    TProject p;
    TConfig c;
    p.Load(c, Full);
    const TIEC_DataSets_Import i = Import_IEC_DataSets(Set_Keys + "1;P1LD0/LLN0.Meas;;N;;;;\r\n"
                                                                  "0;P1LD0/LLN0.Nope;;N;;;;\r\n"
                                                                  "0;P1LD0/LLN0.Meas;GC9;N;;;;\r\n"
                                                                  "5;P1LD0/LLN0.Meas;;N;;;;\r\n",
                                                       c, false);
    EXPECT_EQ(Errors_Text(i.Errors),
              "f.csv:2: Reference: device 1 (IED \"P2\") has no data set of this reference\n"
              "f.csv:3: Reference: device 0 (IED \"P1\") has no data set of this reference\n"
              "f.csv:4: GooseName: does not agree with the device, whose GOOSE control block of the data set is "
              "\"GC1\"\n"
              "f.csv:5: Index: \"5\" is no device of the SCL file list (0 to 1)");
    // One faulty line is enough to keep no row at all.
    EXPECT_TRUE(i.Rows.empty());
}

TEST(IEC_Points_Import, Members_Stand_At_Their_Place_In_The_Data_Set)
{
    TProject p;
    TConfig c;
    p.Load(c, Full);
    // Without append: Meas gets its first two members, Ind and Status none.
    const TIEC_Members_Import i =
        Import_IEC_Members(Member_Keys + "0;P1LD0/LLN0.Meas;;P1LD0/MMXU1.TotW.q;1;;;;a\r\n"
                                         "0;P1LD0/LLN0.Meas;Quality;P1LD0/MMXU1.Hz.q;2;;;;b\r\n",
                           c, false);
    ASSERT_TRUE(i.Ok()) << Errors_Text(i.Errors).toStdString();
    // Members holds one list per data-set row, three here, not one per CSV line. Without append,
    // rows the CSV does not name get empty lists.
    ASSERT_EQ(i.Members.size(), 3u);
    ASSERT_EQ(i.Members[0].size(), 2u);
    // The Position cell keeps the text given, "2". A member's place in the data set comes from its
    // order among the lines.
    EXPECT_EQ(i.Members[0][1].Row[TIEC_Member_Attr::Position], QStringLiteral("2"));
    // Select_DA points at the second attribute of the data set's own list, the place the second
    // Meas line stands at.
    EXPECT_EQ(i.Members[0][1].Select_DA, &c.List_DataSet()[0].Select_DataSet->List_DA()[1]);
    EXPECT_TRUE(i.Members[1].empty());
    EXPECT_TRUE(i.Members[2].empty());

    // With append, the place follows the members kept: Ind has one of two
    // after a list of that one alone.
    Apply_IEC_Members(c, Import_IEC_Members(Member_Keys + "1;P2LD0/LLN0.Ind;;P2LD0/GGIO1.Ind1.stVal;9;;;;s\r\n"
                                                          "0;P1LD0/LLN0.Meas;;P1LD0/MMXU1.TotW.q;;;;;\r\n"
                                                          "0;P1LD0/LLN0.Meas;;P1LD0/MMXU1.Hz.q;;;;;\r\n"
                                                          "0;P1LD0/LLN0.Meas;;P1LD0/LLN0.Mod.stVal;;;;;\r\n",
                                            c, false));
    // With append the new line follows the members kept. Ind1.q becomes member 2 of Ind, and its
    // Position 3 is kept as given.
    const TIEC_Members_Import a =
        Import_IEC_Members(Member_Keys + "1;P2LD0/LLN0.Ind;;P2LD0/GGIO1.Ind1.q;3;;;;q\r\n", c, true);
    ASSERT_TRUE(a.Ok()) << Errors_Text(a.Errors).toStdString();
    EXPECT_EQ(a.Members[0].size(), 3u);
    ASSERT_EQ(a.Members[1].size(), 2u);
    EXPECT_EQ(a.Members[1][1].Row[TIEC_Member_Attr::Mnemonic], QStringLiteral("q"));

    // Showing row 1 before Apply lets the member grid reflect Ind's new list of two.
    c.Show_DataSet_DAs(1);
    Apply_IEC_Members(c, a);
    EXPECT_EQ(c.Member_Rows.rowCount(), 2);
    EXPECT_EQ(c.Member_Rows.Cell(1, IEC_Col(TIEC_Member_Attr::Mnemonic)), QStringLiteral("q"));
}

TEST(IEC_Points_Import, Member_Faults)
{
    TProject p;
    TConfig c;
    // Rows: Meas (Index 0), Ind (Index 1), Status (Index 0).
    p.Load(c, Full); // three data-set rows
    const QByteArray csv = Member_Keys +
                           // 2: out of order: member 1 of Meas is TotW.q
                           "0;P1LD0/LLN0.Meas;;P1LD0/MMXU1.Hz.q;;;;;\r\n"
                           // 3: bType disagrees (this is member 2)
                           "0;P1LD0/LLN0.Meas;Enum;P1LD0/MMXU1.Hz.q;;;;;\r\n"
                           // 4: no such data-set row
                           "1;P1LD0/LLN0.Meas;;P1LD0/MMXU1.TotW.q;;;;;\r\n"
                           // 5: fine, 6: beyond the data set's one member
                           "0;P1LD0/LLN0.Status;;P1LD0/Q0XCBR1.Pos.stVal;;;;;\r\n"
                           "0;P1LD0/LLN0.Status;;P1LD0/Q0XCBR1.Pos.stVal;;;;;\r\n";
    const TIEC_Members_Import i = Import_IEC_Members(csv, c, false);
    EXPECT_EQ(Errors_Text(i.Errors),
              "f.csv:2: Reference: member 1 of the data set \"P1LD0/LLN0.Meas\" is \"P1LD0/MMXU1.TotW.q\" (members "
              "keep the data set's order)\n"
              "f.csv:3: bType: does not agree with the device, whose bType is \"Quality\"\n"
              "f.csv:4: DataSet_Reference: no data-set row has the Index \"1\" and this reference\n"
              "f.csv:6: Reference: the data set \"P1LD0/LLN0.Status\" has 1 members; this would be member 2");
    EXPECT_TRUE(i.Members.empty());

    // Two rows of one data set: a member cannot tell them apart.
    TConfig twice;
    // Two data-set rows with the same Index and Reference. The second has no members in the file.
    p.Load(twice, Document("", Data_Set("0", "P1LD0/LLN0.Meas", "GC1", Meas_Members) +
                                   Data_Set("0", "P1LD0/LLN0.Meas", "GC1", "")));
    // Data-set rows are numbered from 1 in this message.
    EXPECT_EQ(
        Errors_Text(
            Import_IEC_Members(Member_Keys + "0;P1LD0/LLN0.Meas;;P1LD0/MMXU1.TotW.q;;;;;\r\n", twice, false).Errors),
        "f.csv:2: DataSet_Reference: data-set rows 1 and 2 both have the Index \"0\" and this reference, so a "
        "member cannot name one of them");

    // A row whose data set was not found again has no members to name.
    TConfig lost;
    // P1LD0/LLN0.Gone is no data set of device 0. The row loads but is not resolved to a data set.
    p.Load(lost, Document("", Data_Set("0", "P1LD0/LLN0.Gone", "", "")));
    EXPECT_EQ(
        Errors_Text(
            Import_IEC_Members(Member_Keys + "0;P1LD0/LLN0.Gone;;P1LD0/MMXU1.TotW.q;;;;;\r\n", lost, false).Errors),
        "f.csv:2: DataSet_Reference: the data set of data-set row 1 was not found in its device, so it has no members");
}

} // namespace
