// The IEC 61850 access configuration: IEC_61850_Client.xml loaded and saved,
// and the table rules of the access window (add, remove, move, devices,
// members).
#include "IEC_Access.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;
using TConfig = TIEC_Access_Config;

// A project folder whose catalogue holds two_ieds.scd (IEDs P1 and P2).
struct TProject
{
    // The project folder; QTemporaryDir deletes it, with the catalogue and any saved file, when
    // the TProject goes.
    QTemporaryDir Dir;
    TProject()
    {
        // Every TProject starts with two_ieds.scd in its catalogue, so ICD_File entries naming
        // that file can be resolved.
        Write_Test_File(Catalogue() + QStringLiteral("/two_ieds.scd"),
                        Read_Test_File(Test_Data(QStringLiteral("scl/two_ieds.scd"))));
    }
    // The catalogue folder is derived from the project folder by IEC_Catalog_Dir.
    QString Catalogue() const { return IEC_Catalog_Dir(Dir.path()); }
    QString File() const { return Dir.path() + QStringLiteral("/IEC_61850_Client.xml"); }
    // Writes text as the project's IEC_61850_Client.xml and loads it into c, resolving ICD_File
    // names against the catalogue.
    TIEC_Load_Report Load(TConfig& c, const QByteArray& text) const
    {
        Write_Test_File(File(), text);
        return Load_IEC_Access(File(), Catalogue(), c);
    }
};

// The attributes of a variable row, in file order, as the window writes them.
QByteArray Var(const char* index, const char* reference, const char* extra = "")
{
    // The attributes are written in the same order the save uses, so a file built from Var can be
    // compared byte for byte with a saved one. MoltFact is the text "0,5", with a comma.
    return QByteArray("<DA_Item Index=\"") + index + "\" bType=\"Quality\" fc=\"MX\" Reference=\"" + reference +
           "\" IPAddress=\"10.0.0.1\" Port=\"102\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" "
           "Position=\"4\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"0,5\" Mnemonic=\"" +
           extra + "\"/>";
}

QByteArray Member(const char* btype, const char* reference, const char* position)
{
    // A data-set member with fixed texts after its Position: StartBit 1, Convertion ItoF/FtoI,
    // MoltFact None and Mnemonic m.
    return QByteArray("<DataSet_DA_Item bType=\"") + btype + "\" Reference=\"" + reference + "\" Position=\"" +
           position + "\" StartBit=\"1\" Convertion=\"ItoF/FtoI\" MoltFact=\"None\" Mnemonic=\"m\"/>";
}

QByteArray Data_Set(const char* index, const char* reference, const QByteArray& members)
{
    // When there are no members, this gives the self-closing <DataSet_List_DAs/>, which is how the
    // save writes a data set without members.
    return QByteArray("<DataSet_Item Index=\"") + index + "\" Reference=\"" + reference +
           "\" GooseName=\"GC1\" EnGoose=\"Y\" IPAddress=\"10.0.0.2\" Port=\"102\" Time=\"500\" Mnemonic=\"ds\">" +
           (members.isEmpty() ? QByteArray("<DataSet_List_DAs/>")
                              : "<DataSet_List_DAs>" + members + "</DataSet_List_DAs>") +
           "</DataSet_Item>";
}

QByteArray Document(const QByteArray& icd, const QByteArray& vars, const QByteArray& sets)
{
    // An empty list is written self-closing, matching the save, so Document("", "", "") is exactly
    // what an empty configuration saves.
    const auto list = [](const char* name, const QByteArray& body) {
        return body.isEmpty() ? QByteArray("<") + name + "/>" : QByteArray("<") + name + ">" + body + "</" + name + ">";
    };
    return "<IEC_68850_Client>" + list("List_ICD_Files", icd) + list("List_DA_Selected", vars) +
           list("List_DataSet_Selected", sets) + "</IEC_68850_Client><!--SW_VERSION = 1.001-->";
}

// Two entries naming the same SCL file; their Name attribute chooses which IED of the file each
// entry stands for.
const QByteArray Two_Devices = "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>"
                               "<ICD_File Name=\"P2\" FileName=\"two_ieds.scd\"/>";

QByteArray Saved(const TProject& p, const TConfig& c)
{
    // Overwrites the project's file each time. Calling this twice in a row, as the first test
    // does, checks that a save does not change the configuration.
    Save_IEC_Access(p.File(), c);
    return Read_Test_File(p.File());
}

// ---------------------------------------------------------------- load/save

TEST(IEC_Access_File, Empty_Configuration_Saves_Three_Empty_Lists_And_The_Comment)
{
    TProject p;
    TConfig c;
    // With no file, loading reports Missing and still leaves each of the three tables with exactly
    // one row.
    EXPECT_EQ(Load_IEC_Access(p.File(), p.Catalogue(), c).Status, TXml_Status::Missing);
    EXPECT_EQ(c.DA_Rows.rowCount(), 1);
    EXPECT_EQ(c.DataSet_Rows.rowCount(), 1);
    EXPECT_EQ(c.Member_Rows.rowCount(), 1);
    EXPECT_EQ(Saved(p, c), Document("", "", ""));
    EXPECT_EQ(Saved(p, c), QByteArray("<IEC_68850_Client><List_ICD_Files/><List_DA_Selected/>"
                                      "<List_DataSet_Selected/></IEC_68850_Client><!--SW_VERSION = 1.001-->"));
}

TEST(IEC_Access_File, What_Was_Saved_Is_What_Loads_Back)
{
    // Two IEDs of one file; a variable with a non-ASCII mnemonic; a data set
    // of each device with its members' texts.
    TProject p;
    // Device 0 (P1) holds the Meas data set with three members, and device 1 (P2) holds the Ind
    // data set with two. The variable rows name both devices.
    const QByteArray text = Document(
        Two_Devices, Var("0", "P1LD0/MMXU1.TotW.q", "Wirkleistung \xC3\xBC") + Var("1", "P2LD0/GGIO1.Ind1.q"),
        Data_Set("0", "P1LD0/LLN0.Meas",
                 Member("Quality", "P1LD0/MMXU1.TotW.q", "1") + Member("Quality", "P1LD0/MMXU1.Hz.q", "2") +
                     Member("Enum", "P1LD0/LLN0.Mod.stVal", "3")) +
            Data_Set("1", "P2LD0/LLN0.Ind",
                     Member("BOOLEAN", "P2LD0/GGIO1.Ind1.stVal", "9") + Member("Quality", "P2LD0/GGIO1.Ind1.q", "10")));
    TConfig c;
    const TIEC_Load_Report r = p.Load(c, text);
    ASSERT_EQ(r.Status, TXml_Status::Ok) << r.Message.toStdString();
    // No warnings are expected, because every ICD entry resolves to an IED in the catalogue.
    EXPECT_TRUE(r.Warnings.isEmpty());
    ASSERT_EQ(c.List_IEC_Dev.size(), 2u);
    EXPECT_EQ(c.List_IEC_Dev[0].Device->Name(), QStringLiteral("P1"));
    EXPECT_EQ(c.List_IEC_Dev[1].Device->Name(), QStringLiteral("P2")); // "Name" chooses the IED
    EXPECT_EQ(c.DA_Rows.rowCount(), 2);
    // The mnemonic's UTF-8 bytes come back as the same characters, not as Latin-1.
    EXPECT_EQ(c.DA_Rows.Cell(0, IEC_Col(DA::Mnemonic)), QString::fromUtf8("Wirkleistung \xC3\xBC"));
    // MoltFact is kept as text with its comma; the load does not parse it as a number.
    EXPECT_EQ(c.DA_Rows.Cell(1, IEC_Col(DA::MoltFact)), QStringLiteral("0,5"));
    ASSERT_EQ(c.List_DataSet().size(), 2u);
    EXPECT_EQ(c.List_DataSet()[0].List_DAs.size(), 3u);
    EXPECT_EQ(c.List_DataSet()[1].List_DAs.size(), 2u);
    // The record points at the data set that Get_DataSet gives for device 1 and that reference, so
    // it is resolved against P2.
    EXPECT_EQ(c.List_DataSet()[1].Select_DataSet, c.Get_DataSet(1, QStringLiteral("P2LD0/LLN0.Ind")));
    EXPECT_EQ(c.List_DataSet()[0].List_DAs[2].Row[TIEC_Member_Attr::Position], QStringLiteral("3"));
    // A file in the save's own format comes back byte for byte after a load and a save.
    EXPECT_EQ(Saved(p, c), text);
}

TEST(IEC_Access_File, Table_Of_Load_Cases)
{
    const QByteArray one_device = "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>";
    // The three members of P1LD0/LLN0.Meas in the order the catalogue's data set gives them, as
    // the reordering case shows.
    const QByteArray meas3 = Member("Quality", "P1LD0/MMXU1.TotW.q", "1") + Member("Quality", "P1LD0/MMXU1.Hz.q", "2") +
                             Member("Enum", "P1LD0/LLN0.Mod.stVal", "3");
    struct TCase
    {
        const char* Name;
        QByteArray Text;
        QStringList Devices;          // IED names of the list
        int Var_Rows;                 // rows of the variables table
        std::vector<int> Members;     // members in the record of each data-set row
        QStringList Member_Positions; // of the first data set's members, in the record's order
        QByteArray Saved;             // empty: the file as loaded
    };
    // Each case shows one rule. When the data set is found, its members are rebuilt in the
    // catalogue's order and with the catalogue's bType, and each keeps the texts stored for it.
    // For example, a stored order of Hz(2), Mod(3), TotW(1) is saved as TotW(1), Hz(2), Mod(3).
    // When the data set or its device is not found, the stored members are kept exactly as the
    // file has them.
    const TCase cases[] = {
        {"a Name the file does not hold gives the first IED, and is saved as its name",
         Document("<ICD_File Name=\"Gone\" FileName=\"two_ieds.scd\"/>", "", ""),
         {"P1"},
         1,
         {0},
         {},
         Document(one_device, "", "")},
        {"the Name is read back",
         Document("<ICD_File Name=\"P2\" FileName=\"two_ieds.scd\"/>", "", ""),
         {"P2"},
         1,
         {0},
         {},
         ""},
        {"no List_DataSet_Selected: empty data-set table, written empty next time",
         "<IEC_68850_Client><List_ICD_Files/>" + QByteArray("<List_DA_Selected>") + Var("0", "X") +
             "</List_DA_Selected></IEC_68850_Client>",
         {},
         1,
         {0},
         {},
         Document("", Var("0", "X"), "")},
        {"a data set not found keeps its row and its members as the file has them",
         Document(one_device, "", Data_Set("0", "P1LD0/LLN0.Renamed", meas3)),
         {"P1"},
         1,
         {3},
         {"1", "2", "3"},
         ""},
        {"a data set of a device that is not there keeps its members",
         Document(one_device, "", Data_Set("5", "P1LD0/LLN0.Meas", meas3)),
         {"P1"},
         1,
         {3},
         {"1", "2", "3"},
         ""},
        {"a member whose bType changed keeps its texts and is saved with the new bType",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Meas",
                           Member("Quality", "P1LD0/MMXU1.TotW.q", "1") + Member("INT32", "P1LD0/MMXU1.Hz.q", "2") +
                               Member("Enum", "P1LD0/LLN0.Mod.stVal", "3"))),
         {"P1"},
         1,
         {3},
         {"1", "2", "3"},
         Document(one_device, "", Data_Set("0", "P1LD0/LLN0.Meas", meas3))},
        {"members reordered take the data set's order with their texts",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Meas",
                           Member("Quality", "P1LD0/MMXU1.Hz.q", "2") + Member("Enum", "P1LD0/LLN0.Mod.stVal", "3") +
                               Member("Quality", "P1LD0/MMXU1.TotW.q", "1"))),
         {"P1"},
         1,
         {3},
         {"1", "2", "3"},
         Document(one_device, "", Data_Set("0", "P1LD0/LLN0.Meas", meas3))},
        {"a member the file does not list comes in at its place with empty texts",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Meas",
                           Member("Quality", "P1LD0/MMXU1.TotW.q", "1") + Member("Enum", "P1LD0/LLN0.Mod.stVal", "3"))),
         {"P1"},
         1,
         {3},
         {"1", "", "3"},
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Meas",
                           Member("Quality", "P1LD0/MMXU1.TotW.q", "1") +
                               "<DataSet_DA_Item bType=\"Quality\" Reference=\"P1LD0/MMXU1.Hz.q\" Position=\"\" "
                               "StartBit=\"\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>" +
                               Member("Enum", "P1LD0/LLN0.Mod.stVal", "3")))},
        {"stored members beyond the data set's are kept by the load and left out by the save",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status",
                           Member("Dbpos", "P1LD0/Q0XCBR1.Pos.stVal", "7") +
                               Member("Dbpos", "P1LD0/Q0XCBR1.Pos.stVal", "8"))),
         {"P1"},
         1,
         {2},
         {"7", "8"},
         Document(one_device, "", Data_Set("0", "P1LD0/LLN0.Status", Member("Dbpos", "P1LD0/Q0XCBR1.Pos.stVal", "7")))},
        {"a member without bType is found by its Reference: its bType changed",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status", "<DataSet_DA_Item Reference=\"P1LD0/Q0XCBR1.Pos.stVal\"/>")),
         {"P1"},
         1,
         {1},
         {""},
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status",
                           "<DataSet_DA_Item bType=\"Dbpos\" Reference=\"P1LD0/Q0XCBR1.Pos.stVal\" Position=\"\" "
                           "StartBit=\"\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"))},
        {"a member without Reference matches none: the data set's member comes in empty",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status", "<DataSet_DA_Item bType=\"Dbpos\" Position=\"4\"/>")),
         {"P1"},
         1,
         {2},
         {"", "4"},
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status",
                           "<DataSet_DA_Item bType=\"Dbpos\" Reference=\"P1LD0/Q0XCBR1.Pos.stVal\" Position=\"\" "
                           "StartBit=\"\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"))},
        {"a member's optional attributes load as empty texts",
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status",
                           "<DataSet_DA_Item bType=\"Dbpos\" Reference=\"P1LD0/Q0XCBR1.Pos.stVal\"/>")),
         {"P1"},
         1,
         {1},
         {""},
         Document(one_device, "",
                  Data_Set("0", "P1LD0/LLN0.Status",
                           "<DataSet_DA_Item bType=\"Dbpos\" Reference=\"P1LD0/Q0XCBR1.Pos.stVal\" Position=\"\" "
                           "StartBit=\"\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"))},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Name);
        // A fresh project and config for each case, so nothing carries over between cases.
        TProject p;
        TConfig c;
        const TIEC_Load_Report r = p.Load(c, k.Text);
        ASSERT_EQ(r.Status, TXml_Status::Ok) << r.Message.toStdString();
        QStringList names;
        for (const TIEC_Dev_Entry& e : c.List_IEC_Dev)
            names << e.Device->Name();
        EXPECT_EQ(names, k.Devices);
        EXPECT_EQ(c.DA_Rows.rowCount(), k.Var_Rows);
        // There is one record per data-set row; even a file without data sets leaves one row with
        // an empty record, hence {0}.
        ASSERT_EQ(c.List_DataSet().size(), k.Members.size());
        EXPECT_EQ(c.DataSet_Rows.rowCount(), static_cast<int>(k.Members.size()));
        for (std::size_t d = 0; d < k.Members.size(); ++d)
            EXPECT_EQ(c.List_DataSet()[d].List_DAs.size(), static_cast<std::size_t>(k.Members[d])) << d;
        QStringList positions;
        // Every case has at least one data-set row, so the first record always exists here.
        for (const auto& m : c.List_DataSet()[0].List_DAs)
            positions << m.Row[TIEC_Member_Attr::Position];
        EXPECT_EQ(positions, k.Member_Positions);
        // The files are compared as text so that failures print readably. An empty Saved means the
        // file must save exactly as it was loaded.
        EXPECT_EQ(QString::fromUtf8(Saved(p, c)), QString::fromUtf8(k.Saved.isEmpty() ? k.Text : k.Saved));
    }
}

TEST(IEC_Access_File, Single_Row_Rules_On_Save)
{
    TProject p;
    TConfig c;
    // The only row, Index empty: no entry, whatever else it holds.
    c.DA_Rows.Set_Cell(0, IEC_Col(DA::Mnemonic), QStringLiteral("typed"));
    c.DataSet_Rows.Set_Cell(0, IEC_Col(DS::IPAddress), QStringLiteral("10.0.0.9"));
    EXPECT_EQ(Saved(p, c), Document("", "", ""));
    // With its Index: one entry, every attribute written, empty ones too; a
    // data-set row typed by hand has no members. Time as typed, OnTimer "N".
    c.DA_Rows.Set_Cell(0, IEC_Col(DA::Index), QStringLiteral("0"));
    c.DA_Rows.Set_Cell(0, IEC_Col(DA::Time), QStringLiteral("-5"));
    c.DataSet_Rows.Set_Cell(0, IEC_Col(DS::Index), QStringLiteral("0"));
    // The save checks nothing: every attribute of the row is written, the empty ones too, and the
    // hand-typed data-set row gets an empty member list.
    EXPECT_EQ(Saved(p, c),
              Document("",
                       "<DA_Item Index=\"0\" bType=\"\" fc=\"\" Reference=\"\" IPAddress=\"\" Port=\"\" OnChange=\"\" "
                       "OnCMD=\"\" OnTimer=\"\" Time=\"-5\" Position=\"\" StartBit=\"\" ReadWrite=\"\" Convertion=\"\" "
                       "MoltFact=\"\" Mnemonic=\"typed\"/>",
                       "<DataSet_Item Index=\"0\" Reference=\"\" GooseName=\"\" EnGoose=\"\" IPAddress=\"10.0.0.9\" "
                       "Port=\"\" Time=\"\" Mnemonic=\"\"><DataSet_List_DAs/></DataSet_Item>"));
}

TEST(IEC_Access_File, A_Catalogue_File_That_Is_Gone_Keeps_Its_Place)
{
    // The first of two devices is missing, the second unreadable: both keep
    // their places, so the data set of device 2 is still found, and both are
    // written back as they were.
    TProject p;
    // An unclosed SCL document, so this catalogue file exists but cannot be read.
    Write_Test_File(p.Catalogue() + QStringLiteral("/broken.icd"), "<SCL><IED name=\"B\">");
    // Four entries: a missing file, an unreadable one, a good one, and one whose path leads out of
    // the catalogue.
    const QByteArray icd = "<ICD_File Name=\"Gone\" FileName=\"gone.icd\"/>"
                           "<ICD_File Name=\"B\" FileName=\"broken.icd\"/>"
                           "<ICD_File Name=\"P2\" FileName=\"two_ieds.scd\"/>"
                           "<ICD_File Name=\"X\" FileName=\"../two_ieds.scd\"/>";
    const QByteArray text = Document(
        icd, "",
        Data_Set("2", "P2LD0/LLN0.Ind",
                 Member("BOOLEAN", "P2LD0/GGIO1.Ind1.stVal", "9") + Member("Quality", "P2LD0/GGIO1.Ind1.q", "10")));
    TConfig c;
    const TIEC_Load_Report r = p.Load(c, text);
    ASSERT_EQ(r.Status, TXml_Status::Ok) << r.Message.toStdString();
    // Every entry keeps its place in the list, readable or not, so the data set's Index 2 still
    // names P2.
    ASSERT_EQ(c.List_IEC_Dev.size(), 4u);
    EXPECT_EQ(c.List_IEC_Dev[0].State, TIEC_Dev_Entry::TState::Missing);
    EXPECT_EQ(c.List_IEC_Dev[1].State, TIEC_Dev_Entry::TState::Unreadable);
    // The problem text names the file and the line of the parse fault.
    EXPECT_TRUE(c.List_IEC_Dev[1].Problem.contains(QStringLiteral("broken.icd: line")));
    EXPECT_TRUE(c.List_IEC_Dev[2].Readable());
    EXPECT_EQ(c.List_IEC_Dev[3].State, TIEC_Dev_Entry::TState::Unreadable); // no path leaves the catalogue
    // One warning for each of the three entries that are not readable, in list order, so the first
    // names gone.icd.
    ASSERT_EQ(r.Warnings.size(), 3);
    EXPECT_TRUE(r.Warnings[0].contains(QStringLiteral("gone.icd")));
    EXPECT_EQ(c.List_DataSet()[0].List_DAs.size(), 2u);
    // The entries that failed are written back with their original Name and FileName.
    EXPECT_EQ(Saved(p, c), text);
}

TEST(IEC_Access_File, A_File_That_Cannot_Be_Loaded_Keeps_What_Came_Before_The_Fault)
{
    const QByteArray icd = "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>";
    const QByteArray meas = Member("Quality", "P1LD0/MMXU1.TotW.q", "1");
    struct TCase
    {
        QByteArray Text;
        const char* Message;
        int Devices;
        int Var_Rows;     // rows holding entries
        int DataSet_Rows; // rows holding entries
    };
    // Each text has a fault at a different depth. The counts say how much was taken in before it:
    // for example, a broken third data set leaves one data-set row, and a bad Index on the first
    // leaves none.
    const TCase cases[] = {
        {"<IEC_68850_Client><List_ICD_Files>", "IEC_61850_Client.xml: line 1", 0, 0, 0},
        {"<IEC_61850_Client><List_ICD_Files/><List_DA_Selected/></IEC_61850_Client>", "\"IEC_68850_Client\" is missing",
         0, 0, 0},
        {"<IEC_68850_Client><List_DA_Selected>" + Var("0", "A") + "</List_DA_Selected></IEC_68850_Client>",
         "\"List_ICD_Files\" is missing", 0, 0, 0},
        {"<IEC_68850_Client><List_ICD_Files>" + icd + "</List_ICD_Files></IEC_68850_Client>",
         "\"List_DA_Selected\" is missing", 1, 0, 0},
        {Document(icd + "<ICD_File Name=\"P2\"/>", Var("0", "A"), ""),
         "SCL file 2 of the list: the attribute \"FileName\" is missing", 1, 0, 0},
        {Document(icd, Var("0", "A") + "<DA_Item Index=\"0\" Reference=\"B\"/>" + Var("0", "C"), ""),
         "variable 2 (Reference \"B\"): the attribute \"bType\" is missing", 1, 1, 0},
        {Document(icd, Var("0", "A"),
                  Data_Set("0", "P1LD0/LLN0.Meas", meas) +
                      "<DataSet_Item Index=\"0\" Reference=\"R\"><DataSet_List_DAs/></DataSet_Item>"),
         "data set 2 (Reference \"R\"): the attribute \"GooseName\" is missing", 1, 1, 1},
        {Document(icd, Var("0", "A"), Data_Set("x", "P1LD0/LLN0.Meas", meas)),
         "data set 1 (Reference \"P1LD0/LLN0.Meas\"): the Index \"x\" is not an integer", 1, 1, 0},
        {Document(icd, Var("0", "A"),
                  Data_Set("0", "P1LD0/LLN0.Meas", meas) +
                      "<DataSet_Item Index=\"0\" Reference=\"R\" GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" Port=\"\" "
                      "Time=\"\" Mnemonic=\"\"/>" +
                      Data_Set("0", "P1LD0/LLN0.Meas", meas)),
         "data set 2 (Reference \"R\"): the element \"DataSet_List_DAs\" is missing", 1, 1, 1},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Text.toStdString());
        TProject p;
        TConfig c;
        const TIEC_Load_Report r = p.Load(c, k.Text);
        EXPECT_EQ(r.Status, TXml_Status::Malformed);
        EXPECT_TRUE(r.Message.contains(QLatin1String(k.Message))) << r.Message.toStdString();
        EXPECT_EQ(static_cast<int>(c.List_IEC_Dev.size()), k.Devices);
        // A table always keeps one row, so a first row with an empty Index counts as no entries.
        EXPECT_EQ(c.DA_Rows.Cell(0, IEC_Col(DA::Index)).isEmpty() ? 0 : c.DA_Rows.rowCount(), k.Var_Rows);
        EXPECT_EQ(c.DataSet_Rows.Cell(0, IEC_Col(DS::Index)).isEmpty() ? 0 : c.DataSet_Rows.rowCount(), k.DataSet_Rows);
        // Even after a failed load there is one record per data-set row.
        EXPECT_EQ(c.List_DataSet().size(), static_cast<std::size_t>(c.DataSet_Rows.rowCount()));
        if (k.DataSet_Rows > 0) {
            // The stored member and the two the file does not list.
            ASSERT_EQ(c.List_DataSet()[0].List_DAs.size(), 3u);
            EXPECT_EQ(c.List_DataSet()[0].List_DAs[0].Row[TIEC_Member_Attr::Position], QStringLiteral("1"));
        }
    }
}

TEST(IEC_Access_File, Save_Keeps_An_Unreadable_File_And_A_Failure_Names_The_File)
{
    TProject p;
    TConfig c;
    Write_Test_File(p.File(), "<IEC_68850_Client>");
    // With true, the unreadable file is kept beside the new one as IEC_61850_Client.xml.bak before
    // being overwritten.
    Save_IEC_Access(p.File(), c, true);
    EXPECT_EQ(Read_Test_File(p.File() + QStringLiteral(".bak")), QByteArray("<IEC_68850_Client>"));
    EXPECT_EQ(Read_Test_File(p.File()), Document("", "", ""));

    // A save that cannot write throws, naming the file.
    try {
        // The folder does not exist, so writing fails; the thrown TTessitor_Error must name the
        // file.
        Save_IEC_Access(p.Dir.path() + QStringLiteral("/no/such/IEC_61850_Client.xml"), c);
        // Reached only if the save returns without throwing.
        ADD_FAILURE() << "saved";
    } catch (const TTessitor_Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("IEC_61850_Client.xml"))) << e.message().toStdString();
    }
}

TEST(IEC_Access_File, A_Failed_Save_Leaves_The_Old_File_Whole)
{
    TProject p;
    TConfig c;
    const QString ro = p.Dir.path() + QStringLiteral("/ro");
    ASSERT_TRUE(QDir().mkpath(ro));
    Write_Test_File(ro + QStringLiteral("/IEC_61850_Client.xml"), "old");
    // With read and execute rights only, no new file can be created in the folder, though the old
    // file is still there.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(ro).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    // An Index makes the row an entry, so the save has something to write.
    c.DA_Rows.Set_Cell(0, IEC_Col(DA::Index), QStringLiteral("0"));
    EXPECT_THROW(Save_IEC_Access(ro + QStringLiteral("/IEC_61850_Client.xml"), c), TTessitor_Error);
    // Write permission is given back so the check can read the file and QTemporaryDir can delete
    // the folder.
    QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The failed save must leave the old file whole, with no partial write over it.
    EXPECT_EQ(Read_Test_File(ro + QStringLiteral("/IEC_61850_Client.xml")), QByteArray("old"));
}

// ---------------------------------------------------------------- rules

struct TLoaded
{
    TProject P;
    TConfig C;
    // Two readable devices, P1 and P2, with empty tables.
    TLoaded() { P.Load(C, Document(Two_Devices, "", "")); }
    // Dereferences the entry's device; all entries of TLoaded are readable.
    const TIEC_Device& Dev(int i) const { return *C.List_IEC_Dev[static_cast<std::size_t>(i)].Device; }
    const TIEC_DA& Attr(int dev, const char* ld, const char* ln, const char* d, const char* a) const
    {
        // Names are given without the IED prefix or the LN instance: (0, "LD0", "MMXU", "TotW",
        // "q") is the attribute whose Reference is P1LD0/MMXU1.TotW.q. Each step's result is used
        // directly, so every name must exist in two_ieds.scd.
        return *Dev(dev)
                    .Find_LDevice(QString::fromLatin1(ld))
                    ->Find_LN(QString::fromLatin1(ln))
                    ->Find_DO(QString::fromLatin1(d))
                    ->Find_DA(QString::fromLatin1(a));
    }
    const TIEC_DataSet& Set(int dev, const char* reference) const
    {
        // The data set of device dev with that full reference, taken from the config's lookup.
        return *C.Get_DataSet(dev, QString::fromLatin1(reference));
    }
};

TEST(IEC_Access_Rules, Adding_Fills_The_Empty_Row_First_Then_Appends)
{
    TLoaded t;
    TConfig& c = t.C;
    const TIEC_DA& q = t.Attr(0, "LD0", "MMXU", "TotW", "q");
    // P1's file gives its IP address: the row reaches it there, on the MMS
    // port. P2's gives none: those cells stay empty.
    EXPECT_EQ(c.Add_DA(0, q), 0);
    EXPECT_EQ(c.DA_Rows.Row_Texts(0), QStringList({"0", "Quality", "MX", "P1LD0/MMXU1.TotW.q", "127.0.0.11", "102", "N",
                                                   "N", "N", "", "", "", "", "", "", ""}));
    EXPECT_EQ(c.Add_DA(1, t.Attr(1, "LD0", "GGIO", "Ind1", "stVal")), 1); // no duplicate check either
    EXPECT_EQ(c.DA_Rows.Cell(1, IEC_Col(DA::IPAddress)), QString());
    EXPECT_EQ(c.DA_Rows.Cell(1, IEC_Col(DA::Port)), QString());
    // The same attribute again goes to a new row, 2, since the table's only empty row was used by
    // the first add.
    EXPECT_EQ(c.Add_DA(0, q), 2);
    EXPECT_EQ(c.DA_Rows.rowCount(), 3);

    // A row typed into but without Index is reused too.
    c.DataSet_Rows.Set_Cell(0, IEC_Col(DS::Mnemonic), QStringLiteral("typed"));
    EXPECT_EQ(c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Meas")), 0);
    // P1's Meas data set brings GooseName GC1, EnGoose Y and P1's address. The text typed into the
    // row's Mnemonic is replaced with an empty cell.
    EXPECT_EQ(c.DataSet_Rows.Row_Texts(0),
              QStringList({"0", "P1LD0/LLN0.Meas", "GC1", "Y", "127.0.0.11", "102", "", ""}));
    EXPECT_EQ(c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Status")), 1);
    // A data set without a GOOSE name gets EnGoose N, as P2's Ind shows with an empty GooseName.
    EXPECT_EQ(c.DataSet_Rows.Cell(1, IEC_Col(DS::EnGoose)), QStringLiteral("N"));
    ASSERT_EQ(c.List_DataSet().size(), 2u);
    ASSERT_EQ(c.List_DataSet()[0].List_DAs.size(), 3u);
    // The record's members come from the data set with empty texts; the second is Hz.
    EXPECT_EQ(c.List_DataSet()[0].List_DAs[1].Select_DA->Reference(), QStringLiteral("P1LD0/MMXU1.Hz.q"));
    EXPECT_TRUE(c.List_DataSet()[0].List_DAs[1].Row[TIEC_Member_Attr::Position].isEmpty());

    // A row typed into with an Index but no data set gets none: the data
    // set added goes below it, and each row keeps its own members.
    TLoaded u;
    u.C.DataSet_Rows.Set_Cell(0, IEC_Col(DS::Index), QStringLiteral("0"));
    EXPECT_EQ(u.C.Add_DataSet(1, u.Set(1, "P2LD0/LLN0.Ind")), 1);
    ASSERT_EQ(u.C.List_DataSet().size(), 2u);
    EXPECT_TRUE(u.C.List_DataSet()[0].List_DAs.empty());
    EXPECT_EQ(u.C.List_DataSet()[1].List_DAs.size(), 2u);
    // The new row below gets P2's Ind with no address, since P2's file gives none.
    EXPECT_EQ(u.C.DataSet_Rows.Row_Texts(1), QStringList({"1", "P2LD0/LLN0.Ind", "", "N", "", "", "", ""}));
}

TEST(IEC_Access_Rules, Fill_Addresses_Fills_Only_Empty_Cells_Of_Rows_Whose_File_Gives_An_Address)
{
    TLoaded t;
    TConfig& c = t.C;
    c.Add_DA(0, t.Attr(0, "LD0", "MMXU", "TotW", "q"));
    c.Add_DA(1, t.Attr(1, "LD0", "GGIO", "Ind1", "q"));
    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Meas"));
    c.Add_DataSet(1, t.Set(1, "P2LD0/LLN0.Ind"));
    // Rows of P1 as the user left them: cells emptied, blank, typed; an Index
    // typed to name no device; a row of P2 (no address in its file).
    struct TRow
    {
        const char* Index;
        const char* IP;
        const char* Port;
        const char* IP_After;
        const char* Port_After;
    };
    // Each row gives Index, IP and Port as the user left them, then the values expected after
    // Fill_Addresses. Only rows whose Index names a device with an address in its file, here
    // device 0 (P1), are filled. Blank text such as "  " counts as empty, and typed values stay.
    const TRow vars[] = {
        {"0", "", "", "127.0.0.11", "102"},
        {"0", "  ", "4102", "127.0.0.11", "4102"},
        {"0", "10.1.1.1", "", "10.1.1.1", "102"},
        {"7", "", "", "", ""},
        {"x", "", "", "", ""},
        {"1", "", "", "", ""},
    };
    c.DA_Rows.Set_Row_Count(static_cast<int>(std::size(vars)));
    for (int r = 0; r < static_cast<int>(std::size(vars)); ++r) {
        c.DA_Rows.Set_Cell(r, IEC_Col(DA::Index), QString::fromLatin1(vars[r].Index));
        c.DA_Rows.Set_Cell(r, IEC_Col(DA::IPAddress), QString::fromLatin1(vars[r].IP));
        c.DA_Rows.Set_Cell(r, IEC_Col(DA::Port), QString::fromLatin1(vars[r].Port));
    }
    c.DataSet_Rows.Set_Cell(0, IEC_Col(DS::IPAddress), QString());
    c.DataSet_Rows.Set_Cell(0, IEC_Col(DS::Port), QString());
    // The count is cells filled: 2 in row 0, the IP of row 1, the port of row 2, and the data-set
    // row's 2 cells. Rows with Index 7, x and 1 add none.
    EXPECT_EQ(c.Fill_Addresses(), 2 + 1 + 1 + 2);
    for (int r = 0; r < static_cast<int>(std::size(vars)); ++r) {
        EXPECT_EQ(c.DA_Rows.Cell(r, IEC_Col(DA::IPAddress)), QString::fromLatin1(vars[r].IP_After)) << r;
        EXPECT_EQ(c.DA_Rows.Cell(r, IEC_Col(DA::Port)), QString::fromLatin1(vars[r].Port_After)) << r;
    }
    EXPECT_EQ(c.DataSet_Rows.Row_Texts(0),
              QStringList({"0", "P1LD0/LLN0.Meas", "GC1", "Y", "127.0.0.11", "102", "", ""}));
    // P2's data-set row stays without an address, because P2's file gives none.
    EXPECT_EQ(c.DataSet_Rows.Row_Texts(1), QStringList({"1", "P2LD0/LLN0.Ind", "", "N", "", "", "", ""}));
    EXPECT_EQ(c.Fill_Addresses(), 0); // nothing left to fill

    // The empty table's one row names no device.
    TLoaded empty;
    EXPECT_EQ(empty.C.Fill_Addresses(), 0);
    // A fresh table's single row has no Index, so nothing is filled and every cell stays empty.
    EXPECT_EQ(empty.C.DA_Rows.Row_Texts(0), QStringList(IEC_DA_Attr_Count, QString()));
}

TEST(IEC_Access_Rules, A_Member_Its_Fcda_Cannot_Resolve_Keeps_Its_Place_And_Texts)
{
    TLoaded t;
    TConfig& c = t.C;
    // P2LD0/LLN0.Mixed has three members, and the second one's reference (GGIO9) is not in P2. It
    // is kept as a placeholder.
    EXPECT_EQ(c.Add_DataSet(1, t.Set(1, "P2LD0/LLN0.Mixed")), 0);
    ASSERT_EQ(c.List_DataSet()[0].List_DAs.size(), 3u);
    c.Show_DataSet_DAs(0);
    // The placeholder shows only its Reference; bType and the texts are empty.
    EXPECT_EQ(c.Member_Rows.Row_Texts(1), QStringList({"", "P2LD0/GGIO9.Ind1.stVal", "", "", "", "", ""}));
    for (int m = 0; m < 3; ++m)
        c.Member_Rows.setData(c.Member_Rows.index(m, IEC_Col(MB::Position)), QString::number(10 + m));
    const QByteArray saved = Saved(t.P, c);
    // The placeholder is saved with an empty bType and its own Position.
    EXPECT_TRUE(saved.contains("<DataSet_DA_Item bType=\"\" Reference=\"P2LD0/GGIO9.Ind1.stVal\" Position=\"11\""));

    // Loaded again, each stored member is matched with the member at its own
    // place: the placeholder too, and the member after it keeps its texts.
    TConfig again;
    ASSERT_EQ(t.P.Load(again, saved).Status, TXml_Status::Ok);
    ASSERT_EQ(again.List_DataSet()[0].List_DAs.size(), 3u);
    // Matching by place means the placeholder gets 11 back, and the member after it, which
    // resolves, gets 12. Its texts are not shifted onto a neighbour.
    EXPECT_EQ(again.List_DataSet()[0].List_DAs[1].Row[TIEC_Member_Attr::Position], QStringLiteral("11"));
    EXPECT_EQ(again.List_DataSet()[0].List_DAs[2].Select_DA->Reference(), QStringLiteral("P2LD0/GGIO1.Ind1.q"));
    EXPECT_EQ(again.List_DataSet()[0].List_DAs[2].Row[TIEC_Member_Attr::Position], QStringLiteral("12"));
    // A second load and save gives the same bytes, so the placeholder is stable.
    EXPECT_EQ(Saved(t.P, again), saved);
}

TEST(IEC_Access_Rules, Removing_Rows)
{
    TLoaded t;
    TConfig& c = t.C;
    const TIEC_DA& q = t.Attr(0, "LD0", "MMXU", "TotW", "q");
    // -1 stands for no current row; nothing is removed and false is returned.
    EXPECT_FALSE(c.Remove_DA_Row(-1)); // no current row: nothing, not the last row
    c.Add_DA(0, q);
    c.Add_DA(1, t.Attr(1, "LD0", "GGIO", "Ind1", "q"));
    c.Add_DA(0, t.Attr(0, "LD0", "MMXU", "Hz", "q"));
    EXPECT_TRUE(c.Remove_DA_Row(1));
    EXPECT_EQ(c.DA_Rows.rowCount(), 2);
    EXPECT_EQ(c.DA_Rows.Cell(1, IEC_Col(DA::Reference)), QStringLiteral("P1LD0/MMXU1.Hz.q"));
    // Only rows 0 and 1 exist now, so row 2 is out of range.
    EXPECT_FALSE(c.Remove_DA_Row(2));
    EXPECT_TRUE(c.Remove_DA_Row(0));
    EXPECT_TRUE(c.Remove_DA_Row(0)); // the only row: emptied, never gone
    EXPECT_EQ(c.DA_Rows.rowCount(), 1);
    EXPECT_EQ(c.DA_Rows.Row_Texts(0), QStringList(IEC_DA_Attr_Count, QString()));

    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Meas"));
    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Status"));
    // Row 1 (Status) is shown before the row above it is removed.
    c.Show_DataSet_DAs(1);
    EXPECT_EQ(c.Member_Rows.Cell(0, IEC_Col(MB::Reference)), QStringLiteral("P1LD0/Q0XCBR1.Pos.stVal"));
    EXPECT_TRUE(c.Remove_DataSet_Row(0));
    ASSERT_EQ(c.List_DataSet().size(), 1u);
    EXPECT_EQ(c.List_DataSet()[0].Select_DataSet->Name(), QStringLiteral("Status"));
    // The members shown follow: never those of a record that went.
    EXPECT_EQ(c.Shown_DataSet_Row(), 0);
    EXPECT_EQ(c.Member_Rows.Cell(0, IEC_Col(MB::Reference)), QStringLiteral("P1LD0/Q0XCBR1.Pos.stVal"));
    EXPECT_TRUE(c.Remove_DataSet_Row(0));
    EXPECT_EQ(c.DataSet_Rows.rowCount(), 1);
    EXPECT_EQ(c.List_DataSet().size(), 1u);
    // The last row stays, now with a record that has no data set and no members.
    EXPECT_EQ(c.List_DataSet()[0].Select_DataSet, nullptr);
    EXPECT_EQ(c.Member_Rows.Row_Texts(0), QStringList(IEC_Member_Attr_Count, QString()));
}

TEST(IEC_Access_Rules, A_Device_In_Use_Stays_And_Indexes_Above_A_Removed_One_Move_Down)
{
    TProject p;
    TConfig c;
    // Three devices: P1, P2, P1 again.
    p.Load(c, Document(Two_Devices + "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>", "", ""));
    ASSERT_EQ(c.List_IEC_Dev.size(), 3u);
    // A data-set row of device 0 and a variable row of device 2 make both devices in use; only P2
    // (1) is unused.
    c.Add_DataSet(0, *c.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas")));
    c.Add_DA(2, *c.Device(2)
                     ->Find_LDevice(QStringLiteral("LD0"))
                     ->Find_LN(QStringLiteral("LLN0"))
                     ->Find_DO(QStringLiteral("Mod"))
                     ->Find_DA(QStringLiteral("q")));
    EXPECT_TRUE(c.Device_In_Use(0)); // by a data-set row only
    EXPECT_FALSE(c.Remove_Device(0));
    // 3 is past the last of the three devices, so nothing is removed.
    EXPECT_FALSE(c.Remove_Device(3));
    EXPECT_EQ(c.List_IEC_Dev.size(), 3u);

    EXPECT_TRUE(c.Remove_Device(1));
    ASSERT_EQ(c.List_IEC_Dev.size(), 2u);
    // The variable row's Index 2 moves down to 1, because device 1 was removed below it.
    EXPECT_EQ(c.DA_Rows.Cell(0, IEC_Col(DA::Index)), QStringLiteral("1"));
    EXPECT_EQ(c.DataSet_Rows.Cell(0, IEC_Col(DS::Index)), QStringLiteral("0"));
    // The data-set row's device, at index 0, is below the one removed, so its Index and its
    // members are unchanged.
    EXPECT_EQ(c.List_DataSet()[0].List_DAs.size(), 3u); // the record kept its device

    // An Index typed over keeps the device whose members the row holds.
    c.DataSet_Rows.Set_Cell(0, IEC_Col(DS::Index), QStringLiteral("1"));
    // The row's Index now names device 1, but device 0 is still reported in use because its record
    // still holds device 0's members.
    EXPECT_TRUE(c.Device_In_Use(0));
    EXPECT_FALSE(c.Remove_Device(0));
    Save_IEC_Access(p.File(), c); // members still readable
    EXPECT_TRUE(Read_Test_File(p.File()).contains("Reference=\"P1LD0/LLN0.Mod.stVal\""));
}

TEST(IEC_Access_Rules, Moving_Rows_Takes_The_Records_Along)
{
    TLoaded t;
    TConfig& c = t.C;
    // The only row cannot move; -1 means no move was made.
    EXPECT_EQ(c.Move_DA_Row(0, 1), -1); // one row: nowhere to go
    c.Add_DA(0, t.Attr(0, "LD0", "MMXU", "TotW", "q"));
    c.Add_DA(0, t.Attr(0, "LD0", "MMXU", "Hz", "q"));
    // A move returns the row's new index.
    EXPECT_EQ(c.Move_DA_Row(1, -1), 0);
    EXPECT_EQ(c.DA_Rows.Cell(0, IEC_Col(DA::Reference)), QStringLiteral("P1LD0/MMXU1.Hz.q"));
    EXPECT_EQ(c.Move_DA_Row(0, -1), -1);
    EXPECT_EQ(c.Move_DA_Row(1, 1), -1);
    // A step of 2 from row 0 would reach row 2, past the last row.
    EXPECT_EQ(c.Move_DA_Row(0, 2), -1);

    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Meas"));
    c.Add_DataSet(1, t.Set(1, "P2LD0/LLN0.Ind"));
    c.Show_DataSet_DAs(1);
    // The record moves with its row, so Select_DataSet follows the text and the three Meas members
    // go to record 1.
    EXPECT_EQ(c.Move_DataSet_Row(1, -1), 0);
    EXPECT_EQ(c.DataSet_Rows.Cell(0, IEC_Col(DS::Reference)), QStringLiteral("P2LD0/LLN0.Ind"));
    EXPECT_EQ(c.List_DataSet()[0].Select_DataSet->Reference(), QStringLiteral("P2LD0/LLN0.Ind"));
    EXPECT_EQ(c.List_DataSet()[1].List_DAs.size(), 3u);
    EXPECT_EQ(c.Shown_DataSet_Row(), 0); // the members shown moved with their row
}

TEST(IEC_Access_Rules, Member_Edits_Go_To_The_Members_Shown)
{
    TLoaded t;
    TConfig& c = t.C;
    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Meas"));
    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Status"));
    c.Show_DataSet_DAs(0);
    ASSERT_EQ(c.Member_Rows.rowCount(), 3);
    // A member row shows bType and Reference from the data set, followed by the five texts, which
    // are empty when nothing is stored.
    EXPECT_EQ(c.Member_Rows.Row_Texts(2), QStringList({"Enum", "P1LD0/LLN0.Mod.stVal", "", "", "", "", ""}));
    // A user edit (the view's path) of each member column is stored.
    const auto edit = [&](int row, MB col, const char* text) {
        return c.Member_Rows.setData(c.Member_Rows.index(row, IEC_Col(col)), QString::fromLatin1(text));
    };
    EXPECT_TRUE(edit(2, MB::Position, "12"));
    EXPECT_TRUE(edit(2, MB::StartBit, "3"));
    EXPECT_TRUE(edit(2, MB::Convertion, "ItoF/FtoI"));
    EXPECT_TRUE(edit(2, MB::MoltFact, "0,1"));
    EXPECT_TRUE(edit(2, MB::Mnemonic, "mode"));
    EXPECT_FALSE(edit(2, MB::Reference, "x")); // read-only
    const auto& m = c.List_DataSet()[0].List_DAs[2];
    // The five edits end up in the record of the shown row 0, not only in the members table.
    EXPECT_EQ(QStringList({m.Row[TIEC_Member_Attr::Position], m.Row[TIEC_Member_Attr::StartBit],
                           m.Row[TIEC_Member_Attr::Convertion], m.Row[TIEC_Member_Attr::MoltFact],
                           m.Row[TIEC_Member_Attr::Mnemonic]}),
              QStringList({"12", "3", "ItoF/FtoI", "0,1", "mode"}));
    // The other record is left untouched by edits to the shown one.
    EXPECT_TRUE(c.List_DataSet()[1].List_DAs[0].Row[TIEC_Member_Attr::Position].isEmpty());

    // Shown again later, the record's texts come back; a row without
    // members shows one empty row that takes no edit.
    c.Show_DataSet_DAs(1);
    c.Show_DataSet_DAs(0);
    // Showing row 1 and then row 0 refills the table from the records, so the edit made before
    // comes back.
    EXPECT_EQ(c.Member_Rows.Cell(2, IEC_Col(MB::MoltFact)), QStringLiteral("0,1"));
    c.Show_DataSet_DAs(-1);
    // Showing -1 leaves one empty, non-editable row, and an edit there is refused, so no record is
    // touched.
    EXPECT_EQ(c.Member_Rows.rowCount(), 1);
    EXPECT_FALSE(c.Member_Rows.flags(c.Member_Rows.index(0, IEC_Col(MB::Position))) & Qt::ItemIsEditable);
    EXPECT_FALSE(edit(0, MB::Position, "5"));
    EXPECT_EQ(c.List_DataSet()[0].List_DAs[0].Row[TIEC_Member_Attr::Position], QString());
}

TEST(IEC_Access_Rules, A_Member_Edit_Moves_With_Its_Data_Set_And_Survives_A_Device_Removal)
{
    TProject p;
    TConfig c;
    // Three devices: P1, P2 (used by no row), P1 again.
    p.Load(c, Document(Two_Devices + "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>", "", ""));
    // Both data sets come from device 2, the second P1 entry, so removing the unused P2 shifts
    // their Index.
    c.Add_DataSet(2, *c.Get_DataSet(2, QStringLiteral("P1LD0/LLN0.Meas")));
    c.Add_DataSet(2, *c.Get_DataSet(2, QStringLiteral("P1LD0/LLN0.Status")));
    c.Show_DataSet_DAs(0);
    ASSERT_TRUE(c.Member_Rows.setData(c.Member_Rows.index(1, IEC_Col(MB::Position)), QStringLiteral("20")));
    // Reads member 1's Position in the record at the given row; only Meas has a second member.
    const auto position = [&c](int row) { return c.List_DataSet()[std::size_t(row)].List_DAs[1].Row[MB::Position]; };

    // Meas moves from row 0 to row 1 and takes its edited member with it. The shown row follows,
    // so the table still shows Position 20.
    ASSERT_EQ(c.Move_DataSet_Row(0, 1), 1);
    EXPECT_EQ(position(1), QStringLiteral("20"));
    EXPECT_EQ(c.List_DataSet()[0].List_DAs.size(), 1u); // Status came up
    EXPECT_EQ(c.Shown_DataSet_Row(), 1);
    EXPECT_EQ(c.Member_Rows.Cell(1, IEC_Col(MB::Position)), QStringLiteral("20"));
    ASSERT_EQ(c.Move_DataSet_Row(1, -1), 0);
    EXPECT_EQ(position(0), QStringLiteral("20"));

    ASSERT_TRUE(c.Remove_Device(1));
    // Device 1 was removed below device 2, so the row's Index moves from 2 to 1.
    EXPECT_EQ(c.DataSet_Rows.Cell(0, IEC_Col(DS::Index)), QStringLiteral("1"));
    EXPECT_EQ(position(0), QStringLiteral("20"));
    EXPECT_EQ(c.Member_Rows.Cell(1, IEC_Col(MB::Position)), QStringLiteral("20"));
    TConfig again;
    Save_IEC_Access(p.File(), c);
    ASSERT_EQ(Load_IEC_Access(p.File(), p.Catalogue(), again).Status, TXml_Status::Ok);
    ASSERT_EQ(again.List_DataSet().size(), 2u);
    // The edited Position survives the moves, the device removal, a save and a fresh load.
    EXPECT_EQ(again.List_DataSet()[0].List_DAs[1].Row[MB::Position], QStringLiteral("20"));
}

TEST(IEC_Access_Rules, The_Members_Table_Tells_Its_View_Of_Every_Change_Of_Its_Rows)
{
    // A view knows the rows the model signalled: when the data-set row
    // shown is removed, replaced or undone under it, the members table must
    // say so, or the view shows rows the record no longer has.
    TLoaded t;
    TConfig& c = t.C;
    int seen = c.Member_Rows.rowCount();
    // Tracks the row count the view would believe, updated only through the model's signals.
    const auto recount = [&] { seen = c.Member_Rows.rowCount(); };
    QObject::connect(&c.Member_Rows, &QAbstractItemModel::modelReset, recount);
    QObject::connect(&c.Member_Rows, &QAbstractItemModel::rowsInserted, recount);
    QObject::connect(&c.Member_Rows, &QAbstractItemModel::rowsRemoved, recount);
    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Meas"));   // 3 members
    c.Add_DataSet(0, t.Set(0, "P1LD0/LLN0.Status")); // 1 member
    c.Show_DataSet_DAs(0);
    EXPECT_EQ(seen, 3);
    // A snapshot of the tables, used below to build the change that restores them.
    const TConfig::TTables before = c.Tables();
    ASSERT_TRUE(c.Remove_DataSet_Row(0)); // Status comes up under the table
    EXPECT_EQ(c.Member_Rows.rowCount(), 1);
    // The removal must signal the change of rows, so the count seen drops to Status's one member.
    EXPECT_EQ(seen, 1);
    // The change from the snapshot to now is applied with true, which takes the tables back to the
    // snapshot and must again signal the members table's new rows.
    c.Apply_Tables_Change(TConfig::Tables_Change(before, c.Tables()), true); // undone
    EXPECT_EQ(c.Member_Rows.rowCount(), 3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(c.Member_Rows.Cell(2, IEC_Col(MB::Reference)), QStringLiteral("P1LD0/LLN0.Mod.stVal"));
}

TEST(IEC_Access_File, A_Leading_Bom_Of_A_Cell_Is_Read_As_It_Always_Was)
{
    // The configuration has always read its cells without a leading U+FEFF:
    // the Index still names device 1, the IED name still chooses P2, the
    // reference still resolves and the member still follows its data set.
    TProject p;
    TConfig c;
    // The UTF-8 bytes of U+FEFF, placed before the Name, FileName, Index and Reference texts
    // below.
    const QByteArray bom = "\xEF\xBB\xBF";
    QByteArray file = Document("<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>"
                               "<ICD_File Name=\"" +
                                   bom + "P2\" FileName=\"" + bom + "two_ieds.scd\"/>",
                               Var("1", "P2LD0/GGIO1.Ind1.q"),
                               Data_Set("1", "P2LD0/LLN0.Ind", Member("Quality", "P2LD0/GGIO1.Ind1.q", "7")));
    file.replace("<DA_Item Index=\"1\"", "<DA_Item Index=\"" + bom + "1\"");
    // This replaces the Reference in both the variable and the member, since Var and Member write
    // the same attribute text.
    file.replace("Reference=\"P2LD0/GGIO1.Ind1.q\"", "Reference=\"" + bom + "P2LD0/GGIO1.Ind1.q\"");
    ASSERT_EQ(p.Load(c, file).Status, TXml_Status::Ok);
    ASSERT_EQ(c.List_IEC_Dev.size(), 2u);
    EXPECT_TRUE(c.List_IEC_Dev[1].Readable());
    // IED_Name reads P2 without the U+FEFF, so the entry resolves to P2 in the catalogue.
    EXPECT_EQ(c.List_IEC_Dev[1].IED_Name(), QStringLiteral("P2"));
    EXPECT_EQ(c.DA_Rows.Cell(0, IEC_Col(DA::Index)), QStringLiteral("1"));
    // The variable's reference resolves despite the U+FEFF.
    ASSERT_NE(c.List_Variables()[0].Select_DA, nullptr);
    ASSERT_NE(c.List_DataSet()[0].Select_DataSet, nullptr);
    int stored = 0;
    for (const TIEC_Member_Record& m : c.List_DataSet()[0].List_DAs)
        if (m.Origin == TIEC_Member_Origin::Stored) {
            ++stored;
            EXPECT_NE(m.Select_DA, nullptr); // found again, not gone
            EXPECT_EQ(m.Row[MB::Position], QStringLiteral("7"));
        }
    EXPECT_EQ(stored, 1);
    using TKind = TIEC_Difference::TKind;
    // The revision must report no unresolved device, attribute or member anywhere.
    for (const TIEC_Difference& d : c.Revision())
        EXPECT_TRUE(d.Kind != TKind::No_Device && d.Kind != TKind::Not_In_IED && d.Kind != TKind::Gone_Member)
            << d.Reference.toStdString();
    // The save writes the cells without the U+FEFF.
    EXPECT_FALSE(Saved(p, c).contains(bom));

    // A data set's Index has always been read as a number from the cell as
    // stored: with a U+FEFF it is no integer, and the file stops there.
    file.replace("<DataSet_Item Index=\"1\"", "<DataSet_Item Index=\"" + bom + "1\"");
    const TIEC_Load_Report r = p.Load(c, file);
    EXPECT_EQ(r.Status, TXml_Status::Malformed);
    // The message quotes the Index as "1", without the U+FEFF.
    EXPECT_TRUE(r.Message.endsWith(QStringLiteral("data set 1 (Reference \"P2LD0/LLN0.Ind\"): the Index \"1\" is "
                                                  "not an integer.")))
        << r.Message.toStdString();
}

TEST(IEC_Access_Rules, A_Variable_The_Device_Lacks_Is_Kept_As_It_Stands_Through_Load_And_Save)
{
    // The attribute is gone from P1, and the row's texts are not what the
    // device would give either: the row is kept exactly, and reported.
    TProject p;
    TConfig c;
    // The first variable's reference is not in P1, and its Mnemonic has spaces around it. The
    // second is P2's and resolves. The third names an attribute P1 lacks, with odd bType and fc.
    const QByteArray file =
        Document(Two_Devices,
                 Var("0", "P1LD0/XCBR9.Pos.stVal", " spaced ") + Var("1", "P2LD0/GGIO1.Ind1.q") +
                     "<DA_Item Index=\"0\" bType=\"odd\" fc=\"ZZ\" Reference=\"P1LD0/MMXU1.Gone.mag.f\" "
                     "IPAddress=\"\" Port=\"\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"\" "
                     "StartBit=\"\" ReadWrite=\"\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>",
                 "");
    ASSERT_EQ(p.Load(c, file).Status, TXml_Status::Ok);
    ASSERT_EQ(c.List_Variables().size(), 3u);
    EXPECT_EQ(c.List_Variables()[0].Select_DA, nullptr);
    ASSERT_NE(c.List_Variables()[1].Select_DA, nullptr); // P2's is there
    EXPECT_EQ(c.List_Variables()[1].Select_DA->Reference(), QStringLiteral("P2LD0/GGIO1.Ind1.q"));
    EXPECT_EQ(c.List_Variables()[2].Select_DA, nullptr);
    // Kept texts are not trimmed: the spaces around the Mnemonic stay.
    EXPECT_EQ(c.DA_Rows.Cell(0, IEC_Col(DA::Mnemonic)), QStringLiteral(" spaced "));
    EXPECT_EQ(c.DA_Rows.Cell(2, IEC_Col(DA::fc)), QStringLiteral("ZZ"));
    const auto not_in_ied = [&c] {
        int n = 0;
        for (const TIEC_Difference& d : c.Revision())
            n += d.Table == TIEC_Difference::TTable::Variables && d.Kind == TIEC_Difference::TKind::Not_In_IED;
        return n;
    };
    // Both unresolved variables are reported, and the resolved one is not.
    EXPECT_EQ(not_in_ied(), 2);
    // Unresolved rows are written back exactly as loaded, byte for byte.
    EXPECT_EQ(Saved(p, c), file);
}

} // namespace
