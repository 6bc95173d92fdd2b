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

QStringList Members(const TIEC_DataSet& ds)
{
    QStringList out;
    for (const TIEC_DA* a : ds.List_DA())
        out << a->Reference() + QLatin1Char(' ') + a->FC() + QLatin1Char(' ') + a->bType();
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
        Device = std::make_unique<TIEC_Device>(Test_Data(QStringLiteral("scl/rules.icd")));
        Dev = Device.get();
    }
    static void TearDownTestSuite() { Device.reset(); }
    static inline std::unique_ptr<TIEC_Device> Device;
    static inline const TIEC_Device* Dev = nullptr;
};

} // namespace

TEST_F(Rules, ReadsOnlyTheFirstIedAndItsFirstAccessPoint)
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

TEST_F(Rules, LogicalNodesInDocumentOrderWithTheirAttributes)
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

TEST_F(Rules, ReferencesAreConcatenatedWithInheritedFc)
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

TEST_F(Rules, OwnFcOfASubAttributeWinsOverItsParents)
{
    QStringList got = Attributes(LN_At(*Dev, 1, 1));
    EXPECT_EQ(got, QStringList({"E1LD1/Q0XCBR1.Pos.stVal ST Dbpos", "E1LD1/Q0XCBR1.Pos.Oper CO Struct",
                                "E1LD1/Q0XCBR1.Pos.Oper.ctlVal CO BOOLEAN", "E1LD1/Q0XCBR1.Pos.Oper.origin CO Struct",
                                "E1LD1/Q0XCBR1.Pos.Oper.origin.orCat CO Enum",
                                "E1LD1/Q0XCBR1.Pos.Oper.origin.orIdent SP Octet64"}));
}

TEST_F(Rules, LogicalNodeZeroAndDuplicatedOrSharedTypeIds)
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

TEST_F(Rules, DataSetMembersResolveAsTheFcdaRulesSay)
{
    const TIEC_LN& lln0 = LN_At(*Dev, 0, 0);
    ASSERT_EQ(lln0.List_DataSet().size(), 2u);
    const TIEC_DataSet& ds1 = lln0.List_DataSet()[0];
    EXPECT_EQ(ds1.Name(), "DS1");
    EXPECT_EQ(ds1.Reference(), "E1LD0/LLN0.DS1");
    EXPECT_EQ(Members(ds1), QStringList({
                                "E1LD0/MMXU1.TotW.mag MX Struct",           // lnInst 2 ignored: first MMXU
                                "E1LD0/MMXU1.TotW.mag.f MX FLOAT32",        // doName only: first leaf
                                                                            // dotted daName, dotted doName,
                                                                            // a data object of sub-objects only:
                                                                            // nothing
                                "E1LD0/MMXU1.A.phsA.cVal.mag.f MX FLOAT32", // pre-order through sub-objects
                                "E1LD1/Q0XCBR1.Pos.stVal ST Dbpos",         // a logical device later in the file
                                "E1LD0/LLN0.Mod.stVal ST Enum",
                            }));
    // Members are the very objects of the tree, not copies.
    const TIEC_DO* totw =
        Dev->Find_LDevice(QStringLiteral("LD0"))->Find_LN(QStringLiteral("MMXU"))->Find_DO(QStringLiteral("TotW"));
    ASSERT_NE(totw, nullptr);
    EXPECT_EQ(ds1.List_DA()[0], totw->Find_DA(QStringLiteral("mag")));
    EXPECT_EQ(ds1.List_DA()[1], totw->Find_First_DA());

    EXPECT_EQ(lln0.List_DataSet()[1].Name(), "DS&2");
    EXPECT_EQ(Members(lln0.List_DataSet()[1]), QStringList({"E1LD0/LLN0.Mod.q ST Quality"}));
    // A data set of an LN: lnClass only, prefix and inst left out.
    EXPECT_EQ(LN_At(*Dev, 0, 1).List_DataSet()[0].Reference(), "E1LD0/MMXU.DS_MMXU");
}

TEST_F(Rules, GooseNameFromTheLastControlBlockOfTheSameNode)
{
    const TIEC_LN& lln0 = LN_At(*Dev, 0, 0);
    EXPECT_EQ(lln0.List_DataSet()[0].GooseName(), "GC_late");
    EXPECT_EQ(lln0.List_DataSet()[1].GooseName(), "");              // only control blocks without a name
    EXPECT_EQ(LN_At(*Dev, 0, 1).List_DataSet()[0].GooseName(), ""); // GC_elsewhere is in LLN0
}

TEST_F(Rules, LookUpsTakeTheFirstMatchInPreOrder)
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

TEST(Scl_Decoder, ChoosesAnIedByName)
{
    const QString file = Test_Data(QStringLiteral("scl/rules.icd"));
    const TIEC_Device e2(file, QStringLiteral("E2"));
    EXPECT_EQ(e2.Name(), "E2");
    ASSERT_EQ(e2.List_LDevice().size(), 1u);
    EXPECT_EQ(LN_At(e2, 0, 0).List_DO()[0].List_DA()[0].Reference(), "E2LD7/LLN0.Mod.stVal");
    // The types are shared by the IEDs of the file.
    EXPECT_EQ(Attributes(LN_At(e2, 0, 0)).size(), 5);

    for (const QString& other : {QStringLiteral("E9"), QStringLiteral("e2"), QString()}) {
        const TIEC_Device d(file, other);
        EXPECT_EQ(d.Name(), "E1") << other.toStdString();
        EXPECT_EQ(d.List_LDevice().size(), 3u);
    }
}

TEST(Scl_Decoder, SelfReferencingTypesStopAtTheRepeatedType)
{
    const TIEC_Device dev(Test_Data(QStringLiteral("scl/self_reference.icd")));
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

TEST(Scl_Decoder, DeepTypesLoadUpToTheLimitAndFailClearlyBeyond)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("deep.icd"));
    Write_Test_File(deep, Chain_Scl(90));
    const TIEC_Device dev(deep);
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
        const QString message = Error_Of([&] { TIEC_Device d(deeper); });
        EXPECT_TRUE(message.contains(QStringLiteral("deeper.icd"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("nest deeper than 100"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1String(c.Type))) << message.toStdString();
    }
}

TEST(Scl_Decoder, TypesThatMultiplyBeyondTheLimitFailClearly)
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

TEST(Scl_Decoder, TheObjectLimitCountsExactlyWhatIsBuilt)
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
        const std::size_t built = Objects_Of(TIEC_Device(c.File));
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
// thousands of FCDAs naming objects that are not there: searched for in the
// tree one by one, they took minutes.
//  - LLN0's DO "Big": a DA "st" of DAType D0; D0 to D4 each hold ten BDAs
//    "b<level>_0" to "b<level>_9" of the next type: 111 110 attributes.
//  - LLN0's DO "Root": DOTypes T0 to T5 each hold ten SDOs "a<level>_0" to
//    "a<level>_9" of the next type and a DA "q"; T6 is empty: 1 111 111 data
//    objects.
//  - The data set: `missing` FCDAs naming no attribute of Big, three that
//    resolve, each far into its tree and with namesakes further on, and
//    `missing` naming no data object.
QByteArray Hostile_Scl(int missing)
{
    QByteArray s = "<SCL><IED name=\"H\"><AccessPoint><Server><LDevice inst=\"LD\">"
                   "<LN0 lnClass=\"LLN0\" lnType=\"L\"><DataSet name=\"DS\">";
    const auto fcda = [&](const char* do_name, const char* da_name) {
        s += QByteArray("<FCDA ldInst=\"LD\" lnClass=\"LLN0\" doName=\"") + do_name + '"';
        if (*da_name)
            s += QByteArray(" daName=\"") + da_name + '"';
        s += " fc=\"ST\"/>";
    };
    for (int i = 0; i < missing; ++i)
        fcda("Big", "nowhere");
    fcda("a2_3", "");
    fcda("Big", "b2_7");
    fcda("a4_9", "");
    for (int i = 0; i < missing; ++i)
        fcda("Nowhere", "");
    s += "</DataSet></LN0></LDevice></Server></AccessPoint></IED><DataTypeTemplates>"
         "<LNodeType id=\"L\"><DO name=\"Big\" type=\"B\"/><DO name=\"Root\" type=\"T0\"/></LNodeType>"
         "<DOType id=\"B\"><DA name=\"st\" bType=\"Struct\" fc=\"MX\" type=\"D0\"/></DOType>";
    for (int level = 0; level < 6; ++level) {
        s += "<DOType id=\"T" + QByteArray::number(level) + "\">";
        for (int k = 0; k < 10; ++k)
            s += "<SDO name=\"a" + QByteArray::number(level) + '_' + QByteArray::number(k) + "\" type=\"T" +
                 QByteArray::number(level + 1) + "\"/>";
        s += "<DA name=\"q\" bType=\"BOOLEAN\" fc=\"ST\"/></DOType>";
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

TEST(Scl_Decoder, HostileFanOutWithThousandsOfMissingMembersLoadsAtOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hostile.icd"));
    Write_Test_File(file, Hostile_Scl(5000));
    const TIEC_Device dev(file);
    const TIEC_LN& lln0 = LN_At(dev, 0, 0);
    // Below Root: 1 111 110 data objects and the 111 110 attributes "q" of
    // those with types T1 to T5.
    EXPECT_EQ(Objects_Below(lln0.List_DO()[1].List_DO()), 1222220u);

    // The members that resolve are the first match in pre-order, as the
    // searches of the model find them.
    ASSERT_EQ(lln0.List_DataSet().size(), 1u);
    const TIEC_DataSet& ds = lln0.List_DataSet()[0];
    EXPECT_EQ(Members(ds),
              QStringList({"HLD/LLN0.Root.a0_0.a1_0.a2_3.q ST BOOLEAN", "HLD/LLN0.Big.st.b0_0.b1_0.b2_7 MX Struct",
                           "HLD/LLN0.Root.a0_0.a1_0.a2_0.a3_0.a4_9.q ST BOOLEAN"}));
    ASSERT_EQ(ds.List_DA().size(), 3u);
    EXPECT_EQ(ds.List_DA()[0], lln0.Find_DO(QStringLiteral("a2_3"))->Find_First_DA());
    EXPECT_EQ(ds.List_DA()[1], lln0.Find_DO(QStringLiteral("Big"))->Find_DA(QStringLiteral("b2_7")));
}

TEST(Scl_Decoder, ManyLogicalDevicesAndDataSetsResolveToTheFirstOfAName)
{
    // Enough of each that they are looked up in tables: the first of a name
    // still wins. The first logical device "X" has an LLN0 without data
    // objects, the second one its Mod; the first data set "D" is published.
    QByteArray s = "<SCL><IED name=\"M\"><AccessPoint><Server>"
                   "<LDevice inst=\"L0\"><LN0 lnClass=\"LLN0\" lnType=\"L\"><DataSet name=\"D\">"
                   "<FCDA ldInst=\"X\" lnClass=\"LLN0\" doName=\"Mod\"/>"
                   "<FCDA ldInst=\"L3\" lnClass=\"LLN0\" doName=\"Mod\"/></DataSet>";
    for (int i = 0; i < 18; ++i)
        s += "<DataSet name=\"S" + QByteArray::number(i) + "\"/>";
    s += "<DataSet name=\"D\"/><GSEControl name=\"G\" datSet=\"D\"/></LN0></LDevice>";
    for (int i = 1; i < 18; ++i)
        s += "<LDevice inst=\"L" + QByteArray::number(i) + "\"><LN0 lnClass=\"LLN0\" lnType=\"L\"/></LDevice>";
    s += "<LDevice inst=\"X\"><LN0 lnClass=\"LLN0\" lnType=\"E\"/></LDevice>"
         "<LDevice inst=\"X\"><LN0 lnClass=\"LLN0\" lnType=\"L\"/></LDevice>"
         "</Server></AccessPoint></IED><DataTypeTemplates><LNodeType id=\"E\"/>"
         "<LNodeType id=\"L\"><DO name=\"Mod\" type=\"ENC\"/></LNodeType>"
         "<DOType id=\"ENC\"><DA name=\"stVal\" bType=\"Enum\" fc=\"ST\"/></DOType></DataTypeTemplates></SCL>";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("many.icd"));
    Write_Test_File(file, s);
    const TIEC_Device dev(file);
    ASSERT_EQ(dev.List_LDevice().size(), 20u);
    const std::vector<TIEC_DataSet>& sets = LN_At(dev, 0, 0).List_DataSet();
    ASSERT_EQ(sets.size(), 20u);
    EXPECT_EQ(Members(sets.front()), QStringList({"ML3/LLN0.Mod.stVal ST Enum"}));
    EXPECT_EQ(sets.front().GooseName(), "G");
    EXPECT_EQ(sets.back().GooseName(), "");
}

TEST(Scl_Decoder, FilesWithoutWhatItNeedsGiveTheEmptyOrNamedDevice)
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
        const TIEC_Device dev(file);
        EXPECT_EQ(dev.Name(), QString::fromUtf8(c.Name)) << c.What;
        EXPECT_EQ(dev.List_LDevice().size(), c.LDevices) << c.What;
        EXPECT_EQ(dev.FileName(), "case.icd") << c.What;
    }
}

TEST(Scl_Decoder, MissingFileGivesTheEmptyDeviceAndBrokenFilesTheError)
{
    const TIEC_Device missing(QStringLiteral("/nonexistent/dir/none.icd"));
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
        const QString message = Error_Of([&] { TIEC_Device d(c.File); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.Expected))) << message.toStdString();
    }
}

TEST(Scl_Decoder, AttributeTextsAreDecodedAsXmlSays)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("texts.icd"));
    // Latin-1 by declaration, a character reference and an entity.
    Write_Test_File(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SCL><IED name=\"Z\xE9&#x4E2D;&lt;\">"
                          "<AccessPoint><Server><LDevice inst=\"L\tD\"/></Server></AccessPoint></IED>"
                          "<DataTypeTemplates/></SCL>");
    const TIEC_Device dev(file);
    EXPECT_EQ(dev.Name(), QString::fromUtf8("Z\xC3\xA9\xE4\xB8\xAD<"));
    EXPECT_EQ(dev.List_LDevice()[0].Name(), "L D"); // attribute whitespace normalised
}

TEST(Scl_Decoder, DeviceMovesWithoutInvalidatingMembers)
{
    TIEC_Device dev(Test_Data(QStringLiteral("scl/rules.icd")));
    const TIEC_DA* member = LN_At(dev, 0, 0).List_DataSet()[0].List_DA()[0];
    std::vector<TIEC_Device> list;
    list.push_back(std::move(dev));
    list.emplace_back(); // grows the list: the devices move again
    const TIEC_DataSet& ds = LN_At(list[0], 0, 0).List_DataSet()[0];
    EXPECT_EQ(ds.List_DA()[0], member);
    EXPECT_EQ(ds.List_DA()[0], LN_At(list[0], 0, 1).List_DO()[0].Find_DA(QStringLiteral("mag")));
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

TEST(Scl_Decoder, PrefixedFileDecodesLikeItsUnprefixedTwin)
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
        }
        EXPECT_EQ(Scl_Json(TIEC_Device(twin)), Scl_Json(TIEC_Device(plain)));
    }
}

TEST(Scl_Decoder, ElementsAreReadByTheirNameInTheSclNamespace)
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
        const TIEC_Device dev(file);
        EXPECT_EQ(dev.Name(), QString::fromUtf8(c.Name)) << c.What;
        EXPECT_EQ(dev.List_LDevice().size(), c.LDevices) << c.What;
        EXPECT_EQ(List_IED_Names(file).size(), *c.Name ? 1 : 0) << c.What;
    }
}
