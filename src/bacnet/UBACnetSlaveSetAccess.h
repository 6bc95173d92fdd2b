#pragma once

#include "App_State.h"
#include "BACnet_Access_Check.h"
#include "BACnet_Grid_Model.h"
#include "UStep_Skeleton.h"
#include "UTitle_Panel.h"
#include "UUndo_Steps.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QUndoStack;
class TGrid_View;
class TMemory_Map_Page;

// The BACnet access window ("Set BACnet Access", step 4 of the main window):
// the two object tables of BACnet_Slave_SetAccess.xml on two pages. Every
// showing reloads both tables from the project files; OK checks them
// (Controllo_dati) and writes the file; Cancel and the close box discard the
// edits, asking first when there are any. Showing and OK follow the step
// windows' skeleton (UStep_Skeleton.h). Every change of a table is one
// step of the window's undo stack (Ctrl+Z, Ctrl+Y, each table's context
// menu); the title carries "*" while the tables differ from what was
// loaded. Each table exports and imports CSV point lists (BACnet_Points.h),
// an import being one step. A double click on an Eng. Unit cell opens the
// unit selector (TFBACnet_Eng_Unit::Choose). The controls are private; tests
// find them by their object names. The state is the caller's and must
// outlive the window.
class TFBACnetSlaveSetAccess : public QDialog
{
public:
    explicit TFBACnetSlaveSetAccess(TApp_State& state, QWidget* parent = nullptr);
    ~TFBACnetSlaveSetAccess() override;

    // Cancel, Escape and the close box: with changes, asks before they are
    // lost (May_Discard).
    void reject() override;

    // The texts of the window's block (Window_Texts.h) on the controls.
    void Set_Lang();

    // File dialog hooks (tests replace them): the file to write (the name
    // proposed), the file to read; empty to stop.
    std::function<QString(const QString& proposal)> Choose_Export_File;
    std::function<QString()> Choose_Import_File;

    // Width of the window that shows every column of the grids whole: the
    // width it opens at (at least 764) until the user gives it another.
    int Opening_Width() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    // Reloads the window: empty grids of 2000 (or 1000) rows, the Read page
    // active, the description limit from ParGen.xml, then the rows of
    // BACnet_Slave_SetAccess.xml. A file with more rows than that grows the
    // grid so that nothing is lost. An unreadable file leaves the grids
    // empty (Step.Loaded).
    void FormShow();
    // OK: Finish_Edits, then the skeleton's check, save, accept.
    void bitbtn1Click();
    void Btn_DelRow_Click();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // The check of both tables; shows its message and returns false on a fault.
    bool Controllo_dati();
    // Opens the unit selector for the Eng. Unit cell of grid row row of grid.
    void Unit_Choice(TGrid_View* grid, int row);
    // Export...: the table's CSV point list to a file the user chooses.
    void Export_Points(TBACnet_Table t);
    // Import...: a CSV point list into the table, replacing its rows or
    // after them (asked when it has rows), as one step; every fault is
    // listed and then nothing changes.
    void Import_Points(TBACnet_Table t);
    // The grid of the active page.
    TGrid_View* Active_Grid() const;
    void FormCreate();
    TGrid_View* Make_Grid(QWidget* page, TBACnet_Grid_Model* model);
    void ACG_BACnet_in_WriteComboChange(int row, int column);
    // A type picked in a grid fills the row's Length (BACnet_Length_On_Pick).
    void Type_Picked(TBACnet_Table table, int row, int column);
    void Place_Controls();
    // A block of the memory map clicked: its row (from 0) selected on its page.
    void Show_Map_Row(TBACnet_Table table, int row);
    void Place_Buttons();
    void Update_Title();
    // Commits the cell editors of both grids.
    void Finish_Edits();
    TBACnet_Grid_Model* Model_Of(TBACnet_Table t) const { return t == TBACnet_Table::Read ? Read_Grid : Write_Grid; }

    TApp_State& State;
    TStep_Skeleton Step;

    // Memory sizes of the Read and Write tables; BACnet_Memory_Size at every
    // show.
    int NByte_IN = BACnet_Memory_Size;
    int NByte_OUT = BACnet_Memory_Size;
    // The description limit is on (ParGen.xml's BACnet_Desc_Chars_Limit is
    // "1"): 1000 rows per grid and 1000 objects; read at every show.
    bool Desc_Lenght = false;
    // The last row copy came from the Read / the Write page.
    bool Do_Copy_Read = false;
    bool Do_Copy_Write = false;

    // The window's undo stack: empty and clean at every show.
    QUndoStack* Undo_Stack = nullptr;
    std::unique_ptr<TUndo_Steps> Steps;
    std::unique_ptr<TUndo_Actions> Undo_Actions;
    QList<QAction*> Table_Actions; // Export... and Import... of Read, then of Write
    TTitle_Panel Title;
    bool Placed = false;

    QFrame* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TS_BACnet_in_Read = nullptr;
    QWidget* TS_BACnet_in_Write = nullptr;
    TGrid_View* ACG_BACnet_in_Read = nullptr;
    TGrid_View* ACG_BACnet_in_Write = nullptr;
    // The third page: both memories drawn from the rows being edited.
    TMemory_Map_Page* TS_Memory_Map = nullptr;
    TBACnet_Grid_Model* Read_Grid = nullptr;
    TBACnet_Grid_Model* Write_Grid = nullptr;
    QFrame* P_Button = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;
    QPushButton* Btn_Export = nullptr;
    QPushButton* Btn_Import = nullptr;
    QAction* Act_Undo = nullptr;
    QAction* Act_Redo = nullptr;
};
