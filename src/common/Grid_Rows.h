#pragma once

#include "App_State.h"
#include "Grid_Model.h"

#include <QString>
#include <functional>

// Row operations shared by the table windows. They work in grid numbering
// (see Grid_Model.h): row 0 is the header row, column 0 the row-number column,
// data rows are 1..Grid_Row_Count()-1 and data columns 1..Grid_Column_Count()-1,
// hidden columns included. A window turns a model index into grid numbering
// with index.row() + 1 and index.column() + 1.
//
// None of them shows anything: messages reach the user through the caller
// (TGrid_View does it for the windows).

// The cell Enter moves to, and whether the key is swallowed.
struct TGrid_Jump
{
    int Row;
    int Column;
    bool Swallowed;
};

// Enter key in a grid. Only when state.Enable_Jump_Field_Tables is set and key
// is Enter (Qt::Key_Return or Qt::Key_Enter): from a data cell, move one
// column right, or from the last column to column 1 of the next row, or of row
// 1 from the last row; the key is swallowed in every case, also from row 0 or
// column 0 (the cell then stays). Otherwise the cell stays and the key passes.
// row_count and column_count count the fixed row and column.
TGrid_Jump Grid_Enter_Jump(const TApp_State& state, int key, int row, int column, int row_count, int column_count);

// Double click at (row, column): true when the column is to be sized to its
// widest text, i.e. state.Double_Click_Auto_Size is set and the click fell on
// the header row 0. The view does the sizing.
bool Grid_DblClick_Auto_Size(const TApp_State& state, int row, int column);

// Empties state.Row_Copy and fills it with the texts of data columns 1..last
// of the grid row, in order. For a row that is not a data row, Row_Copy is
// left empty (so a later paste is refused, not fed a stale row) and the result
// is false.
bool Grid_Copy_Row(const TGrid_Model& grid, TApp_State& state, int row);

enum class TGrid_Paste_Result {
    Pasted,
    Not_Copied, // copy_valid clear: text 1102
    Wrong_Copy, // Row_Copy does not have one text per data column: text 1101
    Declined,   // the row was in use and the user answered No
    No_Row,     // row is not a data row: nothing to do
};

// Pastes state.Row_Copy into the grid row. In this order: copy_valid clear ->
// Not_Copied; Row_Copy size != number of data columns -> Wrong_Copy; a row
// outside the data rows -> No_Row; then, when any data cell of a column that
// is not a check box holds a text that is not empty once trimmed, asks
// confirm_overwrite (text 1100) and stops with Declined on false. Only Pasted
// changes the grid. An empty confirm_overwrite counts as No: a used row is
// never overwritten without asking.
TGrid_Paste_Result Grid_Paste_Row(TGrid_Model& grid, const TApp_State& state, int row, bool copy_valid,
                                  const std::function<bool()>& confirm_overwrite);

// Text index of the error message of a paste result (1102 or 1101), or 0 when
// the result has no message.
int Grid_Paste_Text(TGrid_Paste_Result result);
inline constexpr int Grid_Text_Row_Used = 1100;
inline constexpr int Grid_Text_Wrong_Copy = 1101;
inline constexpr int Grid_Text_Not_Copied = 1102;

// Deletes the grid row: every row below moves up one, the last row becomes
// empty; the row count never changes. False (nothing done) for a row that is
// not a data row.
bool Grid_Delete_Row(TGrid_Model& grid, int row);

// Inserts an empty grid row: the rows from it down move one down, the former
// last row is lost; the row count never changes. False (nothing done) for a
// row that is not a data row.
bool Grid_Insert_Row(TGrid_Model& grid, int row);

// Distinct texts of model column c (header excluded), for sizing the column to
// its widest text without measuring 2000 equal texts. Empty for a bad column.
QStringList Grid_Distinct_Texts(const TGrid_Model& grid, int c);

// --- Undo ------------------------------------------------------------------

// A change of a table's rows: the rows [First, First + Before.size()) of the
// table before it became After. Undo puts Before back, redo puts After.
struct TGrid_Rows_Change
{
    int First = 0;
    QList<QStringList> Before;
    QList<QStringList> After;
    bool Empty() const { return Before.isEmpty() && After.isEmpty(); }
};

// The change between before and after, both the table's rows from model row
// first down to its last: the rows equal at the start and at the end of
// both are left out, so only the rows that differ are kept. Empty when the
// two are equal.
TGrid_Rows_Change Grid_Rows_Change(int first, QList<QStringList> before, QList<QStringList> after);

// Makes the rows of grid those after the change (redo) or before it (undo);
// the grid must stand as the change left it, or as it found it.
void Apply_Grid_Rows_Change(TGrid_Model& grid, const TGrid_Rows_Change& change, bool undo);

// --- Blocks of cells through the clipboard ---------------------------------

// The text of the cells at rows x columns (model numbering, each list in
// the order it is given) as spreadsheet programs exchange it: a tab between
// cells, CR LF after every row, a cell holding a tab, a quote or a line
// break quoted (Csv_Block_Text).
QString Grid_Block_Text(const TGrid_Model& grid, const QList<int>& rows, const QList<int>& columns);

enum class TGrid_Cell_Fault {
    None,
    Not_An_Item, // a drop-down column takes only its items (or nothing)
    Not_Y_Or_N,  // a check box takes "Y", "N" (or nothing)
    Too_Long,    // longer than the column's Max_Length
    No_Cell,     // the block reaches past the table's last column, or past its last row where it may not grow
};

// Whether text may go into a cell of column col by its editor's rules.
// Read-only columns take nothing from a paste and have no rule here.
TGrid_Cell_Fault Grid_Cell_Fault(const TGrid_Column& col, const QString& text);

struct TGrid_Block_Check
{
    TGrid_Cell_Fault Fault = TGrid_Cell_Fault::None;
    int Row = 0;    // model row of the first faulty cell, in row order
    int Column = 0; // its model column, or for No_Cell past the last column: columnCount()
    bool Ok() const { return Fault == TGrid_Cell_Fault::None; }
};

// A block of cells pasted at model row `row`: block row i goes to model row
// row + i, and its j-th cell to model column columns[j] (the shown columns
// from the current one on). Cells landing on a read-only column are passed
// over. The table grows to row + block.size() rows where it is shorter, up
// to max_rows (its row count: it may not grow). Grid_Check_Block finds the
// first cell, in row order, that may not go where it lands; Grid_Paste_Block
// writes the block when the check passed (it checks nothing itself).
TGrid_Block_Check Grid_Check_Block(const TGrid_Model& grid, int row, const QList<int>& columns,
                                   const QList<QStringList>& block, int max_rows);
void Grid_Paste_Block(TGrid_Model& grid, int row, const QList<int>& columns, const QList<QStringList>& block);
