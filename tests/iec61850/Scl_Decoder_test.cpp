// The decoder's rules, pinned on small hand-made SCL files.
#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Scl_Json.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "reference fc bType" of every attribute below the list, pre-order.
void Collect(std::span<const TIEC_DA> list, QStringList& out)
{
    for (const TIEC_DA& a : list) {
        out << a.Reference() + QLatin1Char(' ') + a.FC() + QLatin1Char(' ') + a.bType();
        Collect(a.List_DA(), out);
    }
}

QStringList Attributes(const TIEC_DO& d)
{
    QStringList out;
    Collect(d.List_DA(), out);
    for (const TIEC_DO& sdo : d.List_DO())
        out << Attributes(sdo);
    return out;
}

QStringList Attributes(const TIEC_LN& ln)
{
    QStringList out;
    for (const TIEC_DO& d : ln.List_DO())
        out << Attributes(d);
    return out;
}

QStringList Names(std::span<const TIEC_DO> list)
{
    QStringList out;
    for (const TIEC_DO& d : list)
        out << d.Name();
    return out;
}

// "reference fc bType" of every member; a placeholder's bType is empty.
QStringList Members(const TIEC_DataSet& ds)
{
    QStringList out;
    for (const TIEC_DataSet_Member& m : ds.List_DA()) {
        out << m.Reference() + QLatin1Char(' ') + m.FC() + QLatin1Char(' ') + m.bType();
        // A member resolved is the attribute itself; a placeholder has none.
        EXPECT_EQ(m.Resolved(), m.DA() != nullptr);
        if (m.DA()) {
            EXPECT_EQ(m.Reference(), m.DA()->Reference());
        }
    }
    return out;
}

const TIEC_LN& LN_At(const TIEC_Device& dev, std::size_t ld, std::size_t ln)
{
    return dev.List_LDevice().at(ld).List_LN().at(ln);
}

// One device for the suite: the fixture is read once.
class Rules : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Device = std::make_unique<TIEC_Device>(Decode_IEC_Device(Test_Data(QStringLiteral("scl/rules.icd"))));
        Dev = Device.get();
    }
    static void TearDownTestSuite() { Device.reset(); }
    static inline std::unique_ptr<TIEC_Device> Device;
    static inline const TIEC_Device* Dev = nullptr;
};

} // namespace

TEST_F(Rules, Reads_Only_The_First_Ied_And_Its_First_Access_Point)
{
    EXPECT_EQ(Dev->Name(), "E1");
    EXPECT_EQ(Dev->FileName(), "rules.icd");
    ASSERT_EQ(Dev->List_LDevice().size(), 3u);
    EXPECT_EQ(Dev->List_LDevice()[0].Name(), "LD0");
    EXPECT_EQ(Dev->List_LDevice()[1].Name(), "LD1");
    EXPECT_EQ(Dev->List_LDevice()[2].Name(), ""); // no "inst"
    EXPECT_EQ(Dev->Find_LDevice(QStringLiteral("Second")), nullptr);
    EXPECT_EQ(Dev->Find_LDevice(QStringLiteral("LD7")), nullptr);
}

TEST_F(Rules, Logical_Nodes_In_Document_Order_With_Their_Attributes)
{
    const TIEC_LDevice& ld0 = Dev->List_LDevice()[0];
    QStringList got;
    for (const TIEC_LN& ln : ld0.List_LN())
        got << ln.Prefix() + QLatin1Char('|') + ln.lnClass() + QLatin1Char('|') + ln.Inst() + QLatin1Char('|') +
                   ln.lnType() + QLatin1Char('|') + QString::number(ln.List_DO().size()) + QLatin1Char('|') +
                   QString::number(ln.List_DataSet().size());
    EXPECT_EQ(got, QStringList({"|LLN0||LLN0_T|2|2", "|MMXU|1|MMXU_T|3|1", "X|MMXU|2|MMXU_T|3|0",
                                "|GGIO|1||0|0", // no lnType: no data objects, no data sets
                                "|GGIO|2|Missing_T|0|0", "|LPHD|1|Dup_T|2|0"}));
}

TEST_F(Rules, References_Are_Concatenated_With_Inherited_Fc)
{
    const TIEC_LN& mmxu1 = LN_At(*Dev, 0, 1);
    EXPECT_EQ(Attributes(mmxu1.List_DO()[0]), // TotW: structured mag, Enum leaves under units
              QStringList({"E1LD0/MMXU1.TotW.mag MX Struct", "E1LD0/MMXU1.TotW.mag.f MX FLOAT32",
                           "E1LD0/MMXU1.TotW.mag.i MX INT32", "E1LD0/MMXU1.TotW.q MX Quality",
                           "E1LD0/MMXU1.TotW.t MX Timestamp", "E1LD0/MMXU1.TotW.units CF Struct",
                           "E1LD0/MMXU1.TotW.units.SIUnit CF Enum", "E1LD0/MMXU1.TotW.units.multiplier CF Enum"}));
    const TIEC_DO& a = mmxu1.List_DO()[1];
    EXPECT_TRUE(a.List_DA().empty());
    EXPECT_EQ(Names(a.List_DO()), QStringList({"phsA", "phsB"}));
    EXPECT_EQ(Attributes(a.List_DO()[1]), // nested structures, the same type twice
              QStringList({"E1LD0/MMXU1.A.phsB.cVal MX Struct", "E1LD0/MMXU1.A.phsB.cVal.mag MX Struct",
                           "E1LD0/MMXU1.A.phsB.cVal.mag.f MX FLOAT32", "E1LD0/MMXU1.A.phsB.cVal.mag.i MX INT32",
                           "E1LD0/MMXU1.A.phsB.cVal.ang MX Struct", "E1LD0/MMXU1.A.phsB.cVal.ang.f MX FLOAT32",
                           "E1LD0/MMXU1.A.phsB.cVal.ang.i MX INT32", "E1LD0/MMXU1.A.phsB.q MX Quality"}));
    // A missing name still gets its separator.
    EXPECT_EQ(Attributes(mmxu1.List_DO()[2]), QStringList({"E1LD0/MMXU1.Odd. ST BOOLEAN"}));
    // Prefix and inst are part of the node's reference.
    EXPECT_EQ(LN_At(*Dev, 0, 2).List_DO()[0].List_DA()[0].Reference(), "E1LD0/XMMXU2.TotW.mag");
    EXPECT_EQ(LN_At(*Dev, 1, 1).List_DO()[0].List_DA()[1].List_DA()[1].List_DA()[1].Reference(),
              "E1LD1/Q0XCBR1.Pos.Oper.origin.orIdent");
}

TEST_F(Rules, Own_Fc_Of_A_Sub_Attribute_Wins_Over_Its_Parents)
{
    QStringList got = Attributes(LN_At(*Dev, 1, 1));
    EXPECT_EQ(got, QStringList({"E1LD1/Q0XCBR1.Pos.stVal ST Dbpos", "E1LD1/Q0XCBR1.Pos.Oper CO Struct",
                                "E1LD1/Q0XCBR1.Pos.Oper.ctlVal CO BOOLEAN", "E1LD1/Q0XCBR1.Pos.Oper.origin CO Struct",
                                "E1LD1/Q0XCBR1.Pos.Oper.origin.orCat CO Enum",
                                "E1LD1/Q0XCBR1.Pos.Oper.origin.orIdent SP Octet64"}));
}

TEST_F(Rules, Logical_Node_Zero_And_Duplicated_Or_Shared_Type_Ids)
{
    // LLN0 is part of the reference; Enum attributes are leaves even when a
    // DAType shares the id of their EnumType; a duplicated DOType id
    // contributes the attributes of both definitions, in document order.
    EXPECT_EQ(
        Attributes(LN_At(*Dev, 0, 0)),
        QStringList({"E1LD0/LLN0.Mod.stVal ST Enum", "E1LD0/LLN0.Mod.q ST Quality", "E1LD0/LLN0.Mod.ctlModel CF Enum",
                     "E1LD0/LLN0.Beh.stVal ST Enum", "E1LD0/LLN0.Beh.q ST Quality"}));
    // Without "inst" the logical device's reference is the IED name alone.
    EXPECT_EQ(LN_At(*Dev, 2, 0).List_DO()[0].List_DA()[0].Reference(), "E1/LLN0.Mod.stVal");
    // A duplicated LNodeType id contributes the data objects of both.
    EXPECT_EQ(Names(LN_At(*Dev, 0, 5).List_DO()), QStringList({"PhyHealth", "Proxy"}));
}

TEST_F(Rules, Data_Set_Members_Resolve_As_The_Fcda_Rules_Say)
{
    const TIEC_LN& lln0 = LN_At(*Dev, 0, 0);
    ASSERT_EQ(lln0.List_DataSet().size(), 2u);
    const TIEC_DataSet& ds1 = lln0.List_DataSet()[0];
    EXPECT_EQ(ds1.Name(), "DS1");
    EXPECT_EQ(ds1.Reference(), "E1LD0/LLN0.DS1");
    EXPECT_EQ(Members(ds1), QStringList({
                                "E1LD0/MMXU2.TotW.mag MX ",                 // no MMXU2 (XMMXU2 has a prefix)
                                "E1LD0/MMXU1.TotW.mag.f MX FLOAT32",        // doName only: first leaf of its fc
                                "E1LD0/MMXU1.TotW.mag.f MX FLOAT32",        // dotted daName
                                "E1LD0/MMXU1.A.phsA.cVal MX Struct",        // dotted doName
                                "E1LD0/MMXU1.A.phsA.cVal.mag.f MX FLOAT32", // through sub-objects
                                "E1LD0/MMXU1.phsA.f MX ",                   // not children of the node
                                "E1LD1/Q0XCBR1.Pos.stVal ST Dbpos",         // a logical device later in the file
                                "E1/LLN0.Mod.stVal ST Enum",                // ldInst "": the LDevice without inst
                                "E1LD0/LLN0.Mod.stVal ST Enum",
                                "E1LD9/LLN0.Mod ST ",
                                "E1LD0/.Mod ST ",
                                "E1LD0/LLN0..stVal ST ",
                                "E1LD0/MMXU.TotW.nope MX ",
                            }));
    // Members are the very objects of the tree, not copies.
    const TIEC_DO* totw =
        Dev->Find_LDevice(QStringLiteral("LD0"))->Find_LN(QStringLiteral("MMXU"))->Find_DO(QStringLiteral("TotW"));
    ASSERT_NE(totw, nullptr);
    EXPECT_EQ(ds1.List_DA()[1].DA(), totw->Find_First_DA());
    EXPECT_EQ(ds1.List_DA()[0].DA(), nullptr);

    EXPECT_EQ(lln0.List_DataSet()[1].Name(), "DS&2");
    EXPECT_EQ(Members(lln0.List_DataSet()[1]), QStringList({"E1LD0/LLN0.Mod.q ST Quality"}));
    // A data set of an LN: lnClass only, prefix and inst left out.
    EXPECT_EQ(LN_At(*Dev, 0, 1).List_DataSet()[0].Reference(), "E1LD0/MMXU.DS_MMXU");
}

TEST_F(Rules, Goose_Name_From_The_Last_Control_Block_Of_The_Same_Node)
{
    const TIEC_LN& lln0 = LN_At(*Dev, 0, 0);
    EXPECT_EQ(lln0.List_DataSet()[0].GooseName(), "GC_late");
    EXPECT_EQ(lln0.List_DataSet()[1].GooseName(), "");              // only control blocks without a name
    EXPECT_EQ(LN_At(*Dev, 0, 1).List_DataSet()[0].GooseName(), ""); // GC_elsewhere is in LLN0
}

TEST_F(Rules, Look_Ups_Take_The_First_Match_In_Pre_Order)
{
    const TIEC_LDevice& ld0 = Dev->List_LDevice()[0];
    EXPECT_EQ(ld0.Find_LN(QStringLiteral("MMXU")), &ld0.List_LN()[1]);
    EXPECT_EQ(ld0.Find_LN(QStringLiteral("mmxu")), nullptr);
    const TIEC_LN& mmxu = ld0.List_LN()[1];
    EXPECT_EQ(mmxu.Find_DO(QStringLiteral("phsB")), &mmxu.List_DO()[1].List_DO()[1]);
    EXPECT_EQ(mmxu.Find_DO(QStringLiteral("A.phsA")), nullptr);
    const TIEC_DO& a = mmxu.List_DO()[1];
    EXPECT_EQ(a.Find_DA(QStringLiteral("cVal")), nullptr); // sub-objects are not searched
    EXPECT_EQ(a.Find_First_DA(), nullptr);
    const TIEC_DA* cval = a.List_DO()[0].Find_DA(QStringLiteral("cVal"));
    ASSERT_NE(cval, nullptr);
    EXPECT_EQ(cval->Find_DA(QStringLiteral("f")), &cval->List_DA()[0].List_DA()[0]); // mag.f before ang.f
    EXPECT_EQ(cval->Find_DA(QStringLiteral("mag.f")), nullptr);
    EXPECT_EQ(cval->Find_First_DA(), &cval->List_DA()[0].List_DA()[0]);
    EXPECT_EQ(cval->List_DA()[0].List_DA()[0].Find_First_DA(), nullptr); // a leaf has no leaf below it
}

namespace {

// An IED "F" whose one data set holds the FCDAs given (their attributes).
// LD0 holds two CSWI told apart by prefix and inst (as bay IEDs name their
// switches) and two MMXU told apart by inst; LD1 an LLN0.
QByteArray Fcda_Scl(const std::vector<const char*>& fcdas)
{
    QByteArray s = "<SCL><IED name=\"F\"><AccessPoint><Server><LDevice inst=\"LD0\">"
                   "<LN0 lnClass=\"LLN0\" lnType=\"LLN0_T\"><DataSet name=\"DS\">";
    for (const char* f : fcdas)
        s += QByteArray("<FCDA ") + f + "/>";
    s += "</DataSet></LN0>"
         "<LN prefix=\"CB52\" lnClass=\"CSWI\" inst=\"1\" lnType=\"CSWI_T\"/>"
         "<LN prefix=\"ISO89A\" lnClass=\"CSWI\" inst=\"2\" lnType=\"CSWI_T\"/>"
         "<LN lnClass=\"MMXU\" inst=\"1\" lnType=\"MMXU_T\"/>"
         "<LN lnClass=\"MMXU\" inst=\"2\" lnType=\"MMXU_T\"/></LDevice>"
         "<LDevice inst=\"LD1\"><LN0 lnClass=\"LLN0\" lnType=\"LLN0_T\"/></LDevice>"
         "</Server></AccessPoint></IED><DataTypeTemplates>"
         "<LNodeType id=\"LLN0_T\"><DO name=\"Mod\" type=\"ENC\"/></LNodeType>"
         "<LNodeType id=\"CSWI_T\"><DO name=\"Pos\" type=\"DPC\"/></LNodeType>"
         "<LNodeType id=\"MMXU_T\"><DO name=\"TotW\" type=\"MV\"/><DO name=\"A\" type=\"WYE\"/></LNodeType>"
         "<DOType id=\"ENC\"><DA name=\"stVal\" bType=\"Enum\" fc=\"ST\" type=\"Beh\"/>"
         "<DA name=\"q\" bType=\"Quality\" fc=\"ST\"/></DOType>"
         "<DOType id=\"DPC\"><DA name=\"stVal\" bType=\"Dbpos\" fc=\"ST\"/><DA name=\"q\" bType=\"Quality\" fc=\"ST\"/>"
         "<DA name=\"Oper\" bType=\"Struct\" fc=\"CO\" type=\"Oper\"/>"
         "<DA name=\"ctlModel\" bType=\"Enum\" fc=\"CF\" type=\"CtlModels\"/></DOType>"
         "<DOType id=\"MV\"><DA name=\"mag\" bType=\"Struct\" fc=\"MX\" type=\"AV\"/>"
         "<DA name=\"q\" bType=\"Quality\" fc=\"MX\"/><DA name=\"units\" bType=\"Struct\" fc=\"CF\" type=\"Unit\"/>"
         "</DOType>"
         "<DOType id=\"WYE\"><SDO name=\"phsA\" type=\"CMV\"/><SDO name=\"phsB\" type=\"CMV\"/>"
         "<DA name=\"angRef\" bType=\"Enum\" fc=\"CF\" type=\"AngRef\"/>"
         "<DA name=\"d\" bType=\"VisString255\" fc=\"DC\"/></DOType>"
         "<DOType id=\"CMV\"><DA name=\"cVal\" bType=\"Struct\" fc=\"MX\" type=\"Vec\"/>"
         "<DA name=\"q\" bType=\"Quality\" fc=\"MX\"/></DOType>"
         "<DAType id=\"AV\"><BDA name=\"f\" bType=\"FLOAT32\"/></DAType>"
         "<DAType id=\"Vec\"><BDA name=\"mag\" bType=\"Struct\" type=\"AV\"/></DAType>"
         "<DAType id=\"Unit\"><BDA name=\"SIUnit\" bType=\"Enum\" type=\"SIUnit\"/></DAType>"
         "<DAType id=\"Oper\"><BDA name=\"ctlVal\" bType=\"BOOLEAN\"/></DAType>"
         "</DataTypeTemplates></SCL>";
    return s;
}

} // namespace

TEST(Scl_Decoder, Each_Fcda_Gives_The_Member_It_Names_In_Its_Place)
{
    struct TCase
    {
        const char* Fcda;
        const char* Member; // reference, fc, bType; a placeholder has no bType
    };
    const TCase cases[] = {
        // The node by prefix, lnClass and lnInst: not the first CSWI.
        {R"(ldInst="LD0" prefix="ISO89A" lnClass="CSWI" lnInst="2" doName="Pos" daName="stVal" fc="ST")",
         "FLD0/ISO89ACSWI2.Pos.stVal ST Dbpos"},
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="1" doName="Pos" daName="stVal" fc="ST")",
         "FLD0/CB52CSWI1.Pos.stVal ST Dbpos"},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="2" doName="TotW" daName="mag" fc="MX")",
         "FLD0/MMXU2.TotW.mag MX Struct"}, // a structured attribute
        {R"(ldInst="LD1" lnClass="LLN0" doName="Mod" daName="q" fc="ST")", "FLD1/LLN0.Mod.q ST Quality"},
        // Dotted names, part by part.
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW" daName="mag.f" fc="MX")",
         "FLD0/MMXU1.TotW.mag.f MX FLOAT32"},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="A.phsB" daName="cVal.mag.f" fc="MX")",
         "FLD0/MMXU1.A.phsB.cVal.mag.f MX FLOAT32"},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="A.phsB" fc="MX")",
         "FLD0/MMXU1.A.phsB.cVal.mag.f MX FLOAT32"},
        // A whole object: its first leaf of the FCDA's fc, sub-objects first.
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="A" fc="MX")", "FLD0/MMXU1.A.phsA.cVal.mag.f MX FLOAT32"},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="A" fc="CF")", "FLD0/MMXU1.A.angRef CF Enum"},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="A" fc="DC")", "FLD0/MMXU1.A.d DC VisString255"},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW" fc="CF")",
         "FLD0/MMXU1.TotW.units.SIUnit CF Enum"}, // a leaf of a structure, its fc inherited
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="1" doName="Pos" fc="CO")",
         "FLD0/CB52CSWI1.Pos.Oper.ctlVal CO BOOLEAN"},
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="1" doName="Pos" fc="CF")",
         "FLD0/CB52CSWI1.Pos.ctlModel CF Enum"},
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="1" doName="Pos")",
         "FLD0/CB52CSWI1.Pos.stVal ST Dbpos"}, // no fc: any fc
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="1" doName="Pos" daName="q")",
         "FLD0/CB52CSWI1.Pos.q ST Quality"},
        // An fc that differs.
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="1" doName="Pos" daName="stVal" fc="MX")",
         "FLD0/CB52CSWI1.Pos.stVal MX "},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW" fc="ST")", "FLD0/MMXU1.TotW ST "},
        // Nothing of that name where the FCDA says.
        {R"(ldInst="LD9" lnClass="LLN0" doName="Mod" daName="q" fc="ST")", "FLD9/LLN0.Mod.q ST "},
        {R"(ldInst="LD0" lnClass="CSWI" lnInst="1" doName="Pos" daName="stVal" fc="ST")",
         "FLD0/CSWI1.Pos.stVal ST "}, // prefix missing
        {R"(ldInst="LD0" prefix="CB52" lnClass="CSWI" lnInst="2" doName="Pos" fc="ST")", "FLD0/CB52CSWI2.Pos ST "},
        {R"(ldInst="LD0" lnClass="MMXU" doName="TotW" daName="q" fc="MX")", "FLD0/MMXU.TotW.q MX "}, // lnInst missing
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="phsA" fc="MX")", "FLD0/MMXU1.phsA MX "},  // a sub-object
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="A.phsC" fc="MX")", "FLD0/MMXU1.A.phsC MX "},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW.mag" fc="MX")", "FLD0/MMXU1.TotW.mag MX "},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW" daName="f" fc="MX")", "FLD0/MMXU1.TotW.f MX "},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW" daName="mag.i" fc="MX")", "FLD0/MMXU1.TotW.mag.i MX "},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" doName="TotW" daName="mag..f" fc="MX")",
         "FLD0/MMXU1.TotW.mag..f MX "},
        {R"(ldInst="LD0" lnClass="MMXU" lnInst="1" daName="q" fc="MX")", "FLD0/MMXU1..q MX "}, // doName missing
    };
    std::vector<const char*> fcdas;
    for (const TCase& c : cases)
        fcdas.push_back(c.Fcda);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fcda.icd"));
    Write_Test_File(file, Fcda_Scl(fcdas));
    const TIEC_Device dev = Decode_IEC_Device(file);
    const TIEC_DataSet& ds = LN_At(dev, 0, 0).List_DataSet().at(0);
    const QStringList members = Members(ds);
    // One member per FCDA, in FCDA order: a placeholder keeps the place of
    // the FCDA it stands for.
    ASSERT_EQ(members.size(), static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(members[static_cast<qsizetype>(i)], QString::fromUtf8(cases[i].Member)) << cases[i].Fcda;
    EXPECT_EQ(ds.Reference(), "FLD0/LLN0.DS"); // unchanged by the members
    // A resolved member is the attribute of the tree, not a copy.
    EXPECT_EQ(ds.List_DA()[0].DA(), &LN_At(dev, 0, 2).List_DO()[0].List_DA()[0]);
}

TEST(Scl_Decoder, Chooses_An_Ied_By_Name)
{
    const QString file = Test_Data(QStringLiteral("scl/rules.icd"));
    const TIEC_Device e2 = Decode_IEC_Device(file, QStringLiteral("E2"));
    EXPECT_EQ(e2.Name(), "E2");
    ASSERT_EQ(e2.List_LDevice().size(), 1u);
    EXPECT_EQ(LN_At(e2, 0, 0).List_DO()[0].List_DA()[0].Reference(), "E2LD7/LLN0.Mod.stVal");
    // The types are shared by the IEDs of the file.
    EXPECT_EQ(Attributes(LN_At(e2, 0, 0)).size(), 5);

    for (const QString& other : {QStringLiteral("E9"), QStringLiteral("e2"), QString()}) {
        const TIEC_Device d = Decode_IEC_Device(file, other);
        EXPECT_EQ(d.Name(), "E1") << other.toStdString();
        EXPECT_EQ(d.List_LDevice().size(), 3u);
    }
}

TEST(Scl_Decoder, Self_Referencing_Types_Stop_At_The_Repeated_Type)
{
    const TIEC_Device dev = Decode_IEC_Device(Test_Data(QStringLiteral("scl/self_reference.icd")));
    const TIEC_LN& ln = LN_At(dev, 0, 0);
    ASSERT_EQ(ln.List_DO().size(), 3u);

    const TIEC_DO& self = ln.List_DO()[0];
    EXPECT_EQ(Names(self.List_DO()), QStringList({"Again"}));
    EXPECT_TRUE(self.List_DO()[0].List_DO().empty());
    EXPECT_TRUE(self.List_DO()[0].List_DA().empty());
    EXPECT_EQ(Attributes(self), QStringList({"C1LD0/LLN0.Self.x ST BOOLEAN"}));

    const TIEC_DO& ping = ln.List_DO()[1]; // PingDO -> PongDO -> PingDO
    ASSERT_EQ(Names(ping.List_DO()), QStringList({"pong"}));
    EXPECT_EQ(Names(ping.List_DO()[0].List_DO()), QStringList({"ping"}));
    EXPECT_TRUE(ping.List_DO()[0].List_DO()[0].List_DO().empty());
    EXPECT_EQ(Attributes(ping), QStringList({"C1LD0/LLN0.Ping.pong.v ST BOOLEAN"}));

    EXPECT_EQ(
        Attributes(ln.List_DO()[2]),
        QStringList({"C1LD0/LLN0.Val.s MX Struct", "C1LD0/LLN0.Val.s.inner MX Struct",
                     "C1LD0/LLN0.Val.s.leaf MX FLOAT32", "C1LD0/LLN0.Val.a MX Struct", "C1LD0/LLN0.Val.a.b MX Struct",
                     "C1LD0/LLN0.Val.a.b.a MX Struct", "C1LD0/LLN0.Val.a.b.z MX INT8"}));

    EXPECT_EQ(Members(ln.List_DataSet()[0]),
              QStringList({"C1LD0/LLN0.Self.x ST BOOLEAN", "C1LD0/LLN0.Val.s.inner MX Struct"}));
}

namespace {

// An IED whose one data object has a chain of `levels` nested DATypes.
QByteArray Chain_Scl(int levels, int fan_out = 1)
{
    QByteArray s = "<SCL><IED name=\"D\"><AccessPoint><Server><LDevice inst=\"LD\">"
                   "<LN0 lnClass=\"LLN0\" lnType=\"L\"/></LDevice></Server></AccessPoint></IED>"
                   "<DataTypeTemplates><LNodeType id=\"L\"><DO name=\"X\" type=\"DO\"/></LNodeType>"
                   "<DOType id=\"DO\"><DA name=\"d\" bType=\"Struct\" fc=\"MX\" type=\"T0\"/></DOType>";
    for (int i = 0; i < levels; ++i) {
        s += "<DAType id=\"T" + QByteArray::number(i) + "\">";
        for (int k = 0; k < fan_out; ++k)
            s += "<BDA name=\"b" + QByteArray::number(k) + "\" bType=\"Struct\" type=\"T" + QByteArray::number(i + 1) +
                 "\"/>";
        s += "</DAType>";
    }
    s += "</DataTypeTemplates></SCL>";
    return s;
}

QString Error_Of(const std::function<void()>& f)
{
    try {
        f();
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(Scl_Decoder, Deep_Types_Load_Up_To_The_Limit_And_Fail_Clearly_Beyond)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("deep.icd"));
    Write_Test_File(deep, Chain_Scl(90));
    const TIEC_Device dev = Decode_IEC_Device(deep);
    const TIEC_DA* a = &LN_At(dev, 0, 0).List_DO()[0].List_DA()[0];
    int depth = 0;
    while (!a->List_DA().empty()) {
        a = &a->List_DA()[0];
        ++depth;
    }
    EXPECT_EQ(depth, 90);
    EXPECT_TRUE(a->Reference().endsWith(QStringLiteral(".b0.b0")));

    // The error names the type at which building would pass the limit, also
    // when that type was met before at a depth where it fitted: C0 to C49
    // load under "A" and pass the limit under "B", below 60 levels of P.
    QByteArray shallow_then_deep =
        "<SCL><IED name=\"D\"><AccessPoint><Server><LDevice inst=\"LD\"><LN0 lnClass=\"LLN0\" "
        "lnType=\"L\"/></LDevice></Server></AccessPoint></IED><DataTypeTemplates><LNodeType id=\"L\">"
        "<DO name=\"A\" type=\"A\"/><DO name=\"B\" type=\"B\"/></LNodeType>"
        "<DOType id=\"A\"><DA name=\"d\" bType=\"Struct\" type=\"C0\"/></DOType>"
        "<DOType id=\"B\"><DA name=\"d\" bType=\"Struct\" type=\"P0\"/></DOType>";
    for (int i = 0; i < 50; ++i)
        shallow_then_deep += "<DAType id=\"C" + QByteArray::number(i) + "\"><BDA name=\"c\" bType=\"Struct\" type=\"C" +
                             QByteArray::number(i + 1) + "\"/></DAType>";
    for (int i = 0; i < 60; ++i)
        shallow_then_deep += "<DAType id=\"P" + QByteArray::number(i) + "\"><BDA name=\"p\" bType=\"Struct\" type=\"" +
                             (i < 59 ? "P" + QByteArray::number(i + 1) : QByteArray("C0")) + "\"/></DAType>";
    shallow_then_deep += "</DataTypeTemplates></SCL>";
    const struct
    {
        QByteArray Xml;
        const char* Type;
    } cases[] = {{Chain_Scl(5000), "at DAType \"T99\""}, {shallow_then_deep, "at DAType \"C39\""}};
    const QString deeper = dir.filePath(QStringLiteral("deeper.icd"));
    for (const auto& c : cases) {
        Write_Test_File(deeper, c.Xml);
        const QString message = Error_Of([&] { TIEC_Device d = Decode_IEC_Device(deeper); });
        EXPECT_TRUE(message.contains(QStringLiteral("deeper.icd"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("nest deeper than 100"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.Type))) << message.toStdString();
    }
}

TEST(Scl_Decoder, Types_That_Multiply_Beyond_The_Limit_Fail_Clearly)
{
    // Refused from the types' sizes, before anything is built: with the
    // default limit the second file would be 10^40 attributes.
    struct TCase
    {
        QByteArray Xml;
        std::size_t Max_Objects;
        const char* Message;
    } cases[] = {
        {Chain_Scl(30, 2), 10000, "Tessitor opens IEDs of up to 10000"}, // every level doubles: 2^30
        {Chain_Scl(40, 10), TScl_Limits().Max_Objects, "Tessitor opens IEDs of up to 2000000"},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bomb.icd"));
    for (const TCase& c : cases) {
        Write_Test_File(file, c.Xml);
        TIEC_Device dev;
        TScl_Limits limits;
        limits.Max_Objects = c.Max_Objects;
        const QString message = Error_Of([&] { TScl_Decoder::Decode_File(dev, file, QString(), limits); });
        EXPECT_TRUE(message.contains(QLatin1String(c.Message))) << message.toStdString();
        EXPECT_TRUE(dev.List_LDevice().empty()); // nothing half-built
    }
}

namespace {

std::size_t Objects_Below(std::span<const TIEC_DA> list)
{
    std::size_t n = list.size();
    for (const TIEC_DA& a : list)
        n += Objects_Below(a.List_DA());
    return n;
}

std::size_t Objects_Below(std::span<const TIEC_DO> list)
{
    std::size_t n = list.size();
    for (const TIEC_DO& d : list)
        n += Objects_Below(d.List_DO()) + Objects_Below(d.List_DA());
    return n;
}

// Data objects and attributes of the device, all levels.
std::size_t Objects_Of(const TIEC_Device& dev)
{
    std::size_t n = 0;
    for (const TIEC_LDevice& ld : dev.List_LDevice())
        for (const TIEC_LN& ln : ld.List_LN())
            n += Objects_Below(ln.List_DO());
    return n;
}

} // namespace

TEST(Scl_Decoder, The_Object_Limit_Counts_Exactly_What_Is_Built)
{
    // The size is worked out from the types before building: it must be the
    // number built, also where a type containing itself is cut short
    // differently depending on where it is used, and where one type is used
    // by several nodes of the same logical-node type.
    const QByteArray cycles =
        "<SCL><IED name=\"C\"><AccessPoint><Server><LDevice inst=\"LD\">"
        "<LN0 lnClass=\"LLN0\" lnType=\"L\"/><LN lnClass=\"GGIO\" inst=\"1\" lnType=\"L\"/>"
        "</LDevice></Server></AccessPoint></IED><DataTypeTemplates>"
        "<LNodeType id=\"L\"><DO name=\"P\" type=\"Ping\"/><DO name=\"Q\" type=\"Pong\"/>"
        "<DO name=\"W\" type=\"Wrap\"/><DO name=\"W2\" type=\"Wrap\"/></LNodeType>"
        "<DOType id=\"Ping\"><SDO name=\"pong\" type=\"Pong\"/><DA name=\"x\" bType=\"BOOLEAN\"/></DOType>"
        "<DOType id=\"Pong\"><SDO name=\"ping\" type=\"Ping\"/><SDO name=\"leaf\" type=\"Leaf\"/></DOType>"
        "<DOType id=\"Leaf\"><DA name=\"v\" bType=\"Struct\" type=\"S\"/></DOType>"
        "<DOType id=\"Wrap\"><SDO name=\"a\" type=\"Ping\"/><SDO name=\"b\" type=\"Pong\"/>"
        "<SDO name=\"c\" type=\"Leaf\"/><SDO name=\"d\" type=\"Wrap\"/></DOType>"
        "<DAType id=\"S\"><BDA name=\"f\" bType=\"FLOAT32\"/><BDA name=\"again\" bType=\"Struct\" "
        "type=\"S\"/>"
        "</DAType></DataTypeTemplates></SCL>";
    QTemporaryDir dir;
    struct TCase
    {
        const char* What;
        QString File;
        QByteArray Xml; // written to File when not empty
    } cases[] = {
        {"rules", Test_Data(QStringLiteral("scl/rules.icd")), {}},
        {"self reference", Test_Data(QStringLiteral("scl/self_reference.icd")), {}},
        {"cycles used in several places", dir.filePath(QStringLiteral("cycles.icd")), cycles},
        {"shared types", dir.filePath(QStringLiteral("shared.icd")), Chain_Scl(12, 2)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        if (!c.Xml.isEmpty())
            Write_Test_File(c.File, c.Xml);
        const std::size_t built = Objects_Of(Decode_IEC_Device(c.File));
        ASSERT_GT(built, 0u);
        TScl_Limits limits;
        limits.Max_Objects = built;
        TIEC_Device dev;
        TScl_Decoder::Decode_File(dev, c.File, QString(), limits);
        EXPECT_EQ(Objects_Of(dev), built);
        limits.Max_Objects = built - 1;
        const QString message = Error_Of([&] { TScl_Decoder::Decode_File(dev, c.File, QString(), limits); });
        // The message names the limit and how far the count got: one past the
        // limit here, which is the whole IED.
        EXPECT_TRUE(message.contains(QStringLiteral("Tessitor opens IEDs of up to %1").arg(built - 1)))
            << message.toStdString();
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("is too big to open: it has at least (\\d+) data objects"))
                .match(message);
        ASSERT_TRUE(m.hasMatch()) << message.toStdString();
        EXPECT_EQ(m.captured(1).toULongLong(), built);
    }
}

namespace {

// A small file whose types fan out into a million data objects, with
// thousands of FCDAs naming big objects: searched through one by one, they
// would take minutes.
//  - LLN0's DO "Big": a DA "st" of DAType D0; D0 to D4 each hold ten BDAs
//    "b<level>_0" to "b<level>_9" of the next type: 111 110 attributes, all
//    of fc MX.
//  - LLN0's DO "Root": DOTypes T0 to T5 each hold ten SDOs "a<level>_0" to
//    "a<level>_9" of the next type and a DA "q" (fc ST); T1 also a DA "c"
//    (fc CF), after its sub-objects; T6 is empty: 1 111 111 data objects.
//  - The data set: `missing` FCDAs naming Root with an fc none of its leaves
//    has, four that resolve (three far into the trees), and `missing` naming
//    Big with an fc none of its leaves has.
QByteArray Hostile_Scl(int missing)
{
    QByteArray s = "<SCL><IED name=\"H\"><AccessPoint><Server><LDevice inst=\"LD\">"
                   "<LN0 lnClass=\"LLN0\" lnType=\"L\"><DataSet name=\"DS\">";
    const auto fcda = [&](const char* do_name, const char* da_name, const char* fc) {
        s += QByteArray("<FCDA ldInst=\"LD\" lnClass=\"LLN0\" doName=\"") + do_name + '"';
        if (*da_name)
            s += QByteArray(" daName=\"") + da_name + '"';
        s += QByteArray(" fc=\"") + fc + "\"/>";
    };
    for (int i = 0; i < missing; ++i)
        fcda("Root", "", "MX");
    fcda("Root", "", "CF");
    fcda("Root.a0_0.a1_0.a2_3", "", "ST");
    fcda("Big", "st.b0_0.b1_0.b2_7", "MX");
    fcda("Big", "", "MX");
    for (int i = 0; i < missing; ++i)
        fcda("Big", "", "ST");
    s += "</DataSet></LN0></LDevice></Server></AccessPoint></IED><DataTypeTemplates>"
         "<LNodeType id=\"L\"><DO name=\"Big\" type=\"B\"/><DO name=\"Root\" type=\"T0\"/></LNodeType>"
         "<DOType id=\"B\"><DA name=\"st\" bType=\"Struct\" fc=\"MX\" type=\"D0\"/></DOType>";
    for (int level = 0; level < 6; ++level) {
        s += "<DOType id=\"T" + QByteArray::number(level) + "\">";
        for (int k = 0; k < 10; ++k)
            s += "<SDO name=\"a" + QByteArray::number(level) + '_' + QByteArray::number(k) + "\" type=\"T" +
                 QByteArray::number(level + 1) + "\"/>";
        s += "<DA name=\"q\" bType=\"BOOLEAN\" fc=\"ST\"/>";
        if (level == 1)
            s += "<DA name=\"c\" bType=\"INT32\" fc=\"CF\"/>";
        s += "</DOType>";
    }
    s += "<DOType id=\"T6\"/>";
    for (int level = 0; level < 5; ++level) {
        s += "<DAType id=\"D" + QByteArray::number(level) + "\">";
        for (int k = 0; k < 10; ++k)
            s += "<BDA name=\"b" + QByteArray::number(level) + '_' + QByteArray::number(k) +
                 "\" bType=\"Struct\" type=\"D" + QByteArray::number(level + 1) + "\"/>";
        s += "</DAType>";
    }
    s += "</DataTypeTemplates></SCL>";
    return s;
}

} // namespace

TEST(Scl_Decoder, Hostile_Fan_Out_With_Thousands_Of_Members_Loads_At_Once)
{
    constexpr int missing = 5000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hostile.icd"));
    Write_Test_File(file, Hostile_Scl(missing));
    const TIEC_Device dev = Decode_IEC_Device(file);
    const TIEC_LN& lln0 = LN_At(dev, 0, 0);
    // Below Root: 1 111 110 data objects, the 111 110 attributes "q" of those
    // with types T1 to T5, and the ten "c" of those of T1.
    EXPECT_EQ(Objects_Below(lln0.List_DO()[1].List_DO()), 1222230u);

    // The members that resolve are the first leaf of their fc in the tree's
    // order, far beyond where a short search gives way to a table.
    ASSERT_EQ(lln0.List_DataSet().size(), 1u);
    const QStringList members = Members(lln0.List_DataSet()[0]);
    ASSERT_EQ(members.size(), 2 * missing + 4);
    EXPECT_EQ(
        members.mid(missing - 1, 6),
        QStringList({"HLD/LLN0.Root MX ", "HLD/LLN0.Root.a0_0.c CF INT32",
                     "HLD/LLN0.Root.a0_0.a1_0.a2_3.a3_0.a4_0.q ST BOOLEAN", "HLD/LLN0.Big.st.b0_0.b1_0.b2_7 MX Struct",
                     "HLD/LLN0.Big.st.b0_0.b1_0.b2_0.b3_0.b4_0 MX Struct", "HLD/LLN0.Big ST "}));
    EXPECT_EQ(members.count(QStringLiteral("HLD/LLN0.Root MX ")), missing);
    EXPECT_EQ(members.count(QStringLiteral("HLD/LLN0.Big ST ")), missing);
}

TEST(Scl_Decoder, Many_Logical_Devices_Data_Sets_And_Children_Resolve_To_The_First_Of_A_Name)
{
    // Enough of each that they are looked up in tables: the first of a name
    // still wins. The first logical device "X" has an LLN0 without data
    // objects, the second one its Mod; the first data set "D" is published.
    // LLN0 has 40 data objects, "Dup" twice; the data object "W" 40
    // attributes, "z" twice.
    QByteArray s = "<SCL><IED name=\"M\"><AccessPoint><Server>"
                   "<LDevice inst=\"L0\"><LN0 lnClass=\"LLN0\" lnType=\"L\"><DataSet name=\"D\">"
                   "<FCDA ldInst=\"X\" lnClass=\"LLN0\" doName=\"Mod\"/>"
                   "<FCDA ldInst=\"L3\" lnClass=\"LLN0\" doName=\"Mod\"/>"
                   "<FCDA ldInst=\"L1\" lnClass=\"LLN0\" doName=\"Dup\" fc=\"ST\"/>"
                   "<FCDA ldInst=\"L1\" lnClass=\"LLN0\" doName=\"W\" daName=\"z\"/></DataSet>";
    for (int i = 0; i < 18; ++i)
        s += "<DataSet name=\"S" + QByteArray::number(i) + "\"/>";
    s += "<DataSet name=\"D\"/><GSEControl name=\"G\" datSet=\"D\"/></LN0></LDevice>";
    for (int i = 1; i < 18; ++i)
        s += "<LDevice inst=\"L" + QByteArray::number(i) + "\"><LN0 lnClass=\"LLN0\" lnType=\"L\"/></LDevice>";
    s += "<LDevice inst=\"X\"><LN0 lnClass=\"LLN0\" lnType=\"E\"/></LDevice>"
         "<LDevice inst=\"X\"><LN0 lnClass=\"LLN0\" lnType=\"L\"/></LDevice>"
         "</Server></AccessPoint></IED><DataTypeTemplates><LNodeType id=\"E\"/>"
         "<LNodeType id=\"L\"><DO name=\"Mod\" type=\"ENC\"/><DO name=\"W\" type=\"Wide\"/>";
    for (int i = 0; i < 38; ++i)
        s += i == 34   ? "<DO name=\"Dup\" type=\"ENC\"/>"
             : i == 36 ? "<DO name=\"Dup\" type=\"Other\"/>"
                       : "<DO name=\"F" + QByteArray::number(i) + "\" type=\"ENC\"/>";
    s += "</LNodeType><DOType id=\"ENC\"><DA name=\"stVal\" bType=\"Enum\" fc=\"ST\"/></DOType>"
         "<DOType id=\"Other\"><DA name=\"other\" bType=\"BOOLEAN\" fc=\"ST\"/></DOType><DOType id=\"Wide\">";
    for (int i = 0; i < 40; ++i)
        s += i == 34   ? "<DA name=\"z\" bType=\"INT32\" fc=\"ST\"/>"
             : i == 36 ? "<DA name=\"z\" bType=\"FLOAT32\" fc=\"MX\"/>"
                       : "<DA name=\"a" + QByteArray::number(i) + "\" bType=\"BOOLEAN\" fc=\"ST\"/>";
    s += "</DOType></DataTypeTemplates></SCL>";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("many.icd"));
    Write_Test_File(file, s);
    const TIEC_Device dev = Decode_IEC_Device(file);
    ASSERT_EQ(dev.List_LDevice().size(), 20u);
    const std::vector<TIEC_DataSet>& sets = LN_At(dev, 0, 0).List_DataSet();
    ASSERT_EQ(sets.size(), 20u);
    EXPECT_EQ(Members(sets.front()), QStringList({"MX/LLN0.Mod  ", "ML3/LLN0.Mod.stVal ST Enum",
                                                  "ML1/LLN0.Dup.stVal ST Enum", "ML1/LLN0.W.z ST INT32"}));
    EXPECT_EQ(sets.front().GooseName(), "G");
    EXPECT_EQ(sets.back().GooseName(), "");
}

namespace {

// "subNetwork/apName ip mask gateway" of each access point, then its GSE
// blocks as "  ldInst/cbName mac appid vlan".
QStringList Addresses(const TIEC_Device& dev)
{
    QStringList out;
    for (const TIEC_AP_Address& ap : dev.List_AP_Address()) {
        out << ap.SubNetwork + QLatin1Char('/') + ap.apName + QLatin1Char(' ') + ap.IP + QLatin1Char(' ') +
                   ap.IP_Subnet + QLatin1Char(' ') + ap.IP_Gateway;
        for (const TIEC_GSE_Address& g : ap.List_GSE)
            out << QStringLiteral("  ") + g.ldInst + QLatin1Char('/') + g.cbName + QLatin1Char(' ') + g.MAC_Address +
                       QLatin1Char(' ') + g.APPID + QLatin1Char(' ') + g.VLAN_ID;
    }
    return out;
}

} // namespace

TEST(Scl_Decoder, Addresses_Come_From_The_Communication_Section)
{
    const QByteArray ieds = "<IED name=\"A\"><AccessPoint name=\"P1\"><Server><LDevice inst=\"LD0\"/></Server>"
                            "</AccessPoint></IED><IED name=\"B\"/><IED name=\"C\"/>";
    // A's station bus access point has no IP address but publishes GOOSE;
    // its process bus one has (with a second "IP", which does not count);
    // a third has one too. B is connected without an address; C is not
    // connected; a nameless IED is not either, whatever a nameless
    // ConnectedAP says.
    const QByteArray communication =
        "<Communication><SubNetwork name=\"Station\" type=\"8-MMS\">"
        "<ConnectedAP iedName=\"A\" apName=\"P1\"><Address><P type=\"OSI-PSEL\">00000001</P></Address>"
        "<GSE ldInst=\"LD0\" cbName=\"GC1\"><Address><P type=\"VLAN-PRIORITY\">4</P>"
        "<P type=\"MAC-Address\">01-0C-CD-01-00-01</P><P type=\"APPID\">3001</P><P type=\"VLAN-ID\">005</P></Address>"
        "<MinTime unit=\"s\" multiplier=\"m\">4</MinTime></GSE><GSE cbName=\"GC2\"/></ConnectedAP>"
        "<ConnectedAP iedName=\"B\" apName=\"S1\"/><ConnectedAP apName=\"S1\"><Address><P type=\"IP\">10.0.0.99</P>"
        "</Address></ConnectedAP></SubNetwork><SubNetwork name=\"Process\">"
        "<ConnectedAP iedName=\"A\" apName=\"P2\"><Address><P type=\"IP-SUBNET\">255.255.255.0</P>"
        "<P type=\"IP\">\n\t10.0.0.5 </P><P type=\"IP-GATEWAY\">10.0.0.1</P><P type=\"IP\">10.9.9.9</P></Address>"
        "</ConnectedAP><ConnectedAP iedName=\"A\" apName=\"P3\"><Address><P type=\"IP\">10.0.1.5</P></Address>"
        "</ConnectedAP></SubNetwork></Communication>";
    struct TCase
    {
        const char* What;
        QByteArray Xml;
        const char* IED;
        QStringList Addresses;
        const char* IP; // of the access point a client reaches the IED at
    };
    const QByteArray dtt = "<DataTypeTemplates/>";
    const TCase cases[] = {
        {"an IED with access points on two subnetworks",
         "<SCL>" + communication + ieds + dtt + "</SCL>",
         "A",
         {"Station/P1   ", "  LD0/GC1 01-0C-CD-01-00-01 3001 005", "  /GC2   ",
          "Process/P2 10.0.0.5 255.255.255.0 10.0.0.1", "Process/P3 10.0.1.5  "},
         "10.0.0.5"},
        {"an IED connected without an address",
         "<SCL>" + ieds + dtt + communication + "</SCL>",
         "B",
         {"Station/S1   "},
         ""},
        {"an IED not connected", "<SCL>" + ieds + communication + dtt + "</SCL>", "C", {}, ""},
        {"a nameless IED", "<SCL><IED/>" + communication + dtt + "</SCL>", "", {}, ""},
        {"a file without a Communication section", "<SCL>" + ieds + dtt + "</SCL>", "A", {}, ""},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QStringLiteral("comm.scd"));
        Write_Test_File(file, c.Xml);
        TScl_File scl;
        ASSERT_TRUE(scl.Load(file));
        TIEC_Device dev;
        scl.Decode(dev, QString::fromUtf8(c.IED)); // the nameless IED: the first
        EXPECT_EQ(dev.Name(), QString::fromUtf8(c.IED)) << c.What;
        EXPECT_EQ(Addresses(dev), c.Addresses) << c.What;
        EXPECT_EQ(dev.IP_Address(), QString::fromUtf8(c.IP)) << c.What;
        EXPECT_EQ(dev.Server_Address() != nullptr, *c.IP != '\0') << c.What;
        if (dev.Server_Address()) {
            EXPECT_EQ(dev.Server_Address(), &dev.List_AP_Address()[1]) << c.What;
        }
    }
}

TEST(Scl_Decoder, Files_Without_What_It_Needs_Give_The_Empty_Or_Named_Device)
{
    struct TCase
    {
        const char* What;
        QByteArray Xml;
        const char* Name;
        std::size_t LDevices;
    };
    const QByteArray dtt = "<DataTypeTemplates/>";
    const QByteArray ied = "<IED name=\"E1\"><AccessPoint><Server><LDevice inst=\"LD0\"/></Server></AccessPoint></IED>";
    const TCase cases[] = {
        {"usual order", "<SCL>" + ied + dtt + "</SCL>", "E1", 1},
        {"types before the IED", "<SCL>" + dtt + ied + "</SCL>", "E1", 1},
        {"default SCL namespace", "<SCL xmlns=\"http://www.iec.ch/61850/2003/SCL\">" + ied + dtt + "</SCL>", "E1", 1},
        {"2006 namespace and comments",
         "<?xml version=\"1.0\"?><!-- c --><SCL xmlns=\"http://www.iec.ch/61850/2006/SCL\"><!-- c -->" + ied + dtt +
             "</SCL>",
         "E1", 1},
        {"root not SCL", "<Other>" + ied + dtt + "</Other>", "", 0},
        {"no IED", "<SCL>" + dtt + "</SCL>", "", 0},
        {"no DataTypeTemplates", "<SCL>" + ied + "</SCL>", "", 0},
        {"IED without AccessPoint", "<SCL><IED name=\"E1\"/>" + dtt + "</SCL>", "E1", 0},
        {"AccessPoint without Server", "<SCL><IED name=\"E1\"><AccessPoint/></IED>" + dtt + "</SCL>", "E1", 0},
        {"IED without name",
         "<SCL><IED><AccessPoint><Server><LDevice inst=\"A\"/></Server></AccessPoint></IED>" + dtt + "</SCL>", "", 1},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QStringLiteral("case.icd"));
        Write_Test_File(file, c.Xml);
        const TIEC_Device dev = Decode_IEC_Device(file);
        EXPECT_EQ(dev.Name(), QString::fromUtf8(c.Name)) << c.What;
        EXPECT_EQ(dev.List_LDevice().size(), c.LDevices) << c.What;
        EXPECT_EQ(dev.FileName(), "case.icd") << c.What;
    }
}

TEST(Scl_Decoder, Missing_File_Gives_The_Empty_Device_And_Broken_Files_The_Error)
{
    const TIEC_Device missing = Decode_IEC_Device(QStringLiteral("/nonexistent/dir/none.icd"));
    EXPECT_EQ(missing.Name(), "");
    EXPECT_EQ(missing.FileName(), "none.icd");
    EXPECT_TRUE(missing.List_LDevice().empty());

    struct TCase
    {
        QString File;
        const char* Expected;
    };
    QTemporaryDir dir;
    Write_Test_File(dir.filePath(QStringLiteral("empty.icd")), QByteArray());
    const TCase cases[] = {
        {Test_Data(QStringLiteral("scl/malformed.icd")), "malformed.icd: line 5: "},
        {dir.filePath(QStringLiteral("empty.icd")), "empty.icd: line 1: "},
        {dir.path(), "cannot be read"},
    };
    for (const TCase& c : cases) {
        const QString message = Error_Of([&] { TIEC_Device d = Decode_IEC_Device(c.File); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Expected))) << message.toStdString();
    }
}

TEST(Scl_Decoder, Attribute_Texts_Are_Decoded_As_Xml_Says)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texts.icd"));
    // Latin-1 by declaration, a character reference and an entity.
    Write_Test_File(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SCL><IED name=\"Z\xE9&#x4E2D;&lt;\">"
                          "<AccessPoint><Server><LDevice inst=\"L\tD\"/></Server></AccessPoint></IED>"
                          "<DataTypeTemplates/></SCL>");
    const TIEC_Device dev = Decode_IEC_Device(file);
    EXPECT_EQ(dev.Name(), QString::fromUtf8("Z\xC3\xA9\xE4\xB8\xAD<"));
    EXPECT_EQ(dev.List_LDevice()[0].Name(), "L D"); // attribute whitespace normalised
}

TEST(Scl_Decoder, Device_Moves_Without_Invalidating_Members)
{
    TIEC_Device dev = Decode_IEC_Device(Test_Data(QStringLiteral("scl/rules.icd")));
    const TIEC_DataSet_Member* member = &LN_At(dev, 0, 0).List_DataSet()[0].List_DA()[1];
    const TIEC_DA* attribute = member->DA();
    std::vector<TIEC_Device> list;
    list.push_back(std::move(dev));
    list.emplace_back(); // grows the list: the devices move again
    const TIEC_DataSet& ds = LN_At(list[0], 0, 0).List_DataSet()[0];
    EXPECT_EQ(&ds.List_DA()[1], member);
    EXPECT_EQ(ds.List_DA()[1].DA(), attribute);
    EXPECT_EQ(attribute, LN_At(list[0], 0, 1).List_DO()[0].Find_First_DA());
}

namespace {

// The twin of an SCL file whose elements carry the prefix "scl", bound to the
// SCL namespace on the root in place of the default namespace, as some SCL
// editors write files. Elements already prefixed (vendor data) keep theirs.
QByteArray Prefixed_Twin(const QByteArray& plain)
{
    QString text = QString::fromUtf8(plain);
    text.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z_][\\w.-]*)(?=[\\s/>])")),
                 QStringLiteral("<\\1scl:\\2"));
    text.replace(QStringLiteral("xmlns=\"http://www.iec.ch/61850/2003/SCL\""),
                 QStringLiteral("xmlns:scl=\"http://www.iec.ch/61850/2003/SCL\""));
    return text.toUtf8();
}

} // namespace

TEST(Scl_Decoder, Prefixed_File_Decodes_Like_Its_Unprefixed_Twin)
{
    QTemporaryDir dir;
    for (const char* fixture : {"rules.icd", "two_ieds.scd"}) {
        SCOPED_TRACE(fixture);
        const QString plain = Test_Data(QStringLiteral("scl/") + QLatin1String(fixture));
        const QByteArray twin_bytes = Prefixed_Twin(Read_Test_File(plain));
        ASSERT_TRUE(twin_bytes.contains("<scl:SCL xmlns:scl=")) << "the twin is not prefixed";
        ASSERT_FALSE(twin_bytes.contains("<IED"));
        // Same file name: the name is part of the model.
        const QString twin = dir.filePath(QLatin1String(fixture));
        Write_Test_File(twin, twin_bytes);

        TScl_File a, b;
        ASSERT_TRUE(a.Load(plain));
        ASSERT_TRUE(b.Load(twin));
        const QStringList names = a.IED_Names();
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(b.IED_Names(), names);
        EXPECT_EQ(List_IED_Names(twin), names);
        EXPECT_TRUE(b.Has_Data_Type_Templates());
        for (const QString& name : names) {
            TIEC_Device from_plain, from_twin;
            a.Decode(from_plain, name);
            b.Decode(from_twin, name);
            EXPECT_FALSE(from_plain.List_LDevice().empty()) << name.toStdString();
            EXPECT_EQ(Scl_Json(from_twin), Scl_Json(from_plain)) << name.toStdString();
            EXPECT_EQ(Scl_Communication_Json(from_twin), Scl_Communication_Json(from_plain)) << name.toStdString();
        }
        EXPECT_EQ(Scl_Json(Decode_IEC_Device(twin)), Scl_Json(Decode_IEC_Device(plain)));
    }
}

TEST(Scl_Decoder, Elements_Are_Read_By_Their_Name_In_The_Scl_Namespace)
{
    struct TCase
    {
        const char* What;
        QByteArray Xml;
        const char* Name;
        std::size_t LDevices;
    };
    const QByteArray ns = "\"http://www.iec.ch/61850/2003/SCL\"";
    // An IED of one logical device, its elements prefixed by p (with the colon).
    const auto ied = [](const QByteArray& p) {
        return "<" + p + "IED name=\"E1\"><" + p + "AccessPoint><" + p + "Server><" + p + "LDevice inst=\"LD0\"/></" +
               p + "Server></" + p + "AccessPoint></" + p + "IED>";
    };
    const TCase cases[] = {
        {"prefix scl", "<scl:SCL xmlns:scl=" + ns + ">" + ied("scl:") + "<scl:DataTypeTemplates/></scl:SCL>", "E1", 1},
        {"any prefix name",
         "<x61850:SCL xmlns:x61850=" + ns + ">" + ied("x61850:") + "<x61850:DataTypeTemplates/></x61850:SCL>", "E1", 1},
        {"a prefix declared and not used",
         "<SCL xmlns=" + ns + " xmlns:scl=" + ns + ">" + ied("") + "<DataTypeTemplates/></SCL>", "E1", 1},
        {"default namespace and a prefix for it",
         "<SCL xmlns=" + ns + " xmlns:s=" + ns + ">" + ied("s:") + "<DataTypeTemplates/></SCL>", "E1", 1},
        {"two prefixes for it",
         "<a:SCL xmlns:a=" + ns + " xmlns:b=" + ns + ">" + ied("b:") + "<a:DataTypeTemplates/></a:SCL>", "E1", 1},
        {"prefixed root, default namespace for the rest",
         "<scl:SCL xmlns:scl=" + ns + " xmlns=" + ns + ">" + ied("") + "<DataTypeTemplates/></scl:SCL>", "E1", 1},
        {"elements of another namespace are not SCL's",
         "<scl:SCL xmlns:scl=" + ns +
             " xmlns:e=\"urn:ext\"><scl:IED name=\"E1\"><scl:AccessPoint><scl:Server>"
             "<e:LDevice inst=\"X\"/><scl:LDevice "
             "inst=\"LD0\"/></scl:Server></scl:AccessPoint></scl:IED><scl:DataTypeTemplates/>"
             "</scl:SCL>",
         "E1", 1},
        {"unprefixed elements of a prefixed file are in no namespace",
         "<scl:SCL xmlns:scl=" + ns + ">" + ied("") + "<scl:DataTypeTemplates/></scl:SCL>", "", 0},
        {"prefix bound to another namespace",
         "<scl:SCL xmlns:scl=\"urn:other\">" + ied("scl:") + "<scl:DataTypeTemplates/></scl:SCL>", "", 0},
        {"prefix bound to nothing", "<scl:SCL>" + ied("scl:") + "<scl:DataTypeTemplates/></scl:SCL>", "", 0},
        {"root of another namespace",
         "<o:SCL xmlns:o=\"urn:other\" xmlns:scl=" + ns + ">" + ied("scl:") + "<scl:DataTypeTemplates/></o:SCL>", "",
         0},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QStringLiteral("case.icd"));
        Write_Test_File(file, c.Xml);
        const TIEC_Device dev = Decode_IEC_Device(file);
        EXPECT_EQ(dev.Name(), QString::fromUtf8(c.Name)) << c.What;
        EXPECT_EQ(dev.List_LDevice().size(), c.LDevices) << c.What;
        EXPECT_EQ(List_IED_Names(file).size(), *c.Name ? 1 : 0) << c.What;
    }
}
