// The BACnet access window, the unit selector and main window step 4: what a
// click shows, writes or refuses.
#include "BACnet_Test_Rows.h"
#include "UBACnetSlaveSetAccess.h"

#include "BACnet_Access_File.h"
#include "BACnet_Points.h"
#include "Bank_Compiler.h"
#include "ParGen_File.h"
#include "Test_Support.h"
#include "Text_Table.h"
#include "UBACnet_Eng_Unit.h"
#include "UGrid_View.h"
#include "UMessage.h"
#include "UStyle.h"
#include "UTessitoreFirmWare.h"
#include "Window_Test.h"
#include "Xml_File.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

using F = TBACnet_Field;

// Builds one TBACnet_Row from seven texts in the order the grids show their columns: Data_Type,
// Eng_Unit, Position, Bit, Length, Swap, Mnemonic. Row_Texts comparisons below use the same order.
const auto Row = BACnet_Test_Row;

// Sets up an access window on a fresh test program with project P1. The members are built in the
// order they are declared, so Program exists before Window takes its state. The message recorder
// is also in place before the window is built, and it answers Yes to every question unless a test
// sets Answer.
struct TAccess_Window : ::testing::Test
{
    // Window is built in the initializer list, before the body fills in the state. Set_Lang is
    // called last so the window's captions come from the default texts just built.
    TAccess_Window() : Window(Program.State)
    {
        Build_Default_Texts(Program.State);
        Program.State.SW_Code = QString::fromLatin1(SW_Code_Text);
        Program.State.Name_Project = QStringLiteral("P1");
        Program.State.Dir_Project = Program.State.Dir_Projects + QStringLiteral("/P1");
        // The project folder must exist before any test writes the access file or the ParGen file
        // into it.
        QDir().mkpath(Program.State.Dir_Project);
        // Called after Name_Project and Dir_Project are set. File() and Limit_On read file paths
        // from the state.
        Set_Files(Program.State);
        Window.Set_Lang();
    }

    // The window's grids and their tables.
    TGrid_View* Read_View() const { return Child<TGrid_View>(Window, "ACG_BACnet_in_Read"); }
    TGrid_View* Write_View() const { return Child<TGrid_View>(Window, "ACG_BACnet_in_Write"); }
    // The models are found by their own object names, not through the views.
    TBACnet_Grid_Model* Read_Grid() const { return Child<TBACnet_Grid_Model>(Window, "Read_Grid"); }
    TBACnet_Grid_Model* Write_Grid() const { return Child<TBACnet_Grid_Model>(Window, "Write_Grid"); }

    // The XML file the window loads on each show and writes on OK. The tests compare it byte for
    // byte.
    QString File() const { return Program.State.File_BACnet_Slave_SetAccess; }
    // Puts both tables into the file, as a project holds them. A test calls this before Show
    // because the window reads the file only when it is shown.
    void Write_Access(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write)
    {
        TBACnet_Access t;
        t.Read = read;
        t.Write = write;
        Save_BACnet_Access(File(), t);
    }
    // Sets the description-chars limit in the ParGen file. With it set, the Read grid opens with
    // 1000 rows instead of 2000, as Each_Show_Reloads_And_Cancel_Writes_Nothing checks.
    void Limit_On()
    {
        TParGen p(TParGen_Reader::Window);
        p[TParGen_Element::BACnet_Desc_Chars_Limit] = QStringLiteral("1");
        Save_ParGen(Program.State.File_ParGen, p);
    }
    // processEvents lets the show-time load and layout finish before the test reads the grids.
    void Show()
    {
        Window.show();
        QApplication::processEvents();
    }
    // Picks item text of the drop-down of a cell through its editor, as a user does.
    void Pick(TGrid_View* grid, int model_row, F field, const QString& text)
    {
        // The editor is opened on the current cell, so the drop-down that appears belongs to this
        // cell.
        const QModelIndex i = grid->Grid()->index(model_row, int(field));
        grid->setCurrentIndex(i);
        grid->edit(i);
        // The combo box exists only while the cell is being edited. A null result means the column
        // has no drop-down.
        auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(i));
        // An ASSERT inside a void helper leaves only the helper, not the test. A failure is still
        // recorded, though.
        ASSERT_NE(combo, nullptr);
        const int item = combo->findText(text);
        // findText gives -1 for an item that is not in the list. The item's text is streamed into
        // the failure message so it is named.
        ASSERT_GE(item, 0) << text.toStdString();
        combo->setCurrentIndex(item);
        // setCurrentIndex alone does not emit activated, since Qt emits that signal only for a
        // user's choice. It is emitted here so the grid reacts as it does to a click.
        emit combo->activated(item);
        QApplication::processEvents();
    }

    // The window up and active, so keys reach its focused widget and its
    // shortcuts.
    void Show_Active()
    {
        // Show_Active is used where keys must reach the window's shortcuts, such as Ctrl+Z, Ctrl+V
        // or Escape.
        Show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        // The offscreen platform keeps a window that was hidden as the
        // active one, so a new showing brings no activation that would put
        // the focus back where the window set it.
        if (!QApplication::focusWidget()) {
            QApplication::setActiveWindow(&Window);
            // The Read grid is given the focus, so Key has a widget to send to.
            Read_View()->setFocus();
        }
    }
    // A key as the user presses it, on the widget that has the focus.
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Key presses go to whatever widget has the focus, as a real key press would. If nothing
        // has the focus, the helper fails instead of sending the key nowhere.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    // Both tables as they stand.
    QList<QStringList> Tables() const
    {
        // The "--" row keeps the end of the Read rows apart from the start of the Write rows.
        // Without it, a row moved from one table to the other would leave the joined list
        // unchanged.
        return Read_Grid()->Rows_Texts(0) + QList<QStringList>{{"--"}} + Write_Grid()->Rows_Texts(0);
    }
    // Builds a path for a CSV file inside the test program's folder.
    QString Csv_Path(const char* name) const { return Program.Path(QString::fromLatin1(name)); }

    // Program comes first: Window's constructor takes Program.State, and the fixture's constructor
    // body uses it too.
    TTest_Program Program;
    TMessage_Recorder Messages{TMessage_Answer::Yes};
    TFBACnetSlaveSetAccess Window;
};

// CSV of n Read rows as a spreadsheet would give them back: the key line,
// then rows of valid objects.
QByteArray Read_Points_Csv(int n, int first_position = 0)
{
    // The key line names the seven columns in the grids' order. Each row ends with CRLF.
    QByteArray csv = "\xEF\xBB\xBF"
                     "Data_Type;Eng_Unit;Position;Bit;Length;Swap;Mnemonic\r\n";
    // Positions start at first_position and go up by 2 per row. For example, n = 3 and
    // first_position = 100 give positions 100, 102 and 104, with mnemonics Point 0, Point 1 and
    // Point 2.
    for (int i = 0; i < n; ++i)
        csv += QStringLiteral("Analog Input;95;%1;;2;N;Point %2\r\n").arg(first_position + 2 * i).arg(i).toUtf8();
    return csv;
}

// Checks what an empty project opens with: 2000 rows in each grid, 1500 Position items, 15 Read
// types and 12 Write types. No file exists until OK. OK then writes both empty elements and the
// version comment.
TEST_F(TAccess_Window, Shows_Empty_Grids_Of_The_Stated_Size_And_OK_Writes_Empty_Tables)
{
    Show();
    // Wide enough for every column (as far as the screen allows), the
    // stated height.
    const QRect screen = Window.screen()->availableGeometry();
    EXPECT_GT(Window.Opening_Width(), 764);
    // The width is the opening width cut to the screen's available width minus 20. The height is
    // always 337.
    EXPECT_EQ(Window.size(), QSize(std::min(Window.Opening_Width(), screen.width() - 20), 337));
    EXPECT_EQ(Child<QTabWidget>(Window, "PageControl1")->currentIndex(), 0);
    EXPECT_EQ(Read_Grid()->rowCount(), 2000);
    EXPECT_EQ(Write_Grid()->rowCount(), 2000);
    EXPECT_EQ(Read_Grid()->Column(int(F::Position)).Items.size(), 1500);
    EXPECT_EQ(Read_Grid()->Column(int(F::Data_Type)).Items.size(), 15);
    EXPECT_EQ(Write_Grid()->Column(int(F::Data_Type)).Items.size(), 12);
    EXPECT_FALSE(Read_View()->isColumnHidden(int(F::Swap)));
    EXPECT_EQ(Read_Grid()->headerData(int(F::Mnemonic), Qt::Horizontal).toString(), QStringLiteral("Mnemonic"));
    // Opening the window writes nothing. The file first appears when OK is clicked.
    EXPECT_FALSE(QFileInfo::exists(File()));

    // OK on empty grids shows no message and accepts the dialog.
    Child<QPushButton>(Window, "Btn_OK")->click();
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(Window.result(), QDialog::Accepted);
    EXPECT_EQ(Read_Test_File(File()), QByteArray("<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/>"
                                                 "</BACnet_to_Modbus><!--SW_VERSION = 1.001-->"));
}

TEST_F(TAccess_Window, At_Its_Opening_Width_Every_Column_Shows_From_Data_Type_On)
{
    Show();
    // The window is resized to exactly its opening width, so that width alone must fit every
    // column.
    Window.resize(Window.Opening_Width(), 337);
    QApplication::processEvents();
    for (TGrid_View* grid : {Read_View(), Write_View()}) {
        // Each grid is measured while its own page is current, after events have run.
        Child<QTabWidget>(Window, "PageControl1")
            ->setCurrentWidget(grid == Read_View() ? Child<QWidget>(Window, "TS_BACnet_in_Read")
                                                   : Child<QWidget>(Window, "TS_BACnet_in_Write"));
        QApplication::processEvents();
        // A scroll bar maximum of 0 means no horizontal scrolling is needed. Data_Type at viewport
        // x = 0 means no column is scrolled off to the left.
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(grid->columnViewportPosition(int(F::Data_Type)), 0);
        EXPECT_GE(grid->columnWidth(int(F::Mnemonic)), 250);
    }
}

TEST_F(TAccess_Window, The_Size_The_User_Left_Is_Kept_For_The_Next_Run)
{
    // The stored place is given a width of 770, a height of 400 and not maximized. Show must open
    // at exactly that size.
    Program.State.BACnet_Access_Place = {770, 400, false, {}};
    Show();
    EXPECT_EQ(Window.size(), QSize(770, 400));
    Window.resize(790, 420);
    // Cancel also stores the current size and maximized state back in the program state for the
    // next run.
    Child<QPushButton>(Window, "Btn_Cancel")->click();
    EXPECT_EQ(Program.State.BACnet_Access_Place.Width, 790);
    EXPECT_EQ(Program.State.BACnet_Access_Place.Height, 420);
    EXPECT_FALSE(Program.State.BACnet_Access_Place.Maximized);
}

TEST_F(TAccess_Window, An_Eng_Unit_Cell_Shows_The_Units_Name_And_Keeps_The_Code)
{
    // Three codes are loaded: 48 is in the unit table, 300 is not, and " 62" has a leading blank.
    Write_Access({Row({"Analog Input", "48", "0", "", "4", "", "a"}),
                  Row({"Analog Input", "300", "4", "", "4", "", "b"}),
                  Row({"Analog Input", " 62", "8", "", "4", "", "c"})},
                 {});
    const QByteArray before = Read_Test_File(File());
    Show();
    const auto shown = [&](int row) {
        return Read_Grid()->index(row, int(F::Eng_Unit)).data(Qt::DisplayRole).toString();
    };
    // DisplayRole joins the code and the unit's name, while EditRole and Cell give the bare code.
    // The stored value is therefore never the shown text.
    EXPECT_EQ(shown(0), QStringLiteral("48 kilowatts"));
    EXPECT_EQ(Read_Grid()->index(0, int(F::Eng_Unit)).data(Qt::EditRole).toString(), QStringLiteral("48"));
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Eng_Unit)), QStringLiteral("48"));
    // A code the table does not hold is shown as it stands, with "unknown" as its tooltip.
    EXPECT_EQ(shown(1), QStringLiteral("300")); // no unit of the table: as it is
    EXPECT_EQ(Read_Grid()->index(1, int(F::Eng_Unit)).data(Qt::ToolTipRole).toString(), QStringLiteral("unknown"));
    // The leading blank stops the text from being read as a code, so no name is added.
    EXPECT_EQ(shown(2), QStringLiteral(" 62")); // not a code as the check reads it
    // The editor opens on the code alone.
    TGrid_View* grid = Read_View();
    grid->setCurrentIndex(Read_Grid()->index(0, int(F::Eng_Unit)));
    // F2 opens the line editor on the current cell. Escape then leaves without a change.
    QTest::keyClick(grid, Qt::Key_F2);
    auto* edit = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("48"));
    QTest::keyClick(edit, Qt::Key_Escape);
    // The file written back is the file read: the names are shown, never saved.
    Write_Access({Row({"Analog Input", "48", "0", "", "4", "", "a"}),
                  Row({"Analog Input", "47", "4", "", "4", "", "b"}),
                  Row({"Analog Input", "62", "8", "", "4", "", "c"})},
                 {});
    const QByteArray valid = Read_Test_File(File());
    // Hiding and showing again makes the window reload the second file.
    Window.hide();
    Show();
    Child<QPushButton>(Window, "Btn_OK")->click();
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_EQ(Read_Test_File(File()), valid);
    // Checks that the second file really differs from the first, so the equality check above is
    // not passing on the old file.
    EXPECT_NE(before, valid);
}

TEST_F(TAccess_Window, Each_Show_Reloads_And_Cancel_Writes_Nothing)
{
    Write_Access({Row({"Analog Input", "62", "10", "", "4", "", "Temp"})},
                 {Row({"Binary Out", "95", "3", "2", "1", "Y", "Cmd"})});
    const QByteArray before = Read_Test_File(File());
    // With the limit on, the Read grid has 1000 rows, as the next check shows.
    Limit_On();
    Show();
    EXPECT_EQ(Read_Grid()->rowCount(), 1000);
    EXPECT_EQ(Read_Grid()->Row_Texts(0), QStringList({"Analog Input", "62", "10", "", "4", "", "Temp"}));
    EXPECT_EQ(Write_Grid()->Row_Texts(0), QStringList({"Binary Out", "95", "3", "2", "1", "Y", "Cmd"}));

    // This edit is never saved. Cancel asks "Discard the changes?", and the recorder answers Yes.
    Read_Grid()->setData(Read_Grid()->index(0, int(F::Mnemonic)), QStringLiteral("changed"));
    Child<QPushButton>(Window, "Btn_Cancel")->click();
    EXPECT_EQ(Read_Test_File(File()), before);
    // The next show reloads the file, so the unsaved edit is gone and "Temp" is back.
    Show();
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Mnemonic)), QStringLiteral("Temp"));
}

TEST_F(TAccess_Window, A_Bigger_File_Grows_The_Grid_And_OK_Reports_The_Excess)
{
    QList<TBACnet_Row> read;
    // 2100 rows is 100 more than the 2000 that OK accepts.
    for (int i = 0; i < 2100; ++i)
        read << Row({"Analog Input", "95", "0", "", "4", "", "x"});
    Write_Access(read, {});
    const QByteArray before = Read_Test_File(File());
    Show();
    // The grid grows to hold every loaded row, instead of cutting the file off at 2000.
    ASSERT_EQ(Read_Grid()->rowCount(), 2100);
    EXPECT_EQ(Read_Grid()->Cell(2099, int(F::Data_Type)), QStringLiteral("Analog Input"));
    // OK refuses with one error message. The window stays open and the file keeps its old bytes.
    Child<QPushButton>(Window, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Error!! Too many Requests. Max requests 2000"));
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(Read_Test_File(File()), before);
}

TEST_F(TAccess_Window, OK_With_A_Bad_Row_Shows_The_Message_And_Writes_Nothing)
{
    Write_Access({Row({"Analog Input", "62", "0", "", "4", "", "a"})}, {});
    const QByteArray before = Read_Test_File(File());
    Show();
    Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(1);
    // Set_Current_Cell counts rows and columns from 1. Grid row 3 is model row 2, and column 7 is
    // the Mnemonic field (6) plus 1.
    Write_View()->Set_Current_Cell(3, 7);
    Write_Grid()->setData(Write_Grid()->index(0, int(F::Data_Type)), QStringLiteral("CharacterString Value"));
    Write_Grid()->setData(Write_Grid()->index(0, int(F::Eng_Unit)), QStringLiteral("95"));
    Write_Grid()->setData(Write_Grid()->index(0, int(F::Position)), QStringLiteral("0"));
    // A CharacterString Value needs a Length from 1 to 50, so 51 is refused.
    Write_Grid()->setData(Write_Grid()->index(0, int(F::Length)), QStringLiteral("51"));
    Child<QPushButton>(Window, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    // The message names the row counted from 1, the page in brackets, and the rule, and is
    // compared here as its exact text.
    EXPECT_EQ(Messages.Messages[0].Text,
              QStringLiteral("Error row 1!! [BACnet in Write] Length with variable \"Characterstring Value\" "
                             "must be between 1 and 50"));
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(Read_Test_File(File()), before);
    // The window keeps its page, its cell and the values.
    EXPECT_EQ(Child<QTabWidget>(Window, "PageControl1")->currentIndex(), 1);
    EXPECT_EQ(Write_View()->Current_Grid_Row(), 3);
    EXPECT_EQ(Write_Grid()->Cell(0, int(F::Length)), QStringLiteral("51"));

    // With Length set to 50, the same OK passes. It closes the window without a second message.
    Write_Grid()->setData(Write_Grid()->index(0, int(F::Length)), QStringLiteral("50"));
    Child<QPushButton>(Window, "Btn_OK")->click();
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_FALSE(Window.isVisible());
    TBACnet_Access saved;
    ASSERT_TRUE(Load_BACnet_Access(File(), saved));
    ASSERT_EQ(saved.Write.size(), 1);
    EXPECT_EQ(saved.Write[0][F::Length], QStringLiteral("50"));
    // A Swap cell that was never ticked is saved as empty text, not as "N".
    EXPECT_EQ(saved.Write[0][F::Swap], QString()); // never ticked: empty, not "N"
}

TEST_F(TAccess_Window, A_Blank_Type_Between_Rows_Is_Left_Out_And_The_Rows_After_It_Kept)
{
    Show();
    auto* grid = Read_Grid();
    // Writes the cells of one row from column 0 onward, in field order.
    const auto put = [grid](int row, std::initializer_list<const char*> cells) {
        int c = 0;
        for (const char* text : cells)
            grid->setData(grid->index(row, c++), QString::fromLatin1(text));
    };
    put(0, {"Analog Input", "62", "0", "", "4", "", "first"});
    // A row with a blank Data_Type is left out when the tables are checked and saved.
    put(1, {"", "95", "8", "", "4", "", "no type"});
    // The third row has no Eng. Unit, so OK must find it even though it follows the skipped row.
    put(2, {"Analog Input", "", "4", "", "4", "", "third"});
    // The row after the blank one is checked, under its own number.
    Child<QPushButton>(Window, "Btn_OK")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    // The message says row 3, the row's own grid number, not its place among the kept rows.
    EXPECT_EQ(Messages.Messages[0].Text,
              QStringLiteral("Error row 3!! [BACnet in Read] Eng. Unit must be between 0 and 65535"));
    EXPECT_TRUE(Window.isVisible());
    // A refused OK writes no file at all.
    EXPECT_FALSE(QFileInfo::exists(File()));

    grid->setData(grid->index(2, int(F::Eng_Unit)), QStringLiteral("62"));
    Child<QPushButton>(Window, "Btn_OK")->click();
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_FALSE(Window.isVisible());
    TBACnet_Access saved;
    ASSERT_TRUE(Load_BACnet_Access(File(), saved));
    // Only the two typed rows are saved, and the blank-type row between them is dropped.
    ASSERT_EQ(saved.Read.size(), 2);
    EXPECT_EQ(saved.Read[0][F::Mnemonic], QStringLiteral("first"));
    EXPECT_EQ(saved.Read[1][F::Mnemonic], QStringLiteral("third"));
    // The image has both objects.
    EXPECT_EQ(TBank_Compiler().Compile_Image(Project_Files(Program.State)).Object_Count, 2);

    // The next show has the two rows one under the other.
    Show();
    EXPECT_EQ(Read_Grid()->Cell(1, int(F::Mnemonic)), QStringLiteral("third"));
    EXPECT_TRUE(Read_Grid()->Cell(2, int(F::Data_Type)).isEmpty());
}

TEST_F(TAccess_Window, A_Type_Picked_In_The_Write_Grid_Fills_Its_Length)
{
    Show();
    Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(1);
    // In the Write grid, a type pick overwrites a Length that is already there: the 2 becomes 8.
    Write_Grid()->Set_Cell(0, int(F::Length), QStringLiteral("2"));
    Pick(Write_View(), 0, F::Data_Type, QStringLiteral("Large Analog Value"));
    EXPECT_EQ(Write_Grid()->Cell(0, int(F::Data_Type)), QStringLiteral("Large Analog Value"));
    EXPECT_EQ(Write_Grid()->Cell(0, int(F::Length)), QStringLiteral("8"));
    // A second pick overwrites the Length again, this time with 1.
    Pick(Write_View(), 0, F::Data_Type, QStringLiteral("Binary Out"));
    EXPECT_EQ(Write_Grid()->Cell(0, int(F::Length)), QStringLiteral("1"));

    // The Read grid fills only a blank Length of a binary type.
    Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(0);
    // The Read grid keeps a Length that is already set, even when a non-binary type is picked.
    Read_Grid()->Set_Cell(0, int(F::Length), QStringLiteral("2"));
    Pick(Read_View(), 0, F::Data_Type, QStringLiteral("Large Analog Value"));
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Length)), QStringLiteral("2"));
    // Model row 1 has a blank Length, so picking a binary type fills it with 1.
    Pick(Read_View(), 1, F::Data_Type, QStringLiteral("Binary Input"));
    EXPECT_EQ(Read_Grid()->Cell(1, int(F::Length)), QStringLiteral("1"));
}

TEST_F(TAccess_Window, A_Position_Is_Typed_Into_Its_List)
{
    Show();
    TGrid_View* grid = Read_View();
    const QModelIndex cell = Read_Grid()->index(0, int(F::Position));
    grid->setCurrentIndex(cell);
    // The first key opens the list and starts the search; the list stays
    // open while the number is typed, and Enter takes it.
    QTest::keyClick(grid, Qt::Key_1);
    auto* combo = qobject_cast<QComboBox*>(grid->indexWidget(cell));
    ASSERT_NE(combo, nullptr);
    QTest::keyClicks(combo, "492");
    // The combo box shows "1492" after "1" and "492", but the cell is written only when Return
    // takes the entry.
    EXPECT_EQ(combo->currentText(), QStringLiteral("1492"));
    EXPECT_TRUE(Read_Grid()->Cell(0, int(F::Position)).isEmpty());
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Position)), QStringLiteral("1492"));
    // Return ends the editing as well as writing the cell.
    EXPECT_FALSE(grid->Is_Editing());
}

TEST_F(TAccess_Window, Paste_Takes_Only_A_Row_Copied_On_The_Same_Page)
{
    Write_Access({Row({"Analog Input", "62", "0", "", "4", "", "a"})}, {});
    Show();
    // Grid row 1, column 1 is model row 0, which holds the loaded row.
    Read_View()->Set_Current_Cell(1, 1);
    Child<QPushButton>(Window, "Btn_CopyRow")->click();
    Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(1);
    Write_View()->Set_Current_Cell(1, 1);
    // A row copied on the Read page cannot be pasted on the Write page. The paste shows an error
    // and the Write row stays empty.
    Child<QPushButton>(Window, "Btn_PasteRow")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Error!!! Copy a valid row before Paste it"));
    EXPECT_TRUE(Write_Grid()->Cell(0, int(F::Data_Type)).isEmpty());

    Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(0);
    Read_View()->Set_Current_Cell(2, 1);
    // On the page it was copied on, the row pastes into grid row 2 (model row 1), and no new
    // message is added.
    Child<QPushButton>(Window, "Btn_PasteRow")->click();
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Read_Grid()->Row_Texts(1), Read_Grid()->Row_Texts(0));
}

TEST_F(TAccess_Window, Delete_Asks_With_The_Row_Number_And_Insert_Loses_Nothing)
{
    Write_Access(
        {Row({"Analog Input", "62", "0", "", "4", "", "a"}), Row({"Analog Input", "62", "4", "", "4", "", "b"})}, {});
    Show();
    // The current cell is in grid row 1, so the question names row 1, and model row 0 is the one
    // deleted.
    Read_View()->Set_Current_Cell(1, 3);
    // With No, the question is asked, but the row stays.
    Messages.Answer = TMessage_Answer::No;
    Child<QPushButton>(Window, "Btn_DelRow")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Confirm);
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Are you sure to delete the Row number 1"));
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Mnemonic)), QStringLiteral("a"));
    Messages.Answer = TMessage_Answer::Yes;
    // With Yes, the row is removed and "b" moves up to model row 0.
    Child<QPushButton>(Window, "Btn_DelRow")->click();
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Mnemonic)), QStringLiteral("b"));

    // Insert in a grid whose last row is used grows it instead of dropping it.
    const int last = Read_Grid()->rowCount() - 1;
    // The last model row is filled, so an insert must not push it out of the grid.
    Read_Grid()->Set_Cell(last, int(F::Mnemonic), QStringLiteral("bottom"));
    // The current cell is still grid row 1, so the blank row goes in at model row 0.
    Child<QPushButton>(Window, "Btn_InsRow")->click();
    // The grid grows by one row, and "bottom" moves to the new last row.
    EXPECT_EQ(Read_Grid()->rowCount(), last + 2);
    EXPECT_EQ(Read_Grid()->Cell(last + 1, int(F::Mnemonic)), QStringLiteral("bottom"));
    EXPECT_TRUE(Read_Grid()->Cell(0, int(F::Mnemonic)).isEmpty());
    EXPECT_EQ(Read_Grid()->Cell(1, int(F::Mnemonic)), QStringLiteral("b"));
}

TEST_F(TAccess_Window, Unit_Choice_Goes_Through_The_Selector)
{
    Write_Access({Row({"Analog Input", "62", "0", "", "4", "", "a"}), Row({"Analog Input", "", "4", "", "4", "", "b"})},
                 {});
    Show();
    // A double click on the Eng. Unit cell of a row opens the selector.
    TGrid_View* grid = Read_View();
    // Double-clicks the centre of the row's Eng. Unit cell in the viewport, as a mouse would.
    const auto double_click = [&](int row) {
        const QRect cell = grid->visualRect(Read_Grid()->index(row, int(F::Eng_Unit)));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    QString shown_code, shown_name;
    // OK after picking "Electrical" / "ohm-meters" writes 172 back.
    EXPECT_TRUE(On_Modal<TFBACnet_Eng_Unit>([&] { double_click(0); },
                                            [&](TFBACnet_Eng_Unit& selector) {
                                                // The selector opens on the cell's code, with "-> "
                                                // and the unit's name in its label.
                                                shown_code = Child<QLineEdit>(selector, "E_Selected_EU")->text();
                                                shown_name = Child<QLabel>(selector, "Label5")->text();
                                                auto* type = Child<QComboBox>(selector, "CB_Select_Type");
                                                type->setCurrentIndex(type->findText("Electrical"));
                                                auto* unit = Child<QComboBox>(selector, "CB_Select_Unit");
                                                unit->setCurrentIndex(unit->findText("ohm-meters"));
                                                // The select button puts the chosen unit into the
                                                // code field and the label. OK then writes that code
                                                // (172) into the cell.
                                                Child<QPushButton>(selector, "Btn_Select_Eng_Unit")->click();
                                                EXPECT_EQ(Child<QLabel>(selector, "Label5")->text(),
                                                          QStringLiteral("-> ohm-meters"));
                                                Child<QPushButton>(selector, "Btn_OK")->click();
                                            }));
    EXPECT_EQ(shown_code, QStringLiteral("62"));
    EXPECT_EQ(shown_name, QStringLiteral("-> degrees-Celsius"));
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Eng_Unit)), QStringLiteral("172"));

    // From an empty cell: "-> unknown"; the category stays; Cancel changes nothing.
    EXPECT_TRUE(On_Modal<TFBACnet_Eng_Unit>(
        [&] { double_click(1); },
        [&](TFBACnet_Eng_Unit& selector) {
            shown_code = Child<QLineEdit>(selector, "E_Selected_EU")->text();
            shown_name = Child<QLabel>(selector, "Label5")->text();
            EXPECT_EQ(Child<QComboBox>(selector, "CB_Select_Type")->currentText(), QStringLiteral("Electrical"));
            EXPECT_EQ(Child<QComboBox>(selector, "CB_Select_Unit")->currentText(), QStringLiteral("milliamperes"));
            // Cancel throws away the unit that was chosen, so the cell stays empty.
            Child<QPushButton>(selector, "Btn_Select_Eng_Unit")->click();
            Child<QPushButton>(selector, "Btn_Cancel")->click();
        }));
    EXPECT_EQ(shown_code, QString());
    EXPECT_EQ(shown_name, QStringLiteral("-> unknown"));
    EXPECT_TRUE(Read_Grid()->Cell(1, int(F::Eng_Unit)).isEmpty());

    // A typed code is taken as it stands.
    EXPECT_TRUE(
        On_Modal<TFBACnet_Eng_Unit>([&] { double_click(0); },
                                    [&](TFBACnet_Eng_Unit& selector) {
                                        shown_code = Child<QLineEdit>(selector, "E_Selected_EU")->text();
                                        // A code typed into the field is written to the cell as it
                                        // stands, even though the table has no unit for 300.
                                        Child<QLineEdit>(selector, "E_Selected_EU")->setText(QStringLiteral("300"));
                                        Child<QPushButton>(selector, "Btn_OK")->click();
                                    }));
    EXPECT_EQ(shown_code, QStringLiteral("172"));
    EXPECT_EQ(Read_Grid()->Cell(0, int(F::Eng_Unit)), QStringLiteral("300"));
    // Closing the selector leaves the grid without an open editor.
    EXPECT_FALSE(grid->Is_Editing());
}

TEST_F(TAccess_Window, Overlapping_Rows_Are_Marked_Without_A_Message)
{
    // Row 1 starts at Position 0 with Length 4, and row 2 is a Binary Input at Position 2, bit 5.
    Write_Access(
        {Row({"Analog Input", "62", "0", "", "4", "", "a"}), Row({"Binary Input", "95", "2", "5", "", "", "b"})}, {});
    Show();
    const QModelIndex position = Read_Grid()->index(1, int(F::Position));
    // The shared memory is shown only as a tooltip on the later row's Position cell, naming the
    // earlier row.
    EXPECT_EQ(Read_Grid()->data(position, Qt::ToolTipRole).toString(), QStringLiteral("Memory shared with rows: 1"));
    // Overlapping rows do not stop OK: there is no message, and the window closes.
    Child<QPushButton>(Window, "Btn_OK")->click();
    EXPECT_TRUE(Messages.Messages.empty());
    EXPECT_FALSE(Window.isVisible());
}

TEST_F(TAccess_Window, An_Unreadable_File_Is_Named_And_Kept_As_Bak)
{
    // The file stops before its elements are closed, so it cannot be parsed.
    Write_Test_File(File(), "<BACnet_to_Modbus><BACnet_in_Read>");
    Show();
    // An extra round of events lets the error message that follows the show be recorded.
    QApplication::processEvents();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    // The error names the file and the line, and contains text 1366 of the program's texts.
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("BACnet_Slave_SetAccess.xml: line 1")));
    EXPECT_TRUE(Messages.Messages[0].Text.contains(Program.State.Text(1366)));
    // After a failed load the grids open empty.
    EXPECT_TRUE(Read_Grid()->Cell(0, 0).isEmpty());
    Child<QPushButton>(Window, "Btn_OK")->click();
    // OK keeps the unreadable bytes in a ".bak" file next to the access file. The new file written
    // beside it loads again.
    EXPECT_EQ(Read_Test_File(File() + QStringLiteral(".bak")), QByteArray("<BACnet_to_Modbus><BACnet_in_Read>"));
    TBACnet_Access t;
    EXPECT_TRUE(Load_BACnet_Access(File(), t));
}

TEST_F(TAccess_Window, Selector_Button_Without_A_Picked_Entry_Changes_Nothing)
{
    // The selector is built directly on code 62, without the access window.
    TFBACnet_Eng_Unit selector(Program.State, QStringLiteral("62"));
    // With the unit list emptied, the select button has nothing to take, so the code stays 62.
    Child<QComboBox>(selector, "CB_Select_Unit")->clear();
    Child<QPushButton>(selector, "Btn_Select_Eng_Unit")->click();
    EXPECT_EQ(Child<QLineEdit>(selector, "E_Selected_EU")->text(), QStringLiteral("62"));
    Child<QComboBox>(selector, "CB_Select_Type")
        ->setCurrentIndex(Child<QComboBox>(selector, "CB_Select_Type")->findText("Velocity"));
    Child<QComboBox>(selector, "CB_Select_Unit")
        ->setCurrentIndex(Child<QComboBox>(selector, "CB_Select_Unit")->findText("feet-per-minute"));
    // Velocity with feet-per-minute gives code 77.
    Child<QPushButton>(selector, "Btn_Select_Eng_Unit")->click();
    EXPECT_EQ(Child<QLineEdit>(selector, "E_Selected_EU")->text(), QStringLiteral("77"));
    EXPECT_EQ(selector.size(), QSize(548, 306));
    EXPECT_EQ(Child<QComboBox>(selector, "CB_Select_Type")->count(), 23);
    EXPECT_FALSE(Child<QLineEdit>(selector, "E_Selected_EU")->accessibleName().isEmpty());
}

TEST(BACnet_Access_Window, No_Header_Is_Cut_In_The_Shipped_Translations)
{
    // The program's font, the columns' stated widths.
    const QFont before = QApplication::font();
    // Header widths are judged with the program's own font, which is put back when the loop ends.
    QApplication::setFont(Style::Program_Font());
    for (const char* language : {"German", "Italian"}) {
        SCOPED_TRACE(language);
        TTest_Program program;
        Build_Default_Texts(program.State);
        // The language files are read from the resources folder, relative to the test data.
        ASSERT_TRUE(Load_Language_File(
            program.State, Test_Data(QStringLiteral("../../resources/LANGUAGE/%1.lng").arg(QLatin1String(language)))));
        TFBACnetSlaveSetAccess window(program.State);
        for (TGrid_View* view :
             {Child<TGrid_View>(window, "ACG_BACnet_in_Read"), Child<TGrid_View>(window, "ACG_BACnet_in_Write")})
            for (int c = 0; c < view->Grid()->columnCount(); ++c)
                EXPECT_FALSE(view->Header_Text_Cut(c))
                    << view->Grid()->headerData(c, Qt::Horizontal).toString().toStdString() << " in "
                    << view->columnWidth(c);
    }
    QApplication::setFont(before);
}

TEST(Main_Window_Step_4, Opens_The_BA_Cnet_Access_Window_Of_The_Open_Project)
{
    TTest_Program program;
    ASSERT_TRUE(QDir().mkdir(program.State.Dir_Projects + QStringLiteral("/Plant")));
    // The configuration file names Plant as the last project, so the main window opens with Plant
    // as its project.
    Write_Test_File(program.State.Dir_Program + QStringLiteral("/Tessitor.xml"),
                    "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>");
    TFTessitoreFirmWare w(program.State);
    // The main window owns one access window, found by its object name. The button must show that
    // same object.
    auto* access = Child<TFBACnetSlaveSetAccess>(w, "FBACnetSlaveSetAccess");
    TMessage_Recorder recorder;
    QWidget* shown = nullptr;
    // The callback sees the modal dialog and closes it with reject, so the test goes on.
    EXPECT_TRUE(On_Modal(Child<QPushButton>(w, "Btn_Set_BACnet_Access"), [&](QWidget& d) {
        shown = &d;
        access->reject();
    }));
    // Opening the access window for the open project shows no message.
    EXPECT_TRUE(recorder.Messages.empty());
    EXPECT_EQ(shown, access);
    EXPECT_EQ(access->windowTitle(), QStringLiteral("BACnet Set Access"));
}

} // namespace

namespace {

// Opens a unit selector on its own. Building a new selector through Open_On destroys the previous
// one, yet the category chosen in it still shows in the next.
struct TSelector : ::testing::Test
{
    // The default texts give the selector its category and unit names.
    TSelector() { Build_Default_Texts(Program.State); }
    // A selector shown on code, as the access window opens it (without its
    // modal loop). The category chosen in the one before stays.
    void Open_On(const char* code)
    {
        // Assigning to the unique_ptr deletes the selector opened before.
        Selector = std::make_unique<TFBACnet_Eng_Unit>(Program.State, QString::fromLatin1(code));
        Selector->show();
        // Making the selector the active window lets the key clicks in the tests reach its
        // widgets.
        QApplication::setActiveWindow(Selector.get());
        QApplication::processEvents();
    }
    QString Category() const { return Child<QComboBox>(*Selector, "CB_Select_Type")->currentText(); }
    QString Unit() const { return Child<QComboBox>(*Selector, "CB_Select_Unit")->currentText(); }
    QString Code() const { return Child<QLineEdit>(*Selector, "E_Selected_EU")->text(); }
    QComboBox* Unit_List() const { return Child<QComboBox>(*Selector, "CB_Select_Unit"); }
    // The open unit list, past the moment in which it ignores a release.
    QAbstractItemView* Open_List()
    {
        // Opens the unit list's pop-up, then waits past the double-click interval plus 50 ms so a
        // following click counts as a choice.
        Unit_List()->showPopup();
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        return Unit_List()->view();
    }

    TTest_Program Program;
    std::unique_ptr<TFBACnet_Eng_Unit> Selector;
};

} // namespace

TEST_F(TSelector, Opens_On_The_Unit_Of_The_Code_Given)
{
    // Each case gives a code and either the category and unit it must open on, or nullptr to keep
    // the last category.
    const struct
    {
        const char* Code;
        const char* Category; // nullptr: the category chosen before stays
        const char* Unit;
    } cases[] = {
        {"48", "Power", "kilowatts"},
        {"62", "Temperature", "degrees-Celsius"},
        {"236", "Other", "minutes-per-degree-kelvin"},
        {"0", "Area", "square-meters"},
        {"300", nullptr, "kilowatts"}, // no unit: the category stays, its first unit
        {"", nullptr, "kilowatts"},
        {"abc", nullptr, "kilowatts"},
    };
    // Opening on 47 first makes Power the category that the nullptr cases keep.
    Open_On("47"); // Power
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Code);
        // The category of the selector opened just before, which the nullptr cases expect to see
        // again.
        const QString before = Category();
        Open_On(c.Code);
        EXPECT_EQ(Category(), c.Category ? QString::fromLatin1(c.Category) : before);
        // Where the category is kept, the unit list is at index 0. The table shows this as
        // kilowatts, under Power.
        if (c.Category)
            EXPECT_EQ(Unit(), QString::fromLatin1(c.Unit));
        else
            EXPECT_EQ(Unit_List()->currentIndex(), 0);
        // Opening only shows the given code. The code field changes only when a unit is chosen
        // with the button, Enter or a double click.
        EXPECT_EQ(Code(), QString::fromLatin1(c.Code)); // nothing picked yet
        // A case that moved away from Power opens 47 again, so the nullptr cases after it still
        // expect Power.
        if (c.Category && QString::fromLatin1(c.Category) != QLatin1String("Power"))
            Open_On("47"); // back to Power for the cases that keep it
    }
}

TEST_F(TSelector, Enter_Or_A_Double_Click_On_The_Unit_List_Picks_And_Closes_With_OK)
{
    {
        // Enter on the closed list: the unit shown is taken, not the old code.
        Open_On("48");
        // The list shows megawatts while the old code is still 48.
        Unit_List()->setCurrentIndex(Unit_List()->findText("megawatts"));
        // Return on the closed list takes the unit shown (49), sets the label, and accepts and
        // hides the dialog.
        QTest::keyClick(Unit_List(), Qt::Key_Return);
        EXPECT_EQ(Code(), QStringLiteral("49"));
        EXPECT_EQ(Child<QLabel>(*Selector, "Label5")->text(), QStringLiteral("-> megawatts"));
        EXPECT_EQ(Selector->result(), QDialog::Accepted);
        EXPECT_FALSE(Selector->isVisible());
    }
    {
        // Enter on an entry of the open list.
        Open_On("48");
        QAbstractItemView* list = Open_List();
        // The entry is made current in the pop-up's own view, and Return is sent there.
        list->setCurrentIndex(list->model()->index(Unit_List()->findText("watts"), 0));
        QTest::keyClick(list, Qt::Key_Return);
        // Watts gives 47, and the pop-up is closed after the pick.
        EXPECT_EQ(Code(), QStringLiteral("47"));
        EXPECT_EQ(Selector->result(), QDialog::Accepted);
        EXPECT_FALSE(Unit_List()->view()->isVisible());
    }
    {
        // A double click on an entry of the open list.
        Open_On("48");
        QAbstractItemView* list = Open_List();
        const QModelIndex entry = list->model()->index(Unit_List()->findText("btus-per-hour"), 0);
        // As the window system delivers it: a click, then the double click.
        const QPoint at = list->visualRect(entry).center();
        // The single click comes before the double click, as in a real double click. Together they
        // pick btus-per-hour (50) and accept.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(Code(), QStringLiteral("50"));
        EXPECT_EQ(Selector->result(), QDialog::Accepted);
    }
    {
        // One click only chooses the entry; the code changes with the button.
        Open_On("48");
        QAbstractItemView* list = Open_List();
        const QModelIndex entry = list->model()->index(Unit_List()->findText("milliwatts"), 0);
        // A single click only moves the list to milliwatts.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
        // Waiting past the double-click interval keeps this click from joining a later one.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        EXPECT_EQ(Unit(), QStringLiteral("milliwatts"));
        // The code is still 48 and the dialog is still open, because nothing has been picked yet.
        EXPECT_EQ(Code(), QStringLiteral("48"));
        EXPECT_TRUE(Selector->isVisible());
    }
}

// --- Undo, the clipboard and CSV point lists ---------------------------------

// Every kind of step of the window, made as a user makes it, is one step:
// undone it gives both tables back exactly and the window its plain title,
// redone the tables as the step left them.
TEST_F(TAccess_Window, Every_Kind_Of_Step_Is_Undone_And_Redone_Exactly)
{
    // Each case names the step, carries out a user action, and gives the text the undo entry must
    // have.
    struct Case
    {
        const char* Name;
        std::function<void()> Make;
        const char* Step;
    };
    TGrid_View* read = Read_View();
    TGrid_View* write = Write_View();
    const Case cases[] = {
        {"a cell typed, Tab commits it",
         [&] {
             // Grid column Mnemonic + 1 is the Mnemonic cell of grid row 2, which is model row 1.
             read->Set_Current_Cell(2, int(F::Mnemonic) + 1);
             read->setFocus();
             // Typing a letter starts an edit, and Tab commits it.
             Key(Qt::Key_Q);
             Key(Qt::Key_Tab);
         },
         "edit Mnemonic, row 2"},
        {"a type picked fills the Length: one step",
         [&] {
             Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(1);
             // Write model row 1 has a blank Length. Picking the type fills the Length within the
             // same undo step.
             Pick(write, 1, F::Data_Type, QStringLiteral("Large Analog Value"));
         },
         "edit Data Type, row 2"},
        {"a binary type picked fills a blank Length",
         [&] { Pick(read, 2, F::Data_Type, QStringLiteral("Binary Input")); }, "edit Data Type, row 3"},
        {"a check box ticked",
         [&] { Read_Grid()->setData(Read_Grid()->index(0, int(F::Swap)), int(Qt::Checked), Qt::CheckStateRole); },
         "edit Swap, row 1"},
        {"a row inserted",
         [&] {
             read->Set_Current_Cell(1, 1);
             Child<QPushButton>(Window, "Btn_InsRow")->click();
         },
         "insert row 1"},
        {"a row deleted",
         [&] {
             read->Set_Current_Cell(1, 1);
             // The recorder's Yes answers the delete question.
             Child<QPushButton>(Window, "Btn_DelRow")->click();
         },
         "delete row 1"},
        {"a copied row pasted",
         [&] {
             read->Set_Current_Cell(1, 1);
             Child<QPushButton>(Window, "Btn_CopyRow")->click();
             read->Set_Current_Cell(2, 1);
             Child<QPushButton>(Window, "Btn_PasteRow")->click();
         },
         "paste into row 2"},
        {"a block pasted with Ctrl+V",
         [&] {
             // Two lines of four cells each (the second ends in an empty cell) make 8 cells,
             // pasted from column 1, Data_Type, of grid row 2.
             QApplication::clipboard()->setText(QStringLiteral("Binary Value\t95\t7\t3\r\nAnalog Input\t62\t9\t\r\n"));
             read->Set_Current_Cell(2, 1);
             read->setFocus();
             Key(Qt::Key_V, Qt::ControlModifier);
         },
         "paste 8 cells at row 2"},
        {"a CSV import",
         [&] {
             Write_Test_File(Csv_Path("in.csv"), Read_Points_Csv(3, 100));
             // The file chooser is replaced, so the import reads this path without a dialog. The
             // recorder's Yes answers the import's question.
             Window.Choose_Import_File = [&] { return Csv_Path("in.csv"); };
             Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(0);
             Child<QPushButton>(Window, "Btn_Import")->click();
         },
         "import 3 rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each pass writes the same file, and Show_Active reloads it, so every case starts from
        // the same tables.
        Write_Access(
            {Row({"Analog Input", "62", "10", "", "4", "", "Temp"}),
             Row({"Analog Value", "95", "20", "", "", "", "x"})},
            {Row({"Binary Out", "95", "3", "2", "1", "Y", "Cmd"}), Row({"Analog Out", "95", "30", "", "", "N", "y"})});
        Show_Active();
        // Messages from the pass before are cleared, so this pass starts with none.
        Messages.Messages.clear();
        const QList<QStringList> before = Tables();
        c.Make();
        const QList<QStringList> after = Tables();
        // A case that changes nothing would make the undo and redo checks pass without testing
        // anything.
        ASSERT_NE(after, before);
        // The stack holds exactly one entry in every pass, so each show starts with an empty
        // stack.
        ASSERT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->count(), 1);
        EXPECT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->undoText(), QString::fromUtf8(c.Step));
        // The window title gets a "*" while the tables differ from what was loaded.
        EXPECT_EQ(Window.windowTitle(), QStringLiteral("BACnet Set Access*"));

        // Ctrl+Z through the focused widget gives back both tables and the plain title.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Tables(), before);
        EXPECT_EQ(Window.windowTitle(), QStringLiteral("BACnet Set Access"));
        // Ctrl+Y brings back the tables as the step left them.
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Tables(), after);
        EXPECT_EQ(Window.windowTitle(), QStringLiteral("BACnet Set Access*"));
        // Hiding the window lets the next pass's Show reload the file.
        Window.hide();
    }
}

TEST_F(TAccess_Window, The_Length_Filled_By_A_Pick_Goes_With_The_Pick)
{
    Show_Active();
    Child<QTabWidget>(Window, "PageControl1")->setCurrentIndex(1);
    // Setting Length to "2" is a step of its own, before the pick.
    Write_Grid()->setData(Write_Grid()->index(0, int(F::Length)), QStringLiteral("2"));
    Pick(Write_View(), 0, F::Data_Type, QStringLiteral("Large Analog Value"));
    EXPECT_EQ(Write_Grid()->Cell(0, int(F::Length)), QStringLiteral("8"));
    // The pick and the Length it fills make one entry, so the stack holds 2 entries, not 3.
    ASSERT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->count(), 2);
    Child<QAction>(Window, "Act_Undo")->trigger();
    // The first undo takes back the type and the filled Length together, so the 2 typed before is
    // back.
    EXPECT_EQ(Write_Grid()->Row_Texts(0), QStringList({"", "", "", "", "2", "", ""}));
    Child<QAction>(Window, "Act_Undo")->trigger();
    EXPECT_EQ(Write_Grid()->Row_Texts(0), QStringList(7));
    // After both undos the stack is back at its clean state.
    EXPECT_TRUE(Child<QUndoStack>(Window, "Undo_Stack")->isClean());
}

TEST_F(TAccess_Window, Undo_Entries_Of_The_Context_Menu_Name_The_Step_In_The_Language_In_Use)
{
    Show_Active();
    Read_Grid()->setData(Read_Grid()->index(2, int(F::Position)), QStringLiteral("12"));
    // The menu is built without a parent and owned by the unique_ptr.
    std::unique_ptr<QMenu> menu(Read_View()->Make_Context_Menu(nullptr));
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    // The undo entry names the step made last. Redo has no step, so it has no suffix.
    EXPECT_EQ(texts, QStringList({"Undo: edit Position, row 3", "Redo", "Copy", "Paste", "Export…", "Import…"}));

    ASSERT_TRUE(Load_Language_File(Program.State, Test_Data(QStringLiteral("../../resources/LANGUAGE/German.lng"))));
    Window.Set_Lang();
    // The step made in English is undone, and the same edit is made again, so the step on top is
    // made while German is in use.
    Child<QAction>(Window, "Act_Undo")->trigger();
    Read_Grid()->setData(Read_Grid()->index(2, int(F::Position)), QStringLiteral("12"));
    EXPECT_EQ(Child<QAction>(Window, "Act_Undo")->text(), QStringLiteral("Rückgängig: Position in Zeile 3 bearbeiten"));
    // Set_Lang changes the buttons' texts too.
    EXPECT_EQ(Child<QPushButton>(Window, "Btn_Import")->text(), QStringLiteral("Importieren…"));
}

// Cancel, Escape and the close box ask once when something changed, and
// only then; No keeps the window and its edits, Yes closes, writing nothing.
TEST_F(TAccess_Window, Closing_With_Changes_Asks_Once)
{
    Write_Access({Row({"Analog Input", "62", "10", "", "4", "", "Temp"})}, {});
    const QByteArray file = Read_Test_File(File());
    // The three ways of closing are each tried in turn, with the same checks for each.
    const std::function<void()> closers[] = {
        [&] { Child<QPushButton>(Window, "Btn_Cancel")->click(); },
        [&] { Key(Qt::Key_Escape); },
        [&] { Window.close(); },
    };
    for (const auto& close : closers) {
        Show_Active();
        Messages.Messages.clear();
        // With no changes, closing asks nothing and hides the window.
        close();
        EXPECT_TRUE(Messages.Messages.empty());
        EXPECT_FALSE(Window.isVisible());

        Show_Active();
        Read_Grid()->setData(Read_Grid()->index(0, int(F::Mnemonic)), QStringLiteral("changed"));
        // The focus is put on the grid, so Escape reaches the window.
        Read_View()->setFocus();
        Messages.Answer = TMessage_Answer::No;
        // With No, the window stays open and keeps the edit.
        close();
        ASSERT_EQ(Messages.Messages.size(), 1u);
        EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Warning_Confirm);
        EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Discard the changes?"));
        EXPECT_TRUE(Window.isVisible());
        EXPECT_EQ(Read_Grid()->Cell(0, int(F::Mnemonic)), QStringLiteral("changed"));

        Messages.Answer = TMessage_Answer::Yes;
        // With Yes, the window closes. That is the second message in total, and the file keeps its
        // bytes.
        close();
        EXPECT_EQ(Messages.Messages.size(), 2u);
        EXPECT_FALSE(Window.isVisible());
        EXPECT_EQ(Read_Test_File(File()), file);

        // Undone back to what was loaded: nothing to ask.
        Show_Active();
        EXPECT_EQ(Read_Grid()->Cell(0, int(F::Mnemonic)), QStringLiteral("Temp"));
        EXPECT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->count(), 0);
        Read_Grid()->setData(Read_Grid()->index(0, int(F::Mnemonic)), QStringLiteral("changed"));
        // Undoing back to what was loaded leaves nothing to ask about when the window closes.
        Child<QAction>(Window, "Act_Undo")->trigger();
        Messages.Messages.clear();
        close();
        EXPECT_TRUE(Messages.Messages.empty());
        EXPECT_FALSE(Window.isVisible());
    }
}

TEST_F(TAccess_Window, Export_And_Import_Give_The_Same_Bytes_Back)
{
    QList<TBACnet_Row> read;
    for (int i = 0; i < 40; ++i)
        read << Row({i % 2 ? "Binary Input" : "Analog Input", "95", "", i % 2 ? "3" : "", i % 2 ? "1" : "4",
                     i % 3 ? "Y" : "", i % 5 ? "name; \"quoted\"" : " blanks "});
    for (int i = 0; i < 40; ++i)
        read[i][F::Position] = QString::number(i * 4);
    Write_Access(read, {Row({"Analog Out", "95", "3", "", "4", "Y", "Cmd"})});
    const QByteArray project = Read_Test_File(File());
    Show_Active();
    Window.Choose_Export_File = [&](const QString& proposal) {
        // The export offers the page's name as the file name. The chooser returns a path in the
        // test folder instead.
        EXPECT_EQ(proposal, QStringLiteral("BACnet_in_Read.csv"));
        return Csv_Path("read.csv");
    };
    Child<QPushButton>(Window, "Btn_Export")->click();
    const QByteArray csv = Read_Test_File(Csv_Path("read.csv"));
    // The exported file equals what Export_BACnet_Points gives for the same rows with ';' as the
    // separator.
    EXPECT_EQ(csv, Export_BACnet_Points(read, u';'));

    // Imported over itself, the table is as it was: no step.
    Window.Choose_Import_File = [&] { return Csv_Path("read.csv"); };
    Child<QPushButton>(Window, "Btn_Import")->click();
    // The import asks once whether to replace or add. The recorder's Yes replaces the rows.
    EXPECT_EQ(Messages.Messages.size(), 1u); // replace or add: Yes, replace
    // An import that leaves the table as it was adds no undo step.
    EXPECT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->count(), 0);
    Child<QPushButton>(Window, "Btn_OK")->click();
    EXPECT_FALSE(Window.isVisible());
    // OK after the round trip writes the same bytes as the file that was loaded.
    EXPECT_EQ(Read_Test_File(File()), project);
}

TEST_F(TAccess_Window, An_Import_With_Faults_Lists_Every_Line_And_Changes_Nothing)
{
    Show_Active();
    Write_Test_File(Csv_Path("bad.csv"), "Data_Type;Eng_Unit;Position;Bit;Length;Swap;Mnemonic\r\n"
                                         "Analog Input;95;0;;4;N;ok\r\n"
                                         "Analog Input;95;1500;;4;N;far\r\n"
                                         "Analog Input;;8;;4;N;x\r\n");
    Window.Choose_Import_File = [&] { return Csv_Path("bad.csv"); };
    const QList<QStringList> before = Tables();
    Child<QPushButton>(Window, "Btn_Import")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    const QStringList lines = Messages.Messages[0].Text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("The file was not imported. Mend these lines and import it again:"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("bad.csv:3: Position: "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("bad.csv:4: Eng_Unit: "))) << lines[2].toStdString();
    // One faulty line is enough to import nothing: the tables are unchanged and no step is added.
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->count(), 0);
}

// An engineer's afternoon: the Read table exported, 500 rows filled in a
// spreadsheet and imported in one step, a block of 50 cells pasted from the
// spreadsheet, both undone with Ctrl+Z and redone, the window closed with
// Escape after a question; the file is written only by OK, byte for byte
// what the tables hold.
TEST_F(TAccess_Window, Import_Of_500_Rows_And_A_Pasted_Block_Undone_And_Redone)
{
    Write_Access({Row({"Analog Input", "62", "10", "", "4", "", "Temp"})}, {});
    const QByteArray project = Read_Test_File(File());
    Show_Active();
    Window.Choose_Export_File = [&](const QString&) { return Csv_Path("read.csv"); };
    // The export is the first step a user takes. Its file is not read again.
    Child<QPushButton>(Window, "Btn_Export")->click();
    Write_Test_File(Csv_Path("filled.csv"), Read_Points_Csv(500));
    Window.Choose_Import_File = [&] { return Csv_Path("filled.csv"); };
    const QList<QStringList> loaded = Tables();
    // The recorder's Yes replaces the loaded Temp row with the 500 imported rows, in one step.
    Child<QPushButton>(Window, "Btn_Import")->click();
    ASSERT_EQ(Read_Grid()->Cell(499, int(F::Mnemonic)), QStringLiteral("Point 499"));
    // 500 rows fit, so the grid stays at 2000 rows.
    EXPECT_EQ(Read_Grid()->rowCount(), 2000);
    const QList<QStringList> imported = Tables();

    // 10 rows of 5 cells: Data Type .. Length of rows 501 to 510.
    QString block;
    for (int i = 0; i < 10; ++i)
        block += QStringLiteral("Analog Value\t95\t%1\t\t4\r\n").arg(1100 + 4 * i);
    QApplication::clipboard()->setText(block);
    // Grid row 501, column 1 is model row 500, so the block fills model rows 500 to 509: 10 rows
    // of 5 cells, 50 cells in all.
    Read_View()->Set_Current_Cell(501, 1);
    Read_View()->setFocus();
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Child<QUndoStack>(Window, "Undo_Stack")->undoText(), QStringLiteral("paste 50 cells at row 501"));
    const QList<QStringList> pasted = Tables();

    // The first Ctrl+Z takes back the paste, and the second takes back the import.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tables(), imported);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tables(), loaded);
    // Back at the loaded tables, the title loses its "*".
    EXPECT_EQ(Window.windowTitle(), QStringLiteral("BACnet Set Access"));
    // Two Ctrl+Y bring back the import and then the paste.
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Tables(), pasted);

    Messages.Messages.clear();
    Messages.Answer = TMessage_Answer::No;
    // Escape asks about the changes. With No, the window stays and the file is untouched.
    Key(Qt::Key_Escape);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_TRUE(Window.isVisible());
    EXPECT_EQ(Read_Test_File(File()), project);

    Messages.Answer = TMessage_Answer::Yes;
    // OK writes the tables: 500 imported rows and 10 pasted rows, 510 in all.
    Child<QPushButton>(Window, "Btn_OK")->click();
    ASSERT_FALSE(Window.isVisible());
    TBACnet_Access saved;
    ASSERT_TRUE(Load_BACnet_Access(File(), saved));
    ASSERT_EQ(saved.Read.size(), 510);
    QList<TBACnet_Row> expected;
    // The expected rows come from the first 510 model rows, copied cell by cell into rows.
    for (const QStringList& r : Read_Grid()->Rows_Texts(0, 510)) {
        TBACnet_Row row;
        std::copy(r.begin(), r.end(), row.Cells.begin());
        expected << row;
    }
    TBACnet_Access tables;
    tables.Read = expected;
    pugi::xml_document doc;
    // The XML is built from the grid's rows with the same builder, so the file's bytes can be
    // compared with them.
    Build_BACnet_Access_Document(tables.Read, tables.Write, doc);
    EXPECT_EQ(Read_Test_File(File()), Xml_To_Bytes(doc, true));
    // And the file exports to the CSV it was imported from, rows 1 to 500.
    QList<TBACnet_Row> first_500 = saved.Read.mid(0, 500);
    // The first 500 saved rows export to the very bytes of the CSV that was imported.
    EXPECT_EQ(Export_BACnet_Points(first_500, u';'), Read_Points_Csv(500));
}
