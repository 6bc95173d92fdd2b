// The IEC 61850 access window: its wiring only (the rules are tested in the
// core): what a click shows, writes or refuses.
#include "UIEC_61850_Access.h"

#include "Bank_Compiler.h"
#include "IEC_Points.h"
#include "IEC_Revision_Cases.h"
#include "Test_Support.h"
#include "Text_Slots.h"
#include "Text_Table.h"
#include "UGrid_View.h"
#include "UMessage.h"
#include "UStyle.h"
#include "Window_Test.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;

// Drives the IEC 61850 access window the way a user does, clicking and typing on widgets found by
// object name through Child, then checks what ends up in its Config tables, its Tree_Model, the
// client file on disk and the messages shown. The TAccess_Window fixture names a project under
// Dir_Projects. Its helpers write the catalogue's SCL copy and the client file; both must exist
// before a window is built and shown, because showing reads them. TMessage_Recorder keeps every
// message the window raises and answers each question with its Answer field. TUndo_Window adds a
// file that already holds variables, data sets and members, to check that each user step is one
// undo step, along with clipboard paste and CSV export and import.
struct TAccess_Window : ::testing::Test
{
    TAccess_Window()
    {
        Build_Default_Texts(Program.State);
        // The code text is taken as Latin-1, so SW_Code_Text must hold only Latin-1 characters.
        Program.State.SW_Code = QString::fromLatin1(SW_Code_Text);
        Program.State.Name_Project = QStringLiteral("Plant");
        // The project lives in a Plant folder under Dir_Projects, and mkpath creates it so the
        // helpers below can write the catalogue and client files into it.
        Program.State.Dir_Project = Program.State.Dir_Projects + QStringLiteral("/Plant");
        QDir().mkpath(Program.State.Dir_Project);
        // Set_Files runs after the project name and folder are set; File() later reads
        // File_IEC_61850_Client from this same state.
        Set_Files(Program.State);
    }

    // The client file the window loads when shown and writes on OK; tests compare its bytes before
    // and after to prove that Cancel or a refused OK wrote nothing.
    QString File() const { return Program.State.File_IEC_61850_Client; }

    // A project whose catalogue holds two_ieds.scd, listed once (IED P1).
    void With_Device()
    {
        // Copies the test SCD into the project's catalogue directory, where the client file's
        // FileName entries are looked up.
        Write_Test_File(IEC_Catalog_Dir(Program.State.Dir_Project) + QStringLiteral("/two_ieds.scd"),
                        Read_Test_File(Test_Data(QStringLiteral("scl/two_ieds.scd"))));
        // Lists the SCD once, as IED P1, and keeps both selection lists empty but present; the
        // broken-file test shows that a missing list is reported as an error.
        Write_Test_File(File(), "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>"
                                "</List_ICD_Files><List_DA_Selected/><List_DataSet_Selected/></IEC_68850_Client>");
    }

    // Processing events after show lets whatever showing queues run before a test looks at the
    // widgets or the model.
    void Show(TFIEC_61850_Access& w)
    {
        w.show();
        QApplication::processEvents();
    }

    // A real click on the tree node showing the object.
    template <class T>
    void Click_Node(TFIEC_61850_Access& w, const T& object, bool twice = false)
    {
        QApplication::processEvents(); // the view lays the tree out, asking for the nodes it shows
        // Index_Of returns an invalid index for an object with no node, as when the filter hides
        // it. The ASSERT only returns from this helper, so the calling test goes on after a
        // failure.
        const QModelIndex i = w.Tree_Model.Index_Of(object);
        ASSERT_TRUE(i.isValid());
        // Scrolling first keeps the node's visual rectangle inside the viewport, so the click at
        // its centre lands on it.
        Child<QTreeView>(w, "TV_IEC_Device")->scrollTo(i);
        const QPoint at = Child<QTreeView>(w, "TV_IEC_Device")->visualRect(i).center();
        // The optional double click follows a single click at the same point, in the same order a
        // real user's clicks arrive.
        QTest::mouseClick(Child<QTreeView>(w, "TV_IEC_Device")->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(Child<QTreeView>(w, "TV_IEC_Device")->viewport(), Qt::LeftButton, {}, at);
    }

    // Walks device 0 down through LD0, the logical node, the data object and the attribute. Each
    // Find_ result is dereferenced directly, so the names must exist in two_ieds.scd.
    const TIEC_DA& Attr(TFIEC_61850_Access& w, const char* ln, const char* d, const char* a)
    {
        return *w.Config.Device(0)
                    ->Find_LDevice(QStringLiteral("LD0"))
                    ->Find_LN(QString::fromLatin1(ln))
                    ->Find_DO(QString::fromLatin1(d))
                    ->Find_DA(QString::fromLatin1(a));
    }

    // The program state the window reads and writes: texts, paths, the window's saved place.
    TTest_Program Program;
    // Collects each message the window shows (its Kind and Text) and answers questions with
    // Answer, so no real dialog ever blocks a test.
    TMessage_Recorder Messages;
};

TEST_F(TAccess_Window, A_Click_On_An_Attribute_And_Add_Fills_The_Row)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // The device list holds exactly the one catalogue entry the client file names.
    ASSERT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1);
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->item(0)->text(),
              QStringLiteral("P1 (127.0.0.11)")); // the address its file gives
    // A real click on the centre of the first list entry, which opens that device's tree.
    QTest::mouseClick(Child<QListWidget>(w, "LB_IEC_Devices")->viewport(), Qt::LeftButton, {},
                      Child<QListWidget>(w, "LB_IEC_Devices")
                          ->visualItemRect(Child<QListWidget>(w, "LB_IEC_Devices")->item(0))
                          .center());
    // The tree's single top row is the device, and it is expanded after the click.
    ASSERT_EQ(w.Tree_Model.rowCount(), 1);
    EXPECT_TRUE(Child<QTreeView>(w, "TV_IEC_Device")->isExpanded(w.Tree_Model.index(0, 0)));

    // Adding with nothing picked does nothing; a data object picks nothing.
    Child<QPushButton>(w, "Btn_AddVar")->click();
    // Mod is a data object, not an attribute; clicking it must leave nothing picked for Add.
    const TIEC_DO& mod = *w.Config.Device(0)
                              ->Find_LDevice(QStringLiteral("LD0"))
                              ->Find_LN(QStringLiteral("LLN0"))
                              ->Find_DO(QStringLiteral("Mod"));
    Click_Node(w, mod);
    Child<QPushButton>(w, "Btn_AddVar")->click();
    // Row 0's Index cell stays empty, so neither the empty Add nor the Add after the data-object
    // click filled a row.
    EXPECT_TRUE(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Index)).isEmpty());

    // The attribute nodes under Mod only exist once Mod is expanded, so this comes before clicking
    // stVal.
    Child<QTreeView>(w, "TV_IEC_Device")->expand(w.Tree_Model.Index_Of(mod));
    Click_Node(w, Attr(w, "LLN0", "Mod", "stVal"));
    // The click on the attribute is what sets Selected_IEC_DA, which Add then uses.
    ASSERT_NE(w.Selected_IEC_DA, nullptr);
    Child<QPushButton>(w, "Btn_AddVar")->click();
    // The row takes Index 0 (the device's place in the list), the type and FC from the SCL, a
    // reference of IED name plus LD0 plus the path, and the device's address and port; the
    // remaining cells stay empty.
    EXPECT_EQ(w.Config.DA_Rows.Row_Texts(0), QStringList({"0", "Enum", "ST", "P1LD0/LLN0.Mod.stVal", "127.0.0.11",
                                                          "102", "N", "N", "N", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")->currentWidget(), Child<QWidget>(w, "TS_DA"));
    // Grid coordinates are one more than the model's: grid row 1 is model row 0, and grid column
    // IPAddress+1 is model column IPAddress. So after Add the cursor sits on the new row's address
    // cell.
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DA")->Current_Grid_Row(), 1);
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DA")->Current_Grid_Column(), IEC_Col(DA::IPAddress) + 1);

    // A double click on a data set adds it, on its page, with its members.
    const TIEC_DataSet& meas = *w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas"));
    // Passing true sends a double click, which adds a data set without pressing Add and switches
    // to the data-set page.
    Click_Node(w, meas, true);
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")->currentWidget(), Child<QWidget>(w, "TS_DataSet"));
    EXPECT_EQ(w.Config.DataSet_Rows.Cell(0, static_cast<int>(DS::Reference)), QStringLiteral("P1LD0/LLN0.Meas"));
    // The member table now shows the three members of Meas.
    EXPECT_EQ(w.Config.Member_Rows.rowCount(), 3);
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TAccess_Window, Fill_Addresses_Fills_The_Empty_Cells_Of_Both_Tables)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // The button's visible text and accessible name match, and it carries a tooltip.
    EXPECT_EQ(Child<QPushButton>(w, "Btn_Fill_Addresses")->text(), QStringLiteral("Fill addresses"));
    EXPECT_EQ(Child<QPushButton>(w, "Btn_Fill_Addresses")->accessibleName(), QStringLiteral("Fill addresses"));
    EXPECT_FALSE(Child<QPushButton>(w, "Btn_Fill_Addresses")->toolTip().isEmpty());
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    // These rows are added through Config directly, so only Fill addresses is exercised through
    // the window.
    w.Config.Add_DA(0, Attr(w, "MMXU", "TotW", "q"));
    w.Config.Add_DataSet(0, *w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas")));
    // Blanks both address cells of the variable and the data set's IP, which Fill addresses should
    // then fill from the device.
    for (int c : {IEC_Col(DA::IPAddress), IEC_Col(DA::Port)})
        w.Config.DA_Rows.Set_Cell(0, c, QString());
    w.Config.DataSet_Rows.Set_Cell(0, IEC_Col(DS::IPAddress), QString());
    // A port typed into the data-set row, its editor still open.
    Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DataSet"));
    // Grid row 1 is the only data-set row; the column offset of one maps to the model's Port
    // column.
    Child<TGrid_View>(w, "ACG_DataSet")->Set_Current_Cell(1, IEC_Col(DS::Port) + 1);
    QTest::keyClick(Child<TGrid_View>(w, "ACG_DataSet"), Qt::Key_4); // opens the cell's editor
    auto* editor = Child<TGrid_View>(w, "ACG_DataSet")->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The editor already holds 4 from the key that opened it, so after these clicks it reads 4102.
    QTest::keyClicks(editor, QStringLiteral("102"));
    // Clicking Fill must commit the open editor first. The expected 4102 shows that the typed port
    // survives, because only empty cells are filled.
    Child<QPushButton>(w, "Btn_Fill_Addresses")->click();
    // The variable gets both the device's address and port 102. The data set gets only the
    // address, since its port was no longer empty.
    EXPECT_EQ(w.Config.DA_Rows.Cell(0, IEC_Col(DA::IPAddress)), QStringLiteral("127.0.0.11"));
    EXPECT_EQ(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Port)), QStringLiteral("102"));
    EXPECT_EQ(w.Config.DataSet_Rows.Cell(0, IEC_Col(DS::IPAddress)), QStringLiteral("127.0.0.11"));
    EXPECT_EQ(w.Config.DataSet_Rows.Cell(0, IEC_Col(DS::Port)), QStringLiteral("4102"));
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TAccess_Window, Enter_On_A_Leaf_Or_A_Data_Set_Adds_It_As_A_Double_Click_Does)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // Calls the slot a click on the first list entry runs, instead of clicking.
    w.LB_IEC_DevicesClick(0);
    QApplication::processEvents();
    const TIEC_DO& mod = *w.Config.Device(0)
                              ->Find_LDevice(QStringLiteral("LD0"))
                              ->Find_LN(QStringLiteral("LLN0"))
                              ->Find_DO(QStringLiteral("Mod"));
    // Enter is sent to the focused tree with the node made current. The ASSERT inside the lambda
    // only leaves the lambda.
    const auto enter_on = [&](const QModelIndex& i) {
        ASSERT_TRUE(i.isValid());
        Child<QTreeView>(w, "TV_IEC_Device")->setFocus();
        Child<QTreeView>(w, "TV_IEC_Device")->setCurrentIndex(i);
        QTest::keyClick(Child<QTreeView>(w, "TV_IEC_Device"), Qt::Key_Return);
    };

    // A data object is no leaf: Enter adds nothing.
    enter_on(w.Tree_Model.Index_Of(mod));
    // The data object added no variable: row 0's Reference stays empty.
    EXPECT_TRUE(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Reference)).isEmpty());
    EXPECT_TRUE(w.isVisible()); // and never reaches OK

    // Expanding Mod and processing events creates the stVal node before its index is asked for.
    Child<QTreeView>(w, "TV_IEC_Device")->expand(w.Tree_Model.Index_Of(mod));
    QApplication::processEvents();
    enter_on(w.Tree_Model.Index_Of(Attr(w, "LLN0", "Mod", "stVal")));
    // Return on an attribute fills the first variable row with its reference, just as a double
    // click would.
    EXPECT_EQ(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Reference)), QStringLiteral("P1LD0/LLN0.Mod.stVal"));

    // Return on a data set adds it and shows its page, as a double click does.
    enter_on(w.Tree_Model.Index_Of(*w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas"))));
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")->currentWidget(), Child<QWidget>(w, "TS_DataSet"));
    EXPECT_EQ(w.Config.DataSet_Rows.Cell(0, static_cast<int>(DS::Reference)), QStringLiteral("P1LD0/LLN0.Meas"));
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TAccess_Window, Showing_Opens_The_First_Readable_Device_And_The_First_Data_Sets_Members)
{
    With_Device();
    {
        TFIEC_61850_Access w(Program.State);
        Show(w);
        // With nothing chosen, showing makes the first device current and builds its tree.
        EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->currentRow(), 0);
        EXPECT_EQ(w.Tree_Device, 0);
        ASSERT_EQ(w.Tree_Model.rowCount(), 1);
        EXPECT_TRUE(Child<QTreeView>(w, "TV_IEC_Device")->isExpanded(w.Tree_Model.index(0, 0)));
        EXPECT_EQ(w.Selected_IEC_DA, nullptr); // shown, not picked
        // Two data sets for the next showing.
        Click_Node(w, *w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Status")), true);
        Click_Node(w, *w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas")), true);
        // OK must accept the dialog so the file is written for the second showing.
        Child<QPushButton>(w, "Btn_OK")->click();
        ASSERT_EQ(w.result(), QDialog::Accepted);
    }
    {
        TFIEC_61850_Access w(Program.State);
        Show(w);
        // The cursor opens on the first data-set row, and the member table shows that row's
        // members.
        EXPECT_EQ(Child<TGrid_View>(w, "ACG_DataSet")->Current_Grid_Row(), 1);
        EXPECT_EQ(w.Config.Member_Rows.rowCount(), 1); // Status: one member
        // Member column 1 holds the member's reference.
        EXPECT_EQ(w.Config.Member_Rows.Cell(0, 1), QStringLiteral("P1LD0/Q0XCBR1.Pos.stVal"));
    }
    // A first entry whose file is gone shows nothing: the next one is opened.
    Write_Test_File(File(), "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"X\" FileName=\"gone.scd\"/>"
                            "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/></List_ICD_Files><List_DA_Selected/>"
                            "<List_DataSet_Selected/></IEC_68850_Client>");
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // The entry for gone.scd cannot be read, so the first readable entry, P1 at row 1, is opened
    // instead.
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->currentRow(), 1);
    EXPECT_EQ(w.Tree_Model.rowCount(), 1);
    // With no data set selected, the member table still shows one row, and its reference cell is
    // empty.
    EXPECT_EQ(w.Config.Member_Rows.rowCount(), 1);
    EXPECT_TRUE(w.Config.Member_Rows.Cell(0, 1).isEmpty());
}

TEST_F(TAccess_Window, The_Size_And_Splitters_The_User_Left_Are_Kept_For_The_Next_Run)
{
    With_Device();
    // Width 820, height 450, not maximized, then six splitter sizes; the first two belong to
    // Splitter_Main.
    Program.State.IEC_Access_Place = {820, 450, false, {220, 460, 100, 250, 120, 200}};
    QList<int> main_sizes;
    {
        TFIEC_61850_Access w(Program.State);
        Show(w);
        EXPECT_EQ(w.size(), QSize(820, 450));
        // The stored size and the main splitter's first pane are applied when the window is shown.
        EXPECT_EQ(Child<QSplitter>(w, "Splitter_Main")->sizes().value(0), 220);
        w.resize(820, 500);
        Child<QSplitter>(w, "Splitter_Main")->setSizes({300, 440});
        // The sizes are read back, not taken from the request, because a splitter fits the sizes
        // it is given to its own space.
        main_sizes = Child<QSplitter>(w, "Splitter_Main")->sizes();
        // Even Cancel keeps the place in State; it is read after the window is gone.
        Child<QPushButton>(w, "Btn_Cancel")->click();
    }
    const TWindow_Place& place = Program.State.IEC_Access_Place;
    EXPECT_EQ(place.Width, 820);
    EXPECT_EQ(place.Height, 500);
    EXPECT_FALSE(place.Maximized);
    ASSERT_EQ(place.Splitters.size(), 6);
    // The first two stored splitter values are the main splitter's sizes as the user left them.
    EXPECT_EQ(place.Splitters.mid(0, 2), main_sizes);
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // A new window shows the stored height of 500, not the 450 it started with.
    EXPECT_EQ(w.size(), QSize(820, 500));
    EXPECT_EQ(Child<QSplitter>(w, "Splitter_Main")->sizes(), main_sizes);
}

TEST_F(TAccess_Window, The_FC_Menu_Stays_Open_While_Entries_Are_Ticked)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // Pops up the button's menu just below the button, as a click on its arrow would.
    Child<QToolButton>(w, "Btn_FC_Filter")
        ->menu()
        ->popup(Child<QToolButton>(w, "Btn_FC_Filter")
                    ->mapToGlobal(QPoint(0, Child<QToolButton>(w, "Btn_FC_Filter")->height())));
    QMenu* menu = Child<QToolButton>(w, "Btn_FC_Filter")->menu();
    ASSERT_TRUE(menu->isVisible());
    QList<QAction*> ticks;
    // Only the checkable entries are FC ticks; other entries, such as separators, are skipped.
    for (QAction* a : menu->actions())
        if (a->isCheckable())
            ticks << a;
    ASSERT_GE(ticks.size(), 2);
    // A mouse click on the first tick unticks it and leaves the menu open.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ticks[0]).center());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(ticks[0]->isChecked());
    menu->setActiveAction(ticks[1]);
    // Space on the active entry toggles it without closing the menu either.
    QTest::keyClick(menu, Qt::Key_Space);
    EXPECT_TRUE(menu->isVisible());
    // Each unticked entry becomes a hidden FC, so two are hidden now.
    EXPECT_EQ(w.Tree_Model.Hidden_FCs().size(), 2);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(TAccess_Window, Typing_In_The_Filter_Shows_The_Matches)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    // Typing the lowercase text still matches stVal, so the filter ignores case.
    QTest::keyClicks(Child<QLineEdit>(w, "E_Tree_Filter"), QStringLiteral("stval"));
    QApplication::processEvents();
    const QModelIndex st = w.Tree_Model.Index_Of(Attr(w, "XCBR", "Pos", "stVal"));
    ASSERT_TRUE(st.isValid());
    // A match's parent is expanded, so the match can be seen.
    EXPECT_TRUE(Child<QTreeView>(w, "TV_IEC_Device")->isExpanded(st.parent()));
    // The q attribute of Pos does not match, so it has no node while the filter holds.
    EXPECT_FALSE(w.Tree_Model.Index_Of(Attr(w, "XCBR", "Pos", "q")).isValid());
    Child<QLineEdit>(w, "E_Tree_Filter")->clear();
    QApplication::processEvents();
    // Clearing the filter brings back the nodes it hid.
    EXPECT_TRUE(w.Tree_Model.Index_Of(Attr(w, "XCBR", "Pos", "q")).isValid());
}

TEST_F(TAccess_Window, OK_With_A_Bad_Cell_Shows_The_Message_And_Writes_Nothing)
{
    With_Device();
    // The file's bytes before the window opens; a refused OK must leave them unchanged.
    const QByteArray before = Read_Test_File(File());
    TFIEC_61850_Access w(Program.State);
    Show(w);
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    QApplication::processEvents();
    // Expands every node so the TotW.q attribute exists in the view before the click.
    Child<QTreeView>(w, "TV_IEC_Device")->expandAll();
    Click_Node(w, Attr(w, "MMXU", "TotW", "q"));
    Child<QPushButton>(w, "Btn_AddVar")->click();
    // Typed into the cell, with the editor still open when OK is pressed.
    Child<TGrid_View>(w, "ACG_DA")->Set_Current_Cell(1, IEC_Col(DA::IPAddress) + 1);
    // Typing on the grid opens the cell's editor with the typed text, and the editor is still open
    // when OK is clicked.
    QTest::keyClicks(Child<TGrid_View>(w, "ACG_DA"), QStringLiteral("10.0.0.300"));
    Child<QPushButton>(w, "Btn_OK")->click();
    // The check catches the typed address, so the editor was committed before checking. The row
    // number in the text is one-based.
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    EXPECT_EQ(Messages.Messages[0].Text,
              QStringLiteral("Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"));
    // A refused OK keeps the window open and leaves the file as it was.
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Read_Test_File(File()), before);

    // Put right, OK writes the file and closes.
    for (const auto& [c, t] :
         {std::pair{DA::IPAddress, "10.0.0.3"}, {DA::Port, "102"}, {DA::Position, "12"}, {DA::MoltFact, "None"}})
        w.Config.DA_Rows.Set_Cell(0, IEC_Col(c), QString::fromLatin1(t));
    Child<QPushButton>(w, "Btn_OK")->click();
    // The second OK adds no message.
    EXPECT_EQ(Messages.Messages.size(), 1u);
    EXPECT_FALSE(w.isVisible());
    // The saved row writes Reference and then IPAddress as neighbouring attributes.
    EXPECT_TRUE(Read_Test_File(File()).contains("Reference=\"P1LD0/MMXU1.TotW.q\" IPAddress=\"10.0.0.3\""));
}

TEST_F(TAccess_Window, Cancel_Writes_Nothing_And_The_Next_Showing_Reloads)
{
    With_Device();
    const QByteArray before = Read_Test_File(File());
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // Gives row 0 an Index, which Cancel must throw away.
    w.Config.DA_Rows.Set_Cell(0, IEC_Col(DA::Index), QStringLiteral("0"));
    Child<QPushButton>(w, "Btn_Cancel")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Read_Test_File(File()), before);
    // Showing the same window again reloads the file, so the cell is empty again and the device
    // list is not doubled.
    Show(w);
    EXPECT_TRUE(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Index)).isEmpty());
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1);
}

TEST_F(TAccess_Window, Adding_A_Device_Through_The_Dialogs)
{
    // No project files are written, so the window starts with an empty device list.
    TFIEC_61850_Access w(Program.State);
    Show(w);
    QStringList offered;
    // The two dialog hooks stand in for the file dialog and the IED choice. Choose_IED gets the
    // names the file offers and returns the chosen index, here 1.
    w.Choose_Scl_File = [] { return Test_Data(QStringLiteral("scl/two_ieds.scd")); };
    w.Choose_IED = [&offered](const QStringList& names, int) {
        offered = names;
        return 1;
    };
    Child<QPushButton>(w, "Btn_Add_IEC_Device")->click();
    // The file's IED names are offered in the order it lists them.
    EXPECT_EQ(offered, QStringList({"P1", "P2"}));
    ASSERT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1);
    // The new entry shows P2 alone, without an address in parentheses.
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->item(0)->text(), QStringLiteral("P2"));
    // The new device is chosen and its tree shown.
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->currentRow(), 0);
    // The tree's top node is the added device.
    EXPECT_EQ(w.Tree_Model.index(0, 0).data().toString(), QStringLiteral("P2"));

    // Again, the catalogue's copy exists: the fixed question, Cancel stops.
    Messages.Answer = TMessage_Answer::Cancel;
    Child<QPushButton>(w, "Btn_Add_IEC_Device")->click();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Confirm_Cancel);
    EXPECT_EQ(Messages.Messages[0].Text,
              QStringLiteral("File already exists in catalog directory. Do you want to overwrite file?"));
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1);

    // A file that is not well-formed: the parser's message, no device.
    const QString bad = Program.Path(QStringLiteral("in/bad.icd"));
    // The file is not well-formed XML: its elements are never closed.
    Write_Test_File(bad, "<SCL><IED>");
    w.Choose_Scl_File = [bad] { return bad; };
    Messages.Answer = TMessage_Answer::Ok;
    Child<QPushButton>(w, "Btn_Add_IEC_Device")->click();
    ASSERT_EQ(Messages.Messages.size(), 2u);
    EXPECT_EQ(Messages.Messages[1].Kind, TMessage_Kind::Error);
    // The parser's error names the file and the line of the fault.
    EXPECT_TRUE(Messages.Messages[1].Text.contains(QStringLiteral("bad.icd: line 1")));
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1);
}

TEST_F(TAccess_Window, Removing_A_Device_In_Use_Does_Nothing)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    Child<QTreeView>(w, "TV_IEC_Device")->expandAll();
    // Adding a variable from P1 puts the device in use.
    Click_Node(w, Attr(w, "MMXU", "Hz", "q"));
    Child<QPushButton>(w, "Btn_AddVar")->click();
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    // Removing a device in use is refused without any message.
    Child<QPushButton>(w, "Btn_Remove_IEC_Device")->click();
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1);
    EXPECT_TRUE(Messages.Messages.empty());

    // Free again, it goes, and the tree no longer shows it.
    Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DA"));
    // Grid row 1, column 1, selects the only variable row for removal.
    Child<TGrid_View>(w, "ACG_DA")->Set_Current_Cell(1, 1);
    Child<QPushButton>(w, "Btn_RemoveVar")->click();
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    Child<QPushButton>(w, "Btn_Remove_IEC_Device")->click();
    // With no row using it, the device goes, and with it the tree and the picked attribute.
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 0);
    EXPECT_EQ(w.Tree_Model.rowCount(), 0);
    EXPECT_EQ(w.Selected_IEC_DA, nullptr);
}

TEST_F(TAccess_Window, Move_Down_Moves_The_Current_Row_Of_The_Page_Shown)
{
    With_Device();
    TFIEC_61850_Access w(Program.State);
    Show(w);
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    // Meas becomes data-set row 0 and Status row 1.
    w.Config.Add_DataSet(0, *w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Meas")));
    w.Config.Add_DataSet(0, *w.Config.Get_DataSet(0, QStringLiteral("P1LD0/LLN0.Status")));
    Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DataSet"));
    // The cursor on grid row 1 selects Meas.
    Child<TGrid_View>(w, "ACG_DataSet")->Set_Current_Cell(1, 2);
    EXPECT_EQ(w.Config.Member_Rows.rowCount(), 3); // the members follow the cursor
    Child<QPushButton>(w, "Btn_ModeDown")->click();
    // The row moves down, and the cursor goes with it to grid row 2.
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DataSet")->Current_Grid_Row(), 2);
    EXPECT_EQ(w.Config.DataSet_Rows.Cell(1, static_cast<int>(DS::Reference)), QStringLiteral("P1LD0/LLN0.Meas"));
    // The record moves with its members: model row 1 is now Meas, and it keeps its three members.
    EXPECT_EQ(w.Config.List_DataSet()[1].List_DAs.size(), 3u);
    EXPECT_EQ(w.Config.Member_Rows.rowCount(), 3);
    // Moving up takes the row and the cursor back to grid row 1.
    Child<QPushButton>(w, "Btn_MoveUp")->click();
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DataSet")->Current_Grid_Row(), 1);
}

TEST_F(TAccess_Window, OK_Saves_And_Warns_When_The_Compiler_Would_Refuse_The_File)
{
    // A data set of 256 members passes the window's check; the device takes
    // 255. OK saves, names the compiler's reason and closes.
    QByteArray fcdas, members;
    // Builds 256 identical FCDA entries for the SCL data set and 256 matching member items for the
    // client file.
    for (int i = 0; i < 256; ++i) {
        fcdas += "<FCDA ldInst=\"LD0\" lnClass=\"LLN0\" doName=\"Mod\" daName=\"stVal\" fc=\"ST\"/>";
        // The member reference is the IED name B followed by LD0 and the attribute's path.
        members += "<DataSet_DA_Item bType=\"INT32\" Reference=\"BLD0/LLN0.Mod.stVal\" Position=\"0\" "
                   "StartBit=\"0\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
    }
    // A minimal ICD: a single LN0 holding the Big data set, with the one type it needs for
    // Mod.stVal.
    Write_Test_File(IEC_Catalog_Dir(Program.State.Dir_Project) + QStringLiteral("/big.icd"),
                    "<SCL><IED name=\"B\"><AccessPoint><Server><LDevice inst=\"LD0\"><LN0 lnClass=\"LLN0\" "
                    "lnType=\"L\"><DataSet name=\"Big\">" +
                        fcdas +
                        "</DataSet></LN0></LDevice></Server></AccessPoint></IED><DataTypeTemplates>"
                        "<LNodeType id=\"L\" lnClass=\"LLN0\"><DO name=\"Mod\" type=\"D\"/></LNodeType>"
                        "<DOType id=\"D\"><DA name=\"stVal\" bType=\"INT32\" fc=\"ST\"/></DOType>"
                        "</DataTypeTemplates></SCL>");
    // The client file already holds the data set row with all 256 members, so the window loads
    // them as they are.
    Write_Test_File(File(), "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"B\" FileName=\"big.icd\"/>"
                            "</List_ICD_Files><List_DA_Selected/><List_DataSet_Selected><DataSet_Item Index=\"0\" "
                            "Reference=\"BLD0/LLN0.Big\" GooseName=\"G\" EnGoose=\"N\" IPAddress=\"10.0.0.1\" "
                            "Port=\"102\" Time=\"100\" Mnemonic=\"big\"><DataSet_List_DAs>" +
                                members +
                                "</DataSet_List_DAs></DataSet_Item></List_DataSet_Selected></IEC_68850_Client>");
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // Loading 256 members raises no message; the limit is only reported after saving.
    ASSERT_TRUE(Messages.Messages.empty());
    // Edits a cell so that the saved file can be told apart from the one written above.
    w.Config.DataSet_Rows.Set_Cell(0, IEC_Col(DS::Mnemonic), QStringLiteral("edited"));
    Child<QPushButton>(w, "Btn_OK")->click();
    EXPECT_FALSE(w.isVisible());
    // The file is saved even though the compiler would refuse it.
    EXPECT_TRUE(Read_Test_File(File()).contains("Mnemonic=\"edited\""));
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Warning);
    // The warning is the window's fixed text, an empty line, and then the fault IEC_Compile_Fault
    // finds in the saved file.
    EXPECT_EQ(Messages.Messages[0].Text,
              Program.State.Text(Text_IEC_Not_Compilable) + QStringLiteral("\n\n") + IEC_Compile_Fault(File()));
    // The streamed text is printed when the check fails, to show the actual message.
    EXPECT_TRUE(Messages.Messages[0].Text.endsWith(QStringLiteral("256 members; the device takes at most 255 per "
                                                                  "data set.")))
        << Messages.Messages[0].Text.toStdString();

    // Without the fault, OK says nothing.
    Messages.Messages.clear();
    Show(w);
    // Removing the only data set row removes the fault, so the next OK saves without warning.
    w.Config.Remove_DataSet_Row(0);
    Child<QPushButton>(w, "Btn_OK")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Messages.Messages.empty());
}

TEST_F(TAccess_Window, A_File_That_Cannot_Be_Loaded_Is_Reported_And_Kept_As_Bak_On_OK)
{
    With_Device();
    // The file stops after the ICD list; both selection lists are missing.
    const QByteArray broken = "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/>"
                              "</List_ICD_Files></IEC_68850_Client>";
    Write_Test_File(File(), broken);
    TFIEC_61850_Access w(Program.State);
    Show(w);
    // One more round of events runs before the error is looked for.
    QApplication::processEvents();
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Error);
    // The message names the first missing element.
    EXPECT_TRUE(Messages.Messages[0].Text.contains(QStringLiteral("\"List_DA_Selected\" is missing")));
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 1); // what came before the fault
    Child<QPushButton>(w, "Btn_OK")->click();
    EXPECT_FALSE(w.isVisible());
    // OK keeps the file it could not load, byte for byte, as a .bak file.
    EXPECT_EQ(Read_Test_File(File() + QStringLiteral(".bak")), broken);
    // The new file is complete again, with the list that was missing.
    EXPECT_TRUE(Read_Test_File(File()).contains("<List_DA_Selected/>"));
}

TEST_F(TAccess_Window, Pages_And_Table_Headers_Follow_The_Language)
{
    // Never shown: the constructor alone sets the page titles and headers.
    TFIEC_61850_Access w(Program.State);
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")->tabText(0), QStringLiteral("Variables"));
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")->tabText(1), QStringLiteral("DataSet"));
    EXPECT_EQ(w.Config.DataSet_Rows.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Goose Name"));
    EXPECT_EQ(w.Config.Member_Rows.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Convertion"));

    // Every text from the variables page to the members name is replaced by T and its number, so
    // each label can be traced to the one text it reads.
    for (int n = Text_IEC_Page_Variables; n <= Text_IEC_Members_Name; ++n)
        Program.State.Texts[n] = QStringLiteral("T%1").arg(n);
    // Set_Lang applies the current texts again to a window that already exists.
    w.Set_Lang();
    const auto t = [](int n) { return QStringLiteral("T%1").arg(n); };
    // Each page is found by its widget, not by its position.
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")
                  ->tabText(Child<QTabWidget>(w, "PC_DA_DataSet")->indexOf(Child<QWidget>(w, "TS_DA"))),
              t(Text_IEC_Page_Variables));
    EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")
                  ->tabText(Child<QTabWidget>(w, "PC_DA_DataSet")->indexOf(Child<QWidget>(w, "TS_DataSet"))),
              t(Text_IEC_Page_DataSet));
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DA")->accessibleName(), t(Text_IEC_Page_Variables));
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DataSet")->accessibleName(), t(Text_IEC_Page_DataSet));
    EXPECT_EQ(Child<TGrid_View>(w, "ACG_DS_Vars")->accessibleName(), t(Text_IEC_Members_Name));
    // The data-set grid reads its row-number header from the first text of its range and its eight
    // column headers from the next eight; the member grid does the same with seven. The variables
    // grid is not part of this loop.
    for (auto [grid, first, columns] :
         {std::tuple<const TGrid_Model*, int, int>{&w.Config.DataSet_Rows, Text_IEC_DataSet_Headers, 8},
          std::tuple<const TGrid_Model*, int, int>{&w.Config.Member_Rows, Text_IEC_Member_Headers, 7}}) {
        ASSERT_EQ(grid->columnCount(), columns);
        EXPECT_EQ(grid->Row_Number_Header(), t(first));
        for (int c = 0; c < columns; ++c)
            EXPECT_EQ(grid->headerData(c, Qt::Horizontal).toString(), t(first + 1 + c)) << first << " " << c;
    }
}

TEST_F(TAccess_Window, No_Header_Is_Cut_In_The_Shipped_Translations)
{
    // The program's font, the columns' stated widths.
    const QFont before = QApplication::font();
    // Header widths depend on the font, so the program's own font is set before any window is
    // built.
    QApplication::setFont(Style::Program_Font());
    for (const char* language : {"German", "Italian"}) {
        SCOPED_TRACE(language);
        // The default texts are rebuilt for each language, so nothing from the previous language
        // is left over.
        Build_Default_Texts(Program.State);
        // Loads a shipped language file from the resources folder, found relative to the test
        // data.
        ASSERT_TRUE(Load_Language_File(
            Program.State, Test_Data(QStringLiteral("../../resources/LANGUAGE/%1.lng").arg(QLatin1String(language)))));
        TFIEC_61850_Access w(Program.State);
        // Every column of the three grids must show its whole header at the width it states; a
        // failure prints the grid, the header and the width.
        for (TGrid_View* view :
             {Child<TGrid_View>(w, "ACG_DA"), Child<TGrid_View>(w, "ACG_DataSet"), Child<TGrid_View>(w, "ACG_DS_Vars")})
            for (int c = 0; c < view->Grid()->columnCount(); ++c)
                EXPECT_FALSE(view->Header_Text_Cut(c))
                    << view->objectName().toStdString() << " "
                    << view->Grid()->headerData(c, Qt::Horizontal).toString().toStdString() << " in "
                    << view->columnWidth(c);
    }
    // Restores the application font for the tests that follow.
    QApplication::setFont(before);
}

// The texts of the entries of the list of what the SCL files changed.
QList<QStringList> Revision_Entries(const TFIEC_61850_Access& w)
{
    // One entry per top-level item, its four columns in order: the table, the row, the reference
    // and the change.
    QList<QStringList> entries;
    for (int i = 0; i < Child<QTreeWidget>(w, "LB_Revision")->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = Child<QTreeWidget>(w, "LB_Revision")->topLevelItem(i);
        entries.append({item->text(0), item->text(1), item->text(2), item->text(3)});
    }
    return entries;
}

TEST_F(TAccess_Window, A_Revised_SCL_File_Opens_With_The_List_Of_What_Changed)
{
    // A bType changed (variables 2 and 4, member 3 of data set 1) and a
    // member removed (member 2 of data set 1).
    TIEC_Revision_Case k = IEC_Revision_Cases()[2];
    k.Edits.push_back(IEC_Revision_Cases()[6].Edits[0]);
    // Lays out the project files for the case and reports whether that worked.
    ASSERT_TRUE(Lay_Out_Revision(Program.State.Dir_Project, k));
    // The file as laid out; Cancel must leave it exactly like this.
    const QByteArray stored = Read_Test_File(File());
    const QString btype = QStringLiteral("bType changed from BOOLEAN to INT32");
    {
        TFIEC_61850_Access w(Program.State);
        Show(w);
        // The revision panel appears when the SCL file changed, and its list has an accessible
        // name.
        EXPECT_TRUE(Child<QWidget>(w, "P_Revision")->isVisible());
        EXPECT_FALSE(Child<QTreeWidget>(w, "LB_Revision")->accessibleName().isEmpty());
        EXPECT_EQ(Child<QTreeWidget>(w, "LB_Revision")->headerItem()->text(3), QStringLiteral("Change"));
        // Variables are numbered by row; members by data set and member, as in 1 / 3.
        EXPECT_EQ(
            Revision_Entries(w),
            QList<QStringList>({{"Variables", "2", "BCU402LD0/GGIO1.Ind1.stVal", btype},
                                {"Variables", "4", "BCU402LD0/GGIO1.Ind2.stVal", btype},
                                {"DataSet members", "1 / 3", "BCU402LD0/GGIO1.Ind1.stVal", btype},
                                {"DataSet members", "1 / 2", "BCU402LD0/XCBR1.Pos.q", "no longer in the data set"}}));
        // The rows are marked in their tables.
        const QAbstractItemModel* vars = Child<TGrid_View>(w, "ACG_DA")->model();
        // Model row 1, variable 2, carries the change as the tooltip of its Reference cell; row 0
        // did not change and has no tooltip.
        EXPECT_EQ(vars->data(vars->index(1, IEC_Col(DA::Reference)), Qt::ToolTipRole).toString(), btype);
        EXPECT_TRUE(vars->data(vars->index(0, IEC_Col(DA::Reference)), Qt::ToolTipRole).toString().isEmpty());

        // A click on an entry shows its member.
        QTreeWidgetItem* gone = Child<QTreeWidget>(w, "LB_Revision")->topLevelItem(3);
        QTest::mouseClick(Child<QTreeWidget>(w, "LB_Revision")->viewport(), Qt::LeftButton, {},
                          Child<QTreeWidget>(w, "LB_Revision")->visualItemRect(gone).center());
        // The click shows the data-set page with data set 1 current, its three member rows, and
        // the member cursor on grid row 3.
        EXPECT_EQ(Child<QTabWidget>(w, "PC_DA_DataSet")->currentWidget(), Child<QWidget>(w, "TS_DataSet"));
        EXPECT_EQ(Child<TGrid_View>(w, "ACG_DataSet")->Current_Grid_Row(), 1);
        EXPECT_EQ(w.Config.Member_Rows.rowCount(), 3);
        EXPECT_EQ(Child<TGrid_View>(w, "ACG_DS_Vars")->Current_Grid_Row(), 3);

        // Removing a row: the list follows.
        Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DA"));
        // Grid row 2 is variable 2, the first changed variable.
        Child<TGrid_View>(w, "ACG_DA")->Set_Current_Cell(2, 1);
        Child<QPushButton>(w, "Btn_RemoveVar")->click();
        QApplication::processEvents();
        // Variable 2's entry is gone, and variable 4 is now listed as row 3.
        ASSERT_EQ(Child<QTreeWidget>(w, "LB_Revision")->topLevelItemCount(), 3);
        EXPECT_EQ(Revision_Entries(w)[0], QStringList({"Variables", "3", "BCU402LD0/GGIO1.Ind2.stVal", btype}));

        // Cancel, the discard question answered Yes: the file stays as it was.
        Messages.Answer = TMessage_Answer::Yes;
        Child<QPushButton>(w, "Btn_Cancel")->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Read_Test_File(File()), stored);
        ASSERT_EQ(Messages.Messages.size(), 1u);
        // Cancel after a change asks with a warning-style confirmation, once.
        EXPECT_EQ(Messages.Messages[0].Kind, TMessage_Kind::Warning_Confirm);
        Messages.Messages.clear();

        // OK saves the tables as shown: the next showing lists what saving
        // cannot mend, the variables.
        Show(w);
        EXPECT_EQ(Child<QTreeWidget>(w, "LB_Revision")->topLevelItemCount(), 4);
        Child<QPushButton>(w, "Btn_OK")->click();
        EXPECT_FALSE(w.isVisible());
        // OK saves the tables as shown, so the file differs from what was laid out.
        EXPECT_NE(Read_Test_File(File()), stored);
        Show(w);
        // After saving only the two variables remain listed; the member entries no longer appear.
        EXPECT_EQ(Revision_Entries(w), QList<QStringList>({{"Variables", "2", "BCU402LD0/GGIO1.Ind1.stVal", btype},
                                                           {"Variables", "4", "BCU402LD0/GGIO1.Ind2.stVal", btype}}));
        Child<QPushButton>(w, "Btn_Cancel")->click();
    }
    // Since the clear above, neither OK nor the last Cancel asked anything.
    EXPECT_TRUE(Messages.Messages.empty());

    // A project whose SCL file did not change shows no list.
    ASSERT_TRUE(Lay_Out_Revision(Program.State.Dir_Project, IEC_Revision_Cases()[0]));
    TFIEC_61850_Access w(Program.State);
    Show(w);
    EXPECT_FALSE(Child<QWidget>(w, "P_Revision")->isVisible());
    EXPECT_EQ(Child<QTreeWidget>(w, "LB_Revision")->topLevelItemCount(), 0);
}

} // namespace

// --- Undo, the clipboard and CSV point lists ---------------------------------

namespace {

// What a step may change: the tables, the records with their members, the
// SCL file list.
struct TContent
{
    // The variables and the data sets, each data set with its members.
    TIEC_Access_Config::TTables Tables;
    // The IED names of the device list, in order.
    QStringList Devices;
    bool operator==(const TContent& o) const
    {
        // Compares only what a step may change: the two tables and the device names.
        return Tables.Variables == o.Tables.Variables && Tables.DataSets == o.Tables.DataSets && Devices == o.Devices;
    }
};

TContent Content(const TFIEC_61850_Access& w)
{
    // A snapshot taken before and after a step, so undo and redo can be compared with it exactly.
    TContent c{w.Config.Tables(), {}};
    for (const TIEC_Dev_Entry& e : w.Config.List_IEC_Dev)
        c.Devices << e.IED_Name();
    return c;
}

void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the widget that has focus, just as a user's keys do, so shortcuts reach the
    // widget that owns them. A window without focus fails here.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

struct TUndo_Window : TAccess_Window
{
    // The file lists P2 (used by no row) and P1; two variables and two data
    // sets of P1, whose Index is 1, the first data set with a member's texts.
    void With_Rows()
    {
        // The file is built with the core's load, add and save functions, not through a window, so
        // every case starts from the same saved file.
        const QString catalogue = IEC_Catalog_Dir(Program.State.Dir_Project);
        Write_Test_File(catalogue + QStringLiteral("/two_ieds.scd"),
                        Read_Test_File(Test_Data(QStringLiteral("scl/two_ieds.scd"))));
        // P2 comes first and P1 second, so P1 is device 1 and its rows carry Index 1.
        Write_Test_File(File(), "<IEC_68850_Client><List_ICD_Files><ICD_File Name=\"P2\" FileName=\"two_ieds.scd\"/>"
                                "<ICD_File Name=\"P1\" FileName=\"two_ieds.scd\"/></List_ICD_Files>"
                                "<List_DA_Selected/><List_DataSet_Selected/></IEC_68850_Client>");
        TIEC_Access_Config config;
        Load_IEC_Access(File(), catalogue, config);
        // Adds two variables of P1, Mod.stVal and Hz.q.
        config.Add_DA(1, P1_Attr(config, "LLN0", "Mod", "stVal"));
        config.Add_DA(1, P1_Attr(config, "MMXU", "Hz", "q"));
        // Fills the cells both rows need. Positions step by four from 10, giving 10 and 14.
        for (int r = 0; r < 2; ++r) {
            config.DA_Rows.Set_Cell(r, IEC_Col(DA::IPAddress), QStringLiteral("192.168.1.2"));
            config.DA_Rows.Set_Cell(r, IEC_Col(DA::Port), QStringLiteral("102"));
            config.DA_Rows.Set_Cell(r, IEC_Col(DA::Position), QString::number(10 + 4 * r));
            config.DA_Rows.Set_Cell(r, IEC_Col(DA::MoltFact), QStringLiteral("none"));
        }
        config.Add_DataSet(1, *config.Get_DataSet(1, QStringLiteral("P1LD0/LLN0.Meas")));
        config.Add_DataSet(1, *config.Get_DataSet(1, QStringLiteral("P1LD0/LLN0.Status")));
        // Shows data set 0's members in Member_Rows, so the next line edits member row 1's
        // Position of that data set.
        config.Show_DataSet_DAs(0);
        config.Member_Rows.Set_Cell(1, IEC_Col(TIEC_Member_Attr::Position), QStringLiteral("20"));
        Save_IEC_Access(File(), config);
    }
    // Like Attr, but on device 1, P1 in this file.
    static const TIEC_DA& P1_Attr(const TIEC_Access_Config& c, const char* ln, const char* d, const char* a)
    {
        return *c.Device(1)
                    ->Find_LDevice(QStringLiteral("LD0"))
                    ->Find_LN(QString::fromLatin1(ln))
                    ->Find_DO(QString::fromLatin1(d))
                    ->Find_DA(QString::fromLatin1(a));
    }
    // Keys and shortcuts only reach an active window, so this waits until the window is active. If
    // there is still no focus widget, it makes the window active directly.
    void Show_Active(TFIEC_61850_Access& w)
    {
        Show(w);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        if (!QApplication::focusWidget())
            QApplication::setActiveWindow(&w);
        // Starts each case with the variables grid focused.
        Child<TGrid_View>(w, "ACG_DA")->setFocus();
    }
};

} // namespace

// Every kind of step, made as a user makes it, is one step: undone it gives
// back the tables, the records with their members and the SCL file list
// exactly, redone what the step left.
TEST_F(TUndo_Window, Every_Kind_Of_Step_Is_Undone_And_Redone_Exactly)
{
    using W = TFIEC_61850_Access;
    // A case gives a name for the trace, the user action, and the text the undo stack must show
    // for it.
    struct Case
    {
        const char* Name;
        std::function<void(W&)> Make;
        const char* Step;
    };
    const Case cases[] = {
        {"a variable's cell",
         [](W& w) { w.Config.DA_Rows.setData(w.Config.DA_Rows.index(1, IEC_Col(DA::Port)), QStringLiteral("103")); },
         "edit Port, row 2"},
        {"a member's cell",
         [](W& w) {
             // Selecting the first data set shows its members. Member column 2 is Position, and
             // model row 2 is row 3 in the step's text.
             Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DataSet"));
             Child<TGrid_View>(w, "ACG_DataSet")->Set_Current_Cell(1, 1);
             w.Config.Member_Rows.setData(w.Config.Member_Rows.index(2, 2), QStringLiteral("30"));
         },
         "edit Position, row 3"},
        {"members pasted with Ctrl+V",
         [](W& w) {
             Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DataSet"));
             Child<TGrid_View>(w, "ACG_DataSet")->Set_Current_Cell(1, 1);
             // The paste starts at member grid row 1, column 3.
             Child<TGrid_View>(w, "ACG_DS_Vars")->Set_Current_Cell(1, 3);
             Child<TGrid_View>(w, "ACG_DS_Vars")->setFocus();
             // Two lines of two tab-separated cells, which makes the four cells the step names.
             QApplication::clipboard()->setText(QStringLiteral("40\t1\r\n41\t2\r\n"));
             // Ctrl+V goes to the focused member grid, which pastes through the undo stack.
             Key(Qt::Key_V, Qt::ControlModifier);
         },
         "paste 4 cells at row 1"},
        {"a variable added from the tree",
         [](W& w) {
             Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(1);
             // Sets the picked attribute directly instead of clicking the tree; Add then appends
             // it as the third variable.
             w.Selected_IEC_DA = &TUndo_Window::P1_Attr(w.Config, "MMXU", "TotW", "q");
             Child<QPushButton>(w, "Btn_AddVar")->click();
         },
         "add row 3"},
        {"a data set added from the tree",
         [](W& w) {
             Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(1);
             // A picked data set makes Add append it as the third data-set row.
             w.Selected_IEC_DS = w.Config.Get_DataSet(1, QStringLiteral("P1LD0/LLN0.Meas"));
             Child<QPushButton>(w, "Btn_AddVar")->click();
         },
         "add row 3"},
        {"a variable removed",
         [](W& w) {
             // Grid row 1 is the first variable, which the step names as row 1.
             Child<TGrid_View>(w, "ACG_DA")->Set_Current_Cell(1, 1);
             Child<QPushButton>(w, "Btn_RemoveVar")->click();
         },
         "remove row 1"},
        {"a data set removed with its members",
         [](W& w) {
             Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DataSet"));
             Child<TGrid_View>(w, "ACG_DataSet")->Set_Current_Cell(1, 1);
             Child<QPushButton>(w, "Btn_RemoveVar")->click();
         },
         "remove row 1"},
        {"a data set moved down",
         [](W& w) {
             Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DataSet"));
             Child<TGrid_View>(w, "ACG_DataSet")->Set_Current_Cell(1, 1);
             // Moves the first data set below the second.
             Child<QPushButton>(w, "Btn_ModeDown")->click();
         },
         "move row 1 to 2"},
        {"a device added",
         [](W& w) {
             w.Choose_Scl_File = [] { return Test_Data(QStringLiteral("scl/two_ieds.scd")); };
             w.Choose_IED = [](const QStringList&, int) { return 1; };
             Child<QPushButton>(w, "Btn_Add_IEC_Device")->click(); // the catalogue's copy: Yes, overwrite
         },
         "add device P2"},
        {"a free device removed lowers the Index of the rows",
         [](W& w) {
             // P2 is row 0 and no row uses it. Removing it lowers every row's Index from 1 to 0,
             // and undo must restore that too.
             Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
             Child<QPushButton>(w, "Btn_Remove_IEC_Device")->click();
         },
         "remove device P2"},
    };
    // Each case rebuilds the files and opens a new window, so no case sees another's steps.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        With_Rows();
        TFIEC_61850_Access w(Program.State);
        Show_Active(w);
        // Yes answers the overwrite question asked by the device case.
        Messages.Answer = TMessage_Answer::Yes;
        const TContent before = Content(w);
        c.Make(w);
        const TContent after = Content(w);
        // Each step must change what TContent compares, or its undo would prove nothing.
        ASSERT_FALSE(after == before);
        // The action is exactly one step on the stack, and its text names it.
        ASSERT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 1);
        EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->undoText(), QString::fromUtf8(c.Step));
        // A pending step marks the title with an asterisk; undoing back to what was loaded removes
        // it.
        EXPECT_EQ(w.windowTitle(), QStringLiteral("IEC61850 Client Set Access*"));

        // Ctrl+Z and Ctrl+Y are sent from the variables grid, whichever page the step left
        // current.
        Child<TGrid_View>(w, "ACG_DA")->setFocus();
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(Content(w) == before);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("IEC61850 Client Set Access"));
        // The list widget follows the restored device list.
        EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), before.Devices.size());
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(Content(w) == after);
        EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), after.Devices.size());
        // The members shown are those of the record shown.
        const int shown = w.Config.Shown_DataSet_Row();
        if (shown >= 0 && w.Config.List_DataSet()[size_t(shown)].List_DAs.size() > 1) {
            EXPECT_EQ(w.Config.Member_Rows.Cell(1, 2),
                      w.Config.List_DataSet()[size_t(shown)].List_DAs[1].Row[TIEC_Member_Attr::Position]);
        }
    }
}

TEST_F(TUndo_Window, A_Removed_Device_Comes_Back_Under_Its_Tree_And_Index)
{
    With_Rows();
    TFIEC_61850_Access w(Program.State);
    Show_Active(w);
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(0);
    // Row 0 is P2, and its tree shows.
    EXPECT_EQ(w.Tree_Model.index(0, 0).data().toString(), QStringLiteral("P2"));
    Child<QPushButton>(w, "Btn_Remove_IEC_Device")->click();
    EXPECT_EQ(w.Tree_Model.rowCount(), 0); // the tree never shows a device that is gone
    // Removing P2 renumbered P1's rows to Index 0.
    EXPECT_EQ(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Index)), QStringLiteral("0"));
    Child<QAction>(w, "Act_Undo")->trigger();
    // Undo brings P2 back at row 0 and restores the rows' Index of 1.
    EXPECT_EQ(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Index)), QStringLiteral("1"));
    ASSERT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->count(), 2);
    EXPECT_EQ(Child<QListWidget>(w, "LB_IEC_Devices")->item(0)->text(), QStringLiteral("P2"));
    // The device is whole again: its tree shows and its attributes are picked.
    Child<QListWidget>(w, "LB_IEC_Devices")->setCurrentRow(1);
    EXPECT_EQ(w.Tree_Model.index(0, 0).data().toString(), QStringLiteral("P1"));
    // The restored P1 is found again as the device its rows use.
    EXPECT_EQ(w.Config.Device_In_Use(1), true);
    Messages.Answer = TMessage_Answer::Yes;
    Child<QPushButton>(w, "Btn_Cancel")->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(Messages.Messages.empty()); // undone to what was loaded: nothing to ask
}

TEST_F(TUndo_Window, Closing_With_Changes_Asks_Once_And_Each_Showing_Starts_Empty)
{
    With_Rows();
    const QByteArray file = Read_Test_File(File());
    TFIEC_61850_Access w(Program.State);
    Show_Active(w);
    // Setting data through the model is a step, so closing now asks about discarding.
    w.Config.DA_Rows.setData(w.Config.DA_Rows.index(0, IEC_Col(DA::Port)), QStringLiteral("103"));
    Messages.Answer = TMessage_Answer::No;
    Child<TGrid_View>(w, "ACG_DA")->setFocus();
    // Escape on the grid tries to close the dialog; the No answer keeps it open.
    Key(Qt::Key_Escape);
    ASSERT_EQ(Messages.Messages.size(), 1u);
    EXPECT_EQ(Messages.Messages[0].Text, QStringLiteral("Discard the changes?"));
    EXPECT_TRUE(w.isVisible());
    Messages.Answer = TMessage_Answer::Yes;
    // The second attempt asks again, and its Yes closes the window.
    w.close();
    EXPECT_EQ(Messages.Messages.size(), 2u);
    EXPECT_FALSE(w.isVisible());
    // Neither close wrote the file.
    EXPECT_EQ(Read_Test_File(File()), file);
    Show(w);
    // Each showing starts with an empty undo stack and a clean title, and reloads the saved port.
    EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("IEC61850 Client Set Access"));
    EXPECT_EQ(w.Config.DA_Rows.Cell(0, IEC_Col(DA::Port)), QStringLiteral("102"));
}

// Each table exports what the file holds and imports it back unchanged;
// an import that changes the table is one step.
TEST_F(TUndo_Window, Each_Table_Exports_And_Imports_In_One_Step)
{
    With_Rows();
    const QByteArray file = Read_Test_File(File());
    TFIEC_61850_Access w(Program.State);
    Show_Active(w);
    Messages.Answer = TMessage_Answer::Yes; // replace the table's rows
    using T = TFIEC_61850_Access::TTable;
    for (const T t : {T::Variables, T::DataSets, T::Members}) {
        // One file per table, named by the table's number, so table0.csv is the variables export.
        const QString path = Program.Path(QStringLiteral("table%1.csv").arg(int(t)));
        // The hooks stand in for the file dialogs and return this pass's path.
        w.Choose_Export_File = [&](const QString&) { return path; };
        w.Choose_Import_File = [&] { return path; };
        w.Export_Points(t);
        const TContent before = Content(w);
        w.Import_Points(t);
        // Importing what was just exported leaves each table as it was.
        EXPECT_TRUE(Content(w) == before) << int(t);
    }
    // The question (replace or add) for each; no fault.
    EXPECT_EQ(Messages.Messages.size(), 3u);
    for (const auto& m : Messages.Messages)
        EXPECT_EQ(m.Kind, TMessage_Kind::Confirm_Cancel);
    // An import that changes nothing adds no step.
    EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->count(), 0);

    // One variable more, from a CSV: one step.
    QByteArray csv = Read_Test_File(Program.Path(QStringLiteral("table0.csv")));
    // Appends a fourth line in the export's semicolon format: Index 1, an empty bType, TotW.q of
    // P1 and its cells.
    csv += "1;;;P1LD0/MMXU1.TotW.q;192.168.1.2;102;N;N;N;;30;;;;none;\r\n";
    Write_Test_File(Program.Path(QStringLiteral("table0.csv")), csv);
    w.Choose_Import_File = [&] { return Program.Path(QStringLiteral("table0.csv")); };
    Child<QTabWidget>(w, "PC_DA_DataSet")->setCurrentWidget(Child<QWidget>(w, "TS_DA"));
    Child<QPushButton>(w, "Btn_Import")->click();
    ASSERT_EQ(w.Config.DA_Rows.rowCount(), 3);
    // The empty bType is filled from the device's SCL as Quality.
    EXPECT_EQ(w.Config.DA_Rows.Cell(2, IEC_Col(DA::bType)), QStringLiteral("Quality"));
    // The answer is to replace, so the whole table of three rows is imported as one step.
    EXPECT_EQ(Child<QUndoStack>(w, "Undo_Stack")->undoText(), QStringLiteral("import 3 rows"));
    // Undoing that step gives back the two rows.
    Child<QAction>(w, "Act_Undo")->trigger();
    EXPECT_EQ(w.Config.DA_Rows.rowCount(), 2);
    Messages.Messages.clear();
    Child<QPushButton>(w, "Btn_OK")->click();
    EXPECT_FALSE(w.isVisible());
    // After undo, OK writes the same bytes With_Rows saved.
    EXPECT_EQ(Read_Test_File(File()), file);
}
