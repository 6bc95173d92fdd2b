/*
 * Records grid changes on a window's QUndoStack: Grid_Step snapshots rows around a change,
 * Watch_Edits turns single cell edits into steps, and both push TGrid_Rows_Command objects that
 * replay the difference. TUndo_Actions keeps the window's Undo and Redo actions in step with the
 * stack.
 */
#include "UUndo_Steps.h"

#include "Text_Slots.h"
#include "UMessage.h"

#include <QAction>
#include <QUndoStack>
#include <QWidget>

TGrid_Rows_Command::TGrid_Rows_Command(TGrid_Model& grid, TGrid_Rows_Change change, const QString& text)
    : QUndoCommand(text), Grid(grid), Change(std::move(change))
{}

void TGrid_Rows_Command::undo()
{
    // Undo and redo differ only in the last argument given to Apply_Grid_Rows_Change.
    Apply_Grid_Rows_Change(Grid, Change, true);
}

void TGrid_Rows_Command::redo()
{
    // QUndoStack::push calls redo at once; the change already stands in the grid, so that call
    // only clears Made and every later redo reapplies it.
    if (Made) {
        Made = false;
        return;
    }
    Apply_Grid_Rows_Change(Grid, Change, false);
}

void TUndo_Steps::Grid_Step(TGrid_Model& grid, int first, const QString& text, const std::function<void()>& change)
{
    // A nested step is not recorded on its own: the outer step's before and after snapshots
    // already take in what it changes.
    if (Depth > 0) {
        change();
        return;
    }
    QList<QStringList> before = grid.Rows_Texts(first);
    ++Depth;
    // The depth comes back whatever change does.
    struct TLeave
    {
        int& Depth;
        // If change throws, this still lowers Depth; the push below is skipped, and the grid keeps
        // whatever change left in it.
        ~TLeave() { --Depth; }
    } leave{Depth};
    change();
    TGrid_Rows_Change made = Grid_Rows_Change(first, std::move(before), grid.Rows_Texts(first));
    // A change that left every row as it was pushes nothing, so the stack stays clean.
    if (!made.Empty())
        Stack.push(new TGrid_Rows_Command(grid, std::move(made), text));
}

void TUndo_Steps::Watch_Edits(TGrid_Model& grid, std::function<QString(int row, int column)> text_of)
{
    // The grid is the context, so the connection ends with it; the lambda uses this, which must
    // last while the grid can still emit.
    QObject::connect(&grid, &TGrid_Model::Row_Edited, &grid,
                     [this, &grid, text_of = std::move(text_of)](int row, int column, const QStringList& before) {
                         // An edit made by code inside Grid_Step is taken in by that step's
                         // snapshot instead.
                         if (Depth > 0)
                             return;
                         TGrid_Rows_Change change;
                         change.First = row;
                         change.Before = {before};
                         change.After = {grid.Row_Texts(row)};
                         // An edit that left the row's texts as they were adds no step.
                         if (change.Before != change.After)
                             Stack.push(new TGrid_Rows_Command(grid, std::move(change), text_of(row, column)));
                     });
}

QString Edit_Step_Text(const TApp_State& state, const TGrid_Model& grid, int row, int column)
{
    const QString header = grid.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // Model rows count from 0, so model row 2 is shown as row 3.
    return state.Text(Text_Undo_Edit_Cell).arg(header, QString::number(row + 1));
}

TUndo_Actions::TUndo_Actions(QWidget* window, QUndoStack& stack, const TApp_State& state, std::function<void()> before)
    : Stack(stack), State(state)
{
    Undo = new QAction(window);
    Undo->setObjectName(QStringLiteral("Act_Undo"));
    Undo->setShortcuts(QKeySequence::keyBindings(QKeySequence::Undo));
    Redo = new QAction(window);
    Redo->setObjectName(QStringLiteral("Act_Redo"));
    QList<QKeySequence> redo_keys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence ctrl_y(Qt::CTRL | Qt::Key_Y);
    if (!redo_keys.contains(ctrl_y))
        redo_keys << ctrl_y;
    Redo->setShortcuts(redo_keys);
    for (QAction* a : {Undo, Redo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    connect(Undo, &QAction::triggered, this, [this, before] {
        if (before)
            before();
        Stack.undo();
    });
    connect(Redo, &QAction::triggered, this, [this, before] {
        if (before)
            before();
        Stack.redo();
    });
    // indexChanged comes with every push, undo and redo, so the texts and enabled states follow
    // each step.
    connect(&Stack, &QUndoStack::indexChanged, this, [this] { Set_Lang(); });
    connect(&Stack, &QUndoStack::cleanChanged, this, [this] { Set_Lang(); });
    Set_Lang();
}

void TUndo_Actions::Set_Lang()
{
    const QString undo = Stack.undoText();
    const QString redo = Stack.redoText();
    // With nothing to undo the plain text is used; otherwise the next step's name fills %1.
    Undo->setText(Stack.canUndo() ? State.Text(Text_Undo_Step).arg(undo) : State.Text(Text_Undo));
    Redo->setText(Stack.canRedo() ? State.Text(Text_Redo_Step).arg(redo) : State.Text(Text_Redo));
    Undo->setEnabled(Stack.canUndo());
    Redo->setEnabled(Stack.canRedo());
}

QString Modified_Title(const QString& title, const QUndoStack& stack)
{
    return stack.isClean() ? title : title + QLatin1Char('*');
}

bool May_Discard(QWidget* window, const QUndoStack& stack, const TApp_State& state)
{
    // A clean stack returns at once without asking.
    return stack.isClean() || Show_Message(window, TMessage_Kind::Warning_Confirm, state.Text(Text_Discard_Changes)) ==
                                  TMessage_Answer::Yes;
}
