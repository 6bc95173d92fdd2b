/*
 * Provides the row, paste and undo operations the table windows call on a TGrid_Model. The row
 * operations take grid numbering and subtract one before reading or writing the model, while the
 * block and undo helpers take model numbering. Writes go through Set_Cell under a TGrid_Update, so
 * each operation sends at most one dataChanged. Deleting and inserting a row shift texts between
 * rows rather than changing the row count. Undo stores a TGrid_Rows_Change, the differing middle
 * of two row lists, which Apply_Grid_Rows_Change replays through Replace_Rows. Grid_Check_Block is
 * to run before Grid_Paste_Block, which checks nothing.
 */
#include "Grid_Rows.h"

#include "Csv_Table.h"
#include "Number_Text.h"

#include <QSet>

namespace {

bool Is_Data_Row(const TGrid_Model& grid, int row)
{
    // Grid rows 1 to Grid_Row_Count() - 1 are data rows, which are model rows 0 to rowCount() - 1.
    return row >= 1 && row < grid.Grid_Row_Count();
}

} // namespace

TGrid_Jump Grid_Enter_Jump(const TApp_State& state, int key, int row, int column, int row_count, int column_count)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // With jumping switched off, or for any key other than Enter, the cell stays and the key
    // passes.
    if (!state.Enable_Jump_Field_Tables || !enter)
        return {row, column, false};
    if (row > 0 && column > 0) {
        if (column < column_count - 1)
            return {row, column + 1, true};
        // From the last column the cursor goes to column 1 of the next row, wrapping to row 1:
        // with row_count 5 and column_count 4, Enter at (4,3) goes to (1,1).
        return {row < row_count - 1 ? row + 1 : 1, 1, true};
    }
    // In the header row or the row-number column the key is swallowed and the cell stays.
    return {row, column, true};
}

bool Grid_DblClick_Auto_Size(const TApp_State& state, int row, int column)
{
    // Only a click on header row 0 qualifies, in any column including the row-number column.
    return state.Double_Click_Auto_Size && row == 0 && column >= 0;
}

bool Grid_Copy_Row(const TGrid_Model& grid, TApp_State& state, int row)
{
    // Row_Copy is cleared first, so a refused copy leaves nothing stale to paste.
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
    // The copy must hold exactly one text per model column; a copy taken from a table with other
    // columns is refused.
    if (state.Row_Copy.size() != columns)
        return TGrid_Paste_Result::Wrong_Copy;
    if (!Is_Data_Row(grid, row))
        return TGrid_Paste_Result::No_Row;

    const int r = row - 1;
    bool in_use = false;
    // Check-box columns are not considered, so a row whose only non-empty texts are in check boxes
    // is overwritten without asking. A text that trims to empty counts as unused.
    for (int c = 0; c < columns && !in_use; ++c)
        in_use = grid.Column(c).Editor != TGrid_Editor::Check_Box && !Trim_Ctl(grid.Cell(r, c)).isEmpty();
    // With no confirm_overwrite given, a used row is declined.
    if (in_use && !(confirm_overwrite && confirm_overwrite()))
        return TGrid_Paste_Result::Declined;

    // All cells are written under one TGrid_Update, so the paste sends at most one dataChanged.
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
    // With 5 model rows, deleting grid row 2 moves model rows 2 to 4 up into rows 1 to 3 and
    // empties row 4.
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
    // Copying runs from the bottom up, so each row is copied before it is overwritten; the former
    // last row receives nothing and is lost.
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
    // The texts keep the order in which they first appear, and an empty text counts as one of
    // them.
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

TGrid_Rows_Change Grid_Rows_Change(int first, QList<QStringList> before, QList<QStringList> after)
{
    qsizetype head = 0;
    const qsizetype shorter = qMin(before.size(), after.size());
    // head counts the equal leading rows.
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    // The tail stops at shorter - head, so it never counts a row already in head. With first 10,
    // before A,B,C and after A,X,C, the change is First 11, Before B, After X; with before A,A and
    // after A, it is Before A and After empty.
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    TGrid_Rows_Change change;
    change.First = first + int(head);
    change.Before = before.mid(head, before.size() - head - tail);
    change.After = after.mid(head, after.size() - head - tail);
    return change;
}

void Apply_Grid_Rows_Change(TGrid_Model& grid, const TGrid_Rows_Change& change, bool undo)
{
    // Undo swaps the two lists, so it replaces the rows After put in with Before.
    const QList<QStringList>& from = undo ? change.After : change.Before;
    const QList<QStringList>& to = undo ? change.Before : change.After;
    // Replace_Rows replaces exactly from.size() rows, so the grid must stand as the other side of
    // the change left it.
    grid.Replace_Rows(change.First, int(from.size()), to);
}

QString Grid_Block_Text(const TGrid_Model& grid, const QList<int>& rows, const QList<int>& columns)
{
    QList<QStringList> block;
    block.reserve(rows.size());
    for (const int r : rows) {
        QStringList cells;
        cells.reserve(columns.size());
        for (const int c : columns)
            cells.append(grid.Cell(r, c));
        block.append(std::move(cells));
    }
    // The block is joined with a tab between cells.
    return Csv_Block_Text(block, QLatin1Char('\t'));
}

TGrid_Cell_Fault Grid_Cell_Fault(const TGrid_Column& col, const QString& text)
{
    switch (col.Editor) {
    case TGrid_Editor::Read_Only:
        return TGrid_Cell_Fault::None;
    case TGrid_Editor::Check_Box:
        // Nothing is what a row without the value holds (a file may lack it).
        return text.isEmpty() || text == QLatin1String("Y") || text == QLatin1String("N")
                   ? TGrid_Cell_Fault::None
                   : TGrid_Cell_Fault::Not_Y_Or_N;
    case TGrid_Editor::Drop_Down:
        // Nothing: no item picked, as in a new row (and so an exported
        // table, whose unused cells are empty, pastes back).
        return text.isEmpty() || col.Items.contains(text) ? TGrid_Cell_Fault::None : TGrid_Cell_Fault::Not_An_Item;
    case TGrid_Editor::Text:
        return col.Max_Length > 0 && text.size() > col.Max_Length ? TGrid_Cell_Fault::Too_Long : TGrid_Cell_Fault::None;
    }
    return TGrid_Cell_Fault::None;
}

TGrid_Block_Check Grid_Check_Block(const TGrid_Model& grid, int row, const QList<int>& columns,
                                   const QList<QStringList>& block, int max_rows)
{
    // The block may reach max_rows, but never fewer than the rows the table already has.
    const int limit = qMax(grid.rowCount(), max_rows);
    for (int i = 0; i < block.size(); ++i) {
        const int r = row + i;
        const QStringList& cells = block.at(i);
        for (int j = 0; j < cells.size(); ++j) {
            // The row limit is checked before the column and only for cells that exist, so an
            // empty block row passes even beyond the limit.
            if (r >= limit)
                return {TGrid_Cell_Fault::No_Cell, r, j < columns.size() ? columns.at(j) : grid.columnCount()};
            if (j >= columns.size())
                return {TGrid_Cell_Fault::No_Cell, r, grid.columnCount()};
            const int c = columns.at(j);
            if (const TGrid_Cell_Fault f = Grid_Cell_Fault(grid.Column(c), cells.at(j)); f != TGrid_Cell_Fault::None)
                return {f, r, c};
        }
    }
    return {};
}

void Grid_Paste_Block(TGrid_Model& grid, int row, const QList<int>& columns, const QList<QStringList>& block)
{
    // The table grows only where the block ends below it; a zero or negative count leaves
    // Append_Rows doing nothing.
    grid.Append_Rows(row + int(block.size()) - grid.rowCount());
    TGrid_Update batch(grid);
    for (int i = 0; i < block.size(); ++i) {
        const QStringList& cells = block.at(i);
        for (int j = 0; j < cells.size() && j < columns.size(); ++j) {
            const int c = columns.at(j);
            // Cells that land on a read-only column are passed over rather than written.
            if (grid.Column(c).Editor != TGrid_Editor::Read_Only)
                grid.Set_Cell(row + i, c, cells.at(j));
        }
    }
}
