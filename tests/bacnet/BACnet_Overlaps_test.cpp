// Rows whose values share memory: the marks, their hints, and the grid model
// that keeps them in step with the cells.
#include "BACnet_Grid_Model.h"
#include "BACnet_Overlaps.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using F = TBACnet_Field;

// Builds a grid row that sets only Data_Type, Eng_Unit, Position, Bit and Length. Position, Bit
// and Length stay text as a user would type it, so cases can feed blanks or non-numbers.
TBACnet_Row Row(const char* type, const char* position, const char* bit, const char* length)
{
    TBACnet_Row r;
    r[F::Data_Type] = QString::fromLatin1(type);
    r[F::Eng_Unit] = QStringLiteral("95");
    r[F::Position] = QString::fromLatin1(position);
    r[F::Bit] = QString::fromLatin1(bit);
    r[F::Length] = QString::fromLatin1(length);
    return r;
}

// Converts the rows to extents, marks the overlapping ones and returns the marked rows numbered
// from 1. For each row it also checks the mark against BACnet_Overlapping_Rows, so the fast
// marking and the pairwise search must agree.
QList<int> Marked(TBACnet_Table t, const QList<TBACnet_Row>& rows)
{
    const std::vector<TBACnet_Extent> extents = BACnet_Table_Extents(t, rows);
    const std::vector<bool> marks = BACnet_Overlap_Marks(extents);
    QList<int> out;
    // marks has one entry per input row, including rows left out of memory; those rows are simply
    // never marked.
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i])
            out << int(i) + 1;
        // The fast marks agree with the pairwise test.
        EXPECT_EQ(marks[i], !BACnet_Overlapping_Rows(extents, int(i)).isEmpty()) << "row " << i + 1;
    }
    return out;
}

TEST(BACnet_Overlaps, Row_Sets_Give_Marked_Rows)
{
    struct TCase
    {
        const char* Name;
        TBACnet_Table Table;
        QList<TBACnet_Row> Rows;
        QList<int> Marked;
    };
    const TBACnet_Table R = TBACnet_Table::Read, W = TBACnet_Table::Write;
    // Traced cases. Bytes 0..3 and 4..7 only touch. A Large Analog Value at 3 covers bytes 3..10,
    // so it meets both byte 3 of row 1 and bytes 8..9 of row 2, and all three rows are marked
    // although rows 1 and 2 do not meet. Bit 3 of byte 10 twice marks two rows, while bit 4 of the
    // same byte stays apart. A two-byte value at 10 covers byte 11, so its bit 7 overlaps but byte
    // 12 does not.
    const TCase cases[] = {
        {"adjacent values do not overlap",
         R,
         {Row("Analog Input", "0", "", "4"), Row("Analog Input", "4", "", "4")},
         {}},
        {"a byte in common",
         R,
         {Row("Analog Input", "0", "", "4"), Row("Analog Input", "8", "", "2"),
          Row("Large Analog Value", "3", "", "8")},
         {1, 2, 3}},
        {"the same bit twice",
         R,
         {Row("Binary Input", "10", "3", ""), Row("Binary Value", "10", "3", ""), Row("Binary Input", "10", "4", "")},
         {1, 2}},
        {"a bit inside a multi-byte value, and one just past it",
         R,
         {Row("Analog Value", "10", "", "2"), Row("Binary Input", "11", "7", ""), Row("Binary Input", "12", "0", "")},
         {1, 2}},
        {"a binary type's Length is not used",
         W,
         {Row("Binary Out", "5", "0", "8"), Row("Analog Out", "6", "", "1")},
         {}},
        {"a Binary Out in the Read table is bytes, not a bit",
         R,
         {Row("Binary Out", "5", "0", "2"), Row("Analog Input", "6", "", "1")},
         {1, 2}},
        {"rows without a place are left out",
         R,
         {Row("Analog Input", "", "", "4"), Row("Analog Input", "0", "", "0"), Row("Binary Input", "0", "", ""),
          Row("Analog Input", "1500", "", "4"), Row("Analog Input", "0", "", "x"), Row("Integer Value", "0", "", "1")},
         {}},
        {"a value past the memory end is cut there",
         R,
         {Row("Integer Value", "1498", "", "100"), Row("Binary Input", "1499", "1", "")},
         {1, 2}},
        {"a blank type takes no memory; the rows after it do",
         R,
         {Row("Analog Input", "0", "", "4"), Row(" ", "0", "", "4"), Row("Analog Input", "0", "", "4")},
         {1, 3}},
    };
    // In the Write table a Binary Out is one bit and its Length of 8 is ignored. In the Read table
    // it takes bytes 5..6 and so meets byte 6. Rows with an empty Position, Length 0, no Bit, a
    // Position of 1500 or a non-numeric Length take no memory. A value at 1498 with Length 100 is
    // cut at the end yet still covers byte 1499.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Marked(c.Table, c.Rows), c.Marked);
    }
}

TEST(BACnet_Overlaps, Hint_Names_The_Other_Rows)
{
    // Row indexes are passed 0-based and printed 1-based after the prefix, so {1, 4} reads "2, 5".
    EXPECT_EQ(BACnet_Overlap_Hint(QStringLiteral("Memory shared with rows: "), {1, 4}),
              QStringLiteral("Memory shared with rows: 2, 5"));
    // Indexes 1..29 make 29 rows. Only the first twenty are printed, 2 through 21, followed by
    // "..." and the total in parentheses.
    QList<int> many;
    for (int i = 1; i < 30; ++i)
        many << i;
    const QString hint = BACnet_Overlap_Hint(QStringLiteral("P: "), many);
    EXPECT_TRUE(hint.startsWith(QStringLiteral("P: 2, 3, 4,"))) << hint.toStdString();
    EXPECT_TRUE(hint.endsWith(QStringLiteral("20, 21, ... (29)"))) << hint.toStdString();
}

TEST(BACnet_Overlaps, Grid_Model_Marks_Follow_The_Cells)
{
    // Set_Table_Rows gives three table rows but 2000 grid rows. Overlap_Marks covers only the
    // three table rows, and later rows, such as row 5 below, have no Eng_Unit hint.
    TBACnet_Grid_Model grid(TBACnet_Table::Read);
    // Warning mode makes the tester report breaches of the model contract as warnings instead of
    // aborting the test.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Warning);
    // One default column per field is set before the rows, because cells are reached by field
    // index.
    grid.Set_Columns(QList<TGrid_Column>(BACnet_Field_Count));
    grid.Set_Overlap_Prefix(QStringLiteral("Memory shared with rows: "));
    grid.Set_Table_Rows(
        {Row("Analog Input", "0", "", "4"), Row("Analog Input", "4", "", "4"), Row("Binary Input", "9", "0", "")},
        2000);
    ASSERT_EQ(grid.rowCount(), 2000);
    const int position = int(F::Position);
    EXPECT_EQ(grid.Overlap_Marks(), std::vector<bool>({false, false, false}));
    EXPECT_FALSE(grid.data(grid.index(0, position), Grid_Background_Role).isValid());

    // An edit of row 2 makes rows 1 and 2 overlap; both Position cells repaint.
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    // Moving row 2 from Position 4 to 3 puts its bytes 3..6 over row 1's bytes 0..3.
    ASSERT_TRUE(grid.setData(grid.index(1, position), QStringLiteral("3")));
    EXPECT_EQ(grid.Overlap_Marks(), std::vector<bool>({true, true, false}));
    // The marks arrive in their own dataChanged, whose roles include Grid_Background_Role. Its
    // range runs from row 1's Position cell to row 2's, covering just the rows whose mark changed.
    ASSERT_EQ(changed.count(), 2); // the edit and the marks
    const auto marks = std::find_if(changed.cbegin(), changed.cend(), [](const QList<QVariant>& args) {
        return args.at(2).value<QList<int>>().contains(Grid_Background_Role);
    });
    ASSERT_NE(marks, changed.cend());
    EXPECT_EQ(marks->at(0).toModelIndex(), grid.index(0, position));
    EXPECT_EQ(marks->at(1).toModelIndex(), grid.index(1, position));
    EXPECT_EQ(grid.data(grid.index(0, position), Grid_Background_Role).toUInt(), uint(BACnet_Overlap_Colour));
    EXPECT_EQ(grid.data(grid.index(0, position), Qt::ToolTipRole).toString(),
              QStringLiteral("Memory shared with rows: 2"));

    // A change of Length, made by the program, counts as well; the bit at 9
    // now lies inside row 2's bytes.
    grid.Set_Cell(1, int(F::Length), QStringLiteral("7"));
    // Length 7 from Position 3 covers bytes 3..9, which reaches the bit in byte 9. Row 2 then
    // overlaps both other rows, and its tooltip names rows 1 and 3.
    EXPECT_EQ(grid.Overlap_Marks(), std::vector<bool>({true, true, true}));
    EXPECT_EQ(grid.data(grid.index(1, position), Qt::ToolTipRole).toString(),
              QStringLiteral("Memory shared with rows: 1, 3"));

    // A name or a unit moves nothing: no new marks are sent.
    changed.clear();
    // Mnemonic places nothing in memory, so the edit sends only its own dataChanged and no repaint
    // of marks.
    grid.setData(grid.index(2, int(F::Mnemonic)), QStringLiteral("Alarm"));
    EXPECT_EQ(changed.count(), 1);

    // An Eng. Unit code of the table shows the unit's name beside it; any
    // other text is named "unknown" in its hint.
    grid.setData(grid.index(0, int(F::Eng_Unit)), QStringLiteral("62"));
    // The display role adds the unit's name to the code, while Cell keeps the raw code that is
    // saved.
    EXPECT_EQ(grid.data(grid.index(0, int(F::Eng_Unit))).toString(), QStringLiteral("62 degrees-Celsius"));
    EXPECT_EQ(grid.Cell(0, int(F::Eng_Unit)), QStringLiteral("62"));
    EXPECT_FALSE(grid.data(grid.index(0, int(F::Eng_Unit)), Qt::ToolTipRole).isValid());
    grid.setData(grid.index(0, int(F::Eng_Unit)), QStringLiteral("300"));
    EXPECT_EQ(grid.data(grid.index(0, int(F::Eng_Unit)), Qt::ToolTipRole).toString(), QStringLiteral("unknown"));
    EXPECT_FALSE(grid.data(grid.index(5, int(F::Eng_Unit)), Qt::ToolTipRole).isValid());

    // Emptying row 2's type takes it out of the table, and its memory with
    // it; row 3 stays in the table.
    grid.setData(grid.index(1, int(F::Data_Type)), QString());
    // With an empty type, row 2 leaves the extents, and rows 1 (bytes 0..3) and 3 (byte 9) no
    // longer meet, so every mark and tooltip clears.
    EXPECT_EQ(grid.Overlap_Marks(), std::vector<bool>({false, false, false}));
    EXPECT_FALSE(grid.data(grid.index(0, position), Qt::ToolTipRole).isValid());
    // Row 3's bit moves to byte 3, inside row 1's bytes, so rows 1 and 3 are marked while row 2
    // stays out.
    grid.Set_Cell(2, int(F::Position), QStringLiteral("3"));
    EXPECT_EQ(grid.Overlap_Marks(), std::vector<bool>({true, false, true}));
}

} // namespace
