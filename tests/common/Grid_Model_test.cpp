/*
 * Drives TGrid_Model only through its public calls and the standard item-model interface, and
 * checks the result through cell texts, roles, flags and the signals it emits. A column list fixes
 * each column's editor kind, hint, background, alignment and visibility, and rows are kept by
 * column position when the list changes. Bulk loads are expected to reset the model once, while
 * single-row inserts and removals emit row signals. Cell changes made inside a TGrid_Update,
 * nested or not, are expected to come out as one dataChanged when the outermost update closes.
 * QAbstractItemModelTester watches the model in two of the tests.
 */
#include "Grid_Model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Only the header and editor are set; every other column field keeps its default.
TGrid_Column Col(const QString& header, TGrid_Editor editor = TGrid_Editor::Text)
{
    TGrid_Column c;
    c.Header = header;
    c.Editor = editor;
    return c;
}

// Five columns, one per kind, at fixed positions that the tests index: 0 text with hint and length
// limit, 1 read-only with a background, 2 check box, 3 drop-down, 4 hidden and right-aligned. The
// tests use mid(0, n) to take the first n of them.
QList<TGrid_Column> Every_Kind()
{
    TGrid_Column text = Col("Name");
    text.Hint = "Name of the point";
    text.Max_Length = 16;
    TGrid_Column fixed = Col("Ref", TGrid_Editor::Read_Only);
    fixed.Background = 0xE0FAFE;
    TGrid_Column drop = Col("Bit", TGrid_Editor::Drop_Down);
    drop.Items = {"0", "1"};
    TGrid_Column hidden = Col("Key");
    hidden.Hidden = true;
    hidden.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {text, fixed, Col("Swap", TGrid_Editor::Check_Box), drop, hidden};
}

// Collects the tester's complaints (it reports through qWarning here).
struct TWarnings
{
    // The previous handler is kept so that the destructor can restore it, even when a test fails
    // early.
    TWarnings() { Previous = qInstallMessageHandler(&TWarnings::Handler); }
    ~TWarnings() { qInstallMessageHandler(Previous); }
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Debug and info messages are dropped, so only warnings and worse count as complaints.
        if (type != QtDebugMsg && type != QtInfoMsg)
            Seen() << text;
    }
    // A function-local static that every instance shares, so each test must clear it before use.
    static QStringList& Seen()
    {
        static QStringList seen;
        return seen;
    }
    QtMessageHandler Previous;
};

} // namespace

TEST(Grid_Model, Passes_The_Item_Model_Tester_Through_Every_Change)
{
    TWarnings warnings;
    TWarnings::Seen().clear();
    TGrid_Model grid;
    // In Warning mode the tester reports through qWarning instead of aborting, so every complaint
    // made during the changes below lands in Seen and is checked at the end.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::Warning);

    grid.Set_Columns(Every_Kind());
    grid.Set_Rows({{"a", "r", "Y", "1", "k"}, {"b", "s", "N", "0", "l"}});
    grid.Set_Cell(0, 0, "c");
    EXPECT_TRUE(grid.setData(grid.index(1, 0), "d"));
    // A check box is set through CheckStateRole, not by writing its text.
    EXPECT_TRUE(grid.setData(grid.index(1, 2), int(Qt::Checked), Qt::CheckStateRole));
    {
        TGrid_Update batch(grid);
        grid.Set_Cell(0, 3, "0");
        grid.Set_Cell(1, 4, "m");
    }
    grid.Append_Rows(2);
    // Appending zero rows is an edge case that must emit nothing the tester finds inconsistent.
    grid.Append_Rows(0);
    grid.Set_Row_Count(2000);
    // The column list shrinks to three while 2000 rows are held, so each row has to be cut.
    grid.Set_Columns(Every_Kind().mid(0, 3));
    grid.Set_Header(1, "Reference");
    grid.Set_Row_Count(0);
    EXPECT_TRUE(TWarnings::Seen().isEmpty()) << TWarnings::Seen().join('\n').toStdString();
}

TEST(Grid_Model, Set_Rows_Cuts_Or_Pads_And_Append_Keeps_Them)
{
    TGrid_Model grid;
    grid.Set_Columns(Every_Kind().mid(0, 2));
    grid.Set_Rows({{"a", "b"}, {"c"}}); // short row: the last cell is empty
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.Row_Texts(0), QStringList({"a", "b"}));
    EXPECT_EQ(grid.Row_Texts(1), QStringList({"c", ""}));
    grid.Set_Rows({{"d", "e", "f"}}); // long row: cut
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.Row_Texts(0), QStringList({"d", "e"}));

    QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    grid.Append_Rows(2);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted are the parent, then the first and last new rows. Appending
    // two rows to one existing row gives rows 1 to 2.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.Row_Texts(0), QStringList({"d", "e"}));
    EXPECT_EQ(grid.Row_Texts(2), QStringList({"", ""}));

    // Fewer or more columns keep each row's texts by column position.
    grid.Set_Columns(Every_Kind().mid(0, 3));
    EXPECT_EQ(grid.Row_Texts(0), QStringList({"d", "e", ""}));
    grid.Set_Columns(Every_Kind().mid(0, 1));
    EXPECT_EQ(grid.Row_Texts(0), QStringList({"d"}));
}

TEST(Grid_Model, Check_Box_Cells_Hold_Y_And_N)
{
    TGrid_Model grid;
    grid.Set_Columns(Every_Kind());
    // Rows 2 and 3 test the edges: an empty cell, and a lower-case "y".
    grid.Set_Rows({{"", "", "Y"}, {"", "", "N"}, {"", "", ""}, {"", "", "y"}});
    const auto state = [&](int r) { return grid.index(r, 2).data(Qt::CheckStateRole).toInt(); };
    EXPECT_EQ(state(0), Qt::Checked);
    EXPECT_EQ(state(1), Qt::Unchecked);
    EXPECT_EQ(state(2), Qt::Unchecked);                             // an empty row shows a clear box
    EXPECT_EQ(state(3), Qt::Unchecked);                             // only exactly "Y" is ticked
    EXPECT_FALSE(grid.index(0, 2).data(Qt::DisplayRole).isValid()); // the box, not the letter
    EXPECT_EQ(grid.index(0, 2).data(Qt::EditRole).toString(), "Y");

    EXPECT_TRUE(grid.setData(grid.index(2, 2), int(Qt::Checked), Qt::CheckStateRole));
    EXPECT_EQ(grid.Cell(2, 2), "Y");
    EXPECT_TRUE(grid.setData(grid.index(0, 2), int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_EQ(grid.Cell(0, 2), "N");
    // Text written straight into a check box would bypass "Y"/"N".
    EXPECT_FALSE(grid.setData(grid.index(0, 2), "maybe", Qt::EditRole));
    EXPECT_EQ(grid.Cell(0, 2), "N");
    EXPECT_FALSE(grid.index(0, 0).data(Qt::CheckStateRole).isValid());
}

TEST(Grid_Model, Editor_Kinds_Decide_Flags_And_Edits)
{
    TGrid_Model grid;
    grid.Set_Columns(Every_Kind());
    grid.Set_Row_Count(1);
    QSignalSpy edited(&grid, &TGrid_Model::Cell_Edited);

    EXPECT_TRUE(grid.flags(grid.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.flags(grid.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(grid.flags(grid.index(0, 2)) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(grid.flags(grid.index(0, 3)) & Qt::ItemIsEditable);

    // Only setData, the path user edits take, is refused on a read-only column. Set_Cell below is
    // still accepted.
    EXPECT_FALSE(grid.setData(grid.index(0, 1), "x")); // read-only refuses user edits
    EXPECT_EQ(grid.Cell(0, 1), "");
    grid.Set_Cell(0, 1, "from file"); // the program may fill it
    EXPECT_EQ(grid.Cell(0, 1), "from file");
    // Set_Cell does not emit Cell_Edited. Only a setData that changes the text does.
    EXPECT_EQ(edited.count(), 0);

    EXPECT_TRUE(grid.setData(grid.index(0, 3), "1"));
    ASSERT_EQ(edited.count(), 1);
    // The arguments of Cell_Edited are the row and then the column of the changed cell.
    EXPECT_EQ(edited.at(0).at(0).toInt(), 0);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 3);
    EXPECT_TRUE(grid.setData(grid.index(0, 3), "1")); // unchanged: no edit reported
    EXPECT_EQ(edited.count(), 1);

    EXPECT_EQ(grid.index(0, 1).data(Grid_Background_Role).toUInt(), 0xE0FAFEu);
    EXPECT_FALSE(grid.index(0, 0).data(Grid_Background_Role).isValid());
    EXPECT_EQ(grid.index(0, 4).data(Qt::TextAlignmentRole).toInt(), (Qt::AlignRight | Qt::AlignVCenter).toInt());
}

TEST(Grid_Model, Headers_Give_Texts_Hints_And_Row_Numbers)
{
    TGrid_Model grid;
    grid.Set_Columns(Every_Kind());
    grid.Set_Row_Count(3);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "Name of the point");
    EXPECT_FALSE(grid.headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
    EXPECT_EQ(grid.headerData(0, Qt::Vertical).toString(), "1");
    EXPECT_EQ(grid.headerData(2, Qt::Vertical).toString(), "3");
    EXPECT_FALSE(grid.headerData(3, Qt::Vertical).isValid());
    // With three rows and five columns these counts are 4 and 6, one more than rowCount and
    // columnCount.
    EXPECT_EQ(grid.Grid_Row_Count(), 4);
    EXPECT_EQ(grid.Grid_Column_Count(), 6); // hidden column included

    QSignalSpy header(&grid, &QAbstractItemModel::headerDataChanged);
    grid.Set_Hint(0, "Other hint");
    // Column 9 does not exist, so only the Set_Hint above emits headerDataChanged.
    grid.Set_Header(9, "ignored");
    EXPECT_EQ(header.count(), 1);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), "Other hint");
}

TEST(Grid_Model, Bulk_Loads_Reset_Once_Without_Cell_Signals)
{
    TGrid_Model grid;
    grid.Set_Columns(Every_Kind());
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);

    QList<QStringList> rows;
    // Each row has six cells against five columns, so the sixth is dropped.
    for (int r = 0; r < 2000; ++r)
        rows << QStringList{QString::number(r), "ref", "N", "0", "k", "extra cell is cut"};
    rows[5] = {"short"}; // padded with empty cells
    grid.Set_Rows(rows);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(grid.rowCount(), 2000);
    EXPECT_EQ(grid.Row_Texts(1999), (QStringList{"1999", "ref", "N", "0", "k"}));
    EXPECT_EQ(grid.Row_Texts(5), (QStringList{"short", "", "", "", ""}));

    // Grouped cell changes: one signal spanning the changed cells.
    {
        // The inner update closes without emitting anything. The single signal comes when the
        // outer one closes.
        TGrid_Update outer(grid);
        grid.Set_Cell(10, 1, "x");
        {
            TGrid_Update inner(grid);
            grid.Set_Cell(300, 3, "1");
        }
        EXPECT_EQ(changed.count(), 0);
        // Row 0's first cell already holds "0", from QString::number(0), so it is not marked. Had
        // it been, the reported span would start at (0, 0).
        grid.Set_Cell(0, 0, "0"); // unchanged text: not marked
    }
    ASSERT_EQ(changed.count(), 1);
    // The span is the bounding box of the changed cells: top-left (10, 1) and bottom-right (300,
    // 3).
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), grid.index(10, 1));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), grid.index(300, 3));

    // Out-of-range access is harmless.
    grid.Set_Cell(2000, 0, "x");
    grid.Set_Cell(0, 5, "x");
    EXPECT_EQ(grid.Cell(-1, 0), "");
    EXPECT_TRUE(grid.Row_Texts(2000).isEmpty());
}

TEST(Grid_Model, New_Columns_Keep_Cells_By_Position)
{
    TGrid_Model grid;
    grid.Set_Columns(Every_Kind());
    grid.Set_Rows({{"a", "b", "Y", "1", "k"}});
    // Narrowing the columns drops the cut texts. Widening again brings back empty cells, not the
    // old texts.
    grid.Set_Columns(Every_Kind().mid(0, 2));
    EXPECT_EQ(grid.Row_Texts(0), (QStringList{"a", "b"}));
    grid.Set_Columns(Every_Kind());
    EXPECT_EQ(grid.Row_Texts(0), (QStringList{"a", "b", "", "", ""}));
}

TEST(Grid_Model, Inserting_And_Removing_One_Row)
{
    TGrid_Model m;
    m.Set_Columns({Col("A"), Col("B")});
    m.Set_Rows({{"a1", "b1"}, {"a2", "b2"}});
    // In Fatal mode any inconsistency the tester finds stops the test at once.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);

    // Of the three cells given, the third is cut to fit the two columns.
    m.Insert_Row(1, {"x", "y", "cut"});
    // Row 3 equals the row count after the first insert, so this one appends.
    m.Insert_Row(3, {"end"});
    // Row 5 is past the four rows, so this insert is ignored. That leaves two insert signals and
    // four rows.
    m.Insert_Row(5, {"out of range"});
    EXPECT_EQ(inserted.size(), 2);
    ASSERT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.Row_Texts(1), QStringList({"x", "y"}));
    EXPECT_EQ(m.Row_Texts(2), QStringList({"a2", "b2"}));
    EXPECT_EQ(m.Row_Texts(3), QStringList({"end", ""}));

    m.Remove_Row(0);
    // After the removal above only three rows remain, so row 4 is out of range and ignored.
    m.Remove_Row(4);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(m.Row_Texts(0), QStringList({"x", "y"}));
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(reset.size(), 0);

    // Inside an update, a cell changed before a row moves under it still
    // gets its repaint.
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    {
        TGrid_Update batch(m);
        m.Set_Cell(2, 0, "changed");
        // Removing row 0 moves the cell just set from row 2 to row 1. The span that is emitted
        // must still cover row 1.
        m.Remove_Row(0);
    }
    ASSERT_EQ(changed.size(), 1);
    const QModelIndex top = changed[0][0].value<QModelIndex>();
    const QModelIndex bottom = changed[0][1].value<QModelIndex>();
    EXPECT_LE(top.row(), 1);
    EXPECT_GE(bottom.row(), 1);
    EXPECT_EQ(m.Cell(1, 0), QStringLiteral("changed"));
}
