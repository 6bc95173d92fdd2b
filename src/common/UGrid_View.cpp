/*
 * A table view over a TGrid_Model whose cells are drawn and edited by a TGrid_Delegate. Set_Grid
 * wires the model's column and reset signals to Apply_Columns and to width restoring.
 * Fit_Last_Column gives spare viewport width to the last shown column while Last_Width holds that
 * column's own width. Grid rows and columns in the public calls are 1-based, the model index plus
 * one. Row edits and pastes run through Step, so an optional Recorder can wrap each change. The
 * view also handles Enter and Tab navigation, copying and pasting tab-separated blocks, tool tips
 * for cut header and cell texts, and a corner button painted with the row-number header.
 */
#include "UGrid_View.h"

#include "Csv_Table.h"
#include "Text_Slots.h"
#include "UGrid_Delegate.h"
#include "UMessage.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyleOptionHeader>
#include <QToolTip>

TGrid_View::TGrid_View(TApp_State& state, QWidget* parent) : QTableView(parent), State(state)
{
    Cell_Delegate = new TGrid_Delegate(this);
    setItemDelegate(Cell_Delegate);
    // The delegate has already committed and closed the editor, and the view then moves on as
    // Return does outside an editor.
    connect(Cell_Delegate, &TGrid_Delegate::Enter_Pressed, this, [this] { Enter_Jump(Qt::Key_Return); });
    connect(Cell_Delegate, &TGrid_Delegate::Leave_Pressed, this, &TGrid_View::Leave);

    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed means typing on a selected cell starts editing it with that key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    // Fixed row heights: nothing is measured per row, whatever the row count.
    QHeaderView* vh = verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the font height plus 8 pixels.
    vh->setDefaultSectionSize(fontMetrics().height() + 8);
    vh->setHighlightSections(true);

    QHeaderView* hh = horizontalHeader();
    hh->setSectionResizeMode(QHeaderView::Interactive);
    hh->setStretchLastSection(false); // see Fit_Last_Column
    // Fitting is set while Fit_Last_Column resizes, so its own resize is not taken for a user's
    // choice. A user's resize of the last column becomes its own width, and any resize refits the
    // last column.
    connect(hh, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (Fitting)
            return;
        if (logical == Last_Column())
            Last_Width = size;
        Fit_Last_Column();
    });
    hh->setHighlightSections(false);
    hh->setDefaultAlignment(Qt::AlignCenter);
    hh->setMinimumSectionSize(16);
    connect(hh, &QHeaderView::sectionDoubleClicked, this, &TGrid_View::Header_Double_Click);
    // A double click on a section border sizes the column too, but only when
    // the user enabled it, as for the section itself.
    disconnect(hh, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(hh, &QHeaderView::sectionHandleDoubleClicked, this, &TGrid_View::Header_Double_Click);

    // Header tool tips name a cut header in full.
    hh->viewport()->installEventFilter(this);

    // The clipboard keys act on the grid itself; an open cell editor keeps
    // its own.
    Copy_Action = new QAction(this);
    Copy_Action->setObjectName(QStringLiteral("Act_Copy"));
    Copy_Action->setShortcuts(QKeySequence::keyBindings(QKeySequence::Copy));
    Paste_Action = new QAction(this);
    Paste_Action->setObjectName(QStringLiteral("Act_Paste"));
    Paste_Action->setShortcuts(QKeySequence::keyBindings(QKeySequence::Paste));
    for (QAction* a : {Copy_Action, Paste_Action}) {
        // WidgetShortcut fires only when the grid itself has focus; an open cell editor is a
        // separate child widget, so its own copy and paste keys are untouched.
        a->setShortcutContext(Qt::WidgetShortcut);
        addAction(a);
    }
    connect(Copy_Action, &QAction::triggered, this, &TGrid_View::Copy_Block);
    connect(Paste_Action, &QAction::triggered, this, &TGrid_View::Paste_Block);

    // The corner above the row numbers is the header of grid column 0.
    for (auto* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        Corner = button;
        Corner->installEventFilter(this);
    }
}

void TGrid_View::Set_Grid(TGrid_Model* grid)
{
    // The previous grid's connections are dropped so it no longer drives this view.
    for (const auto& c : Model_Connections)
        disconnect(c);
    Model_Connections.clear();
    Saved_Widths.clear();
    Model = grid;
    setModel(grid);
    if (!grid)
        return;
    Model_Connections << connect(grid, &TGrid_Model::Columns_Changed, this, &TGrid_View::Apply_Columns);
    // Before a reset, each column's width is saved. The last column saves Last_Width rather than
    // its fitted width, so the stretch is not kept as its own width.
    Model_Connections << connect(grid, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        Saved_Widths.clear();
        const int last = Last_Column();
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            Saved_Widths << (c == last ? Last_Width : columnWidth(c));
    });
    Model_Connections << connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        // A reload of the rows keeps the widths the user made; a new set of
        // columns gets its widths from Columns_Changed, which follows.
        if (Saved_Widths.size() == Model->columnCount())
            for (int c = 0; c < Saved_Widths.size(); ++c)
                setColumnWidth(c, Saved_Widths.at(c));
        for (int c = 0; c < Model->columnCount(); ++c)
            setColumnHidden(c, Model->Column(c).Hidden);
        Last_Width = columnWidth(Last_Column());
        Fit_Last_Column();
        Apply_Row_Header();
    });
    // A new grid takes its stated widths straight away.
    Apply_Columns();
}

void TGrid_View::Apply_Columns()
{
    if (!Model)
        return;
    for (int c = 0; c < Model->columnCount(); ++c) {
        const TGrid_Column& col = Model->Column(c);
        setColumnWidth(c, col.Width);
        setColumnHidden(c, col.Hidden);
    }
    const int last = Last_Column();
    // This is 0 when no column is shown, and Fit_Last_Column then does nothing.
    Last_Width = last >= 0 ? Model->Column(last).Width : 0;
    Fit_Last_Column();
    Apply_Row_Header();
}

int TGrid_View::Last_Column() const
{
    const QHeaderView* hh = horizontalHeader();
    // Walks the visual order from the right, so a moved column counts where it is shown; returns
    // -1 when every column is hidden.
    for (int v = hh->count() - 1; v >= 0; --v) {
        const int c = hh->logicalIndex(v);
        if (c >= 0 && !isColumnHidden(c))
            return c;
    }
    return -1;
}

void TGrid_View::Fit_Last_Column()
{
    // A view made wider (a maximized window) gives the room to the last
    // shown column rather than leaving it blank; made narrower again, the
    // column goes back to its own width (the stated one, or the user's).
    // Qt's stretching of the last section keeps the widest size it reached.
    const int last = Last_Column();
    if (!Model || last < 0 || Last_Width <= 0)
        return;
    int others = 0;
    for (int c = 0; c < Model->columnCount(); ++c)
        if (c != last && !isColumnHidden(c))
            others += columnWidth(c);
    // For example, with a viewport of 800, other columns of 500 and a Last_Width of 200, the
    // target is 300. With a viewport of 600 it is max(200, 100), which is 200.
    const int target = std::max(Last_Width, viewport()->width() - others);
    if (columnWidth(last) == target)
        return;
    Fitting = true;
    // The resize is made with Fitting set, so the sectionResized handler skips it.
    setColumnWidth(last, target);
    Fitting = false;
}

void TGrid_View::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    Fit_Last_Column();
}

void TGrid_View::Apply_Row_Header()
{
    if (!Model)
        return;
    // The room for the widest row number plus 12: for example, the text "1500" for 1500 rows. An
    // empty grid is measured as "1".
    const int digits = fontMetrics().horizontalAdvance(QString::number(qMax(1, Model->rowCount()))) + 12;
    // The row-number column is never narrower than the model's Row_Number_Width.
    verticalHeader()->setFixedWidth(qMax(Model->Row_Number_Width(), digits));
    // The corner shows the row-number header, so it is repainted to match.
    if (Corner)
        Corner->update();
}

int TGrid_View::Current_Grid_Row() const
{
    const QModelIndex i = currentIndex();
    // The result is 1-based, and 0 when there is no current cell.
    return i.isValid() ? i.row() + 1 : 0;
}

int TGrid_View::Current_Grid_Column() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void TGrid_View::Set_Current_Cell(int row, int column)
{
    // Cells out of range are ignored without notice; rows run from 1 to Grid_Row_Count()-1, and
    // columns likewise.
    if (!Model || row < 1 || row >= Model->Grid_Row_Count() || column < 1 || column >= Model->Grid_Column_Count())
        return;
    const QModelIndex i = Model->index(row - 1, column - 1);
    setCurrentIndex(i);
    scrollTo(i);
}

void TGrid_View::Finish_Edit()
{
    // Only an open editor is committed and closed, so a following row or clipboard operation sees
    // the typed value.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TGrid_View::Step(const QString& text, int first, const std::function<void()>& change)
{
    // A Recorder gets the description, the first affected row (0-based) and the change, in place
    // of the change being run here.
    if (Recorder)
        Recorder(text, first, change);
    else
        change();
}

bool TGrid_View::Copy_Current_Row()
{
    if (!Model)
        return false;
    Finish_Edit();
    return Grid_Copy_Row(*Model, State, Current_Grid_Row());
}

bool TGrid_View::Paste_Current_Row(bool copy_valid)
{
    if (!Model)
        return false;
    Finish_Edit();
    const int row = Current_Grid_Row();
    TGrid_Paste_Result result = TGrid_Paste_Result::No_Row;
    // result is captured by reference and stays No_Row if the change is never run.
    Step(State.Text(Text_Undo_Paste_Row).arg(row), row - 1, [&] {
        // The callback asks the user to confirm when Grid_Paste_Row needs it, and yes means go on.
        result = Grid_Paste_Row(*Model, State, row, copy_valid, [this] {
            return Show_Message(this, TMessage_Kind::Confirm, State.Text(Grid_Text_Row_Used)) == TMessage_Answer::Yes;
        });
    });
    // Grid_Paste_Text turns a result into a text number; 0 means there is nothing to report.
    if (const int text = Grid_Paste_Text(result))
        Show_Message(this, TMessage_Kind::Error, State.Text(text));
    return result == TGrid_Paste_Result::Pasted;
}

bool TGrid_View::Insert_Current_Row()
{
    if (!Model)
        return false;
    Finish_Edit();
    const int row = Current_Grid_Row();
    bool done = false;
    Step(State.Text(Text_Undo_Insert_Row).arg(row), row - 1, [&] { done = Grid_Insert_Row(*Model, row); });
    return done;
}

bool TGrid_View::Delete_Current_Row()
{
    if (!Model)
        return false;
    Finish_Edit();
    const int row = Current_Grid_Row();
    bool done = false;
    Step(State.Text(Text_Undo_Delete_Row).arg(row), row - 1, [&] { done = Grid_Delete_Row(*Model, row); });
    return done;
}

QList<int> TGrid_View::Shown_Columns_From(int c) const
{
    QList<int> columns;
    for (; Model && c < Model->columnCount(); ++c)
        if (!isColumnHidden(c))
            columns << c;
    return columns;
}

bool TGrid_View::Copy_Block()
{
    if (!Model)
        return false;
    Finish_Edit();
    // With nothing selected, the current cell alone is copied.
    QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    QList<int> rows;
    QList<int> columns;
    for (const QModelIndex& i : cells) {
        if (!rows.contains(i.row()))
            rows << i.row();
        // Hidden columns are left out even when selected.
        if (!columns.contains(i.column()) && !isColumnHidden(i.column()))
            columns << i.column();
    }
    if (rows.isEmpty() || columns.isEmpty())
        return false;
    // Sorting makes the copied block follow grid order, whatever order the cells were selected in.
    std::sort(rows.begin(), rows.end());
    std::sort(columns.begin(), columns.end());
    QApplication::clipboard()->setText(Grid_Block_Text(*Model, rows, columns));
    return true;
}

bool TGrid_View::Paste_Block()
{
    return Paste_Text(QApplication::clipboard()->text());
}

bool TGrid_View::Paste_Text(const QString& text)
{
    if (!Model || text.isEmpty() || !currentIndex().isValid())
        return false;
    Finish_Edit();
    const int row = currentIndex().row();
    const int column = currentIndex().column();
    // Shows the refusal with its 1-based grid row, column name and reason, then returns false, so
    // callers can return it directly.
    const auto refuse = [this](int grid_row, const QString& column_name, const QString& reason) {
        Show_Message(this, TMessage_Kind::Error,
                     State.Text(Text_Paste_Refused).arg(QString::number(grid_row), column_name, reason));
        return false;
    };
    // The clipboard text is read as a tab-separated block; a fault's line is counted from the
    // current row.
    const TCsv_Block block = Read_Csv_Block(text, QLatin1Char('\t'));
    if (!block.Ok())
        return refuse(row + block.Fault.Line, block.Fault.Column, block.Fault.Message);
    if (block.Rows.isEmpty())
        return false;
    // The block spreads over the shown columns from the current one rightwards, so hidden columns
    // are skipped.
    const QList<int> columns = Shown_Columns_From(column);
    const TGrid_Block_Check check = Grid_Check_Block(*Model, row, columns, block.Rows, Max_Rows);
    if (!check.Ok()) {
        // The column name comes from the header when the column exists, and otherwise from its
        // 1-based number.
        const QString name = check.Column < Model->columnCount()
                                 ? Model->headerData(check.Column, Qt::Horizontal).toString()
                                 : QString::number(check.Column + 1);
        // The offending value is looked up by its row offset in the block and by its place among
        // the pasted columns; it is empty when it lies outside the block.
        const QString cell = check.Row - row < block.Rows.size() && columns.indexOf(check.Column) >= 0 &&
                                     columns.indexOf(check.Column) < block.Rows.at(check.Row - row).size()
                                 ? block.Rows.at(check.Row - row).at(columns.indexOf(check.Column))
                                 : QString();
        QString reason;
        switch (check.Fault) {
        case TGrid_Cell_Fault::Not_An_Item:
            reason = State.Text(Text_Paste_Not_An_Item).arg(cell);
            break;
        case TGrid_Cell_Fault::Not_Y_Or_N:
            reason = State.Text(Text_Paste_Not_Y_Or_N).arg(cell);
            break;
        case TGrid_Cell_Fault::Too_Long:
            reason = State.Text(Text_Paste_Too_Long).arg(Model->Column(check.Column).Max_Length);
            break;
        default:
            reason = State.Text(Text_Paste_No_Cell);
            break;
        }
        // check.Row is 0-based, and the message shows it 1-based.
        return refuse(check.Row + 1, name, reason);
    }
    // The cell count feeds the undo text, and width is the longest block row.
    int cells = 0;
    int width = 0;
    for (const QStringList& r : block.Rows) {
        cells += int(r.size());
        width = qMax(width, int(r.size()));
    }
    Step(State.Text(Text_Undo_Paste_Block).arg(cells).arg(row + 1), row,
         [&] { Grid_Paste_Block(*Model, row, columns, block.Rows); });
    // The pasted cells stay selected, the current cell where it was.
    const QModelIndex top_left = Model->index(row, column);
    const QModelIndex bottom_right =
        Model->index(row + int(block.Rows.size()) - 1, columns.at(qMin<int>(width, columns.size()) - 1));
    // NoUpdate moves the current cell without touching the selection, and select then replaces the
    // whole selection.
    selectionModel()->setCurrentIndex(top_left, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(top_left, bottom_right), QItemSelectionModel::ClearAndSelect);
    return true;
}

void TGrid_View::Set_Context_Actions(QList<QAction*> before, QList<QAction*> after)
{
    Menu_Before = std::move(before);
    Menu_After = std::move(after);
}

QMenu* TGrid_View::Make_Context_Menu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addActions(Menu_Before);
    if (!Menu_Before.isEmpty())
        menu->addSeparator();
    // The captions are set each time a menu is made, so they follow State's current texts.
    Copy_Action->setText(State.Text(Text_Copy));
    Paste_Action->setText(State.Text(Text_Paste));
    menu->addAction(Copy_Action);
    menu->addAction(Paste_Action);
    if (!Menu_After.isEmpty()) {
        menu->addSeparator();
        menu->addActions(Menu_After);
    }
    return menu;
}

void TGrid_View::contextMenuEvent(QContextMenuEvent* event)
{
    if (!Model) {
        QTableView::contextMenuEvent(event);
        return;
    }
    // An open edit is finished before the menu acts on the cells.
    Finish_Edit();
    QMenu* menu = Make_Context_Menu(this);
    // The menu deletes itself once closed; popup does not wait for the user's pick.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

bool TGrid_View::Enter_Jump(int key)
{
    if (!Model)
        return false;
    const int rows = Model->Grid_Row_Count();
    const int cols = Model->Grid_Column_Count();
    TGrid_Jump jump = Grid_Enter_Jump(State, key, Current_Grid_Row(), Current_Grid_Column(), rows, cols);
    // When the key is not swallowed, the caller can use it instead, for example to start an edit.
    if (!jump.Swallowed)
        return false;
    // The jump counts hidden columns; the cursor must not vanish into one, so
    // keep jumping until a shown column is reached (at most one lap).
    for (int guard = 0; guard < cols && jump.Column >= 1 && isColumnHidden(jump.Column - 1); ++guard)
        jump = Grid_Enter_Jump(State, key, jump.Row, jump.Column, rows, cols);
    // If the loop gave up inside a hidden column, the cursor stays where it is.
    if (jump.Row >= 1 && jump.Column >= 1 && !isColumnHidden(jump.Column - 1))
        Set_Current_Cell(jump.Row, jump.Column);
    return true;
}

bool TGrid_View::Tab_Leaves(bool next) const
{
    // With no model or no rows, Tab always leaves the grid.
    if (!Model || Model->rowCount() == 0)
        return true;
    const QHeaderView* hh = horizontalHeader();
    int first = -1, last = -1; // visual order, hidden columns left out
    for (int v = 0; v < hh->count(); ++v) {
        const int c = hh->logicalIndex(v);
        if (c < 0 || isColumnHidden(c))
            continue;
        if (first < 0)
            first = c;
        last = c;
    }
    const QModelIndex i = currentIndex();
    // With no shown column Tab leaves, and with no current cell it stays.
    if (first < 0)
        return true;
    if (!i.isValid())
        return false;
    // Tab forward leaves only from the last row's last shown column, and backward only from the
    // first row's first shown column.
    return next ? (i.row() == Model->rowCount() - 1 && i.column() == last) : (i.row() == 0 && i.column() == first);
}

void TGrid_View::Leave(bool next)
{
    // The scroll area's own step, not the item view's, which would move the
    // cursor instead.
    QAbstractScrollArea::focusNextPrevChild(next);
}

void TGrid_View::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an open editor asks for the next cell's editor; from the last
    // cell it leaves the grid instead of starting over at the first.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    const bool next = hint == QAbstractItemDelegate::EditNextItem;
    if (tab && Tab_Leaves(next)) {
        // The editor is closed with NoHint so that no next editor opens before the focus leaves.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        Leave(next);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void TGrid_View::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Shift+Tab arriving as Tab with Shift held counts as backward, as Backtab does.
        const bool next = key == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
        if (event->modifiers() & Qt::ControlModifier) {
            // Ctrl+Tab reaches here as a key (Tab alone comes through
            // focusNextPrevChild): it always leaves.
            Leave(next);
            event->accept();
            return;
        }
        if (Tab_Leaves(next)) {
            // Ignored, focusNextPrevChild moves the focus on.
            event->ignore();
            return;
        }
    }
    // Return outside an editor first tries a jump; if Enter_Jump does not swallow it, an editable
    // cell opens for editing instead.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != QAbstractItemView::EditingState) {
        if (!Enter_Jump(key) && (currentIndex().flags() & Qt::ItemIsEditable))
            edit(currentIndex(), QAbstractItemView::EditKeyPressed, event);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TGrid_View::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // The flag is set only around the base call, which is where createEditor runs, and it is
    // cleared afterwards so later editors start with closed lists.
    Cell_Delegate->Set_Open_Lists(trigger == QAbstractItemView::DoubleClicked ||
                                  trigger == QAbstractItemView::SelectedClicked);
    const bool editing = QTableView::edit(index, trigger, event);
    Cell_Delegate->Set_Open_Lists(false);
    return editing;
}

void TGrid_View::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // The Double_Click callback gets 1-based coordinates; returning true consumes the double click
    // and stops the usual edit.
    if (Double_Click && event->button() == Qt::LeftButton && i.isValid() && Double_Click(i.row() + 1, i.column() + 1)) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void TGrid_View::Header_Double_Click(int logical)
{
    // Sizing happens only when Grid_DblClick_Auto_Size allows it for that 1-based column.
    if (logical >= 0 && Grid_DblClick_Auto_Size(State, 0, logical + 1))
        Auto_Size_Column(logical);
}

void TGrid_View::Auto_Size_Column(int c)
{
    if (Model && c >= 0 && c < Model->columnCount())
        resizeColumnToContents(c);
}

int TGrid_View::sizeHintForColumn(int column) const
{
    if (!Model || column < 0 || column >= Model->columnCount())
        return -1;
    // Qt's own hint asks the delegate for every row it samples; measuring
    // what each distinct text shows once, with the view's font, gives the
    // same widths for all rows at a fraction of the cost.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    const TGrid_Column& col = Model->Column(column);
    // A check-box column needs only the indicator width and margins.
    if (col.Editor == TGrid_Editor::Check_Box)
        return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 2 * margin;
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    QSet<QString> seen;
    for (int r = 0, rows = Model->rowCount(); r < rows; ++r) {
        // Texts are told apart by the raw Cell value, while the width is measured on the displayed
        // data; each distinct raw text is measured once.
        const QString text = Model->Cell(r, column);
        if (seen.contains(text))
            continue;
        seen.insert(text);
        widest = qMax(widest, fm.horizontalAdvance(Model->data(Model->index(r, column)).toString()));
    }
    if (col.Editor == TGrid_Editor::Drop_Down)
        widest += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); // room for the arrow
    // One pixel more when grid lines are shown.
    return widest + margin + (showGrid() ? 1 : 0);
}

bool TGrid_View::Header_Text_Cut(int c) const
{
    if (!Model || c < 0 || c >= Model->columnCount())
        return false;
    const QHeaderView* hh = horizontalHeader();
    const QString text = Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Qt 6.4 draws the label centred and clips it at the section's edges;
    // later releases elide it to the style's label rectangle less a header
    // margin on each side. The narrower room counts, so a header at the edge
    // of its section also shows its text in its tool tip.
    QStyleOptionHeader opt;
    opt.initFrom(hh);
    // The option stands for the section at its current size, so the room is measured as it is
    // drawn now.
    opt.rect = QRect(0, 0, hh->sectionSize(c), hh->height());
    opt.section = c;
    opt.text = text;
    opt.orientation = Qt::Horizontal;
    // For example, a label rectangle 80 wide with a header margin of 4 leaves 72 pixels for the
    // text.
    const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, hh).width() -
                     2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, hh);
    return hh->fontMetrics().horizontalAdvance(text) > room;
}

QString TGrid_View::Header_Tool_Tip(int c) const
{
    if (!Model || c < 0 || c >= Model->columnCount())
        return {};
    const QString hint = Model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
    if (!Header_Text_Cut(c))
        return hint;
    const QString text = Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return hint.isEmpty() ? text : text + QLatin1Char('\n') + hint;
}

QString TGrid_View::Cell_Tool_Tip(int row, int column) const
{
    // This uses the same 1-based bounds as Set_Current_Cell, and out of range gives no tip.
    if (!Model || row < 1 || row >= Model->Grid_Row_Count() || column < 1 || column >= Model->Grid_Column_Count())
        return {};
    const QModelIndex i = Model->index(row - 1, column - 1);
    QStyleOptionViewItem opt;
    // The view's own item option with the cell's current rectangle lets the delegate judge the cut
    // as the cell is painted.
    initViewItemOption(&opt);
    opt.rect = visualRect(i);
    return Cell_Delegate->Tool_Tip(opt, i);
}

bool TGrid_View::eventFilter(QObject* object, QEvent* event)
{
    if (object == horizontalHeader()->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Outside every section logicalIndexAt gives -1, which yields an empty tip and hides any
        // shown one.
        const int c = horizontalHeader()->logicalIndexAt(help->pos());
        const QString tip = Header_Tool_Tip(c);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), TGrid_Delegate::Tip_Of_Plain(tip), horizontalHeader());
        // The event is consumed, so the header shows no tip of its own.
        return true;
    }
    if (object == Corner && event->type() == QEvent::Paint && Model) {
        // The stock corner button paints an empty header section; give it the
        // row-number column's header text.
        QPainter painter(Corner);
        QStyleOptionHeader opt;
        opt.initFrom(Corner);
        opt.state |= QStyle::State_Raised | QStyle::State_Horizontal;
        opt.rect = Corner->rect();
        opt.text = Model->Row_Number_Header();
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.orientation = Qt::Horizontal;
        opt.section = 0;
        // The corner is drawn as a single raised horizontal header section labelled with the
        // row-number header.
        style()->drawControl(QStyle::CE_Header, &opt, &painter, Corner);
        // Returning true stops the stock button from painting over this.
        return true;
    }
    return QTableView::eventFilter(object, event);
}
