#pragma once

#include "App_State.h"
#include "Grid_Rows.h"

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <functional>

class QAction;
class QUndoStack;
class QWidget;

// Undo in the windows: Qt's undo framework, one QUndoStack per window, one
// command per user step. Each showing of a window starts a new, empty stack
// (it reloads its file); the stack is clean while the content is what was
// loaded.

// A step that changed rows of one grid, kept as the rows that differ (see
// Grid_Rows_Change). It is pushed after the change was made: its first redo
// does nothing. The grid must outlive the command.
class TGrid_Rows_Command : public QUndoCommand
{
public:
    TGrid_Rows_Command(TGrid_Model& grid, TGrid_Rows_Change change, const QString& text);
    void undo() override;
    void redo() override;

private:
    TGrid_Model& Grid;
    TGrid_Rows_Change Change;
    bool Made = true; // the change stands already: the first redo is the push
};

// Records the steps of the grids of one window on its stack (not owned).
class TUndo_Steps
{
public:
    explicit TUndo_Steps(QUndoStack& stack) : Stack(stack) {}

    // Runs change as one step named text: the rows of grid from model row
    // first down are taken before and after it, and the rows that differ
    // make the step (none when nothing changed). A step run inside another
    // is part of the outer one, which must start at or above it.
    void Grid_Step(TGrid_Model& grid, int first, const QString& text, const std::function<void()>& change);

    // Every user edit of a cell of grid (Row_Edited: the cell and what it
    // filled) becomes a step named text_of(model row, model column), unless
    // it happens inside a step.
    void Watch_Edits(TGrid_Model& grid, std::function<QString(int row, int column)> text_of);

    // True inside Grid_Step.
    bool Recording() const { return Depth > 0; }

private:
    QUndoStack& Stack;
    int Depth = 0;
};

// The text of a cell edit step, "edit Position, row 3" (text 1115): the
// column's header and the grid row number.
QString Edit_Step_Text(const TApp_State& state, const TGrid_Model& grid, int row, int column);

// The Undo and Redo actions of a window over stack, both window-wide and
// added to window: Undo on QKeySequence::Undo, Redo on QKeySequence::Redo
// and Ctrl+Y as well (a desktop without a theme binds Redo to Ctrl+Shift+Z
// alone). Their texts come from the text table: "Undo" / "Undo: <step>"
// (texts 1110 to 1113), renewed with every step and by Set_Lang. before,
// when set, runs first on each trigger (it commits an open editor, so what
// was typed becomes a step and is undone with the rest). The object may go
// before the stack and the window.
class TUndo_Actions : public QObject
{
public:
    TUndo_Actions(QWidget* window, QUndoStack& stack, const TApp_State& state, std::function<void()> before = {});
    QAction* Undo = nullptr;
    QAction* Redo = nullptr;
    void Set_Lang();

private:
    QUndoStack& Stack;
    const TApp_State& State;
};

// The window's title while its content differs from what was loaded (the
// stack is not clean): title followed by "*".
QString Modified_Title(const QString& title, const QUndoStack& stack);

// Whether a window whose edits are on stack may close without saving: at
// once when the stack is clean, else when the user answers Yes to "Discard
// the changes?" (text 1114, a warning with Yes and No).
bool May_Discard(QWidget* window, const QUndoStack& stack, const TApp_State& state);
