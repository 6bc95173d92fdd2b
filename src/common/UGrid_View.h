#pragma once

#include "App_State.h"
#include "Grid_Model.h"
#include "Grid_Rows.h"

#include <QTableView>
#include <functional>

class QAction;
class QMenu;
class TGrid_Delegate;

// The table view of every grid window, over a TGrid_Model.
//
// - Grid column 0 (the row numbers) is the vertical header; the corner above
//   it shows the model's Row_Number_Header(). Grid row 0 is the horizontal
//   header, whose tool tips are the column hints.
// - A header or cell whose text its column's width cuts shows the whole text
//   as its tool tip (a translated header may be longer than its column).
// - Column widths and hidden flags come from the column descriptions when
//   they are set; later reloads of the rows keep the widths the user made.
//   The last shown column takes the room a wider view leaves.
// - Enter goes through Grid_Enter_Jump (Enable_Jump_Field_Tables); with the
//   option off, Enter opens or closes the cell editor, as in any grid. Enter
//   never reaches the window's default button.
// - Tab and Shift+Tab move from cell to cell, but Tab on the last cell and
//   Shift+Tab on the first leave the grid for the next or previous control,
//   as Ctrl+Tab and Ctrl+Shift+Tab do from any cell (an open editor is
//   committed first), so the keyboard reaches every control of a window.
// - A double click on the header (a section or its border) goes through
//   Grid_DblClick_Auto_Size (Double_Click_Auto_Size).
// - The row wrappers run the Grid_Rows operations on the current row and show
//   their messages (texts 1100 to 1102) through Show_Message.
// - Ctrl+C copies the selected cells, Ctrl+V pastes a block at the current
//   cell, as spreadsheet programs exchange them (tab-separated, CR LF).
// - The context menu holds the window's actions (Undo, Redo), Copy and
//   Paste, and the table's own (Export..., Import...).
//
// The view does not own the model (the window does). `state` must outlive the
// view.
class TGrid_View : public QTableView
{
    Q_OBJECT

public:
    explicit TGrid_View(TApp_State& state, QWidget* parent = nullptr);

    // Shows the model (not owned); nullptr detaches.
    void Set_Grid(TGrid_Model* grid);
    TGrid_Model* Grid() const { return Model; }
    TGrid_Delegate* Delegate() const { return Cell_Delegate; }

    // Current cell in grid numbering; 0 when there is no current cell.
    int Current_Grid_Row() const;
    int Current_Grid_Column() const;
    // Makes (grid row, grid column) current and scrolls to it; ignored for a
    // cell outside the data cells.
    void Set_Current_Cell(int row, int column);

    // Row operations on the current row. They first commit an open editor.
    // Copy_Current_Row: true when a row was copied (Row_Copy is left empty
    // otherwise). Paste_Current_Row: shows 1102 / 1101 as error boxes and asks
    // 1100 before overwriting a used row; true when the row was pasted.
    // Insert / Delete: no question (the window asks where it wants to); true
    // when done.
    bool Copy_Current_Row();
    bool Paste_Current_Row(bool copy_valid);
    bool Insert_Current_Row();
    bool Delete_Current_Row();

    // How the view's own changes (the row operations, a pasted block) become
    // undo steps: recorder runs change as one step named text, whose rows
    // start at model row first. Unset: the change is simply made.
    using TStep_Recorder = std::function<void(const QString& text, int first, const std::function<void()>& change)>;
    void Set_Step_Recorder(TStep_Recorder recorder) { Recorder = std::move(recorder); }

    // Rows a pasted block may grow the table to; the table's row count or
    // less: a paste never grows it.
    static constexpr int Paste_Max_Rows = 10000;
    void Set_Paste_Max_Rows(int rows) { Max_Rows = rows; }

    // Copy_Block: the selected cells of shown columns (the current cell when
    // none is selected) to the clipboard as Grid_Block_Text. Paste_Block:
    // the clipboard's text through Paste_Text. Paste_Text: a block of
    // tab-separated text at the current cell, into the shown columns from
    // there on, as one step; cells on read-only columns are passed over. A
    // cell its column refuses (Grid_Check_Block), or a block that cannot be
    // read, refuses the whole paste with an error naming the row and the
    // column (texts 1135 to 1139), and nothing changes. True when pasted.
    bool Copy_Block();
    bool Paste_Block();
    bool Paste_Text(const QString& text);

    // The context menu: before (the window's Undo and Redo), Copy and Paste,
    // then after (the table's Export... and Import...). Make_Context_Menu
    // builds it with the texts of the language in use; the caller owns it.
    void Set_Context_Actions(QList<QAction*> before, QList<QAction*> after);
    QMenu* Make_Context_Menu(QWidget* parent);

    // Called on a double click on a data cell (grid numbering) before any
    // editor opens; returning true means the window handled it (say, opened a
    // chooser) and no editor opens. Empty: double clicks just edit.
    using TDouble_Click = std::function<bool(int row, int column)>;
    void Set_Double_Click(TDouble_Click handler) { Double_Click = std::move(handler); }

    // True while a cell editor is open.
    bool Is_Editing() const { return state() == QAbstractItemView::EditingState; }
    using QTableView::edit; // beside the override below
    // Commits and closes an open cell editor, so the model holds what the user
    // typed. A window calls it before reading the model (OK by keyboard
    // shortcut moves no focus, so nothing else would commit the editor).
    void Finish_Edit();

    // Tool tips. A header section's: the column's hint, with the header text
    // in full above it when the section shows the text cut. A data cell's
    // (grid numbering): see TGrid_Delegate::Tool_Tip. Empty: no tool tip.
    QString Header_Tool_Tip(int c) const;
    bool Header_Text_Cut(int c) const;
    QString Cell_Tool_Tip(int row, int column) const;

    // Sizes model column c to its widest text, header included (all rows are
    // measured, each distinct text once).
    void Auto_Size_Column(int c);
    int sizeHintForColumn(int column) const override;

    // Whether Tab (next) or Shift+Tab (!next) from the current cell leaves
    // the grid: the current cell is the last (first) one Tab reaches, or
    // there is no cell at all.
    bool Tab_Leaves(bool next) const;

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Step(const QString& text, int first, const std::function<void()>& change);
    QList<int> Shown_Columns_From(int c) const;
    bool Enter_Jump(int key);
    void Leave(bool next);
    void Header_Double_Click(int logical);
    void Apply_Columns();
    void Apply_Row_Header();
    int Last_Column() const;
    void Fit_Last_Column();

    TApp_State& State;
    TGrid_Model* Model = nullptr;
    TGrid_Delegate* Cell_Delegate = nullptr;
    QWidget* Corner = nullptr;
    QList<QMetaObject::Connection> Model_Connections;
    QList<int> Saved_Widths;
    int Last_Width = 0;   // the last shown column's own width, before it fills a wider view
    bool Fitting = false; // inside Fit_Last_Column
    TDouble_Click Double_Click;
    TStep_Recorder Recorder;
    int Max_Rows = Paste_Max_Rows;
    QAction* Copy_Action = nullptr;
    QAction* Paste_Action = nullptr;
    QList<QAction*> Menu_Before;
    QList<QAction*> Menu_After;
};
