#pragma once

#include "App_State.h"
#include "IEC_Access.h"
#include "IEC_Tree_Model.h"
#include "UStep_Skeleton.h"
#include "UTitle_Panel.h"
#include "UUndo_Steps.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>
#include <functional>
#include <memory>

class TGrid_View;

// The IEC 61850 access window (step 3 of the main window): the SCL files of
// the servers, the tree of the chosen one, and the variables and data sets
// picked from it with their settings. Each showing loads
// IEC_61850_Client.xml afresh; OK checks the variables (Controllo_dati) and
// writes the file; Cancel, Escape and the close box discard the edits, asking
// first when there are any. Every change of the tables, the members and the
// device list is one step of the window's undo stack (Ctrl+Z, Ctrl+Y, each
// table's context menu); the title carries "*" while they differ from what
// was loaded. Each table exports and imports CSV point lists (IEC_Points.h),
// an import being one step. The rules live
// in the core (IEC_Access.h, IEC_Access_Check.h, Scl_Import.h,
// IEC_Tree_Model.h); the window copies the user's picks to them and shows
// the result. The state is the caller's and must outlive the window.
//
// When the SCL files changed since the configuration was saved, the window
// opens with the list of what changed (LB_Revision, from
// TIEC_Access_Config::Revision) below the tables, and the rows concerned
// marked in them; the list follows the tables and hides when nothing
// differs. A click on an entry shows its row.
class TFIEC_61850_Access : public QDialog
{
public:
    explicit TFIEC_61850_Access(TApp_State& state, QWidget* parent = nullptr);
    ~TFIEC_61850_Access() override;

    // Cancel, Escape and the close box: with changes, asks before they are
    // lost (May_Discard).
    void reject() override;

    void Set_Lang();

    // Loads the configuration (see Load_IEC_Access). A file that cannot be
    // loaded whole leaves what was read before the fault, said in a box
    // once the window is up; the next OK then keeps it as
    // IEC_61850_Client.xml.bak (TStep_Skeleton).
    void FormShow();
    // Asks for an SCL file and adds it (Import_Scl_File); a failure is shown.
    void Btn_Add_IEC_DeviceClick();
    // Removes the device selected in the list unless a row uses it.
    void Btn_Remove_IEC_DeviceClick();
    // Shows the tree of device p (the list's selection) and clears the picks.
    void LB_IEC_DevicesClick(int p);
    // A click on a tree node: an attribute without sub-attributes or a data
    // set becomes the pick; anything else picks nothing.
    void TV_IEC_DeviceClick(const QModelIndex& index);
    // A double click, or Enter, on a tree node: picks it as a click does and
    // adds the pick (an attribute without sub-attributes or a data set) to
    // its table. False when the node is nothing to add.
    bool TV_IEC_DeviceAdd(const QModelIndex& index);
    void Btn_AddVarClick();
    void Btn_RemoveVarClick();
    // Moves the current row of the page shown by delta (-1 up, +1 down).
    void Btn_MoveClick(int delta);
    // Fills the empty IP Address and Port cells of both tables from the SCL
    // files of the rows' devices (TIEC_Access_Config::Fill_Addresses).
    void Btn_Fill_AddressesClick();
    // Checks, then saves and closes with Accepted; a failed check or save
    // shows its message and the window stays open with every edit. When the
    // image compiler would refuse the saved file (IEC_Compile_Fault), a
    // warning with its message comes before the window closes.
    void Btn_OKClick();
    // The check of the variables; shows the message of the first fault.
    bool Controllo_dati();
    // Shows the row (or member) of entry `entry` of LB_Revision.
    void LB_RevisionClick(int entry);

    // The three tables, for Export... and Import...
    enum class TTable { Variables, DataSets, Members };
    // The table the buttons act on: the variables on their page, on the
    // data-set page the one of its two tables last in focus.
    TTable Active_Table() const;
    // Export...: the table's CSV point list to a file the user chooses.
    void Export_Points(TTable t);
    // Import...: a CSV point list into the table, replacing its rows or
    // after them (asked when it has rows), as one step; every fault is
    // listed and then nothing changes.
    void Import_Points(TTable t);
    // File dialog hooks (tests replace them): the file to write (the name
    // proposed), the file to read; empty to stop.
    std::function<QString(const QString& proposal)> Choose_Export_File;
    std::function<QString()> Choose_Import_File;

    // What the user picked in the tree: at most one is set.
    const TIEC_DA* Selected_IEC_DA = nullptr;
    const TIEC_DataSet* Selected_IEC_DS = nullptr;

    // Dialog hooks (tests replace them): the SCL file to add, empty to stop;
    // the IED of a file that holds several, -1 to stop.
    std::function<QString()> Choose_Scl_File;
    std::function<int(const QStringList& names, int preselect)> Choose_IED;

    QStringList Load_Warnings; // catalogue files that could not be read

    TIEC_Access_Config Config;
    TIEC_Tree_Model Tree_Model;
    int Tree_Device = -1; // position of the device the tree shows, or -1

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TIEC_Step_Command;
    // The window's undo stack ("Undo_Stack"): empty and clean at every show.
    QUndoStack* Undo_Stack = nullptr;
    QAction* Act_Undo = nullptr;
    QAction* Act_Redo = nullptr;
    // The controls (object names as their fields: tests find them by name).
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_AddVar = nullptr;
    QPushButton* Btn_RemoveVar = nullptr;
    QPushButton* Btn_MoveUp = nullptr;
    QPushButton* Btn_ModeDown = nullptr;
    QPushButton* Btn_Fill_Addresses = nullptr;
    QPushButton* Btn_Export = nullptr;
    QPushButton* Btn_Import = nullptr;
    QPushButton* Btn_Add_IEC_Device = nullptr;
    QPushButton* Btn_Remove_IEC_Device = nullptr;
    QListWidget* LB_IEC_Devices = nullptr;
    QLineEdit* E_Tree_Filter = nullptr;
    QToolButton* Btn_FC_Filter = nullptr;
    QTreeView* TV_IEC_Device = nullptr;
    QTabWidget* PC_DA_DataSet = nullptr;
    QWidget* TS_DA = nullptr;
    QWidget* TS_DataSet = nullptr;
    TGrid_View* ACG_DA = nullptr;
    TGrid_View* ACG_DataSet = nullptr;
    TGrid_View* ACG_DS_Vars = nullptr;
    QSplitter* Splitter_Main = nullptr; // PDevIEC | PTable
    QSplitter* Splitter_Dev = nullptr;  // PDevIECList / PDevIECTree
    QSplitter* Splitter_DS = nullptr;   // ACG_DataSet / ACG_DS_Vars
    // What the SCL files changed: heading and list (Table, N, Reference,
    // Change), below the pages; hidden when nothing differs.
    QWidget* P_Revision = nullptr;
    QLabel* L_Revision = nullptr;
    QTreeWidget* LB_Revision = nullptr;
    QSplitter* Splitter_Table = nullptr; // PC_DA_DataSet / P_Revision

    // Runs change as one step named text: the tables before and after it
    // make the step (TIEC_Step_Command). Steps inside steps are part of the
    // outer one.
    void Step(const QString& text, const std::function<void()>& change);
    // Pushes the change of the tables since the last step (and a device
    // added or removed at p, held in entry while it is out of the list).
    enum class TDevice_Step { None, Added, Removed };
    void Record_Step(const QString& text, TDevice_Step device = TDevice_Step::None, int p = -1,
                     TIEC_Dev_Entry entry = {});
    // After an undo or redo: the device list, the tree and the tables as
    // they now stand.
    void Steps_Applied(bool devices_changed);
    // The device at p left the list or came back into it.
    void Device_Taken(int p);
    void Device_Put(int p);
    void Update_Title();
    void Finish_Edits();
    TGrid_View* View_Of(TTable t) const;
    void FormCreate();
    void Fill_Device_List();
    void Show_Tree(int p);
    void Apply_Tree_Filter();
    void Expand_Tree();
    void Fill_FC_Menu();
    void Show_Load_Report();
    void Fill_Revision_List();
    int Add_Index() const;

    TApp_State& State;
    TStep_Skeleton Skeleton;
    TTitle_Panel Title;
    QWidget* Body = nullptr;
    QMenu* FC_Menu = nullptr;
    QStringList Hidden_FCs; // kept from device to device
    QTimer Filter_Timer;
    QTimer Revision_Timer; // changes of the tables that come together refill the list once
    bool Placed = false;
    std::unique_ptr<TUndo_Actions> Undo_Actions;
    TIEC_Access_Config::TTables Last; // the tables after the last step, undo or redo
    int Step_Depth = 0;
    TGrid_View* Last_DS_Grid = nullptr; // of the data-set page's two tables, the one last in focus
    QList<QAction*> Table_Actions;      // Export... and Import... of each table
};
