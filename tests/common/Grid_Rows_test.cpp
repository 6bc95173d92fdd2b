/*
 * Tests the grid's row helpers: Enter navigation, header double-click, copying, pasting, deleting
 * and inserting whole rows, undo row changes, and checking, pasting and writing out tab-separated
 * blocks. Most tests build a TGrid_Fixture, whose TGrid_Model holds the columns from Columns() and
 * a few numbered rows, next to a TApp_State that carries the options and the copied row. The row
 * helpers (copy, paste, delete, insert, Enter jump) take grid rows, where 0 is the header row.
 * Set_Cell, Row_Texts, Rows_Texts and the block and change helpers take model rows counted from 0,
 * so grid row 2 is model row 1.
 */
#include "Grid_Rows.h"

#include <gtest/gtest.h>

namespace {

// Five data columns, one of each kind plus a hidden text column, so the grid
// has 6 grid columns: 0 (row numbers) and 1..5.
QList<TGrid_Column> Columns()
{
    // Columns 0 and 4 keep the editor of a default TGrid_Column; the tests use them as text
    // columns, and column 0 also gets a length limit further down.
    QList<TGrid_Column> cols(5);
    cols[1].Editor = TGrid_Editor::Check_Box;
    cols[2].Editor = TGrid_Editor::Drop_Down;
    // A drop-down cell accepts only these texts, compared exactly: the block checks reject both
    // "3" and " 1".
    cols[2].Items = {"0", "1", "2"};
    // Pasted blocks never write this column, but a text already in it still marks a row as used
    // when a whole row is pasted.
    cols[3].Editor = TGrid_Editor::Read_Only;
    // Being hidden keeps the column out of the block column lists below, yet whole-row copy and
    // paste still carry it.
    cols[4].Hidden = true;
    return cols;
}

// A grid of `rows` data rows; row r (grid numbering) holds "rC" texts and "Y".
struct TGrid_Fixture
{
    // With rows = 0 the model has columns but no rows, which the undo test fills through Set_Rows.
    explicit TGrid_Fixture(int rows = 4)
    {
        Grid.Set_Columns(Columns());
        QList<QStringList> data;
        for (int r = 1; r <= rows; ++r) {
            const QString n = QString::number(r);
            // Every row differs from the others in columns 0, 3 and 4, while columns 1 and 2 are
            // the same in all rows.
            data << QStringList{"a" + n, "Y", "1", "ref" + n, "k" + n};
        }
        Grid.Set_Rows(data);
    }
    // Converts a grid row to the model row that Row_Texts expects, so Row(1) is the first data
    // row.
    QStringList Row(int grid_row) const { return Grid.Row_Texts(grid_row - 1); }
    TGrid_Model Grid;
    TApp_State State;
};

// What every row reads as after it has been emptied by a delete or insert, one empty text per data
// column.
const QStringList Empty_Row{"", "", "", "", ""};

} // namespace

// Grid rows run 0..3 and grid columns 0..5 here. Row 0 and column 0 are the header and row-number
// cells, which Enter never leaves.
TEST(Grid_Enter_Jump, Moves_And_Swallows_Per_Flag_And_Key)
{
    // Grid of 4 grid rows (data rows 1..3) and 6 grid columns (data 1..5).
    struct Case
    {
        bool flag;
        int key;
        int row, col;
        int to_row, to_col;
        bool swallowed;
    };
    // Wrapping, traced: from row 2, column 5 (the last column) Enter goes to row 3, column 1. From
    // row 3, column 5 (the last cell) it goes back to row 1, skipping header row 0. A swallowed
    // key means the caller must not pass Enter on to the grid.
    const Case cases[] = {
        {true, Qt::Key_Return, 2, 3, 2, 4, true},   // one column right
        {true, Qt::Key_Enter, 2, 4, 2, 5, true},    // keypad Enter too
        {true, Qt::Key_Return, 2, 5, 3, 1, true},   // last column: next row, column 1
        {true, Qt::Key_Return, 3, 5, 1, 1, true},   // last cell: back to row 1, column 1
        {true, Qt::Key_Return, 0, 3, 0, 3, true},   // header row: stays, still swallowed
        {true, Qt::Key_Return, 2, 0, 2, 0, true},   // row-number column: stays, swallowed
        {true, Qt::Key_Tab, 2, 3, 2, 3, false},     // other keys pass
        {false, Qt::Key_Return, 2, 3, 2, 3, false}, // option off: Enter passes
    };
    for (const Case& c : cases) {
        TApp_State state;
        state.Enable_Jump_Field_Tables = c.flag;
        // The last two arguments are the grid's row and column counts, header row and row-number
        // column included.
        const TGrid_Jump j = Grid_Enter_Jump(state, c.key, c.row, c.col, 4, 6);
        EXPECT_EQ(j.Row, c.to_row) << c.row << "," << c.col;
        EXPECT_EQ(j.Column, c.to_col) << c.row << "," << c.col;
        EXPECT_EQ(j.Swallowed, c.swallowed) << c.row << "," << c.col;
    }
}

TEST(Grid_DblClick_Auto_Size, Only_Header_Row_With_Option_Set)
{
    TApp_State state;
    // The option is off in a fresh TApp_State, so even the header row gives no auto size.
    EXPECT_FALSE(Grid_DblClick_Auto_Size(state, 0, 2));
    state.Double_Click_Auto_Size = true;
    EXPECT_TRUE(Grid_DblClick_Auto_Size(state, 0, 2));
    // With the option on, a double click on a data row still does not auto size.
    EXPECT_FALSE(Grid_DblClick_Auto_Size(state, 1, 2));
}

TEST(Grid_Copy_Row, Takes_Every_Data_Column_Hidden_Included)
{
    TGrid_Fixture f;
    // Grid row 2 is the "a2" row. The copy includes hidden column 4 ("k2") and read-only column 3.
    EXPECT_TRUE(Grid_Copy_Row(f.Grid, f.State, 2));
    EXPECT_EQ(f.State.Row_Copy, (QStringList{"a2", "Y", "1", "ref2", "k2"}));

    // No current row: nothing stale is left to paste.
    EXPECT_FALSE(Grid_Copy_Row(f.Grid, f.State, 0));
    // A failed copy clears Row_Copy instead of keeping the earlier row.
    EXPECT_TRUE(f.State.Row_Copy.isEmpty());
    // Grid row 5 lies past the last of the four data rows, so it is no current row either.
    EXPECT_FALSE(Grid_Copy_Row(f.Grid, f.State, 5));
}

TEST(Grid_Paste_Row, Checks_In_Order_And_Asks_Only_For_Used_Rows)
{
    // Differs from every fixture row in every column, so a paste is seen in all five texts.
    const QStringList copy{"x", "N", "2", "refx", "kx"};
    // The cases show the order of the checks: copy_valid first (it wins over a copy of the wrong
    // length), then the column count, then whether the target row is used. Check-box texts and
    // blank-only texts do not count as use. Read-only and hidden texts do count, and only a used
    // row calls the question.
    struct Case
    {
        const char* name;
        bool copy_valid;
        QStringList row_copy;
        QStringList target; // grid row 2 before the paste
        int row;
        // The reply that the question callback gives, true for overwriting.
        bool answer;
        TGrid_Paste_Result result;
        bool asked;
    };
    using R = TGrid_Paste_Result;
    // clang-format off
    const Case cases[] = {
        {"nothing copied", false, copy, Empty_Row, 2, true, R::Not_Copied, false},
        {"nothing copied wins over a bad copy", false, {"x"}, Empty_Row, 2, true, R::Not_Copied, false},
        {"wrong column count", true, {"x", "N", "2", "refx"}, Empty_Row, 2, true, R::Wrong_Copy, false},
        {"empty row", true, copy, Empty_Row, 2, true, R::Pasted, false},
        {"only check boxes set", true, copy, {"", "Y", "", "", ""}, 2, false, R::Pasted, false},
        {"only blanks", true, copy, {" ", "N", "\t", "", " "}, 2, false, R::Pasted, false},
        {"used, Yes", true, copy, {"a", "Y", "1", "", ""}, 2, true, R::Pasted, true},
        {"used, No", true, copy, {"a", "Y", "1", "", ""}, 2, false, R::Declined, true},
        {"used by a read-only cell", true, copy, {"", "", "", "r", ""}, 2, false, R::Declined, true},
        {"used by a hidden cell", true, copy, {"", "", "", "", "k"}, 2, false, R::Declined, true},
        {"no current row", true, copy, Empty_Row, 0, true, R::No_Row, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        TGrid_Fixture f;
        // Set_Cell writes every column of model row 1 (grid row 2), read-only and hidden ones
        // included, so any row state can be set up.
        for (int col = 0; col < 5; ++col)
            f.Grid.Set_Cell(1, col, c.target.at(col));
        f.State.Row_Copy = c.row_copy;
        // Snapshot of all four rows: any result other than Pasted must leave the whole table as it
        // was.
        const QList<QStringList> before = {f.Row(1), f.Row(2), f.Row(3), f.Row(4)};
        bool asked = false;
        const TGrid_Paste_Result r = Grid_Paste_Row(f.Grid, f.State, c.row, c.copy_valid, [&] {
            asked = true;
            return c.answer;
        });
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        const QList<QStringList> after = {f.Row(1), f.Row(2), f.Row(3), f.Row(4)};
        // A paste replaces grid row 2 in all five columns, read-only and hidden ones included,
        // unlike Grid_Paste_Block.
        if (r == TGrid_Paste_Result::Pasted)
            EXPECT_EQ(f.Row(2), copy) << c.name;
        else
            EXPECT_EQ(after, before) << c.name;
    }
}

TEST(Grid_Paste_Row, Error_Results_Name_Their_Texts)
{
    // The result maps to a text slot number: 1102 is the "Copy a valid row before Paste it" text
    // in the default table. 0 means no message is shown, for a declined paste as for a done one.
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Not_Copied), 1102);
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Wrong_Copy), 1101);
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Declined), 0);
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Pasted), 0);
}

TEST(Grid_Paste_Row, Without_A_Question_A_Used_Row_Is_Kept)
{
    TGrid_Fixture f;
    ASSERT_TRUE(Grid_Copy_Row(f.Grid, f.State, 1));
    // An empty std::function as the question: grid row 2 holds "a2", so it is used, and without a
    // question the paste is declined and the row kept.
    EXPECT_EQ(Grid_Paste_Row(f.Grid, f.State, 2, true, {}), TGrid_Paste_Result::Declined);
    EXPECT_EQ(f.Row(2)[0], "a2");
}

TEST(Grid_Delete_Row, Moves_Rows_Up_And_Empties_The_Last)
{
    TGrid_Fixture f;
    // Deleting grid row 2 removes "a2"; rows 3 and 4 move up one place.
    ASSERT_TRUE(Grid_Delete_Row(f.Grid, 2));
    // The row count stays 4: instead of shrinking, the table empties its last row.
    EXPECT_EQ(f.Grid.rowCount(), 4);
    EXPECT_EQ(f.Row(1)[0], "a1");
    EXPECT_EQ(f.Row(2), (QStringList{"a3", "Y", "1", "ref3", "k3"}));
    EXPECT_EQ(f.Row(3)[4], "k4");
    EXPECT_EQ(f.Row(4), Empty_Row);

    TGrid_Fixture last;
    // Deleting the last row only empties it; nothing moves.
    ASSERT_TRUE(Grid_Delete_Row(last.Grid, 4));
    EXPECT_EQ(last.Row(3)[0], "a3");
    EXPECT_EQ(last.Row(4), Empty_Row);

    // Header row 0 and row 5, past the end, are refused and leave the table unchanged.
    EXPECT_FALSE(Grid_Delete_Row(last.Grid, 0));
    EXPECT_FALSE(Grid_Delete_Row(last.Grid, 5));
    EXPECT_EQ(last.Row(1)[0], "a1");
}

TEST(Grid_Insert_Row, Moves_Rows_Down_And_Drops_The_Last)
{
    TGrid_Fixture f;
    // An empty row goes in at grid row 2 and the rows below move down; with the count fixed at 4,
    // "a4" falls off the end.
    ASSERT_TRUE(Grid_Insert_Row(f.Grid, 2));
    EXPECT_EQ(f.Grid.rowCount(), 4);
    EXPECT_EQ(f.Row(1)[0], "a1");
    EXPECT_EQ(f.Row(2), Empty_Row);
    EXPECT_EQ(f.Row(3), (QStringList{"a2", "Y", "1", "ref2", "k2"}));
    EXPECT_EQ(f.Row(4)[0], "a3"); // a4 is gone

    TGrid_Fixture last;
    // Inserting at the last row only empties it, replacing "a4".
    ASSERT_TRUE(Grid_Insert_Row(last.Grid, 4));
    EXPECT_EQ(last.Row(3)[0], "a3");
    EXPECT_EQ(last.Row(4), Empty_Row);

    EXPECT_FALSE(Grid_Insert_Row(last.Grid, 0));
    EXPECT_FALSE(Grid_Insert_Row(last.Grid, 5));
}

TEST(Grid_Rows, A_Row_Operation_Repaints_Once)
{
    // 2000 rows, so a repaint per cell or per row would show up as many signals.
    TGrid_Fixture f(2000);
    QList<std::pair<int, int>> changed; // top and bottom row of each signal
    int edited = 0;
    // Records the first and last model row of every dataChanged.
    QObject::connect(&f.Grid, &QAbstractItemModel::dataChanged, [&](const QModelIndex& tl, const QModelIndex& br) {
        changed.append({tl.row(), br.row()});
    });
    QObject::connect(&f.Grid, &TGrid_Model::Cell_Edited, [&] { ++edited; });
    ASSERT_TRUE(Grid_Delete_Row(f.Grid, 1));
    ASSERT_TRUE(Grid_Insert_Row(f.Grid, 1));
    // One delete and one insert give exactly two signals, one each.
    ASSERT_EQ(changed.size(), 2);
    // Deleting grid row 1 moves every row up, so the single signal spans model rows 0 to 1999.
    EXPECT_EQ(changed[0], std::make_pair(0, 1999));
    EXPECT_EQ(edited, 0); // program changes are not user edits
}

TEST(Grid_Distinct_Texts, Lists_Each_Text_Once)
{
    TGrid_Fixture f(6);
    // Column 1 is "Y" in all six rows, so it is listed once; column 0 has six different texts;
    // column 9 does not exist and gives an empty list.
    EXPECT_EQ(Grid_Distinct_Texts(f.Grid, 1), (QStringList{"Y"}));
    EXPECT_EQ(Grid_Distinct_Texts(f.Grid, 0).size(), 6);
    EXPECT_TRUE(Grid_Distinct_Texts(f.Grid, 9).isEmpty());
}

// Undo keeps only the rows a step changed; taking them back and putting
// them again gives each version of the table exactly, through Replace_Rows
// with as many rows (in place) and with another number (rows removed and
// inserted).
TEST(Grid_Rows_Change, Keeps_The_Rows_That_Differ_And_Gives_Back_Both_Versions)
{
    const QStringList e = Empty_Row;
    // Rows built this way differ only in their first text.
    const auto row = [](const char* a) { return QStringList{a, "Y", "1", "r", "k"}; };
    struct Case
    {
        const char* Name;
        QList<QStringList> Before, After;
        int First, Before_Rows, After_Rows;
    };
    // Grid_Rows_Change drops the rows shared at the start and at the end. First is where the
    // differing rows start, and Before and After hold only those rows. For "grown by one" (a,b to
    // a,e,b), "a" is shared at the start and "b" at the end, so First is 1, Before is empty and
    // After is {e}. With no change, First is 2, the length of the lists.
    const Case cases[] = {
        {"no change", {row("a"), row("b")}, {row("a"), row("b")}, 2, 0, 0},
        {"one cell", {row("a"), row("b"), row("c")}, {row("a"), row("B"), row("c")}, 1, 1, 1},
        {"insert shifts down", {row("a"), row("b"), e, e}, {e, row("a"), row("b"), e}, 0, 3, 3},
        {"delete shifts up", {row("a"), row("b"), row("c"), e}, {row("a"), row("c"), e, e}, 1, 2, 2},
        {"grown by one", {row("a"), row("b")}, {row("a"), e, row("b")}, 1, 0, 1},
        {"import replaces all", {row("a"), row("b")}, {row("x"), row("y"), row("z")}, 0, 2, 3},
        {"rows cut", {row("a"), row("b"), row("c")}, {row("a")}, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The 0 is the model row at which both lists start; it is added to First.
        const TGrid_Rows_Change change = Grid_Rows_Change(0, c.Before, c.After);
        EXPECT_EQ(change.First, c.First);
        EXPECT_EQ(change.Before.size(), c.Before_Rows);
        EXPECT_EQ(change.After.size(), c.After_Rows);
        // Empty() is true only when neither side keeps a row.
        EXPECT_EQ(change.Empty(), c.Before_Rows == 0 && c.After_Rows == 0);

        TGrid_Fixture f(0);
        f.Grid.Set_Rows(c.Before);
        // With false the change is done (Before becomes After); with true it is undone. Several
        // cases change the row count, so applying must also remove or insert rows.
        Apply_Grid_Rows_Change(f.Grid, change, false);
        EXPECT_EQ(f.Grid.Rows_Texts(0), c.After);
        Apply_Grid_Rows_Change(f.Grid, change, true);
        EXPECT_EQ(f.Grid.Rows_Texts(0), c.Before);
    }
}

TEST(Grid_Rows_Change, Counts_From_The_First_Row_Given)
{
    // Offset 5 plus the one shared first row gives First 6.
    const TGrid_Rows_Change change = Grid_Rows_Change(5, {{"a"}, {"b"}}, {{"a"}, {"c"}});
    EXPECT_EQ(change.First, 6);
    EXPECT_EQ(change.Before, QList<QStringList>{{"b"}});
    EXPECT_EQ(change.After, QList<QStringList>{{"c"}});
}

// A block lands on the shown columns from the current one; a cell on a
// read-only column is passed over; the first faulty cell in row order is
// reported with its model row and column.
TEST(Grid_Check_Block, Table_Of_Blocks_And_Their_First_Fault)
{
    using Fault = TGrid_Cell_Fault;
    const QList<int> from_0 = {0, 1, 2, 3}; // model column 4 is hidden
    struct Case
    {
        const char* Name;
        QList<int> Columns;
        QList<QStringList> Block;
        int Row, Max_Rows;
        Fault Expected;
        int Fault_Row, Fault_Column;
    };
    // Fault rows and columns are model rows and columns. Traced: the fixture has model rows 0..3,
    // so a block of two rows at row 3 faults at row 4 when Max_Rows is 0. With Max_Rows 6, rows
    // 3..5 are allowed and a fourth block row faults at row 6. The fourth text of "wider than the
    // table" is reported at column 5.
    const Case cases[] = {
        {"all kinds", from_0, {{"x", "N", "2", "anything"}}, 0, 0, Fault::None, 0, 0},
        {"nothing in a check box and a drop-down", from_0, {{"", "", ""}}, 0, 0, Fault::None, 0, 0},
        {"drop-down takes only its items", from_0, {{"x", "Y", "1"}, {"x", "Y", "3"}}, 0, 0, Fault::Not_An_Item, 1, 2},
        {"items compare exactly", {2}, {{" 1"}}, 0, 0, Fault::Not_An_Item, 0, 2},
        {"check box takes Y or N", from_0, {{"x", "y"}}, 2, 0, Fault::Not_Y_Or_N, 2, 1},
        {"wider than the table", {1, 2, 3}, {{"Y", "1", "r", "more"}}, 0, 0, Fault::No_Cell, 0, 5},
        {"past the last row, no growth", from_0, {{"a"}, {"b"}}, 3, 0, Fault::No_Cell, 4, 0},
        {"past the last row, growth", from_0, {{"a"}, {"b"}, {"c"}}, 3, 6, Fault::None, 0, 0},
        {"past the growth", from_0, {{"a"}, {"b"}, {"c"}, {"d"}}, 3, 6, Fault::No_Cell, 6, 0},
        {"a bad cell on a read-only column is passed over", {3}, {{"\t anything"}}, 0, 0, Fault::None, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TGrid_Fixture f;
        // The block's j-th text goes to Columns[j] and its i-th row to model row Row + i.
        const TGrid_Block_Check check = Grid_Check_Block(f.Grid, c.Row, c.Columns, c.Block, c.Max_Rows);
        EXPECT_EQ(check.Fault, c.Expected);
        // Row and Column are only compared when a fault is expected.
        if (c.Expected != Fault::None) {
            EXPECT_EQ(check.Row, c.Fault_Row);
            EXPECT_EQ(check.Column, c.Fault_Column);
        }
    }
}

TEST(Grid_Check_Block, Text_Columns_Keep_Their_Length)
{
    TGrid_Fixture f;
    QList<TGrid_Column> cols = Columns();
    // With a limit of 4 on column 0, a text of 4 characters passes and one of 5 is Too_Long.
    cols[0].Max_Length = 4;
    f.Grid.Set_Columns(cols);
    EXPECT_TRUE(Grid_Check_Block(f.Grid, 0, {0}, {{"abcd"}}, 0).Ok());
    EXPECT_EQ(Grid_Check_Block(f.Grid, 0, {0}, {{"abcde"}}, 0).Fault, TGrid_Cell_Fault::Too_Long);
}

TEST(Grid_Paste_Block, Writes_Past_Read_Only_Cells_And_Grows_The_Table)
{
    TGrid_Fixture f(2);
    // The block starts at model row 1 (grid row 2) on columns 0, 1 and 3. Column 3 is read-only,
    // so "lost" is not written and "ref2" stays. A block row may be shorter than the column list,
    // as "z" is.
    Grid_Paste_Block(f.Grid, 1, {0, 1, 3}, {{"x", "N", "lost"}, {"y", "Y"}, {"z"}});
    // Two existing rows plus two block rows past the end give 4 rows.
    ASSERT_EQ(f.Grid.rowCount(), 4);
    EXPECT_EQ(f.Row(1), QStringList({"a1", "Y", "1", "ref1", "k1"}));
    EXPECT_EQ(f.Row(2), QStringList({"x", "N", "1", "ref2", "k2"}));
    // Rows added by the paste get empty texts in every column the block does not fill.
    EXPECT_EQ(f.Row(3), QStringList({"y", "Y", "", "", ""}));
    EXPECT_EQ(f.Row(4), QStringList({"z", "", "", "", ""}));
}

TEST(Grid_Block_Text, Tab_Separated_With_Cr_Lf_And_Quotes_Where_Needed)
{
    TGrid_Fixture f(3);
    f.Grid.Set_Cell(1, 0, "two\tparts");
    f.Grid.Set_Cell(2, 0, "say \"hi\"\nthere");
    // Model rows {0, 1, 2} and columns {0, 2}: each row's texts joined by tabs and ended by CR LF.
    // A text holding a tab or a line break is put in quotes with its inner quotes doubled, and its
    // line break stays a bare LF.
    EXPECT_EQ(Grid_Block_Text(f.Grid, {0, 1, 2}, {0, 2}),
              QStringLiteral("a1\t1\r\n\"two\tparts\"\t1\r\n\"say \"\"hi\"\"\nthere\"\t1\r\n"));
}
