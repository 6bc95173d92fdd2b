#include "Grid_Rows.h"

#include "Number_Text.h"

#include <QSet>

namespace {

bool Is_Data_Row(const TGrid_Model& grid, int row)
{
    return row >= 1 && row < grid.Grid_Row_Count();
}

} // namespace

TGrid_Jump Grid_Enter_Jump(const TApp_State& state, int key, int row, int column, int row_count, int column_count)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!state.Enable_Jump_Field_Tables || !enter)
        return {row, column, false};
    if (row > 0 && column > 0) {
        if (column < column_count - 1)
            return {row, column + 1, true};
        return {row < row_count - 1 ? row + 1 : 1, 1, true};
    }
    return {row, column, true};
}

bool Grid_DblClick_Auto_Size(const TApp_State& state, int row, int column)
{
    return state.Double_Click_Auto_Size && row == 0 && column >= 0;
}

bool Grid_Copy_Row(const TGrid_Model& grid, TApp_State& state, int row)
{
    state.Row_Copy.clear();
    if (!Is_Data_Row(grid, row))
        return false;
    state.Row_Copy = grid.Row_Texts(row - 1);
    return true;
}

TGrid_Paste_Result Grid_Paste_Row(TGrid_Model& grid, const TApp_State& state, int row, bool copy_valid,
                                  const std::function<bool()>& confirm_overwrite)
{
    if (!copy_valid)
        return TGrid_Paste_Result::Not_Copied;
    const int columns = grid.columnCount();
    if (state.Row_Copy.size() != columns)
        return TGrid_Paste_Result::Wrong_Copy;
    if (!Is_Data_Row(grid, row))
        return TGrid_Paste_Result::No_Row;

    const int r = row - 1;
    bool in_use = false;
    for (int c = 0; c < columns && !in_use; ++c)
        in_use = grid.Column(c).Editor != TGrid_Editor::Check_Box && !Trim_Ctl(grid.Cell(r, c)).isEmpty();
    if (in_use && !(confirm_overwrite && confirm_overwrite()))
        return TGrid_Paste_Result::Declined;

    TGrid_Update batch(grid);
    for (int c = 0; c < columns; ++c)
        grid.Set_Cell(r, c, state.Row_Copy.at(c));
    return TGrid_Paste_Result::Pasted;
}

int Grid_Paste_Text(TGrid_Paste_Result result)
{
    switch (result) {
    case TGrid_Paste_Result::Not_Copied:
        return Grid_Text_Not_Copied;
    case TGrid_Paste_Result::Wrong_Copy:
        return Grid_Text_Wrong_Copy;
    default:
        return 0;
    }
}

bool Grid_Delete_Row(TGrid_Model& grid, int row)
{
    if (!Is_Data_Row(grid, row))
        return false;
    const int last = grid.rowCount() - 1;
    const int columns = grid.columnCount();
    TGrid_Update batch(grid);
    for (int r = row - 1; r < last; ++r)
        for (int c = 0; c < columns; ++c)
            grid.Set_Cell(r, c, grid.Cell(r + 1, c));
    for (int c = 0; c < columns; ++c)
        grid.Set_Cell(last, c, QString());
    return true;
}

bool Grid_Insert_Row(TGrid_Model& grid, int row)
{
    if (!Is_Data_Row(grid, row))
        return false;
    const int first = row - 1;
    const int columns = grid.columnCount();
    TGrid_Update batch(grid);
    for (int r = grid.rowCount() - 2; r >= first; --r)
        for (int c = 0; c < columns; ++c)
            grid.Set_Cell(r + 1, c, grid.Cell(r, c));
    for (int c = 0; c < columns; ++c)
        grid.Set_Cell(first, c, QString());
    return true;
}

QStringList Grid_Distinct_Texts(const TGrid_Model& grid, int c)
{
    if (c < 0 || c >= grid.columnCount())
        return {};
    QSet<QString> seen;
    QStringList out;
    const int rows = grid.rowCount();
    for (int r = 0; r < rows; ++r) {
        const QString text = grid.Cell(r, c);
        if (!seen.contains(text)) {
            seen.insert(text);
            out.append(text);
        }
    }
    return out;
}
