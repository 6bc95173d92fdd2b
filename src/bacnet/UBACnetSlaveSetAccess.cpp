/*
 * Implements the BACnet access dialog: two tab pages, each a grid view over its own
 * TBACnet_Grid_Model, a third memory-map page drawn from both models, and a row of eight buttons.
 * Each showing goes through showEvent to FormShow, which resets the memory sizes, reads the
 * description limit from ParGen.xml, loads BACnet_Slave_SetAccess.xml into both models and then
 * clears the undo stack, so the loaded rows are the clean point. Table changes reach the undo
 * stack through TUndo_Steps: cell edits are watched, view operations hand over their change, and
 * insert and import wrap their model change in Grid_Step. OK commits the open editors and runs the
 * skeleton's Confirm with Controllo_dati as the check and Save_BACnet_Access as the save; Cancel
 * asks May_Discard first.
 */
#include "UBACnetSlaveSetAccess.h"
#include "UWindow_Place.h"

#include "BACnet_Object_Types.h"
#include "BACnet_Points.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UBACnet_Eng_Unit.h"
#include "UGrid_View.h"
#include "UMemory_Map.h"
#include "UMessage.h"
#include "UPoints_Files.h"
#include "UTitle_Panel.h"
#include "Window_Texts.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

using F = TBACnet_Field;

// The client size the window opens at and its minimum; Title_Height and Button_Height are the
// bands above and below the tab control in Place_Controls.
constexpr int Client_Width = 764;
constexpr int Client_Height = 337;
constexpr int Title_Height = 59;
constexpr int Button_Height = 40;

// A field's model column is its enum value; the grid views count rows and columns one higher
// (Set_Current_Cell(1, 1) is the first data cell), hence the "+ 1" and "- 1" below.
constexpr int Col(F f)
{
    return static_cast<int>(f);
}

// "0" .. "size - 1": one entry per byte of a table's memory, shared by every
// grid and editor that offers them.
QStringList Position_Items(int size)
{
    // Cached across calls and rebuilt only when another size is asked for, so Grid_Columns and
    // FormShow can share it; Position_Items(4) gives "0", "1", "2", "3", and a second call with 4
    // returns that list unchanged.
    static QStringList items;
    if (items.size() != size) {
        items.clear();
        items.reserve(size);
        for (int i = 0; i < size; ++i)
            items << QString::number(i);
    }
    return items;
}

// Columns in field order with widths and editors; only the Data_Type list differs between Read and
// Write, and columns not set here keep TGrid_Column's defaults.
QList<TGrid_Column> Grid_Columns(TBACnet_Table t)
{
    QList<TGrid_Column> cols(BACnet_Field_Count);
    cols[Col(F::Data_Type)].Width = 150;
    cols[Col(F::Data_Type)].Editor = TGrid_Editor::Drop_Down;
    cols[Col(F::Data_Type)].Items = t == TBACnet_Table::Read ? BACnet_Read_Type_Names() : BACnet_Write_Type_Names();
    cols[Col(F::Eng_Unit)].Width = 100;
    cols[Col(F::Position)].Width = 64;
    cols[Col(F::Position)].Editor = TGrid_Editor::Drop_Down;
    cols[Col(F::Position)].Items = Position_Items(BACnet_Memory_Size);
    cols[Col(F::Bit)].Width = 64;
    cols[Col(F::Bit)].Editor = TGrid_Editor::Drop_Down;
    cols[Col(F::Bit)].Items = {"0", "1", "2", "3", "4", "5", "6", "7"};
    cols[Col(F::Length)].Width = 64;
    cols[Col(F::Swap)].Width = 40;
    cols[Col(F::Swap)].Editor = TGrid_Editor::Check_Box;
    cols[Col(F::Mnemonic)].Width = 250;
    return cols;
}

// Any cell of the row holds a text.
bool Row_In_Use(const TGrid_Model& grid, int r)
{
    // Blank is judged by BACnet_Is_Blank per cell, so a row counts as used as soon as any column
    // holds something.
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!BACnet_Is_Blank(grid.Cell(r, c)))
            return true;
    return false;
}

} // namespace

// Step is the step-window skeleton; its unreadable-file note is shown as an error, and the window
// flags give a title, close and maximize box only.
TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      State(state), Step(*this, state, BACnet_Access_Texts.Unreadable_Note, TMessage_Kind::Error)
{
    FormCreate();
}

TFBACnetSlaveSetAccess::~TFBACnetSlaveSetAccess()
{
    // The stack goes with the window's children, after this part of the
    // window: what it still signals must not reach it.
    Undo_Stack->disconnect(this);
}

// The order matters: Set_Lang at the end uses Undo_Actions, Table_Actions and the map page, and
// Place_Controls needs the title panel and the tab control.
void TFBACnetSlaveSetAccess::FormCreate()
{
    setObjectName(QStringLiteral("FBACnetSlaveSetAccess"));
    Title = Make_Title_Panel(this, Client_Width, Title_Height);
    P_Title = Title.Panel;
    L_SW_Code = Title.Code;
    L_SW_Desc = Title.Desc;
    L_SW_Code->setText(State.SW_Code);

    // Read is tab 0 and Write tab 1; Active_Grid, Show_Map_Row and Set_Lang depend on these
    // indexes, and the map page is added third.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TS_BACnet_in_Read = new QWidget;
    TS_BACnet_in_Read->setObjectName(QStringLiteral("TS_BACnet_in_Read"));
    TS_BACnet_in_Write = new QWidget;
    TS_BACnet_in_Write->setObjectName(QStringLiteral("TS_BACnet_in_Write"));
    PageControl1->addTab(TS_BACnet_in_Read, QString());
    PageControl1->addTab(TS_BACnet_in_Write, QString());

    // The grids, each with its type list; the Swap column is always shown.
    Read_Grid = new TBACnet_Grid_Model(TBACnet_Table::Read, this);
    Write_Grid = new TBACnet_Grid_Model(TBACnet_Table::Write, this);
    Read_Grid->setObjectName(QStringLiteral("Read_Grid"));
    Write_Grid->setObjectName(QStringLiteral("Write_Grid"));
    Read_Grid->Set_Columns(Grid_Columns(TBACnet_Table::Read));
    Write_Grid->Set_Columns(Grid_Columns(TBACnet_Table::Write));
    ACG_BACnet_in_Read = Make_Grid(TS_BACnet_in_Read, Read_Grid);
    ACG_BACnet_in_Read->setObjectName(QStringLiteral("ACG_BACnet_in_Read"));
    ACG_BACnet_in_Write = Make_Grid(TS_BACnet_in_Write, Write_Grid);
    ACG_BACnet_in_Write->setObjectName(QStringLiteral("ACG_BACnet_in_Write"));
    // Both grids end in Type_Picked, which ignores every column but Data_Type; Write takes the
    // named slot, Read a lambda.
    connect(Write_Grid, &TGrid_Model::Cell_Edited, this, &TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteComboChange);
    connect(Read_Grid, &TGrid_Model::Cell_Edited, this,
            [this](int row, int column) { Type_Picked(TBACnet_Table::Read, row, column); });

    // Both models go to the map page so it draws the rows as they are being edited; a click on it
    // jumps to that row.
    TS_Memory_Map = new TMemory_Map_Page(State, Read_Grid, Write_Grid);
    PageControl1->addTab(TS_Memory_Map, QString());
    connect(TS_Memory_Map, &TMemory_Map_Page::Row_Clicked, this, &TFBACnetSlaveSetAccess::Show_Map_Row);

    P_Button = new QFrame(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    // The pointer and name arrays are parallel and the loop runs over all eight; Set_Lang and
    // Place_Buttons list the buttons in this same order.
    QPushButton** buttons[] = {&Btn_OK,      &Btn_Cancel,   &Btn_DelRow, &Btn_InsRow,
                               &Btn_CopyRow, &Btn_PasteRow, &Btn_Export, &Btn_Import};
    const char* names[] = {"Btn_OK",      "Btn_Cancel",   "Btn_DelRow", "Btn_InsRow",
                           "Btn_CopyRow", "Btn_PasteRow", "Btn_Export", "Btn_Import"};
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(P_Button);
        b->setObjectName(QString::fromLatin1(names[i]));
        // Enter belongs to the grids (next cell or editor), never to OK.
        b->setAutoDefault(false);
        b->setDefault(false);
        *buttons[i] = b;
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::bitbtn1Click);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_DelRow_Click);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::Btn_PasteRowClick);
    // The row buttons act on a table: none on the map page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        for (QPushButton* b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow, Btn_Export, Btn_Import})
            b->setEnabled(page != PageControl1->indexOf(TS_Memory_Map));
    });
    // On the map page Active_Grid gives the Read grid, but Export and Import are disabled there,
    // so only the two table pages reach these lambdas.
    const auto active_table = [this] {
        return Active_Grid() == ACG_BACnet_in_Write ? TBACnet_Table::Write : TBACnet_Table::Read;
    };
    connect(Btn_Export, &QPushButton::clicked, this, [this, active_table] { Export_Points(active_table()); });
    connect(Btn_Import, &QPushButton::clicked, this, [this, active_table] { Import_Points(active_table()); });

    // Defaults using the points-file dialog; tests replace them after construction, and an empty
    // result stops the export or import.
    Choose_Export_File = [this](const QString& proposal) { return Choose_Points_File(this, State, true, proposal); };
    Choose_Import_File = [this] { return Choose_Points_File(this, State, false); };

    // Undo: every change of a table is a step of the window's stack.
    Undo_Stack = new QUndoStack(this);
    Undo_Stack->setObjectName(QStringLiteral("Undo_Stack"));
    Steps = std::make_unique<TUndo_Steps>(*Undo_Stack);
    // The undo actions are handed Finish_Edits, which commits the open cell editors of both grids.
    Undo_Actions = std::make_unique<TUndo_Actions>(this, *Undo_Stack, State, [this] { Finish_Edits(); });
    Act_Undo = Undo_Actions->Undo;
    Act_Redo = Undo_Actions->Redo;
    // Clean changes flip the "*" that Modified_Title puts into the caption.
    connect(Undo_Stack, &QUndoStack::cleanChanged, this, &TFBACnetSlaveSetAccess::Update_Title);
    for (const TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        TBACnet_Grid_Model* model = Model_Of(t);
        TGrid_View* view = t == TBACnet_Table::Read ? ACG_BACnet_in_Read : ACG_BACnet_in_Write;
        // Each cell edit of the model becomes a step named by Edit_Step_Text; the view's own row
        // operations pass their text, first model row and change to Grid_Step.
        Steps->Watch_Edits(*model,
                           [this, model](int row, int column) { return Edit_Step_Text(State, *model, row, column); });
        view->Set_Step_Recorder([this, model](const QString& text, int first, const std::function<void()>& change) {
            Steps->Grid_Step(*model, first, text, change);
        });
        // Parented to the view and appended Read export, Read import, then Write export, Write
        // import; Set_Lang's even/odd text choice relies on this order.
        auto* export_action = new QAction(view);
        connect(export_action, &QAction::triggered, this, [this, t] { Export_Points(t); });
        auto* import_action = new QAction(view);
        connect(import_action, &QAction::triggered, this, [this, t] { Import_Points(t); });
        Table_Actions << export_action << import_action;
        view->Set_Context_Actions({Act_Undo, Act_Redo}, {export_action, import_action});
    }

    // The stated client area is where the window opens; it may grow, since
    // the eight columns alone are wider than it and the tables are long.
    setMinimumSize(Client_Width, Client_Height);
    resize(Client_Width, Client_Height);
    // Place_Controls lays out for the initial size; Set_Lang then sets texts and, through
    // Place_Buttons, button widths.
    Place_Controls();
    Set_Lang();
}

// The view fills its page with 2-pixel margins, which Opening_Width counts.
TGrid_View* TFBACnetSlaveSetAccess::Make_Grid(QWidget* page, TBACnet_Grid_Model* model)
{
    auto* grid = new TGrid_View(State, page);
    grid->Set_Grid(model);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grid);
    grid->Set_Double_Click([this, grid](int row, int column) {
        // View columns are model columns plus one, so this is the Eng. Unit cell; true is returned
        // only when the unit selector was offered.
        if (column != Col(F::Eng_Unit) + 1)
            return false;
        Unit_Choice(grid, row);
        return true;
    });
    return grid;
}

void TFBACnetSlaveSetAccess::Set_Lang()
{
    // Button texts 0 to 5 come from the window's own block; Export and Import use the shared
    // texts.
    Update_Title();
    L_SW_Desc->setText(State.Text(BACnet_Access_Texts.Desc));
    QPushButton* buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->setText(State.Text(BACnet_Access_Texts.Buttons[i]));
        buttons[i]->setToolTip(State.Text(BACnet_Access_Texts.Button_Hints[i]));
    }
    Btn_Export->setText(State.Text(Text_Export));
    Btn_Export->setToolTip(State.Text(Text_Export_Hint));
    Btn_Import->setText(State.Text(Text_Import));
    Btn_Import->setToolTip(State.Text(Text_Import_Hint));
    for (int i = 0; i < Table_Actions.size(); ++i)
        Table_Actions[i]->setText(State.Text(i % 2 == 0 ? Text_Export : Text_Import));
    Undo_Actions->Set_Lang();
    // Called after the captions change, since each button's width follows its caption.
    Place_Buttons();
    PageControl1->setTabText(0, State.Text(BACnet_Access_Texts.Read_Page));
    PageControl1->setTabText(1, State.Text(BACnet_Access_Texts.Write_Page));
    PageControl1->setTabText(PageControl1->indexOf(TS_Memory_Map), State.Text(Text_Map_Page));
    TS_Memory_Map->Set_Lang();
    ACG_BACnet_in_Read->setAccessibleName(State.Text(BACnet_Access_Texts.Read_Page));
    ACG_BACnet_in_Write->setAccessibleName(State.Text(BACnet_Access_Texts.Write_Page));
    // headers[0] titles the 40-pixel row-number column, headers[1 + c] the column of field c.
    for (auto [model, headers] : {std::pair{Read_Grid, BACnet_Access_Texts.Read_Headers},
                                  std::pair{Write_Grid, BACnet_Access_Texts.Write_Headers}}) {
        model->Set_Row_Number_Column(State.Text(headers[0]), 40);
        for (int c = 0; c < BACnet_Field_Count; ++c)
            model->Set_Header(c, State.Text(headers[1 + c]));
        model->Set_Overlap_Prefix(State.Text(BACnet_Access_Texts.Shared_With));
    }
}

void TFBACnetSlaveSetAccess::showEvent(QShowEvent* event)
{
    // FormShow runs at every showing, the placement only at the first; the load report follows the
    // base class's show.
    FormShow();
    if (!Placed) {
        Placed = true;
        // The size the user left last time; else the stated one, widened so
        // that every column shows; never more than the screen holds.
        Place_Window(*this, State.BACnet_Access_Place, QSize(std::max(Client_Width, Opening_Width()), Client_Height));
    }
    QDialog::showEvent(event);
    ACG_BACnet_in_Read->setFocus();
    Step.Report_Load();
}

void TFBACnetSlaveSetAccess::FormShow()
{
    L_SW_Code->setText(State.SW_Code);
    PageControl1->setCurrentIndex(0);
    // Both memories are reset to BACnet_Memory_Size, with the Position choices and the model
    // limits kept to that size.
    NByte_IN = BACnet_Memory_Size;
    NByte_OUT = BACnet_Memory_Size;
    Read_Grid->Set_Items(Col(F::Position), Position_Items(NByte_IN));
    Write_Grid->Set_Items(Col(F::Position), Position_Items(NByte_OUT));
    Read_Grid->Set_Memory_Size(NByte_IN);
    Write_Grid->Set_Memory_Size(NByte_OUT);
    Desc_Lenght = Read_Desc_Chars_Limit(State.File_ParGen);
    // The grids' row count follows the description limit read just above.
    const int rows = BACnet_Object_Limit(Desc_Lenght);

    TBACnet_Access tables;
    try {
        Load_BACnet_Access(State.File_BACnet_Slave_SetAccess, tables);
        Step.Loaded(false, QString());
    } catch (const TTessitor_Error& e) {
        Step.Loaded(true, e.message());
    }
    // rows is the grid size; per the header a file with more rows grows the grid.
    Read_Grid->Set_Table_Rows(std::move(tables.Read), rows);
    Write_Grid->Set_Table_Rows(std::move(tables.Write), rows);
    TS_Memory_Map->Load_IEC(State.File_IEC_61850_Client);
    for (TGrid_View* grid : {ACG_BACnet_in_Read, ACG_BACnet_in_Write}) {
        grid->Set_Current_Cell(1, 1);
        grid->horizontalScrollBar()->setValue(0); // "Data Type" whole at the left
    }
    // Cleared so a paste after reshowing is told no row was copied on that page.
    Do_Copy_Read = false;
    Do_Copy_Write = false;
    // What was loaded is where undo stops.
    Undo_Stack->clear();
    Update_Title();
}

void TFBACnetSlaveSetAccess::Update_Title()
{
    setWindowTitle(Modified_Title(State.Text(BACnet_Access_Texts.Caption), *Undo_Stack));
}

void TFBACnetSlaveSetAccess::Finish_Edits()
{
    ACG_BACnet_in_Read->Finish_Edit();
    ACG_BACnet_in_Write->Finish_Edit();
}

void TFBACnetSlaveSetAccess::reject()
{
    // Commits an editor still open so its change is on the undo stack before May_Discard looks at
    // it.
    Finish_Edits();
    if (May_Discard(this, *Undo_Stack, State))
        QDialog::reject();
}

// Example of the fixed part: 2 * 2 are Make_Grid's layout margins and 2 * 8 the tab control's
// 8-pixel inset on each side in Place_Controls; hidden columns add nothing.
int TFBACnetSlaveSetAccess::Opening_Width() const
{
    // The grid's columns at their stated widths, its row numbers, frame and
    // scroll bar, and the page and window margins around it.
    const TGrid_View* g = ACG_BACnet_in_Read;
    int w = g->verticalHeader()->width() + 2 * g->frameWidth() +
            g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    for (int c = 0; c < Read_Grid->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            w += Read_Grid->Column(c).Width;
    const int tab_frame = 2 * PageControl1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, PageControl1);
    return w + 2 * 2 + tab_frame + 2 * 8 + 4;
}

void TFBACnetSlaveSetAccess::done(int result)
{
    // Kept for the next showing and, through the settings, the next run.
    Keep_Window_Place(*this, State.BACnet_Access_Place);
    // QDialog's accept and reject both end in done, so OK, Cancel and the close box all keep the
    // place.
    QDialog::done(result);
}

TGrid_View* TFBACnetSlaveSetAccess::Active_Grid() const
{
    // Tab 1 gives the Write grid; tab 0 and the map page give the Read grid.
    return PageControl1->currentIndex() == 1 ? ACG_BACnet_in_Write : ACG_BACnet_in_Read;
}

bool TFBACnetSlaveSetAccess::Controllo_dati()
{
    // Checks both tables together against the description limit and both memory sizes.
    const TBACnet_Check_Result r =
        ::Controllo_dati(Read_Grid->Rows(), Write_Grid->Rows(), Desc_Lenght, NByte_IN, NByte_OUT);
    if (r.Passed())
        return true;
    Show_Message(this, TMessage_Kind::Error, BACnet_Check_Message(r, State.Texts));
    return false;
}

void TFBACnetSlaveSetAccess::bitbtn1Click()
{
    Finish_Edits();
    // Confirm runs the check and, when it passes, the save, passing on whether unreadable content
    // is to be kept.
    Step.Confirm([this] { return Controllo_dati(); },
                 [this](bool keep_unreadable) {
                     Save_BACnet_Access(State.File_BACnet_Slave_SetAccess, Read_Grid->Rows(), Write_Grid->Rows(),
                                        keep_unreadable);
                 });
}

void TFBACnetSlaveSetAccess::Btn_DelRow_Click()
{
    TGrid_View* grid = Active_Grid();
    grid->Finish_Edit();
    // Current_Grid_Row counts data rows from 1; below 1 no data row is current and nothing
    // happens.
    const int row = grid->Current_Grid_Row();
    if (row < 1)
        return;
    if (Show_Message(this, TMessage_Kind::Confirm, State.Text(BACnet_Text_Delete_Row) + QString::number(row)) ==
        TMessage_Answer::Yes)
        grid->Delete_Current_Row();
}

void TFBACnetSlaveSetAccess::Btn_InsRowClick()
{
    TGrid_View* grid = Active_Grid();
    grid->Finish_Edit();
    if (grid->Current_Grid_Row() < 1)
        return;
    // Inserting pushes the last row out of the grid: when it holds anything,
    // the grid grows by one row first, so nothing typed is lost. Both are
    // one step.
    TGrid_Model* model = grid->Grid();
    const int row = grid->Current_Grid_Row();
    // The step starts at the model row: current grid row 5 gives first row 4 and a text naming row
    // 5.
    Steps->Grid_Step(*model, row - 1, State.Text(Text_Undo_Insert_Row).arg(row), [&] {
        if (model->rowCount() > 0 && Row_In_Use(*model, model->rowCount() - 1))
            model->Append_Rows(1);
        grid->Insert_Current_Row();
    });
}

void TFBACnetSlaveSetAccess::Btn_CopyRowClick()
{
    TGrid_View* grid = Active_Grid();
    grid->Copy_Current_Row();
    // Exactly one flag is set, marking the page copied from; a paste on the other page is told
    // nothing was copied there.
    Do_Copy_Read = grid == ACG_BACnet_in_Read;
    Do_Copy_Write = grid == ACG_BACnet_in_Write;
}

void TFBACnetSlaveSetAccess::Btn_PasteRowClick()
{
    TGrid_View* grid = Active_Grid();
    grid->Paste_Current_Row(grid == ACG_BACnet_in_Read ? Do_Copy_Read : Do_Copy_Write);
}

void TFBACnetSlaveSetAccess::ACG_BACnet_in_WriteComboChange(int row, int column)
{
    Type_Picked(TBACnet_Table::Write, row, column);
}

void TFBACnetSlaveSetAccess::Type_Picked(TBACnet_Table table, int row, int column)
{
    if (column != Col(F::Data_Type))
        return;
    TBACnet_Grid_Model* grid = table == TBACnet_Table::Read ? Read_Grid : Write_Grid;
    // The new type and the current Length go to BACnet_Length_On_Pick; only when it returns a
    // value is Length overwritten.
    if (const std::optional<QString> length =
            BACnet_Length_On_Pick(table, grid->Cell(row, column), grid->Cell(row, Col(F::Length))))
        grid->Set_Cell(row, Col(F::Length), *length);
}

void TFBACnetSlaveSetAccess::Show_Map_Row(TBACnet_Table table, int row)
{
    TGrid_View* grid = table == TBACnet_Table::Read ? ACG_BACnet_in_Read : ACG_BACnet_in_Write;
    // row counts from 0 in the model, so the view cell is row + 1, in the Position column.
    PageControl1->setCurrentIndex(table == TBACnet_Table::Read ? 0 : 1);
    grid->Set_Current_Cell(row + 1, Col(F::Position) + 1);
    grid->selectRow(row);
    grid->setFocus();
}

void TFBACnetSlaveSetAccess::Unit_Choice(TGrid_View* grid, int row)
{
    TGrid_Model* model = grid->Grid();
    // row is a view row, so 1 up to Grid_Row_Count() - 1 is valid and the model row is row - 1;
    // cancelling the selector changes nothing.
    if (!model || row < 1 || row >= model->Grid_Row_Count())
        return;
    const QModelIndex cell = model->index(row - 1, Col(F::Eng_Unit));
    if (const std::optional<QString> unit =
            TFBACnet_Eng_Unit::Choose(this, State, model->Cell(row - 1, Col(F::Eng_Unit))))
        model->setData(cell, *unit);
}

void TFBACnetSlaveSetAccess::Export_Points(TBACnet_Table t)
{
    Finish_Edits();
    // The proposed name is the table's element name plus ".csv"; without a hook or with an empty
    // choice nothing is written.
    const QString proposal = QString::fromLatin1(BACnet_Table_Element(t)) + QStringLiteral(".csv");
    const QString file = Choose_Export_File ? Choose_Export_File(proposal) : QString();
    if (!file.isEmpty())
        Write_Points_File(this, file, Export_BACnet_Points(Model_Of(t)->Rows(), u';'));
}

void TFBACnetSlaveSetAccess::Import_Points(TBACnet_Table t)
{
    Finish_Edits();
    QString file;
    QByteArray csv;
    if (!Choose_And_Read_Points_File(this, Choose_Import_File, file, csv))
        return;
    TBACnet_Grid_Model* model = Model_Of(t);
    // Rows already in the table; only when there are some is the user asked whether to append, and
    // no answer stops the import.
    qsizetype kept = 0;
    {
        for (const TBACnet_Row& row : model->Rows())
            kept += BACnet_In_Table(row) ? 1 : 0;
    }
    const std::optional<bool> append = Ask_Import_Append(this, State, kept > 0);
    if (!append)
        return;
    const TBACnet_Points_Import import =
        Import_BACnet_Points(csv, t, Read_Grid->Rows(), Write_Grid->Rows(), *append, Desc_Lenght, State.Texts);
    // On any fault the faults are listed and the table stays as it was.
    if (!import.Ok()) {
        Show_Import_Faults(this, State, file, import.Errors);
        return;
    }
    PageControl1->setCurrentIndex(t == TBACnet_Table::Read ? 0 : 1);
    // With append, import.Rows also holds the kept rows: 10 kept and 25 resulting rows report 15
    // imported.
    const qsizetype imported = import.Rows.size() - (*append ? kept : 0);
    // The whole replacement is one undo step, made after switching to the table's page.
    Steps->Grid_Step(*model, 0, State.Text(Text_Undo_Import).arg(imported),
                     [&] { model->Replace_Table_Rows(import.Rows, BACnet_Object_Limit(Desc_Lenght)); });
}

void TFBACnetSlaveSetAccess::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Place_Controls();
}

void TFBACnetSlaveSetAccess::Place_Controls()
{
    const int w = width();
    const int h = height();
    Title.Set_Width(w);
    // The tab control sits 8 pixels from each side and 6 below the title, down to the button band;
    // std::max keeps its height from going negative in a very low window.
    PageControl1->setGeometry(8, Title_Height + 6, w - 16, std::max(0, h - Title_Height - 6 - Button_Height));
    P_Button->setGeometry(0, h - Button_Height, w, Button_Height);
}

void TFBACnetSlaveSetAccess::Place_Buttons()
{
    // Each button as wide as its caption needs in the language in use.
    int x = 8;
    for (QPushButton* b :
         {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow, Btn_Export, Btn_Import}) {
        // At least 72 pixels wide: a caption needing 60 gets 72, and the next button starts at 8 +
        // 72 + 6 = 86.
        const int w = std::max(72, b->sizeHint().width());
        b->setGeometry(x, 7, w, 26);
        x += w + 6;
    }
}
