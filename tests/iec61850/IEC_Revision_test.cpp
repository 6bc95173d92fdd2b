// What a revised SCL file changed for an IEC 61850 access configuration: the
// report, the records the load makes, what the next save writes, and the
// marks of the tables.
#include "IEC_Access.h"
#include "IEC_Client_File.h"
#include "IEC_Revision.h"
#include "IEC_Revision_Cases.h"
#include "Scl_Decoder.h"
#include "Scl_Import.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"
#include "Text_Slots.h"
#include "Text_Table.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;
using MB = TIEC_Member_Attr;
using TConfig = TIEC_Access_Config;

struct TProject
{
    QTemporaryDir Dir;
    QString File() const { return Dir.path() + QStringLiteral("/IEC_61850_Client.xml"); }
    QString Catalogue() const { return IEC_Catalog_Dir(Dir.path()); }
    void Load(TConfig& c) const
    {
        const TIEC_Load_Report r = Load_IEC_Access(File(), Catalogue(), c);
        ASSERT_EQ(r.Status, TXml_Status::Ok) << r.Message.toStdString();
    }
};

QStringList Lines(const TConfig& c)
{
    QStringList lines;
    for (const TIEC_Difference& d : c.Revision())
        lines << IEC_Difference_Line(d, Default_Text);
    return lines;
}

// Each data-set row's members as loaded (see TIEC_Revision_Case::Records).
QStringList Records(const TConfig& c)
{
    QStringList rows;
    for (const TConfig::TDataSet& record : c.List_DataSet()) {
        QStringList members;
        for (const TConfig::TDataSet_DA& m : record.List_DAs)
            members << (m.Origin == TConfig::TOrigin::New ? QStringLiteral("new") : m.Row[TIEC_Member_Attr::Position]) +
                           (m.Select_DA ? QString() : QStringLiteral("?"));
        rows << members.join(QLatin1Char(' '));
    }
    return rows;
}

// Each data set's members in the file: bType:Position.
QStringList Saved_Members(const QString& path)
{
    TIEC_Client_File file;
    EXPECT_TRUE(Load_IEC_Client_File(path, file));
    QStringList rows;
    for (const TIEC_DataSet_Row& set : file.DataSets) {
        QStringList members;
        for (const TIEC_Member_Row& m : set.Members)
            members << m[TIEC_Member_Attr::bType] + QLatin1Char(':') + m[TIEC_Member_Attr::Position];
        rows << members.join(QLatin1Char(' '));
    }
    return rows;
}

TEST(IEC_Revision, A_Table_Of_Revisions_Report_Load_And_Save)
{
    const QByteArray original = Read_Test_File(Test_Data(QStringLiteral("revision/IEC_61850_Client.xml")));
    for (const TIEC_Revision_Case& k : IEC_Revision_Cases()) {
        SCOPED_TRACE(k.Name);
        TProject p;
        ASSERT_TRUE(Lay_Out_Revision(p.Dir.path(), k));
        TConfig c;
        p.Load(c);
        EXPECT_EQ(Lines(c), k.Lines);
        EXPECT_EQ(Records(c), k.Records);
        // Loading changed nothing: the variables are as stored.
        EXPECT_EQ(c.DA_Rows.rowCount(), 4);
        EXPECT_EQ(c.DA_Rows.Cell(1, IEC_Col(DA::bType)), QStringLiteral("BOOLEAN"));
        EXPECT_EQ(Read_Test_File(p.File()), original);

        Save_IEC_Access(p.File(), c);
        EXPECT_EQ(Saved_Members(p.File()), k.Saved);
        if (k.Saved == Revision_Saved_Unchanged) {
            EXPECT_EQ(Read_Test_File(p.File()), original); // byte for byte
        }
        TConfig again;
        p.Load(again);
        EXPECT_EQ(Lines(again), k.After_Save);
    }
}

TEST(IEC_Revision, A_Member_Keeps_Its_Texts_Wherever_The_Data_Set_Moves_It)
{
    // Two members swapped: each keeps every text of its own.
    TProject p;
    ASSERT_TRUE(Lay_Out_Revision(p.Dir.path(), IEC_Revision_Cases()[4]));
    TConfig c;
    p.Load(c);
    const TConfig::TDataSet_DA& first = c.List_DataSet()[1].List_DAs[0];
    EXPECT_EQ(first.Reference(), QStringLiteral("BCU402LD0/MMXU1.A.phsB.cVal.mag.f"));
    EXPECT_EQ(first.Row[TIEC_Member_Attr::Position], QStringLiteral("21"));
    EXPECT_EQ(first.Row[TIEC_Member_Attr::Mnemonic], QStringLiteral("m21"));
    EXPECT_EQ(first.Row[TIEC_Member_Attr::StartBit], QStringLiteral("0"));
    EXPECT_EQ(first.Row[TIEC_Member_Attr::Convertion], QStringLiteral("None"));
    EXPECT_EQ(first.Row[TIEC_Member_Attr::MoltFact], QStringLiteral("None"));
}

TEST(IEC_Revision, Moved_Counts_Places_Among_The_Members_Both_Lists_Hold)
{
    // Stored A B C D E F G; the data set now sends A C B E F G X: B and C
    // swapped places among the members both lists hold, D is gone, X is new;
    // E, F and G stand one place earlier, yet among those members they kept
    // their places, so they did not move.
    TProject p;
    QByteArray scl = Read_Test_File(Test_Data(QStringLiteral("revision/BCU_402T.scd")));
    const auto fcda = [](const char* d, const char* a) {
        return QByteArray("<FCDA ldInst=\"LD0\" lnClass=\"GGIO\" lnInst=\"1\" doName=\"") + d + "\" daName=\"" + a +
               "\" fc=\"ST\"/>";
    };
    const char* const stored[] = {"Ind1.stVal", "Ind1.q", "Ind2.stVal", "Ind2.q", "Ind3.stVal", "Ind3.q", "Ind4.stVal"};
    QByteArray now;
    for (const char* m : {"Ind1.stVal", "Ind2.stVal", "Ind1.q", "Ind3.stVal", "Ind3.q", "Ind4.stVal", "Ind4.q"}) {
        const QByteArray name(m);
        now += fcda(name.left(4).constData(), name.mid(5).constData());
    }
    scl.replace("<DataSet name=\"Spare\">", "<DataSet name=\"Long\">" + now + "</DataSet><DataSet name=\"Spare\">");
    scl.replace("<DO name=\"Ind2\" type=\"SPS\"/>",
                "<DO name=\"Ind2\" type=\"SPS\"/><DO name=\"Ind3\" type=\"SPS\"/><DO name=\"Ind4\" type=\"SPS\"/>");
    Write_Test_File(p.Catalogue() + QStringLiteral("/BCU_402T.scd"), scl);
    QByteArray members;
    for (int i = 0; i < 7; ++i) {
        const char* type = QByteArray(stored[i]).endsWith(".q") ? "Quality" : "BOOLEAN";
        members += QByteArray("<DataSet_DA_Item bType=\"") + type + "\" Reference=\"BCU402LD0/GGIO1." + stored[i] +
                   "\" Position=\"" + QByteArray::number(40 + i) +
                   "\" StartBit=\"\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>";
    }
    Write_Test_File(p.File(), "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"BCU402\" FileName=\"BCU_402T.scd\"/>"
                              "</List_ICD_Files><List_DA_Selected/><List_DataSet_Selected><DataSet_Item Index=\"0\" "
                              "Reference=\"BCU402LD0/LLN0.Long\" GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" Port=\"\" "
                              "Time=\"\" Mnemonic=\"\"><DataSet_List_DAs>" +
                                  members +
                                  "</DataSet_List_DAs></DataSet_Item></List_DataSet_Selected>"
                                  "</IEC_68850_Client>");
    TConfig c;
    p.Load(c);
    EXPECT_EQ(Lines(c), QStringList({"data set row 1 member 3: BCU402LD0/GGIO1.Ind2.stVal: moved from 3 to 2",
                                     "data set row 1 member 2: BCU402LD0/GGIO1.Ind1.q: moved from 2 to 3",
                                     "data set row 1 member 7: BCU402LD0/GGIO1.Ind4.q: new in the data set",
                                     "data set row 1 member 4: BCU402LD0/GGIO1.Ind2.q: no longer in the data set"}));
    EXPECT_EQ(Records(c), QStringList({"40 42 41 44 45 46 new 43?"}));
}

TEST(IEC_Revision, Find_IEC_Attributes_Follows_The_Names_Through_The_Tree)
{
    const TIEC_Device device = Decode_IEC_Device(Test_Data(QStringLiteral("revision/BCU_402T.scd")));
    struct TCase
    {
        const char* Reference;
        const char* bType; // of the one found; nullptr: none
    };
    const TCase cases[] = {
        {"BCU402LD0/MMXU1.A.phsA.cVal.mag.f", "FLOAT32"},
        {"BCU402LD0/MMXU1.A.phsA.cVal", "Struct"}, // a structured attribute is found too
        {"BCU402LD0/XCBR1.Pos.stVal", "Dbpos"},
        {"BCU402LD0/LLN0.Mod.stVal", "Enum"},
        {"BCU402LD0/MMXU1.A.phsA", nullptr}, // a data object
        {"BCU402LD0/MMXU1.TotW.mag.g", nullptr},
        {"BCU402LD0/MMXU1.TotW.mag.f.x", nullptr},
        {"BCU402LD1/MMXU1.TotW.q", nullptr},
        {"BCU403LD0/MMXU1.TotW.q", nullptr},
        {"BCU402LD0/MMXU2.TotW.q", nullptr},
        {"BCU402LD0MMXU1.TotW.q", nullptr},
        {"", nullptr},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Reference);
        const QList<const TIEC_DA*> found = Find_IEC_Attributes(device, QString::fromLatin1(k.Reference));
        if (!k.bType) {
            EXPECT_TRUE(found.isEmpty());
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->bType(), QLatin1String(k.bType));
        EXPECT_EQ(found[0]->Reference(), QLatin1String(k.Reference));
    }
}

// The hint of the marked Reference cell of a row, empty when unmarked.
QString Mark(const TGrid_Model& grid, int row, int column)
{
    const QModelIndex i = grid.index(row, column);
    const QVariant tint = grid.data(i, Grid_Background_Role);
    const QString hint = grid.data(i, Qt::ToolTipRole).toString();
    EXPECT_EQ(tint.isValid() && tint.toUInt() == IEC_Revision_Colour, !hint.isEmpty()) << row;
    return hint;
}

TEST(IEC_Revision, Marks_Name_What_Changed_And_Follow_The_Rows)
{
    TProject p;
    // A bType changed (variables 2 and 4, member 3 of data set 1) and a
    // member removed (member 2 of data set 1).
    TIEC_Revision_Case k = IEC_Revision_Cases()[2];
    k.Edits.push_back(IEC_Revision_Cases()[6].Edits[0]);
    ASSERT_TRUE(Lay_Out_Revision(p.Dir.path(), k));
    TConfig c;
    p.Load(c);
    const int ref = IEC_Col(DA::Reference);
    QStringList marks;
    for (int r = 0; r < c.DA_Rows.rowCount(); ++r)
        marks << Mark(c.DA_Rows, r, ref);
    EXPECT_EQ(marks,
              QStringList({"", "bType changed from BOOLEAN to INT32", "", "bType changed from BOOLEAN to INT32"}));
    EXPECT_EQ(Mark(c.DataSet_Rows, 0, IEC_Col(DS::Reference)),
              QStringLiteral("BCU402LD0/GGIO1.Ind1.stVal: bType changed from BOOLEAN to INT32\n"
                             "BCU402LD0/XCBR1.Pos.q: no longer in the data set"));
    EXPECT_EQ(Mark(c.DataSet_Rows, 1, IEC_Col(DS::Reference)), QString());
    c.Show_DataSet_DAs(0);
    ASSERT_EQ(c.Member_Rows.rowCount(), 3);
    EXPECT_EQ(c.Member_Rows.Cell(2, IEC_Col(MB::Reference)), QStringLiteral("BCU402LD0/XCBR1.Pos.q"));
    EXPECT_EQ(Mark(c.Member_Rows, 0, IEC_Col(MB::Reference)), QString());
    EXPECT_EQ(Mark(c.Member_Rows, 1, IEC_Col(MB::Reference)), QStringLiteral("bType changed from BOOLEAN to INT32"));
    EXPECT_EQ(Mark(c.Member_Rows, 2, IEC_Col(MB::Reference)), QStringLiteral("no longer in the data set"));
    // Other columns carry no mark.
    EXPECT_NE(c.DA_Rows.data(c.DA_Rows.index(1, IEC_Col(DA::bType)), Grid_Background_Role).toUInt(),
              IEC_Revision_Colour);
    EXPECT_FALSE(c.DA_Rows.data(c.DA_Rows.index(1, IEC_Col(DA::bType)), Qt::ToolTipRole).isValid());

    // Removing a row: the marks and the report follow it.
    ASSERT_TRUE(c.Remove_DA_Row(1));
    marks.clear();
    for (int r = 0; r < c.DA_Rows.rowCount(); ++r)
        marks << Mark(c.DA_Rows, r, ref);
    EXPECT_EQ(marks, QStringList({"", "", "bType changed from BOOLEAN to INT32"}));
    ASSERT_TRUE(c.Move_DataSet_Row(0, 1) == 1);
    EXPECT_EQ(Mark(c.DataSet_Rows, 0, IEC_Col(DS::Reference)), QString());
    EXPECT_FALSE(Mark(c.DataSet_Rows, 1, IEC_Col(DS::Reference)).isEmpty());
    EXPECT_EQ(Lines(c), QStringList({"variables row 3: BCU402LD0/GGIO1.Ind2.stVal: bType changed from BOOLEAN to INT32",
                                     "data set row 2 member 3: BCU402LD0/GGIO1.Ind1.stVal: bType changed from BOOLEAN "
                                     "to INT32",
                                     "data set row 2 member 2: BCU402LD0/XCBR1.Pos.q: no longer in the data set"}));
    // Rows added since are not compared; the texts come from the table set.
    c.Set_Texts([](int n) { return n == Text_IEC_Rev_Changed ? QStringLiteral("%1: %2 -> %3") : Default_Text(n); });
    EXPECT_EQ(Mark(c.DA_Rows, 2, ref), QStringLiteral("bType: BOOLEAN -> INT32"));
    ASSERT_TRUE(c.Remove_DataSet_Row(1));
    EXPECT_EQ(Lines(c).size(), 1);
}

TEST(IEC_Revision, The_Report_Follows_The_List_Of_SCL_Files)
{
    // A variable naming device 1 while the list has one: no readable file,
    // until an import adds device 1; removing device 0 lowers the Index.
    TProject p;
    ASSERT_TRUE(Lay_Out_Revision(p.Dir.path(), IEC_Revision_Cases()[0]));
    TConfig c;
    p.Load(c);
    c.DA_Rows.Set_Cell(2, IEC_Col(DA::Index), QStringLiteral("1"));
    EXPECT_EQ(Lines(c), QStringList({"variables row 3: BCU402LD0/XCBR1.Pos.stVal: no readable SCL file at Index 1"}));
    int told = 0;
    c.Revision_Changed = [&told] { ++told; };
    TScl_Import_Hooks hooks;
    hooks.Ask_Overwrite = [] { return TScl_Overwrite::No; };
    ASSERT_EQ(Import_Scl_File(c, p.Catalogue(), p.Catalogue() + QStringLiteral("/BCU_402T.scd"), hooks).Status,
              TScl_Import_Result::TStatus::Added);
    EXPECT_GT(told, 0);
    EXPECT_EQ(Lines(c), QStringList());
    c.DA_Rows.Set_Cell(2, IEC_Col(DA::Index), QStringLiteral("0"));
    ASSERT_TRUE(c.Remove_Device(1));
    EXPECT_EQ(Lines(c), QStringList());
}

TEST(IEC_Revision, Rows_Added_Or_Without_Reference_Are_Not_Compared)
{
    TProject p;
    ASSERT_TRUE(Lay_Out_Revision(p.Dir.path(), IEC_Revision_Cases()[8])); // the file is gone
    TConfig c;
    p.Load(c);
    EXPECT_EQ(c.Revision().size(), 7u);
    // A variable typed into without a reference, and a data set added from a
    // device (none here: the configuration's only one is unreadable).
    c.DA_Rows.Insert_Row(4, {"0", "", "", ""});
    EXPECT_EQ(c.Revision().size(), 7u);
    const TIEC_Device device = Decode_IEC_Device(Test_Data(QStringLiteral("revision/BCU_402T.scd")));
    c.Add_DataSet(5, device.List_LDevice()[0].List_LN()[0].List_DataSet()[0]);
    EXPECT_EQ(c.Revision().size(), 7u);
    c.Clear(); // before the device the record points into
}

void Add_Leaves(TConfig& c, const TIEC_DA& a)
{
    if (a.List_DA().empty())
        c.Add_DA(0, a);
    for (const TIEC_DA& part : a.List_DA())
        Add_Leaves(c, part);
}

void Add_Leaves(TConfig& c, const TIEC_DO& d)
{
    for (const TIEC_DO& sub : d.List_DO())
        Add_Leaves(c, sub);
    for (const TIEC_DA& a : d.List_DA())
        Add_Leaves(c, a);
}

TEST(IEC_Revision, Real_SCL_Files_Unchanged_Report_Nothing_And_Save_As_Loaded)
{
    // Every attribute and data set of each file's first IED, saved and
    // loaded again against the same file: no difference, and the next save
    // writes the same bytes (members with placeholders and repeated FCDAs
    // included).
    if (Scl_Corpus_Dir().isEmpty())
        GTEST_SKIP() << "no SCL corpus";
    QDirIterator it(Scl_Corpus_Dir(), QDir::Files, QDirIterator::Subdirectories);
    int compared = 0;
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (file.suffix() == QLatin1String("md"))
            continue;
        SCOPED_TRACE(file.filePath().toStdString());
        TConfig c;
        TIEC_Dev_Entry e;
        try {
            e.Device = std::make_unique<TIEC_Device>(Decode_IEC_Device(file.filePath()));
        } catch (const TTessitor_Error&) {
            continue; // the corpus's broken file
        }
        if (e.Device->List_LDevice().empty())
            continue;
        e.File_Name = file.fileName();
        e.Stored_Name = e.Device->Name();
        c.List_IEC_Dev.push_back(std::move(e));
        const TIEC_Device& dev = *c.Device(0);
        for (const TIEC_LDevice& ld : dev.List_LDevice())
            for (const TIEC_LN& ln : ld.List_LN()) {
                for (const TIEC_DO& d : ln.List_DO())
                    Add_Leaves(c, d);
                for (const TIEC_DataSet& ds : ln.List_DataSet())
                    c.Add_DataSet(0, ds);
            }
        TProject p;
        Save_IEC_Access(p.File(), c);
        const QByteArray saved = Read_Test_File(p.File());
        TConfig again;
        ASSERT_EQ(Load_IEC_Access(p.File(), file.absolutePath(), again).Status, TXml_Status::Ok);
        EXPECT_EQ(Lines(again), QStringList());
        Save_IEC_Access(p.File(), again);
        EXPECT_EQ(Read_Test_File(p.File()), saved);
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

} // namespace
