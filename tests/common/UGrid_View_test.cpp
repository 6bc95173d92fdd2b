/*
 * Checks the grid view's behaviour through real key, mouse and help events sent to a shown widget,
 * and reads the results back from the model, the application state, the clipboard and an undo
 * stack. Three fixtures stack on each other. TView_Fixture builds the state, a six-column model
 * and the view. TTab_Fixture puts that view between two other controls so focus can leave it.
 * TUndo_Fixture wires an undo stack so that user edits and the view's own row changes become
 * steps. Each test builds its own fixture, so the only state shared across tests is the
 * application clipboard and tool tip.
 */
#include "Text_Slots.h"
#include "Text_Table.h"
#include "UGrid_Delegate.h"
#include "UGrid_View.h"
#include "UMessage.h"
#include "UUndo_Steps.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Builds the texts "0" up to n-1 in order, so that item i of the drop-down reads as i. For n 3
// this gives "0", "1", "2"; for n 0 or less it gives an empty list.
QStringList Numbers(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QString::number(i);
    return out;
}

// Model columns: 0 text (16 chars), 1 check box, 2 drop-down of 1500 entries,
// 3 read-only, 4 hidden text, 5 text. Ten rows, row r holding "nR" and so on.
struct TView_Fixture
{
    // Members are built in the order they are declared: State, then Grid, then View. So the State
    // handed to View here already exists, even though its texts are filled only in the body below.
    TView_Fixture() : View(State)
    {
        Build_Default_Texts(State);
        // Texts 1100 to 1102 get known values, so the paste test can tell which message was shown
        // by its text alone.
        State.Texts[1100] = "T1100";
        State.Texts[1101] = "T1101";
        State.Texts[1102] = "T1102";
        // Fields not set below keep their defaults. Column 5 sets no Width, and a later test reads
        // that default back as the stated width.
        QList<TGrid_Column> cols(6);
        cols[0].Header = "Name";
        cols[0].Max_Length = 16;
        cols[0].Width = 90;
        cols[1].Header = "Swap";
        cols[1].Editor = TGrid_Editor::Check_Box;
        cols[2].Header = "Position";
        cols[2].Editor = TGrid_Editor::Drop_Down;
        cols[2].Items = Numbers(1500);
        cols[3].Header = "Ref";
        cols[3].Editor = TGrid_Editor::Read_Only;
        cols[4].Header = "Key";
        cols[4].Hidden = true;
        cols[5].Header = "Mnemonic";
        Grid.Set_Columns(cols);
        Grid.Set_Rows(Rows());
        View.Set_Grid(&Grid);
        // Tests that click or rest on cells locate them with visualRect, which needs a shown view
        // with a laid-out size.
        View.resize(700, 300);
        View.show();
    }
    // Row r, counting from 1 to 10, holds {"n r", "N", r, "ref r", "k r", "m r"}. So model row 0
    // is "n1", unchecked, drop-down value "1", and model row 9 is "n10". The test that reloads
    // rows calls this again to get the same texts.
    static QList<QStringList> Rows()
    {
        QList<QStringList> rows;
        for (int r = 1; r <= 10; ++r) {
            const QString n = QString::number(r);
            rows << QStringList{"n" + n, "N", n, "ref" + n, "k" + n, "m" + n};
        }
        return rows;
    }
    QModelIndex At(int row, int col) const { return Grid.index(row, col); }
    void Go(int row, int col) { View.setCurrentIndex(At(row, col)); }
    // Returns the widget open on the current cell, or null when no editor is open there.
    QWidget* Editor() const { return View.indexWidget(View.currentIndex()); }

    TApp_State State;
    TGrid_Model Grid;
    TGrid_View View;
};

} // namespace

TEST(UGrid_View, Enter_Moves_Through_Shown_Cells_When_The_Option_Is_Set)
{
    TView_Fixture f;
    // The option is set after the view was built, and the test still passes. So the view reads the
    // option when the key arrives, not at construction.
    f.State.Enable_Jump_Field_Tables = true;
    f.Go(0, 0);
    QTest::keyClick(&f.View, Qt::Key_Return);
    EXPECT_EQ(f.View.currentIndex(), f.At(0, 1));
    f.Go(0, 3);
    QTest::keyClick(&f.View, Qt::Key_Return);
    EXPECT_EQ(f.View.currentIndex(), f.At(0, 5)); // the hidden column is stepped over
    // The keypad Enter key is handled like Return. From column 5, the last shown column, it wraps
    // to the first column of the next row.
    QTest::keyClick(&f.View, Qt::Key_Enter);
    EXPECT_EQ(f.View.currentIndex(), f.At(1, 0));
    // From the last shown cell of the last row, Return wraps round to the first cell of the table.
    f.Go(9, 5);
    QTest::keyClick(&f.View, Qt::Key_Return);
    EXPECT_EQ(f.View.currentIndex(), f.At(0, 0));

    // Enter in an open editor commits the text and moves on.
    f.Go(2, 5);
    // The editor is opened explicitly here, because with the option set Return moves the cursor
    // instead of opening an editor.
    f.View.edit(f.View.currentIndex());
    auto* edit = qobject_cast<QLineEdit*>(f.Editor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "typed");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.Grid.Cell(2, 5), "typed");
    // One key both commits the text and moves. Since column 5 is the last shown column, the move
    // lands on the next row's first cell.
    EXPECT_EQ(f.View.currentIndex(), f.At(3, 0));
    EXPECT_FALSE(f.View.Is_Editing());
}

TEST(UGrid_View, Enter_Opens_And_Closes_The_Editor_When_The_Option_Is_Clear)
{
    TView_Fixture f;
    f.Go(1, 0);
    // With the option clear, the first Return opens an editor on the same cell and the second
    // Return commits it. The cursor stays on row 1, column 0 throughout.
    QTest::keyClick(&f.View, Qt::Key_Return);
    EXPECT_EQ(f.View.currentIndex(), f.At(1, 0));
    auto* edit = qobject_cast<QLineEdit*>(f.Editor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(f.Grid.Cell(1, 0), "x");
    EXPECT_EQ(f.View.currentIndex(), f.At(1, 0));
    EXPECT_FALSE(f.View.Is_Editing());
}

TEST(UGrid_View, Delegate_Creates_The_Editor_Of_The_Column)
{
    TView_Fixture f;

    f.Go(0, 0);
    f.View.edit(f.View.currentIndex());
    auto* edit = qobject_cast<QLineEdit*>(f.Editor());
    ASSERT_NE(edit, nullptr);
    // The limit comes from column 0's Max_Length of 16. The editor starts with the stored text of
    // model row 0.
    EXPECT_EQ(edit->maxLength(), 16);
    EXPECT_EQ(edit->text(), "n1");
    // Escape closes the editor without committing, so the next edit() opens a fresh editor.
    QTest::keyClick(edit, Qt::Key_Escape);

    f.Go(0, 2);
    f.View.edit(f.View.currentIndex());
    auto* combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 1500);
    EXPECT_EQ(combo->itemText(1499), "1499");
    // The combo shows all 1500 items, and its current text is the cell's stored value "1".
    EXPECT_EQ(combo->currentText(), "1");
    QTest::keyClick(combo, Qt::Key_Escape);

    // Both the check box column and the read-only column refuse edit() entirely: no editor widget
    // appears and the view does not report editing.
    for (int col : {1, 3}) { // check box and read-only: no editor at all
        f.Go(0, col);
        f.View.edit(f.View.currentIndex());
        EXPECT_EQ(f.Editor(), nullptr) << col;
        EXPECT_FALSE(f.View.Is_Editing()) << col;
    }
}

TEST(UGrid_View, Opening_An_Editor_Never_Cuts_A_Longer_Text)
{
    TView_Fixture f;
    const QString longer = "twenty characters!!!";
    // Set_Cell writes 20 characters past the column's limit of 16. Opening the editor and writing
    // it back must leave all 20 characters in both the editor and the model.
    f.Grid.Set_Cell(0, 0, longer);
    f.Go(0, 0);
    f.View.edit(f.View.currentIndex());
    QWidget* editor = f.Editor();
    ASSERT_NE(editor, nullptr);
    f.View.Delegate()->setModelData(editor, &f.Grid, f.At(0, 0));
    EXPECT_EQ(f.Grid.Cell(0, 0), longer);
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), longer);
}

TEST(UGrid_View, A_Drop_Down_Pick_Is_Committed_At_Once)
{
    TView_Fixture f;
    // The spy counts Cell_Edited signals from here on. Its second argument is checked below as the
    // model column.
    QSignalSpy edited(&f.Grid, &TGrid_Model::Cell_Edited);
    f.Go(4, 2);
    f.View.edit(f.View.currentIndex());
    auto* combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1234);
    // The signal is emitted by hand, as a user's pick in the list would emit it. The value is
    // committed and the editor closes without any further key.
    emit combo->activated(1234);
    EXPECT_EQ(f.Grid.Cell(4, 2), "1234");
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(1).toInt(), 2);
    EXPECT_FALSE(f.View.Is_Editing());

    // A stored text outside the list is kept when the user picks nothing.
    f.Grid.Set_Cell(5, 2, "9999");
    f.Go(5, 2);
    f.View.edit(f.View.currentIndex());
    combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    f.View.Delegate()->setModelData(combo, &f.Grid, f.At(5, 2));
    EXPECT_EQ(f.Grid.Cell(5, 2), "9999");
}

// A drop-down opened by the mouse shows its list at once; one opened by a
// key stays closed, so that typing searches it.
TEST(UGrid_View, A_Mouse_Edit_Opens_The_Drop_Down_List)
{
    TView_Fixture f;
    const QPoint at = f.View.visualRect(f.At(3, 2)).center();
    // The first click makes the cell current, and the double click then opens its editor, as a
    // user's mouse would.
    QTest::mouseClick(f.View.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.View.viewport(), Qt::LeftButton, {}, at);
    auto* combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    // The list may open only after the event has returned, so the check polls for up to a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 1000));
    // A pick in the list commits it, and the next double click edits again.
    const QRect item = combo->view()->visualRect(combo->view()->model()->index(7, 0));
    QTest::mouseClick(combo->view()->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.View.Is_Editing(); }, 1000));
    EXPECT_EQ(f.Grid.Cell(3, 2), "7");
    const QPoint next = f.View.visualRect(f.At(5, 2)).center();
    QTest::mouseClick(f.View.viewport(), Qt::LeftButton, {}, next);
    QTest::mouseDClick(f.View.viewport(), Qt::LeftButton, {}, next);
    EXPECT_TRUE(f.View.Is_Editing());
    combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return combo->view()->isVisible(); }, 1000));
    // The list is closed and the edit finished, so that the F2 part below starts with no editor
    // open.
    combo->hidePopup();
    f.View.Finish_Edit();

    f.Go(4, 2);
    QTest::keyClick(&f.View, Qt::Key_F2);
    combo = qobject_cast<QComboBox*>(f.Editor());
    ASSERT_NE(combo, nullptr);
    // The short wait gives a list that opens late a chance to appear before the test checks that
    // it stayed closed.
    QTest::qWait(20);
    EXPECT_FALSE(combo->view()->isVisible());
}

TEST(UGrid_View, A_Handled_Double_Click_Opens_No_Editor)
{
    TView_Fixture f;
    QList<QPoint> clicks;
    // The handler receives row and column numbered from 1. It returns true to say it handled the
    // double click, in which case no editor opens.
    f.View.Set_Double_Click([&](int row, int column) {
        clicks << QPoint(column, row);
        return column == 6; // the window's chooser column
    });
    const auto double_click = [&](const QModelIndex& i) {
        const QPoint at = f.View.visualRect(i).center();
        // A press, a release and then the double click make up the full event sequence of a user's
        // double click.
        QTest::mousePress(f.View.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(f.View.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(f.View.viewport(), Qt::LeftButton, {}, at);
    };
    double_click(f.At(2, 5));
    EXPECT_FALSE(f.View.Is_Editing());
    double_click(f.At(2, 0));
    EXPECT_TRUE(f.View.Is_Editing());
    // Model cell (2, 5) is reported as row 3, column 6, so the handler claims it. Model cell (2,
    // 0) is reported as column 1, is not claimed, and so gets an editor. Each point is stored as
    // (column, row).
    EXPECT_EQ(clicks, (QList<QPoint>{{6, 3}, {1, 3}}));
}

TEST(UGrid_View, Check_Boxes_Toggle_By_Space_And_Click)
{
    TView_Fixture f;
    f.Go(0, 1);
    // Space flips the stored text from "N" to "Y" and back again.
    QTest::keyClick(&f.View, Qt::Key_Space);
    EXPECT_EQ(f.Grid.Cell(0, 1), "Y");
    QTest::keyClick(&f.View, Qt::Key_Space);
    EXPECT_EQ(f.Grid.Cell(0, 1), "N");

    const QPoint centre = f.View.visualRect(f.At(2, 1)).center();
    // A single click on the check box cell of model row 2 toggles its "N" to "Y" without opening
    // an editor.
    QTest::mouseClick(f.View.viewport(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(f.Grid.Cell(2, 1), "Y");
    EXPECT_FALSE(f.View.Is_Editing());
}

TEST(UGrid_View, Paste_Shows_The_Messages_And_Keeps_The_Row_On_No)
{
    TView_Fixture f;
    f.Go(0, 0);
    // Copy_Current_Row keeps the row's texts in State.Row_Copy, as a later test reads back.
    ASSERT_TRUE(f.View.Copy_Current_Row());
    // The texts of row 1 before any paste, used to prove that each refused paste leaves the row
    // untouched.
    const QStringList used = f.Grid.Row_Texts(1);

    {
        // The recorder collects every message shown while it lives and answers each one with No.
        // Each block scopes its own recorder.
        TMessage_Recorder no(TMessage_Answer::No);
        f.Go(1, 0);
        // Paste asks for confirmation first, with text T1100. Answering No returns false and
        // changes nothing.
        EXPECT_FALSE(f.View.Paste_Current_Row(true));
        ASSERT_EQ(no.Messages.size(), 1u);
        EXPECT_EQ(no.Messages[0].Kind, TMessage_Kind::Confirm);
        EXPECT_EQ(no.Messages[0].Text, "T1100");
        EXPECT_EQ(f.Grid.Row_Texts(1), used);

        // Passing false gives an error with text T1102. A copy of two texts against six columns
        // gives T1101. Neither changes the row.
        EXPECT_FALSE(f.View.Paste_Current_Row(false)); // copied on another page
        f.State.Row_Copy = QStringList{"too", "short"};
        EXPECT_FALSE(f.View.Paste_Current_Row(true));
        ASSERT_EQ(no.Messages.size(), 3u);
        EXPECT_EQ(no.Messages[1].Kind, TMessage_Kind::Error);
        EXPECT_EQ(no.Messages[1].Text, "T1102");
        EXPECT_EQ(no.Messages[2].Text, "T1101");
        EXPECT_EQ(f.Grid.Row_Texts(1), used);
    }
    {
        TMessage_Recorder yes(TMessage_Answer::Yes);
        f.Go(0, 0);
        ASSERT_TRUE(f.View.Copy_Current_Row());
        // The cursor is on the read-only column, yet the paste still replaces the whole row, so
        // row 1 ends equal to row 0. Only the one confirmation is shown.
        f.Go(1, 3);
        EXPECT_TRUE(f.View.Paste_Current_Row(true));
        EXPECT_EQ(f.Grid.Row_Texts(1), f.Grid.Row_Texts(0));
        EXPECT_EQ(yes.Messages.size(), 1u);
    }
}

TEST(UGrid_View, Row_Wrappers_Commit_An_Open_Editor_First)
{
    TView_Fixture f;
    f.Go(3, 0);
    f.View.edit(f.View.currentIndex());
    auto* edit = qobject_cast<QLineEdit*>(f.Editor());
    ASSERT_NE(edit, nullptr);
    // The typed text is still only in the open editor when the row wrapper is called, which is why
    // it must commit the editor first.
    QTest::keyClicks(edit, "edited");
    ASSERT_TRUE(f.View.Copy_Current_Row());
    EXPECT_EQ(f.State.Row_Copy.at(0), "edited");
    // An empty row goes in at row 3 and the edited row moves down to row 4. The cursor stays on
    // row 3.
    ASSERT_TRUE(f.View.Insert_Current_Row());
    EXPECT_EQ(f.Grid.Cell(3, 0), "");
    EXPECT_EQ(f.Grid.Cell(4, 0), "edited");
    // Deleting row 3 removes the empty row just inserted. The edited row comes back to row 3 and
    // the count returns to 10.
    ASSERT_TRUE(f.View.Delete_Current_Row());
    EXPECT_EQ(f.Grid.Cell(3, 0), "edited");
    EXPECT_EQ(f.Grid.rowCount(), 10);
}

TEST(UGrid_View, Header_Double_Click_Sizes_The_Column_Only_With_The_Option)
{
    TView_Fixture f;
    const QString wide = "a mnemonic far wider than the column";
    f.Grid.Set_Row_Count(2000);
    // Row 1990 is far below the rows on screen. Auto-size must therefore measure every row, not
    // only the visible ones.
    f.Grid.Set_Cell(1990, 5, wide); // far below the shown rows
    QHeaderView* header = f.View.horizontalHeader();
    const int before = f.View.columnWidth(5);
    // A point in the middle of section 5 of the header, halfway down its height.
    const QPoint at(header->sectionViewportPosition(5) + before / 2, header->height() / 2);

    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
    // Without Double_Click_Auto_Size set, a double click on the header leaves the width unchanged.
    EXPECT_EQ(f.View.columnWidth(5), before);

    f.State.Double_Click_Auto_Size = true;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at);
    EXPECT_GE(f.View.columnWidth(5), f.View.fontMetrics().horizontalAdvance(wide));
}

TEST(UGrid_View, Reloading_Rows_Keeps_Widths_And_Hidden_Columns)
{
    TView_Fixture f;
    EXPECT_EQ(f.View.columnWidth(0), 90);
    EXPECT_TRUE(f.View.isColumnHidden(4));
    f.View.setColumnWidth(3, 200);
    // The rows are loaded again while column widths stay as they are. The width from the column
    // definition (90), the width set by hand (200) and the hidden column all survive.
    f.Grid.Set_Rows(TView_Fixture::Rows());
    EXPECT_EQ(f.View.columnWidth(0), 90);
    EXPECT_EQ(f.View.columnWidth(3), 200);
    EXPECT_TRUE(f.View.isColumnHidden(4));
    EXPECT_GE(f.View.verticalHeader()->width(), 40);
}

TEST(UGrid_View, A_Header_Or_Cell_Cut_By_Its_Column_Shows_The_Whole_Text_As_Tool_Tip)
{
    TView_Fixture f;
    const QString wide = "a mnemonic far wider than the column";
    f.Grid.Set_Hint(5, "the hint");
    f.Grid.Set_Cell(0, 5, wide);
    f.View.resize(300, 300); // the last column keeps the width set here: no room to fill
    f.View.setColumnWidth(5, 100);

    // Grid numbering: model column 5 is grid column 6.
    EXPECT_EQ(f.View.Cell_Tool_Tip(1, 6), wide);
    EXPECT_EQ(f.View.Cell_Tool_Tip(2, 6), QString()); // "m2" fits
    EXPECT_EQ(f.View.Cell_Tool_Tip(1, 2), QString()); // a check box has no text
    // Header_Tool_Tip takes the model column. A header that fits shows only its hint.
    EXPECT_EQ(f.View.Header_Tool_Tip(5), "the hint");
    f.Grid.Set_Header(5, "A header far wider than its column");
    EXPECT_TRUE(f.View.Header_Text_Cut(5));
    // A cut header shows its full text, then a newline, then the hint. Header 0 has no hint, so it
    // gets nothing while it fits and just its text once cut.
    EXPECT_EQ(f.View.Header_Tool_Tip(5), "A header far wider than its column\nthe hint");
    EXPECT_EQ(f.View.Header_Tool_Tip(0), QString()); // "Name" fits its 90 pixels, no hint
    f.Grid.Set_Header(0, "Another header wider than its column");
    EXPECT_EQ(f.View.Header_Tool_Tip(0), "Another header wider than its column");

    // At twice the text's width nothing is cut. The cell tip goes away and the header tip falls
    // back to the hint alone.
    f.View.setColumnWidth(5, f.View.fontMetrics().horizontalAdvance(wide) * 2);
    EXPECT_EQ(f.View.Cell_Tool_Tip(1, 6), QString());
    EXPECT_EQ(f.View.Header_Tool_Tip(5), "the hint");

    // The tool tip a pointer resting on the cell and on the header brings up;
    // a text that looks like markup is shown as written.
    f.View.setColumnWidth(5, 100);
    f.Grid.Set_Cell(0, 5, "<b>not bold</b> and far wider than the column");
    // Lets pending data-change and layout events run before the help events are sent.
    QApplication::processEvents();
    // Sends the tool-tip help event that a resting pointer would bring at the given point. Returns
    // the text then shown, or an empty string if no tip is up.
    const auto rest_on = [](QWidget* w, QPoint at) {
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const QString cell_tip = rest_on(f.View.viewport(), f.View.visualRect(f.At(0, 5)).center());
    // The markup comes back escaped, so the tip shows the tags as written instead of making the
    // text bold.
    EXPECT_TRUE(cell_tip.contains("&lt;b&gt;not bold&lt;/b&gt;")) << cell_tip.toStdString();
    QHeaderView* header = f.View.horizontalHeader();
    const QString header_tip =
        rest_on(header->viewport(), QPoint(header->sectionViewportPosition(5) + 10, header->height() / 2));
    EXPECT_EQ(header_tip, "A header far wider than its column\nthe hint");
    // The tool tip is global to the application, so it is hidden before the next test.
    QToolTip::hideText();
}

namespace {

// The fixture's grid between two other controls of a window, so that Tab has
// somewhere to go.
struct TTab_Fixture : TView_Fixture
{
    TTab_Fixture()
    {
        // The layout takes ownership of Before and After, so the Window deletes them. Only plain
        // pointers to them are kept here.
        auto* layout = new QVBoxLayout(&Window);
        Before = new QLineEdit;
        After = new QPushButton(QStringLiteral("After"));
        // The base fixture was built first, so View already exists when it is moved into the
        // window.
        View.setParent(&Window);
        layout->addWidget(Before);
        layout->addWidget(&View);
        layout->addWidget(After);
        // The tab order Before, View, After gives Shift+Tab and Tab a control to land on at each
        // end of the grid.
        QWidget::setTabOrder(Before, &View);
        QWidget::setTabOrder(&View, After);
        Window.resize(700, 400);
        Window.show();
        // Keys and focus changes act only in the active window, so the constructor waits until the
        // window is active.
        QApplication::setActiveWindow(&Window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
        View.setFocus();
    }
    // The destructor body runs before the Window member is destroyed. Since a widget deletes its
    // children, the view is detached first so the window does not delete the base fixture's
    // member.
    ~TTab_Fixture() { View.setParent(nullptr); } // the fixture owns the view

    QWidget Window;
    QLineEdit* Before = nullptr;
    QPushButton* After = nullptr;
};

} // namespace

TEST(UGrid_View, Tab_Leaves_The_Grid_After_Its_Last_Cell_And_Shift_Tab_Before_Its_First)
{
    // Model column 4 is hidden: column 5 is the last one Tab reaches.
    struct TCase
    {
        const char* Name;
        int Row, Column;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        // Names the widget expected to hold the focus after the key: the view itself, the control
        // before it or the control after it.
        const char* Focus; // "view", "before", "after"
        int To_Row, To_Column;
    };
    const TCase cases[] = {
        {"Tab in a row moves right", 0, 0, Qt::Key_Tab, {}, "view", 0, 1},
        {"Tab skips the hidden column", 0, 3, Qt::Key_Tab, {}, "view", 0, 5},
        {"Tab at a row's end goes on below", 0, 5, Qt::Key_Tab, {}, "view", 1, 0},
        {"Tab on the last cell leaves", 9, 5, Qt::Key_Tab, {}, "after", 9, 5},
        {"Shift+Tab on the first cell leaves", 0, 0, Qt::Key_Backtab, Qt::ShiftModifier, "before", 0, 0},
        {"Shift+Tab inside moves left", 3, 1, Qt::Key_Backtab, Qt::ShiftModifier, "view", 3, 0},
        {"Ctrl+Tab leaves from any cell", 4, 2, Qt::Key_Tab, Qt::ControlModifier, "after", 4, 2},
        {"Ctrl+Shift+Tab leaves backwards", 4, 2, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "before", 4,
         2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTab_Fixture f;
        f.Go(c.Row, c.Column);
        // The key goes to whichever widget holds the focus, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(c.Key), c.Modifiers);
        QWidget* expected = QString::fromLatin1(c.Focus) == QLatin1String("after")    ? f.After
                            : QString::fromLatin1(c.Focus) == QLatin1String("before") ? static_cast<QWidget*>(f.Before)
                                                                                      : &f.View;
        EXPECT_EQ(QApplication::focusWidget(), expected) << QApplication::focusWidget()->metaObject()->className();
        // Leaving the grid keeps its current cell where it was.
        EXPECT_EQ(f.View.currentIndex(), f.At(c.To_Row, c.To_Column));
    }
}

TEST(UGrid_View, Tab_In_An_Open_Editor_Commits_It_And_Leaves_From_The_Last_Cell)
{
    {
        TTab_Fixture f;
        f.Go(9, 5);
        // F2 opens the editor on the current cell.
        QTest::keyClick(&f.View, Qt::Key_F2);
        auto* edit = qobject_cast<QLineEdit*>(f.Editor());
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "last");
        // Tab from the editor of the last shown cell commits the text, closes the editor and moves
        // focus to the control after the grid.
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_EQ(f.Grid.Cell(9, 5), QStringLiteral("last"));
        EXPECT_FALSE(f.View.Is_Editing());
        EXPECT_EQ(QApplication::focusWidget(), f.After);
    }
    {
        // Inside the grid Tab goes on to the next cell's editor, as before.
        TTab_Fixture f;
        f.Go(2, 0);
        QTest::keyClick(&f.View, Qt::Key_F2);
        QTest::keyClicks(f.Editor(), "x");
        QTest::keyClick(f.Editor(), Qt::Key_Tab);
        EXPECT_EQ(f.Grid.Cell(2, 0), QStringLiteral("x"));
        EXPECT_EQ(f.View.currentIndex(), f.At(2, 1));
        // Focus may stay on the view or pass to a widget inside it; either counts as staying in
        // the grid.
        EXPECT_TRUE(f.View.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &f.View);
    }
    {
        // Ctrl+Tab in an editor of a middle cell commits it and leaves.
        TTab_Fixture f;
        f.Go(5, 5);
        QTest::keyClick(&f.View, Qt::Key_F2);
        QTest::keyClicks(f.Editor(), "mid");
        // Ctrl+Tab leaves even from a middle cell, committing the open editor first.
        QTest::keyClick(f.Editor(), Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(f.Grid.Cell(5, 5), QStringLiteral("mid"));
        EXPECT_FALSE(f.View.Is_Editing());
        EXPECT_EQ(QApplication::focusWidget(), f.After);
    }
}

TEST(UGrid_View, The_Last_Column_Takes_The_Room_Of_A_Wider_View_Only)
{
    TView_Fixture f;
    // The width from column 5's definition, which the fixture left at its default.
    const int stated = f.Grid.Column(5).Width;
    f.View.resize(300, 300); // narrower than the columns: the stated width
    QApplication::processEvents();
    EXPECT_EQ(f.View.columnWidth(5), stated);
    f.View.resize(1600, 300); // wider (a maximized window): the last column fills it
    QApplication::processEvents();
    EXPECT_GT(f.View.columnWidth(5), stated);
    // Finds the right edge of the rightmost shown column, so the test can check that no gap is
    // left at the view's right side.
    int right = 0;
    for (int c = 0; c < f.Grid.columnCount(); ++c)
        if (!f.View.isColumnHidden(c))
            right = std::max(right, f.View.columnViewportPosition(c) + f.View.columnWidth(c));
    EXPECT_EQ(right, f.View.viewport()->width());
    // Shrinking the view again gives back the stated width, so the stretched width does not stick.
    f.View.resize(300, 300);
    QApplication::processEvents();
    EXPECT_EQ(f.View.columnWidth(5), stated);
}

// --- The clipboard and undo steps of a view ----------------------------------

namespace {

// The fixture with a window-wide undo stack over its grid, as a window wires
// it: user edits and the view's own changes are steps.
struct TUndo_Fixture : TView_Fixture
{
    // Stack is declared before Steps and Actions, so it exists when both of them are built from
    // it. The base fixture's View, Grid and State exist already.
    TUndo_Fixture() : Steps(Stack), Actions(&View, Stack, State)
    {
        // Every user edit of a cell becomes a step. Its text comes from Edit_Step_Text, for
        // example "edit Mnemonic, row 3" for model cell (2, 5).
        Steps.Watch_Edits(Grid, [this](int row, int column) { return Edit_Step_Text(State, Grid, row, column); });
        // The view passes its own row changes here: a step text, the first row and the change to
        // run. Grid_Step records them as one step each.
        View.Set_Step_Recorder([this](const QString& text, int first, const std::function<void()>& change) {
            Steps.Grid_Step(Grid, first, text, change);
        });
        // Window shortcuts such as Ctrl+C and Ctrl+Z need an active window with focus.
        View.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&View));
        View.setFocus();
    }
    // A key as the user presses it, on the widget that has the focus.
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // gtest allows ASSERT_* only in functions returning void, which this helper does.
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    QUndoStack Stack;
    TUndo_Steps Steps;
    TUndo_Actions Actions;
};

} // namespace

TEST(UGrid_View, Ctrl_C_Copies_The_Selected_Shown_Cells_As_A_Spreadsheet_Block)
{
    TUndo_Fixture f;
    f.Grid.Set_Cell(1, 5, QStringLiteral("two\twords"));
    f.Go(0, 2);
    // Selects model columns 2 to 5 over rows 0 and 1.
    f.View.selectionModel()->select(QItemSelection(f.At(0, 2), f.At(1, 5)), QItemSelectionModel::ClearAndSelect);
    // Clears the clipboard first, so stale text from earlier cannot satisfy the check.
    QApplication::clipboard()->clear();
    TUndo_Fixture::Key(Qt::Key_C, Qt::ControlModifier);
    // Column 4 is hidden: not copied.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("1\tref1\tm1\r\n2\tref2\t\"two\twords\"\r\n"));
}

TEST(UGrid_View, Ctrl_V_Pastes_A_Block_As_One_Step_And_Grows_Past_The_Last_Row)
{
    TUndo_Fixture f;
    const QList<QStringList> before = f.Grid.Rows_Texts(0);
    // From Swap on: Swap, Position, Ref (read-only: passed over), Mnemonic
    // (the hidden Key column is skipped).
    QApplication::clipboard()->setText(QStringLiteral("Y\t7\tlost\tmx\r\nN\t8\tlost\tmy\r\nY\t9\tlost\tmz\r\n"));
    f.Go(8, 1);
    TMessage_Recorder messages;
    TUndo_Fixture::Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(messages.Messages.empty());
    // The third line starts at new row 10, so the table grows to 11 rows. Columns the block does
    // not reach stay empty in the new row.
    ASSERT_EQ(f.Grid.rowCount(), 11);
    EXPECT_EQ(f.Grid.Row_Texts(8), QStringList({"n9", "Y", "7", "ref9", "k9", "mx"}));
    EXPECT_EQ(f.Grid.Row_Texts(9), QStringList({"n10", "N", "8", "ref10", "k10", "my"}));
    EXPECT_EQ(f.Grid.Row_Texts(10), QStringList({"", "Y", "9", "", "", "mz"}));
    const QList<QStringList> after = f.Grid.Rows_Texts(0);
    ASSERT_EQ(f.Stack.count(), 1);
    // The step counts 3 lines of 4 fields as 12 cells, the read-only field included. The row is
    // numbered from 1, so model row 8 appears as row 9.
    EXPECT_EQ(f.Stack.undoText(), QStringLiteral("paste 12 cells at row 9"));
    EXPECT_EQ(f.Actions.Undo->text(), QStringLiteral("Undo: paste 12 cells at row 9"));

    TUndo_Fixture::Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Grid.Rows_Texts(0), before);
    // Undo restores every row, including the added one, and leaves the stack clean. Redo brings
    // back the pasted state.
    EXPECT_TRUE(f.Stack.isClean());
    TUndo_Fixture::Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.Grid.Rows_Texts(0), after);
}

TEST(UGrid_View, A_Bad_Cell_Refuses_The_Whole_Paste_Naming_Row_And_Column)
{
    struct Case
    {
        const char* Name;
        // The message numbers rows from 1 and names a column by its header, or by its grid number
        // when the column lies past the table.
        int Row, Column; // model cell the paste starts at
        QString Block;
        bool Grows;
        QString Message;
    };
    const Case cases[] = {
        {"not an item", 0, 1, "N\t5\r\nY\t1500\r\n", true,
         "Nothing was pasted. Row 2, column Position: \"1500\" is not one of the column's items"},
        {"not Y or N", 2, 1, "x\r\n", true,
         "Nothing was pasted. Row 3, column Swap: \"x\": a check box takes only Y or N"},
        {"too long", 0, 0, "12345678901234567\r\n", true,
         "Nothing was pasted. Row 1, column Name: the text is longer than 16 characters"},
        {"wider than the table", 0, 3, "a\tb\tc\r\n", true,
         "Nothing was pasted. Row 1, column 7: the table has no cell there"},
        {"past the last row of a table that may not grow", 9, 0, "a\r\nb\r\n", false,
         "Nothing was pasted. Row 11, column Name: the table has no cell there"},
        {"a quote never closed", 0, 0, "a\r\n\"b", true,
         "Nothing was pasted. Row 2, column field 1: the quote that opens this field is never closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUndo_Fixture f;
        // Set_Paste_Max_Rows(0) stops the paste from adding rows.
        if (!c.Grows)
            f.View.Set_Paste_Max_Rows(0);
        const QList<QStringList> before = f.Grid.Rows_Texts(0);
        QApplication::clipboard()->setText(c.Block);
        f.Go(c.Row, c.Column);
        TMessage_Recorder messages;
        TUndo_Fixture::Key(Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(messages.Messages.size(), 1u);
        EXPECT_EQ(messages.Messages[0].Kind, TMessage_Kind::Error);
        EXPECT_EQ(messages.Messages[0].Text, c.Message);
        EXPECT_EQ(f.Grid.Rows_Texts(0), before);
        // A refused paste shows exactly one error, leaves every cell unchanged and records no
        // step.
        EXPECT_EQ(f.Stack.count(), 0);
    }
}

TEST(UGrid_View, Each_Edit_Kind_Is_One_Step_Undone_And_Redone_Exactly)
{
    struct Case
    {
        const char* Name;
        std::function<void(TUndo_Fixture&)> Edit;
        const char* Step;
    };
    const Case cases[] = {
        {"cell typed, committed by Tab",
         [](TUndo_Fixture& f) {
             f.Go(2, 5);
             // Typing a letter on the current cell opens its editor, and Tab then commits the
             // text.
             TUndo_Fixture::Key(Qt::Key_X);
             TUndo_Fixture::Key(Qt::Key_Tab);
         },
         "edit Mnemonic, row 3"},
        {"check box", [](TUndo_Fixture& f) { f.Grid.setData(f.At(4, 1), int(Qt::Checked), Qt::CheckStateRole); },
         "edit Swap, row 5"},
        {"insert", [](TUndo_Fixture& f) { f.Go(3, 0), f.View.Insert_Current_Row(); }, "insert row 4"},
        {"delete", [](TUndo_Fixture& f) { f.Go(3, 0), f.View.Delete_Current_Row(); }, "delete row 4"},
        {"paste of a copied row",
         [](TUndo_Fixture& f) {
             f.Go(0, 0);
             f.View.Copy_Current_Row();
             f.Go(6, 0);
             TMessage_Recorder yes(TMessage_Answer::Yes);
             f.View.Paste_Current_Row(true);
         },
         "paste into row 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TUndo_Fixture f;
        const QList<QStringList> before = f.Grid.Rows_Texts(0);
        c.Edit(f);
        const QList<QStringList> after = f.Grid.Rows_Texts(0);
        ASSERT_NE(after, before);
        ASSERT_EQ(f.Stack.count(), 1);
        EXPECT_EQ(f.Stack.undoText(), QString::fromUtf8(c.Step));
        // Focus is put back on the view, since the edit may have moved it and Key sends to the
        // focus widget.
        f.View.setFocus();
        TUndo_Fixture::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f.Grid.Rows_Texts(0), before);
        TUndo_Fixture::Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(f.Grid.Rows_Texts(0), after);
        // Undo after redo returns to clean, which shows the edit was exactly one step.
        TUndo_Fixture::Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(f.Stack.isClean());
    }
}

TEST(UGrid_View, Context_Menu_Holds_The_Window_Actions_Copy_Paste_And_The_Table_Actions)
{
    TUndo_Fixture f;
    // The copy entry's text is changed after the view was built and shows in the menu, so the menu
    // reads the text when it is made.
    f.State.Texts[Text_Copy] = QStringLiteral("Kopieren");
    QAction export_action(QStringLiteral("Export"));
    f.View.Set_Context_Actions({f.Actions.Undo, f.Actions.Redo}, {&export_action});
    // The edit through setData records a step, which enables Undo and names it.
    f.Grid.setData(f.At(2, 5), QStringLiteral("changed"));
    // The test takes ownership of the returned menu through the unique pointer.
    std::unique_ptr<QMenu> menu(f.View.Make_Context_Menu(nullptr));
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The window actions come first, then copy and paste, then the table actions, with separators
    // between the three groups.
    EXPECT_EQ(texts, QStringList({"Undo: edit Mnemonic, row 3", "Redo", "-", "Kopieren", "Paste", "-", "Export"}));
    EXPECT_TRUE(f.Actions.Undo->isEnabled());
    EXPECT_FALSE(f.Actions.Redo->isEnabled());
    // The keys the entries show: Redo carries Ctrl+Y whatever the platform binds.
    EXPECT_TRUE(f.Actions.Redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Y)));
}
