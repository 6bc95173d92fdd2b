#include "Grid_Rows.h"

#include <gtest/gtest.h>

namespace {

// Five data columns, one of each kind plus a hidden text column, so the grid
// has 6 grid columns: 0 (row numbers) and 1..5.
QList<TGrid_Column> Columns()
{
    QList<TGrid_Column> cols(5);
    cols[1].Editor = TGrid_Editor::Check_Box;
    cols[2].Editor = TGrid_Editor::Drop_Down;
    cols[2].Items = {"0", "1", "2"};
    cols[3].Editor = TGrid_Editor::Read_Only;
    cols[4].Hidden = true;
    return cols;
}

// A grid of `rows` data rows; row r (grid numbering) holds "rC" texts and "Y".
struct TGrid_Fixture
{
    explicit TGrid_Fixture(int rows = 4)
    {
        Grid.Set_Columns(Columns());
        QList<QStringList> data;
        for (int r = 1; r <= rows; ++r) {
            const QString n = QString::number(r);
            data << QStringList{"a" + n, "Y", "1", "ref" + n, "k" + n};
        }
        Grid.Set_Rows(data);
    }
    QStringList Row(int grid_row) const { return Grid.Row_Texts(grid_row - 1); }
    TGrid_Model Grid;
    TApp_State State;
};

const QStringList Empty_Row{"", "", "", "", ""};

} // namespace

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
        const TGrid_Jump j = Grid_Enter_Jump(state, c.key, c.row, c.col, 4, 6);
        EXPECT_EQ(j.Row, c.to_row) << c.row << "," << c.col;
        EXPECT_EQ(j.Column, c.to_col) << c.row << "," << c.col;
        EXPECT_EQ(j.Swallowed, c.swallowed) << c.row << "," << c.col;
    }
}

TEST(Grid_DblClick_Auto_Size, Only_Header_Row_With_Option_Set)
{
    TApp_State state;
    EXPECT_FALSE(Grid_DblClick_Auto_Size(state, 0, 2));
    state.Double_Click_Auto_Size = true;
    EXPECT_TRUE(Grid_DblClick_Auto_Size(state, 0, 2));
    EXPECT_FALSE(Grid_DblClick_Auto_Size(state, 1, 2));
}

TEST(Grid_Copy_Row, Takes_Every_Data_Column_Hidden_Included)
{
    TGrid_Fixture f;
    EXPECT_TRUE(Grid_Copy_Row(f.Grid, f.State, 2));
    EXPECT_EQ(f.State.Row_Copy, (QStringList{"a2", "Y", "1", "ref2", "k2"}));

    // No current row: nothing stale is left to paste.
    EXPECT_FALSE(Grid_Copy_Row(f.Grid, f.State, 0));
    EXPECT_TRUE(f.State.Row_Copy.isEmpty());
    EXPECT_FALSE(Grid_Copy_Row(f.Grid, f.State, 5));
}

TEST(Grid_Paste_Row, Checks_In_Order_And_Asks_Only_For_Used_Rows)
{
    const QStringList copy{"x", "N", "2", "refx", "kx"};
    struct Case
    {
        const char* name;
        bool copy_valid;
        QStringList row_copy;
        QStringList target; // grid row 2 before the paste
        int row;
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
        for (int col = 0; col < 5; ++col)
            f.Grid.Set_Cell(1, col, c.target.at(col));
        f.State.Row_Copy = c.row_copy;
        const QList<QStringList> before = {f.Row(1), f.Row(2), f.Row(3), f.Row(4)};
        bool asked = false;
        const TGrid_Paste_Result r = Grid_Paste_Row(f.Grid, f.State, c.row, c.copy_valid, [&] {
            asked = true;
            return c.answer;
        });
        EXPECT_EQ(r, c.result) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
        const QList<QStringList> after = {f.Row(1), f.Row(2), f.Row(3), f.Row(4)};
        if (r == TGrid_Paste_Result::Pasted)
            EXPECT_EQ(f.Row(2), copy) << c.name;
        else
            EXPECT_EQ(after, before) << c.name;
    }
}

TEST(Grid_Paste_Row, Error_Results_Name_Their_Texts)
{
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Not_Copied), 1102);
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Wrong_Copy), 1101);
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Declined), 0);
    EXPECT_EQ(Grid_Paste_Text(TGrid_Paste_Result::Pasted), 0);
}

TEST(Grid_Paste_Row, Without_A_Question_A_Used_Row_Is_Kept)
{
    TGrid_Fixture f;
    ASSERT_TRUE(Grid_Copy_Row(f.Grid, f.State, 1));
    EXPECT_EQ(Grid_Paste_Row(f.Grid, f.State, 2, true, {}), TGrid_Paste_Result::Declined);
    EXPECT_EQ(f.Row(2)[0], "a2");
}

TEST(Grid_Delete_Row, Moves_Rows_Up_And_Empties_The_Last)
{
    TGrid_Fixture f;
    ASSERT_TRUE(Grid_Delete_Row(f.Grid, 2));
    EXPECT_EQ(f.Grid.rowCount(), 4);
    EXPECT_EQ(f.Row(1)[0], "a1");
    EXPECT_EQ(f.Row(2), (QStringList{"a3", "Y", "1", "ref3", "k3"}));
    EXPECT_EQ(f.Row(3)[4], "k4");
    EXPECT_EQ(f.Row(4), Empty_Row);

    TGrid_Fixture last;
    ASSERT_TRUE(Grid_Delete_Row(last.Grid, 4));
    EXPECT_EQ(last.Row(3)[0], "a3");
    EXPECT_EQ(last.Row(4), Empty_Row);

    EXPECT_FALSE(Grid_Delete_Row(last.Grid, 0));
    EXPECT_FALSE(Grid_Delete_Row(last.Grid, 5));
    EXPECT_EQ(last.Row(1)[0], "a1");
}

TEST(Grid_Insert_Row, Moves_Rows_Down_And_Drops_The_Last)
{
    TGrid_Fixture f;
    ASSERT_TRUE(Grid_Insert_Row(f.Grid, 2));
    EXPECT_EQ(f.Grid.rowCount(), 4);
    EXPECT_EQ(f.Row(1)[0], "a1");
    EXPECT_EQ(f.Row(2), Empty_Row);
    EXPECT_EQ(f.Row(3), (QStringList{"a2", "Y", "1", "ref2", "k2"}));
    EXPECT_EQ(f.Row(4)[0], "a3"); // a4 is gone

    TGrid_Fixture last;
    ASSERT_TRUE(Grid_Insert_Row(last.Grid, 4));
    EXPECT_EQ(last.Row(3)[0], "a3");
    EXPECT_EQ(last.Row(4), Empty_Row);

    EXPECT_FALSE(Grid_Insert_Row(last.Grid, 0));
    EXPECT_FALSE(Grid_Insert_Row(last.Grid, 5));
}

TEST(Grid_Rows, A_Row_Operation_Repaints_Once)
{
    TGrid_Fixture f(2000);
    QList<std::pair<int, int>> changed; // top and bottom row of each signal
    int edited = 0;
    QObject::connect(&f.Grid, &QAbstractItemModel::dataChanged, [&](const QModelIndex& tl, const QModelIndex& br) {
        changed.append({tl.row(), br.row()});
    });
    QObject::connect(&f.Grid, &TGrid_Model::Cell_Edited, [&] { ++edited; });
    ASSERT_TRUE(Grid_Delete_Row(f.Grid, 1));
    ASSERT_TRUE(Grid_Insert_Row(f.Grid, 1));
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0], std::make_pair(0, 1999));
    EXPECT_EQ(edited, 0); // program changes are not user edits
}

TEST(Grid_Distinct_Texts, Lists_Each_Text_Once)
{
    TGrid_Fixture f(6);
    EXPECT_EQ(Grid_Distinct_Texts(f.Grid, 1), (QStringList{"Y"}));
    EXPECT_EQ(Grid_Distinct_Texts(f.Grid, 0).size(), 6);
    EXPECT_TRUE(Grid_Distinct_Texts(f.Grid, 9).isEmpty());
}
