// The tree model over one IED: its nodes, their lazy making, the handles in
// TreeNode, and the filter by text and functional constraint.
#include "IEC_Model.h"
#include "IEC_Tree_Model.h"
#include "Scl_Decoder.h"
#include "Test_Support.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

namespace {

using K = TIEC_Node_Kind;

const TIEC_Device& P1()
{
    static const TIEC_Device d = Decode_IEC_Device(Test_Data(QStringLiteral("scl/two_ieds.scd")), QStringLiteral("P1"));
    return d;
}

// Every node the model shows, pre-order, as indentation + text.
QStringList Shown(const QAbstractItemModel& m, const QModelIndex& parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r) {
        const QModelIndex i = m.index(r, 0, parent);
        out << QString(depth, QLatin1Char(' ')) + i.data().toString();
        out << Shown(m, i, depth + 1);
    }
    return out;
}

QStringList Texts(const QModelIndexList& list)
{
    QStringList out;
    for (const QModelIndex& i : list)
        out << i.data().toString();
    return out;
}

TEST(IEC_Tree_Model, Shows_The_Device_As_A_Tree_Made_When_Asked)
{
    TIEC_Tree_Model m;
    EXPECT_EQ(m.rowCount(), 0);
    m.Set_Device(&P1());
    EXPECT_EQ(m.Node_Count(), 1u);
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 1); // counted from the model, nothing made
    EXPECT_EQ(m.Node_Count(), 1u);
    const QModelIndex ld = m.index(0, 0, m.index(0, 0));
    EXPECT_EQ(m.Node_Count(), 2u); // the device's children only
    EXPECT_EQ(m.rowCount(ld), 3);

    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QStringList all = Shown(m);
    EXPECT_EQ(all, QStringList({"P1",           " LD0",    "  LLN0",    "   Mod",  "    stVal", "    q",
                                "    ctlModel", "   Meas", "   Status", "  MMXU1", "   TotW",   "    mag",
                                "     f",       "    q",   "    d",     "   Hz",   "    mag",   "     f",
                                "    q",        "    d",   "  Q0XCBR1", "   Pos",  "    stVal", "    q"}));
    const QModelIndex lln0 = m.index(0, 0, ld);
    const QModelIndex mod = m.index(0, 0, lln0);
    const QModelIndex meas = m.index(1, 0, lln0);
    EXPECT_EQ(m.Kind(m.index(0, 0)), K::Device);
    EXPECT_EQ(m.Kind(lln0), K::LN);
    EXPECT_EQ(mod.data(TIEC_Tree_Model::Icon_Role).toInt(), 3);
    EXPECT_EQ(meas.data(TIEC_Tree_Model::Icon_Role).toInt(), 5);
    EXPECT_EQ(m.DataSet(meas)->Reference(), QStringLiteral("P1LD0/LLN0.Meas"));
    EXPECT_EQ(m.DA(meas), nullptr);
    const TIEC_DA* st = m.DA(m.index(0, 0, mod));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->Reference(), QStringLiteral("P1LD0/LLN0.Mod.stVal"));
    EXPECT_TRUE(m.index(0, 0, mod).data(Qt::ToolTipRole).toString().contains(QStringLiteral("fc: ST")));
    EXPECT_TRUE(m.flags(meas) & Qt::ItemNeverHasChildren);
    EXPECT_EQ(Texts(m.Expand_List()), QStringList({"P1", "LD0", "LLN0", "MMXU1", "Q0XCBR1"}));
}

TEST(IEC_Tree_Model, Tree_Node_Maps_An_Object_Back_To_Its_Index)
{
    const TIEC_Device dev = Decode_IEC_Device(Test_Data(QStringLiteral("scl/two_ieds.scd")), QStringLiteral("P1"));
    const TIEC_DataSet& meas = dev.List_LDevice()[0].List_LN()[0].List_DataSet()[0];
    TIEC_Tree_Model m;
    m.Set_Device(&dev);
    EXPECT_FALSE(m.Index_Of(meas).isValid()); // no node made yet
    Shown(m);
    const QModelIndex i = m.Index_Of(meas);
    ASSERT_TRUE(i.isValid());
    EXPECT_EQ(m.DataSet(i), &meas);
    EXPECT_NE(meas.TreeNode, 0u);

    // A handle left by another tree, or on an object of another device, is
    // refused rather than trusted.
    TIEC_Tree_Model other;
    other.Set_Device(&P1());
    Shown(other);
    EXPECT_FALSE(other.Index_Of(meas).isValid());
    m.Set_Device(nullptr);
    EXPECT_FALSE(m.Index_Of(meas).isValid());
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(IEC_Tree_Model, Filter_By_Text_Shows_Matches_With_Ancestors_And_Subtrees)
{
    TIEC_Tree_Model m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.Set_Device(&P1());
    struct TCase
    {
        const char* Text;
        QStringList Shown;
        QStringList Expanded;
    };
    const TCase cases[] = {
        // A name, in any case: the matching nodes, their ancestors expanded.
        {"STVAL",
         {"P1", " LD0", "  LLN0", "   Mod", "    stVal", "  Q0XCBR1", "   Pos", "    stVal"},
         {"P1", "LD0", "LLN0", "Mod", "Q0XCBR1", "Pos"}},
        // A reference: the node and all below it, the node itself collapsed.
        {"ld0/mmxu1.totw",
         {"P1", " LD0", "  MMXU1", "   TotW", "    mag", "     f", "    q", "    d"},
         {"P1", "LD0", "MMXU1"}},
        // A data set by its reference (which leaves out prefix and inst).
        {"LLN0.St", {"P1", " LD0", "  LLN0", "   Status"}, {"P1", "LD0", "LLN0"}},
        // The device itself: everything shown, nothing more expanded.
        {"p1", Shown(m), {}},
        {"nothing like it", {}, {}},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.Text);
        m.Set_Filter(QString::fromLatin1(k.Text));
        EXPECT_TRUE(m.Is_Filtered());
        EXPECT_EQ(Shown(m), k.Shown);
        EXPECT_EQ(Texts(m.Expand_List()), k.Expanded);
    }
    // A text that would open too much opens the logical nodes only.
    m.Set_Filter(QStringLiteral("STVAL"));
    EXPECT_EQ(Texts(m.Expand_List(6)), QStringList({"P1", "LD0", "LLN0", "Mod", "Q0XCBR1", "Pos"}));
    EXPECT_EQ(Texts(m.Expand_List(5)), QStringList({"P1", "LD0", "LLN0", "Q0XCBR1"}));

    m.Set_Filter(QString());
    EXPECT_FALSE(m.Is_Filtered());
    EXPECT_EQ(Shown(m).size(), 24);
}

TEST(IEC_Tree_Model, Filter_By_Functional_Constraint)
{
    TIEC_Tree_Model m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.Set_Device(&P1());
    EXPECT_EQ(m.Device_FCs(), QStringList({"ST", "CF", "MX", "DC"}));
    // CF and DC hidden: ctlModel and d go; data sets stay.
    m.Set_Filter(QString(), {QStringLiteral("CF"), QStringLiteral("DC")});
    EXPECT_EQ(Shown(m),
              QStringList({"P1",        " LD0",    "  LLN0",  "   Mod",    "    stVal", "    q",     "   Meas",
                           "   Status", "  MMXU1", "   TotW", "    mag",   "     f",    "    q",     "   Hz",
                           "    mag",   "     f",  "    q",   "  Q0XCBR1", "   Pos",    "    stVal", "    q"}));
    EXPECT_EQ(Texts(m.Expand_List()), QStringList({"P1", "LD0", "LLN0", "MMXU1", "Q0XCBR1"}));
    // Only MX: a data object with nothing left to show goes too, while the
    // logical nodes stay.
    m.Set_Filter(QString(), {QStringLiteral("ST"), QStringLiteral("CF"), QStringLiteral("DC")});
    EXPECT_EQ(Shown(m), QStringList({"P1", " LD0", "  LLN0", "   Meas", "   Status", "  MMXU1", "   TotW", "    mag",
                                     "     f", "    q", "   Hz", "    mag", "     f", "    q", "  Q0XCBR1"}));
    // With a text as well: Q0XCBR1 matches by its name, its attributes are
    // all of the hidden ST.
    m.Set_Filter(QStringLiteral("q"), {QStringLiteral("ST")});
    EXPECT_EQ(Shown(m), QStringList({"P1", " LD0", "  MMXU1", "   TotW", "    q", "   Hz", "    q", "  Q0XCBR1"}));
}

TEST(IEC_Tree_Model, Nested_Objects_Keep_Their_Order_And_Filter_Through_Sub_Objects)
{
    // rules.icd: a data object of sub-objects (A.phsA.cVal.mag.f).
    const TIEC_Device dev = Decode_IEC_Device(Test_Data(QStringLiteral("scl/rules.icd")));
    TIEC_Tree_Model m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.Set_Device(&dev);
    m.Set_Filter(QStringLiteral("phsB.cVal.ang"));
    EXPECT_EQ(Shown(m), QStringList({"E1", " LD0", "  MMXU1", "   A", "    phsB", "     cVal", "      ang", "       f",
                                     "       i", "  XMMXU2", "   A", "    phsB", "     cVal", "      ang", "       f",
                                     "       i"}));
    EXPECT_EQ(Texts(m.Expand_List()),
              QStringList({"E1", "LD0", "MMXU1", "A", "phsB", "cVal", "XMMXU2", "A", "phsB", "cVal"}));
    const QModelIndexList expanded = m.Expand_List();
    for (const QModelIndex& i : expanded)
        EXPECT_EQ(m.parent(i), i.parent());
}

} // namespace

TEST(IEC_Tree_Model, A_Big_Device_Opens_At_Its_Logical_Nodes)
{
    // P1 as built shows 1 + 1 + 3 rows, and 7 more with its logical nodes
    // open (Mod, Meas, Status; TotW, Hz; Pos).
    TIEC_Tree_Model m;
    m.Set_Device(&P1());
    EXPECT_EQ(Texts(m.Expand_List(TIEC_Tree_Model::Expand_Limit, 11)),
              QStringList({"P1", "LD0", "LLN0", "MMXU1", "Q0XCBR1"}));
    EXPECT_EQ(Texts(m.Expand_List(TIEC_Tree_Model::Expand_Limit, 10)), QStringList({"P1", "LD0"}));
    EXPECT_EQ(m.Node_Count(), 5u); // counted without making the records below the logical nodes
    // Filtered by fc, the rows left are counted: CF, DC and MX hidden leave
    // Mod, Meas, Status and Pos below the logical nodes.
    m.Set_Filter(QString(), {QStringLiteral("CF"), QStringLiteral("DC"), QStringLiteral("MX")});
    EXPECT_EQ(Texts(m.Expand_List(TIEC_Tree_Model::Expand_Limit, 9)),
              QStringList({"P1", "LD0", "LLN0", "MMXU1", "Q0XCBR1"}));
    EXPECT_EQ(Texts(m.Expand_List(TIEC_Tree_Model::Expand_Limit, 8)), QStringList({"P1", "LD0"}));
}
