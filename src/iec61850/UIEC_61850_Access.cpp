/*
 * A modal Qt dialog that edits the IEC 61850 client access configuration held in Config. It shows
 * a list of devices taken from SCL files, the tree of the chosen device, three grid tables
 * (variables, data sets and the members of the current data set), and a list of differences the
 * SCL files made since the last save. FormShow loads the configuration each time the window opens,
 * and done() drops it again when the window closes. A leaf picked in the tree (TV_IEC_DeviceClick)
 * is added as a table row by the add button, a double click or Enter. Every change is recorded by
 * comparing Config.Tables() with the snapshot in Last and pushing the difference as a
 * TIEC_Step_Command, so undo and redo replay table changes and device additions or removals
 * together.
 */
#include "UIEC_61850_Access.h"
#include "UWindow_Place.h"

#include "Bank_Compiler.h"
#include "IEC_Access_Check.h"
#include "IEC_Points.h"
#include "Number_Text.h"
#include "Scl_Import.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UGrid_View.h"
#include "UIED_Choice.h"
#include "UMessage.h"
#include "UPoints_Files.h"
#include "Window_Texts.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

using DA = TIEC_DA_Attr;
using DS = TIEC_DataSet_Attr;

// The window's stated client size, also the fallback that Place_Window gets when no size was kept;
// Title_Height is the strip above Body that resizeEvent leaves to the title panel.
constexpr int Client_Width = 1200;
constexpr int Client_Height = 550;
constexpr int Title_Height = 59;
constexpr int Button_Width = 110;

// Shown as it stands, untranslated, by the Ask_Overwrite hook of Btn_Add_IEC_DeviceClick.
const char* const Overwrite_Question = "File already exists in catalog directory. Do you want to overwrite file?";
// A Qt file dialog filter: ";;" separates the entries, and the first entry is the one selected
// when the dialog opens.
const char* const Scl_Filter = "SCL Files (*.scd *.ssd *.sed *.icd *.iid *.cid);;Any File (*)";

// Icons 0..5 of the tree and the text colours of their kinds: data objects
// blue, data sets green, the rest black.
class TIEC_Tree_Delegate : public QStyledItemDelegate
{
public:
    // Loads the six icons once for every row drawn; the index into Icons is the value the model
    // gives under Icon_Role.
    explicit TIEC_Tree_Delegate(QObject* parent) : QStyledItemDelegate(parent)
    {
        const char* const files[6] = {":/icons/tree_device.svg", ":/icons/tree_ldevice.svg",
                                      ":/icons/tree_ln.svg",     ":/icons/tree_do.svg",
                                      ":/icons/tree_da.svg",     ":/icons/tree_dataset.svg"};
        // A program built without its resources (the window tests) draws
        // the tree without pictures rather than failing on every row.
        for (int i = 0; i < 6; ++i)
            if (QFile::exists(QString::fromLatin1(files[i])))
                Icons[i] = QIcon(QString::fromLatin1(files[i]));
    }

protected:
    // Runs for each painted cell. It adds the icon for the row's kind and sets its text colour,
    // leaving everything else to the base style.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int n = index.data(TIEC_Tree_Model::Icon_Role).toInt();
        // A value outside 0..5, or an icon that could not be loaded, leaves the row without a
        // picture but still drawn.
        if (n >= 0 && n < 6 && !Icons[n].isNull()) {
            option->icon = Icons[n];
            option->features |= QStyleOptionViewItem::HasDecoration;
            option->decorationSize = QSize(16, 16);
        }
        // The colour is set even when no icon was drawn, so kinds 3 and 5 keep their colours in a
        // program without resources.
        const QColor colour = n == 3 ? QColor(0, 0, 255) : n == 5 ? QColor(0, 128, 0) : QColor(0, 0, 0);
        option->palette.setColor(QPalette::Text, colour);
    }

private:
    // Null entries stand for resource files that did not exist when the delegate was built.
    QIcon Icons[6];
};

// A wait cursor while the program reads and decodes big files.
struct TBusy
{
    // The override cursor stays as long as the object lives, so a return or exception inside the
    // block still restores it.
    TBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for one set.
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;
};

// Created without a parent; the layout the button is added to reparents it.
QPushButton* Make_Button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter in a cell must never save the configuration behind the user's back.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// How the columns of the three tables look, in file order: width and
// background (the model holds what each column takes; the headers follow
// the language, Set_Lang).
constexpr quint32 Ref_Blue = 0xE0FAFE;
constexpr quint32 Net_Yellow = 0xFFFFA8;
constexpr quint32 Trigger_Green = 0xCAFFCA;
constexpr quint32 Memory_Pink = 0xFCD6F4;
constexpr quint32 Convert_Orange = 0xFFD8B0;

// One column's look; an empty Background leaves the column without a colour of its own.
struct TColumn_Look
{
    int Width;
    std::optional<quint32> Background;
};

// Assigns the looks by position: the first entry goes to column 0, and so on. The list must not be
// longer than the grid's column list. Columns past the end of the list keep what they had.
void Set_Looks(TGrid_Model& grid, std::initializer_list<TColumn_Look> looks)
{
    QList<TGrid_Column> columns = grid.Columns();
    qsizetype c = 0;
    for (const TColumn_Look& look : looks) {
        columns[c].Width = look.Width;
        columns[c].Background = look.Background;
        ++c;
    }
    grid.Set_Columns(columns);
}

// Sixteen entries for the variables, eight for the data sets and seven for the members, in the
// order of each model's columns. A column added to a model needs its entry here at the same
// position.
void Set_Table_Looks(TIEC_Access_Config& config)
{
    Set_Looks(config.DA_Rows, {{60, {}},
                               {60, Ref_Blue},
                               {30, Ref_Blue},
                               {150, Ref_Blue},
                               {70, Net_Yellow},
                               {45, Net_Yellow},
                               {70, Trigger_Green},
                               {50, Trigger_Green},
                               {60, Trigger_Green},
                               {64, Trigger_Green},
                               {55, Memory_Pink},
                               {70, Memory_Pink},
                               {60, Convert_Orange},
                               {70, Convert_Orange},
                               {64, Convert_Orange},
                               {150, {}}});
    Set_Looks(config.DataSet_Rows, {{60, {}},
                                    {150, Ref_Blue},
                                    {80, Ref_Blue},
                                    {60, Convert_Orange},
                                    {70, Net_Yellow},
                                    {45, Net_Yellow},
                                    {70, Trigger_Green},
                                    {100, {}}});
    Set_Looks(config.Member_Rows, {{60, Ref_Blue},
                                   {150, Ref_Blue},
                                   {55, Memory_Pink},
                                   {70, Memory_Pink},
                                   {70, Convert_Orange},
                                   {64, Convert_Orange},
                                   {150, {}}});
}

// Stacks the widgets vertically without margins; only the one given as stretch grows with the
// panel, and the others keep their size hint.
QWidget* Column_Panel(const char* name, std::initializer_list<QWidget*> widgets, QWidget* stretch)
{
    auto* panel = new QWidget;
    panel->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* w : widgets)
        layout->addWidget(w, w == stretch ? 1 : 0);
    return panel;
}

} // namespace

// One step of the window: the change of the tables (and the records) it
// made, and a device it added or removed, held here while it is out of the
// list. Pushed after the step was made: the first redo does nothing.
class TIEC_Step_Command : public QUndoCommand
{
public:
    using TDevice_Step = TFIEC_61850_Access::TDevice_Step;

    // Built by Record_Step after the change is already in Config. Entry holds the removed device
    // for a removal, or nothing for an addition until the first undo takes the device out.
    TIEC_Step_Command(TFIEC_61850_Access& window, const QString& text, TIEC_Access_Config::TTables_Change change,
                      TDevice_Step device, int p, TIEC_Dev_Entry entry)
        : QUndoCommand(text), Window(window), Change(std::move(change)), Device(device), P(p), Entry(std::move(entry))
    {}

    // Works in the reverse of redo's order. An added device leaves the list before the tables are
    // restored, and a removed device comes back only after the tables are restored, so each table
    // state meets the device list it had when it was recorded.
    void undo() override
    {
        TIEC_Access_Config& config = Window.Config;
        if (Device == TDevice_Step::Added) {
            Entry = config.Take_Device(P);
            Window.Device_Taken(P);
        }
        // The second argument says the change is applied backwards, from the new tables to the old
        // ones.
        config.Apply_Tables_Change(Change, true);
        if (Device == TDevice_Step::Removed) {
            config.Put_Device(P, std::move(Entry));
            Window.Device_Put(P);
        }
        // Lets the window take its new snapshot in Last, so the undone state is not recorded again
        // as a new step.
        Window.Steps_Applied(Device != TDevice_Step::None);
    }

    // QUndoStack::push calls redo at once. The change is already made then, so Made turns that
    // first call into a no-op, and each later redo replays the change.
    void redo() override
    {
        if (Made) {
            Made = false;
            return;
        }
        TIEC_Access_Config& config = Window.Config;
        if (Device == TDevice_Step::Added) {
            config.Put_Device(P, std::move(Entry));
            Window.Device_Put(P);
        }
        config.Apply_Tables_Change(Change, false);
        if (Device == TDevice_Step::Removed) {
            Entry = config.Take_Device(P);
            Window.Device_Taken(P);
        }
        Window.Steps_Applied(Device != TDevice_Step::None);
    }

private:
    TFIEC_61850_Access& Window;
    TIEC_Access_Config::TTables_Change Change;
    TDevice_Step Device;
    // The list position passed to Take_Device and Put_Device; it also tells the window which tree
    // index to shift.
    int P;
    TIEC_Dev_Entry Entry; // the device while it is out of the list
    // True only until the call that push makes to redo.
    bool Made = true;
};

// FormCreate builds the widgets before Set_Lang writes texts into them. Skeleton gets the note and
// message kind it shows when the stored file cannot be read.
TFIEC_61850_Access::TFIEC_61850_Access(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      State(state), Skeleton(*this, state, IEC_Access_Texts.Unreadable_Note, TMessage_Kind::Error)
{
    FormCreate();
    Set_Lang();
}

TFIEC_61850_Access::~TFIEC_61850_Access()
{
    // The children go after this part of the window: the focus moving as
    // they go, the stack emptied, must not reach it.
    disconnect(qApp, nullptr, this, nullptr);
    Undo_Stack->disconnect(this);
    // The tree points into the devices the configuration owns.
    Tree_Model.Set_Device(nullptr);
    // The callback captures this and must not fire once the window is going; the text source
    // passed to Config also captures this.
    Config.Revision_Changed = nullptr;
    Config.Set_Texts({});
}

// Builds the widget tree and wires it. It also sets the replaceable hooks (Choose_Scl_File,
// Choose_IED, Choose_Export_File, Choose_Import_File) and the undo stack. Texts are left empty
// here for Set_Lang to fill.
void TFIEC_61850_Access::FormCreate()
{
    setObjectName(QStringLiteral("FIEC_61850_Access"));
    setModal(true);
    // The title panel is not in a layout; resizeEvent keeps its width and places Body below it.
    Title = Make_Title_Panel(this, Client_Width, Title_Height);
    L_SW_Code = Title.Code;
    L_SW_Desc = Title.Desc;
    L_SW_Code->setText(State.SW_Code);

    Body = new QWidget(this);

    // Left: the device list above the tree.
    Btn_Add_IEC_Device = Make_Button(nullptr, "Btn_Add_IEC_Device");
    LB_IEC_Devices = new QListWidget;
    LB_IEC_Devices->setObjectName(QStringLiteral("LB_IEC_Devices"));
    LB_IEC_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_Remove_IEC_Device = Make_Button(nullptr, "Btn_Remove_IEC_Device");
    // The list takes the panel's spare height; the two buttons keep theirs.
    QWidget* dev_list =
        Column_Panel("PDevIECList", {Btn_Add_IEC_Device, LB_IEC_Devices, Btn_Remove_IEC_Device}, LB_IEC_Devices);

    E_Tree_Filter = new QLineEdit;
    E_Tree_Filter->setObjectName(QStringLiteral("E_Tree_Filter"));
    E_Tree_Filter->setClearButtonEnabled(true);
    Btn_FC_Filter = new QToolButton;
    Btn_FC_Filter->setObjectName(QStringLiteral("Btn_FC_Filter"));
    Btn_FC_Filter->setText(QStringLiteral("FC"));
    // A click opens the menu at once, with no separate arrow part to press.
    Btn_FC_Filter->setPopupMode(QToolButton::InstantPopup);
    FC_Menu = new QMenu(Btn_FC_Filter);
    Btn_FC_Filter->setMenu(FC_Menu);
    auto* filter_row = new QWidget;
    auto* filter_layout = new QHBoxLayout(filter_row);
    filter_layout->setContentsMargins(0, 0, 0, 0);
    filter_layout->setSpacing(4);
    filter_layout->addWidget(E_Tree_Filter, 1);
    filter_layout->addWidget(Btn_FC_Filter);

    TV_IEC_Device = new QTreeView;
    TV_IEC_Device->setObjectName(QStringLiteral("TV_IEC_Device"));
    TV_IEC_Device->setModel(&Tree_Model);
    TV_IEC_Device->setHeaderHidden(true);
    // Every row the same height: a tree of a hundred thousand rows is laid
    // out without measuring each.
    TV_IEC_Device->setUniformRowHeights(true);
    TV_IEC_Device->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_IEC_Device->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is owned by the view and goes with it.
    TV_IEC_Device->setItemDelegate(new TIEC_Tree_Delegate(TV_IEC_Device));
    QWidget* tree_panel = Column_Panel("PDevIECTree", {filter_row, TV_IEC_Device}, TV_IEC_Device);

    Splitter_Dev = new QSplitter(Qt::Vertical);
    Splitter_Dev->setObjectName(QStringLiteral("PDevIEC"));
    Splitter_Dev->addWidget(dev_list);
    Splitter_Dev->addWidget(tree_panel);
    // On a resize the tree gets the extra height, not the device list. The starting sizes can be
    // replaced in showEvent by the ones kept from the last showing.
    Splitter_Dev->setStretchFactor(1, 1);
    Splitter_Dev->setSizes({110, 370});
    Splitter_Dev->setChildrenCollapsible(false);

    // Right: the pages of the tables.
    Set_Table_Looks(Config);
    // The views show Config's own models, so Set_Table_Looks and Set_Lang change what the views
    // show without touching the views.
    ACG_DA = new TGrid_View(State);
    ACG_DA->setObjectName(QStringLiteral("ACG_DA"));
    ACG_DA->Set_Grid(&Config.DA_Rows);
    ACG_DataSet = new TGrid_View(State);
    ACG_DataSet->setObjectName(QStringLiteral("ACG_DataSet"));
    ACG_DataSet->Set_Grid(&Config.DataSet_Rows);
    ACG_DS_Vars = new TGrid_View(State);
    ACG_DS_Vars->setObjectName(QStringLiteral("ACG_DS_Vars"));
    ACG_DS_Vars->Set_Grid(&Config.Member_Rows);

    // The variables page holds one grid. The data-set page splits the data sets above their
    // members.
    TS_DA = Column_Panel("TS_DA", {ACG_DA}, ACG_DA);
    Splitter_DS = new QSplitter(Qt::Vertical);
    Splitter_DS->setObjectName(QStringLiteral("Splitter_DS"));
    Splitter_DS->addWidget(ACG_DataSet);
    Splitter_DS->addWidget(ACG_DS_Vars);
    Splitter_DS->setChildrenCollapsible(false);
    Splitter_DS->setSizes({160, 300});
    TS_DataSet = Column_Panel("TS_DataSet", {Splitter_DS}, Splitter_DS);
    PC_DA_DataSet = new QTabWidget;
    PC_DA_DataSet->setObjectName(QStringLiteral("PC_DA_DataSet"));
    PC_DA_DataSet->addTab(TS_DA, QString());
    PC_DA_DataSet->addTab(TS_DataSet, QString());

    Splitter_Main = new QSplitter(Qt::Horizontal);
    Splitter_Main->setObjectName(QStringLiteral("Splitter_Main"));
    Splitter_Main->addWidget(Splitter_Dev);
    // Below the pages: what the SCL files changed since the last save.
    L_Revision = new QLabel;
    L_Revision->setObjectName(QStringLiteral("L_Revision"));
    L_Revision->setWordWrap(true);
    LB_Revision = new QTreeWidget;
    LB_Revision->setObjectName(QStringLiteral("LB_Revision"));
    LB_Revision->setColumnCount(4);
    LB_Revision->setRootIsDecorated(false);
    LB_Revision->setUniformRowHeights(true);
    LB_Revision->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_Revision->setEditTriggers(QAbstractItemView::NoEditTriggers);
    P_Revision = Column_Panel("P_Revision", {L_Revision, LB_Revision}, LB_Revision);
    // Stays hidden until Fill_Revision_List finds at least one difference.
    P_Revision->setVisible(false);
    Splitter_Table = new QSplitter(Qt::Vertical);
    Splitter_Table->setObjectName(QStringLiteral("Splitter_Table"));
    Splitter_Table->addWidget(PC_DA_DataSet);
    Splitter_Table->addWidget(P_Revision);
    Splitter_Table->setStretchFactor(0, 1);
    Splitter_Table->setChildrenCollapsible(false);
    Splitter_Table->setSizes({330, 140});
    Splitter_Main->addWidget(Splitter_Table);
    Splitter_Main->setStretchFactor(1, 1);
    // The device side starts at 320 pixels and the tables take the rest of Client_Width.
    Splitter_Main->setSizes({320, Client_Width - 320});
    Splitter_Main->setChildrenCollapsible(false);

    // Bottom: the buttons, left to right.
    Btn_OK = Make_Button(nullptr, "Btn_OK");
    Btn_Cancel = Make_Button(nullptr, "Btn_Cancel");
    Btn_AddVar = Make_Button(nullptr, "Btn_AddVar");
    Btn_RemoveVar = Make_Button(nullptr, "Btn_RemoveVar");
    Btn_MoveUp = Make_Button(nullptr, "Btn_MoveUp");
    Btn_ModeDown = Make_Button(nullptr, "Btn_ModeDown");
    Btn_Export = Make_Button(nullptr, "Btn_Export");
    Btn_Import = Make_Button(nullptr, "Btn_Import");
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("P_Button"));
    auto* button_layout = new QHBoxLayout(buttons);
    button_layout->setContentsMargins(0, 0, 0, 0);
    // Each button is at least Button_Width wide and none of them stretches.
    for (QPushButton* b :
         {Btn_OK, Btn_Cancel, Btn_AddVar, Btn_RemoveVar, Btn_MoveUp, Btn_ModeDown, Btn_Export, Btn_Import}) {
        b->setMinimumWidth(Button_Width);
        button_layout->addWidget(b);
    }
    // Beside the table buttons: it works on the rows of both tables.
    Btn_Fill_Addresses = Make_Button(nullptr, "Btn_Fill_Addresses");
    Btn_Fill_Addresses->setMinimumWidth(Button_Width);
    button_layout->addWidget(Btn_Fill_Addresses);
    button_layout->addStretch(1);

    auto* body_layout = new QVBoxLayout(Body);
    body_layout->setContentsMargins(8, 6, 8, 8);
    body_layout->setSpacing(6);
    body_layout->addWidget(Splitter_Main, 1);
    body_layout->addWidget(buttons);

    // Wiring.
    connect(Btn_Add_IEC_Device, &QPushButton::clicked, this, &TFIEC_61850_Access::Btn_Add_IEC_DeviceClick);
    connect(Btn_Remove_IEC_Device, &QPushButton::clicked, this, &TFIEC_61850_Access::Btn_Remove_IEC_DeviceClick);
    // The list reports -1 when it is cleared or loses its current row; only a real row shows a
    // tree.
    connect(LB_IEC_Devices, &QListWidget::currentRowChanged, this, [this](int p) {
        if (p >= 0)
            LB_IEC_DevicesClick(p);
    });
    connect(TV_IEC_Device, &QTreeView::clicked, this, &TFIEC_61850_Access::TV_IEC_DeviceClick);
    // A double click adds the leaf, as the add button does; the result tells whether anything was
    // picked.
    connect(TV_IEC_Device, &QTreeView::doubleClicked, this, &TFIEC_61850_Access::TV_IEC_DeviceAdd);
    // eventFilter handles Enter on the tree.
    TV_IEC_Device->installEventFilter(this);
    // Typing goes on while the tree is filtered: keystrokes that arrive
    // together are filtered once.
    Filter_Timer.setSingleShot(true);
    // With interval 0 the timer fires only once the pending events are handled. Each keystroke
    // restarts it, so a burst of typing filters the tree once.
    Filter_Timer.setInterval(0);
    connect(&Filter_Timer, &QTimer::timeout, this, &TFIEC_61850_Access::Apply_Tree_Filter);
    connect(E_Tree_Filter, &QLineEdit::textChanged, this, [this] { Filter_Timer.start(); });
    connect(FC_Menu, &QMenu::aboutToShow, this, &TFIEC_61850_Access::Fill_FC_Menu);
    // eventFilter keeps the FC menu open while its entries are ticked.
    FC_Menu->installEventFilter(this);
    connect(Btn_AddVar, &QPushButton::clicked, this, &TFIEC_61850_Access::Btn_AddVarClick);
    connect(Btn_RemoveVar, &QPushButton::clicked, this, &TFIEC_61850_Access::Btn_RemoveVarClick);
    // The two move buttons differ only in the direction passed to Btn_MoveClick.
    connect(Btn_MoveUp, &QPushButton::clicked, this, [this] { Btn_MoveClick(-1); });
    connect(Btn_ModeDown, &QPushButton::clicked, this, [this] { Btn_MoveClick(1); });
    connect(Btn_Fill_Addresses, &QPushButton::clicked, this, &TFIEC_61850_Access::Btn_Fill_AddressesClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFIEC_61850_Access::Btn_OKClick);
    // Goes through the overridden reject, which commits open editors and asks before discarding
    // changes.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The members shown are those of the data-set row the cursor is on,
    // however it got there.
    connect(ACG_DataSet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { Config.Show_DataSet_DAs(current.isValid() ? current.row() : -1); });
    // A click and activation (Enter or a double click) both jump to the row the difference belongs
    // to.
    connect(LB_Revision, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { LB_RevisionClick(LB_Revision->indexOfTopLevelItem(item)); });
    connect(LB_Revision, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { LB_RevisionClick(LB_Revision->indexOfTopLevelItem(item)); });
    Revision_Timer.setSingleShot(true);
    Revision_Timer.setInterval(0);
    connect(&Revision_Timer, &QTimer::timeout, this, &TFIEC_61850_Access::Fill_Revision_List);
    // Config may report many changes during a single step; the zero-interval timer rebuilds the
    // list once afterwards.
    Config.Revision_Changed = [this] { Revision_Timer.start(); };

    // Kept as a replaceable function, so the dialog can be driven without opening a file dialog.
    Choose_Scl_File = [this]() {
        // Shared by every instance for the whole run, and updated only when a file is picked, so a
        // cancelled dialog does not lose the last folder.
        static QString last_dir;
        const QString file = QFileDialog::getOpenFileName(this, State.Text(IEC_Access_Texts.Add_Device), last_dir,
                                                          QString::fromLatin1(Scl_Filter));
        if (!file.isEmpty())
            last_dir = QFileInfo(file).absolutePath();
        return file;
    };
    // Lets the user pick one IED from the names in an SCL file, with preselect as the suggested
    // entry.
    Choose_IED = [this](const QStringList& names, int preselect) {
        return TFIED_Choice::Choose(this, State, names, preselect);
    };
    Choose_Export_File = [this](const QString& proposal) { return Choose_Points_File(this, State, true, proposal); };
    Choose_Import_File = [this] { return Choose_Points_File(this, State, false); };
    // The buttons work on the table the user was last in, as Active_Table judges it.
    connect(Btn_Export, &QPushButton::clicked, this, [this] { Export_Points(Active_Table()); });
    connect(Btn_Import, &QPushButton::clicked, this, [this] { Import_Points(Active_Table()); });
    // Starts on the data sets, so Active_Table has an answer before either grid on that page had
    // focus.
    Last_DS_Grid = ACG_DataSet;
    // Clicking Export or Import takes the focus away from the grids. Tracking the last grid that
    // held focus (itself or one of its editors) tells which of the two tables on the data-set page
    // was meant.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (TGrid_View* g : {ACG_DataSet, ACG_DS_Vars})
            if (now && (now == g || g->isAncestorOf(now)))
                Last_DS_Grid = g;
    });

    // Undo: every change of the tables, the members and the device list is
    // a step of the window's stack.
    Undo_Stack = new QUndoStack(this);
    Undo_Stack->setObjectName(QStringLiteral("Undo_Stack"));
    // The undo and redo actions are given Finish_Edits to call, and are shared with the grids'
    // context menus below.
    Undo_Actions = std::make_unique<TUndo_Actions>(this, *Undo_Stack, State, [this] { Finish_Edits(); });
    Act_Undo = Undo_Actions->Undo;
    Act_Redo = Undo_Actions->Redo;
    // The title shows whether there are changes not yet saved, and changes when the stack reaches
    // or leaves its clean state.
    connect(Undo_Stack, &QUndoStack::cleanChanged, this, &TFIEC_61850_Access::Update_Title);
    for (const TTable t : {TTable::Variables, TTable::DataSets, TTable::Members}) {
        TGrid_View* view = View_Of(t);
        TGrid_Model* grid = view->Grid();
        // A single cell edit becomes its own step. Inside Step (Step_Depth above 0) the edit is
        // part of the enclosing step and is not recorded separately.
        connect(grid, &TGrid_Model::Row_Edited, this, [this, grid](int row, int column) {
            if (Step_Depth == 0)
                Record_Step(Edit_Step_Text(State, *grid, row, column));
        });
        // Changes a grid makes as a whole, such as a paste, run through Step, so they are undone
        // as one step.
        view->Set_Step_Recorder(
            [this](const QString& text, int, const std::function<void()>& change) { Step(text, change); });
        // Rows stand for objects picked from the tree: a paste fills them and adds none.
        view->Set_Paste_Max_Rows(0);
        // Actions are appended in export/import pairs; Set_Lang relies on even positions being
        // export actions.
        auto* export_action = new QAction(view);
        connect(export_action, &QAction::triggered, this, [this, t] { Export_Points(t); });
        auto* import_action = new QAction(view);
        connect(import_action, &QAction::triggered, this, [this, t] { Import_Points(t); });
        Table_Actions << export_action << import_action;
        view->Set_Context_Actions({Act_Undo, Act_Redo}, {export_action, import_action});
    }

    setMinimumSize(820, 420);
    resize(Client_Width, Client_Height);
}

// Writes every visible text in the current language. It can run again at any time, so it refills
// the device and revision lists, whose texts also depend on the language.
void TFIEC_61850_Access::Set_Lang()
{
    Update_Title();
    L_SW_Desc->setText(State.Text(IEC_Access_Texts.Desc));
    const auto set = [](QAbstractButton* b, const QString& caption, const QString& hint) {
        b->setText(caption);
        b->setToolTip(hint);
    };
    set(Btn_OK, State.Text(IEC_Access_Texts.OK), State.Text(IEC_Access_Texts.OK_Hint));
    set(Btn_Cancel, State.Text(IEC_Access_Texts.Cancel), State.Text(IEC_Access_Texts.Cancel_Hint));
    set(Btn_AddVar, State.Text(IEC_Access_Texts.Add_Var), State.Text(IEC_Access_Texts.Add_Var_Hint));
    set(Btn_RemoveVar, State.Text(IEC_Access_Texts.Remove_Var), State.Text(IEC_Access_Texts.Remove_Var_Hint));
    set(Btn_MoveUp, State.Text(IEC_Access_Texts.Move_Up), State.Text(IEC_Access_Texts.Move_Up_Hint));
    set(Btn_ModeDown, State.Text(IEC_Access_Texts.Move_Down), State.Text(IEC_Access_Texts.Move_Down_Hint));
    set(Btn_Add_IEC_Device, State.Text(IEC_Access_Texts.Add_Device), State.Text(IEC_Access_Texts.Add_Device_Hint));
    set(Btn_Remove_IEC_Device, State.Text(IEC_Access_Texts.Remove_Device),
        State.Text(IEC_Access_Texts.Remove_Device_Hint));
    set(Btn_Fill_Addresses, State.Text(Text_IEC_Fill_Addresses), State.Text(Text_IEC_Fill_Addresses_Hint));
    Btn_Fill_Addresses->setAccessibleName(State.Text(Text_IEC_Fill_Addresses));
    set(Btn_Export, State.Text(Text_Export), State.Text(Text_Export_Hint));
    set(Btn_Import, State.Text(Text_Import), State.Text(Text_Import_Hint));
    // Even positions are export actions and odd ones import actions, matching the pairs FormCreate
    // appended.
    for (int i = 0; i < Table_Actions.size(); ++i)
        Table_Actions[i]->setText(State.Text(i % 2 == 0 ? Text_Export : Text_Import));
    Undo_Actions->Set_Lang();
    TGrid_Model& vars = Config.DA_Rows;
    // Each grid gets a 40-pixel row-number column headed by its own text.
    vars.Set_Row_Number_Column(State.Text(IEC_Access_Texts.Var_Row_Number), 40);
    for (int c = 0; c < IEC_DA_Attr_Count; ++c) {
        vars.Set_Header(c, State.Text(IEC_Access_Texts.Var_Headers[c]));
        vars.Set_Hint(c, State.Text(IEC_Access_Texts.Var_Hints[c]));
    }
    PC_DA_DataSet->setTabText(PC_DA_DataSet->indexOf(TS_DA), State.Text(Text_IEC_Page_Variables));
    PC_DA_DataSet->setTabText(PC_DA_DataSet->indexOf(TS_DataSet), State.Text(Text_IEC_Page_DataSet));
    ACG_DA->setAccessibleName(State.Text(Text_IEC_Page_Variables));
    ACG_DataSet->setAccessibleName(State.Text(Text_IEC_Page_DataSet));
    ACG_DS_Vars->setAccessibleName(State.Text(Text_IEC_Members_Name));
    // The text numbers of these two grids follow each other: first is the row-number heading, and
    // column c takes text first + 1 + c.
    for (auto [grid, first] : {std::pair<TGrid_Model*, int>{&Config.DataSet_Rows, Text_IEC_DataSet_Headers},
                               std::pair<TGrid_Model*, int>{&Config.Member_Rows, Text_IEC_Member_Headers}}) {
        grid->Set_Row_Number_Column(State.Text(first), 40);
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->Set_Header(c, State.Text(first + 1 + c));
    }
    E_Tree_Filter->setPlaceholderText(State.Text(IEC_Access_Texts.Tree_Filter));
    E_Tree_Filter->setToolTip(State.Text(IEC_Access_Texts.Tree_Filter_Hint));
    E_Tree_Filter->setAccessibleName(State.Text(IEC_Access_Texts.Tree_Filter));
    Btn_FC_Filter->setToolTip(State.Text(IEC_Access_Texts.FC_Filter_Hint));
    Btn_FC_Filter->setAccessibleName(State.Text(IEC_Access_Texts.FC_Filter_Hint));
    LB_IEC_Devices->setAccessibleName(State.Text(IEC_Access_Texts.Devices_Name));
    TV_IEC_Device->setAccessibleName(State.Text(IEC_Access_Texts.Tree_Name));
    L_Revision->setText(State.Text(Text_IEC_Revision_Heading));
    LB_Revision->setAccessibleName(State.Text(Text_IEC_Revision_Heading));
    LB_Revision->setHeaderLabels({State.Text(Text_IEC_Revision_Table), State.Text(Text_IEC_DataSet_Headers),
                                  State.Text(Text_IEC_DataSet_Headers + 2), State.Text(Text_IEC_Revision_Change)});
    // Config uses this to word the texts it builds itself, such as the revision changes.
    Config.Set_Texts([this](int n) { return State.Text(n); });
    Fill_Device_List();
    Fill_Revision_List();
}

// FormShow runs on every showing, before the window appears. The window is placed only on the
// first showing, so a later showing keeps the size and place it had.
void TFIEC_61850_Access::showEvent(QShowEvent* event)
{
    FormShow();
    if (!Placed) {
        Placed = true;
        // The size and splitter places the user left last time, else the
        // stated size; never more than the screen holds.
        const TWindow_Place& place = State.IEC_Access_Place;
        // A width and height of 0 mean no place was kept yet. The splitter sizes are trusted only
        // together with a kept size and when all six are there (two per splitter, in the order
        // done() writes them).
        const bool known = place.Width > 0 && place.Height > 0;
        Place_Window(*this, place, QSize(Client_Width, Client_Height));
        if (known && place.Splitters.size() == 6) {
            Splitter_Main->setSizes(place.Splitters.mid(0, 2));
            Splitter_Dev->setSizes(place.Splitters.mid(2, 2));
            Splitter_DS->setSizes(place.Splitters.mid(4, 2));
        }
    }
    QDialog::showEvent(event);
    // Skeleton reports a file it could not read once the window is visible.
    Skeleton.Report_Load();
    if (!Load_Warnings.isEmpty())
        // After the window is up, so the box has a visible parent.
        QTimer::singleShot(0, this, &TFIEC_61850_Access::Show_Load_Report);
}

// Body is placed by hand below the title strip, with its height clamped at 0 for a window shorter
// than the title.
void TFIEC_61850_Access::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Title.Set_Width(width());
    Body->setGeometry(0, Title_Height, width(), std::max(0, height() - Title_Height));
}

// Runs on OK, on Cancel and on closing the window.
void TFIEC_61850_Access::done(int result)
{
    // Kept for the next showing and, through the settings, the next run.
    TWindow_Place& place = State.IEC_Access_Place;
    Keep_Window_Place(*this, place);
    // Six values, two per splitter: main, then devices, then data sets; showEvent reads them back
    // in this order.
    place.Splitters = Splitter_Main->sizes() + Splitter_Dev->sizes() + Splitter_DS->sizes();
    QDialog::done(result);
    // The steps hold devices and records that point into them.
    Undo_Stack->clear();
    Last = {};
    // The next showing loads the file afresh: the devices (a substation
    // file's IED can take a hundred megabytes) need not stay meanwhile.
    Tree_Model.Set_Device(nullptr);
    Tree_Device = -1;
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    Config.Clear();
    LB_IEC_Devices->clear();
}

// Loads the configuration from State.File_IEC_61850_Client and resets the tree, the filter and the
// undo stack. Whatever the user changed in an earlier showing was dropped by done().
void TFIEC_61850_Access::FormShow()
{
    L_SW_Code->setText(State.SW_Code);
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    Tree_Model.Set_Device(nullptr); // before the devices go
    Tree_Device = -1;
    E_Tree_Filter->clear();
    Filter_Timer.stop(); // the filter is set here, at once
    // The FC choice in Hidden_FCs survives between showings; only the text filter is emptied.
    Tree_Model.Set_Filter(QString(), Hidden_FCs);
    TIEC_Load_Report report;
    {
        TBusy busy;
        // The catalogue of SCL files lives under the project directory. The load replaces
        // everything Config held.
        report = Load_IEC_Access(State.File_IEC_61850_Client, IEC_Catalog_Dir(State.Dir_Project), Config);
    }
    // The first argument tells Skeleton whether the stored file was malformed.
    Skeleton.Loaded(report.Status == TXml_Status::Malformed, report.Message);
    Load_Warnings = report.Warnings;
    Fill_Device_List();
    PC_DA_DataSet->setCurrentWidget(TS_DA);
    // Nothing looks empty that is not: the first device that could be read
    // shows its tree, and the first data set its members.
    for (std::size_t p = 0; p < Config.List_IEC_Dev.size(); ++p)
        if (Config.List_IEC_Dev[p].Readable()) {
            // Setting the row emits currentRowChanged, which calls Show_Tree through the
            // connection made in FormCreate. Fill_Device_List left no current row, so the signal
            // always fires here.
            LB_IEC_Devices->setCurrentRow(static_cast<int>(p));
            break;
        }
    // Grid coordinates run one above table positions in both directions: grid cell (1,1) is row 0
    // and column 0 of the table.
    ACG_DataSet->Set_Current_Cell(1, 1);
    Config.Show_DataSet_DAs(ACG_DataSet->Current_Grid_Row() - 1);
    // The list is there as the window opens, not a moment later.
    Revision_Timer.stop();
    Fill_Revision_List();
    // What was loaded is where undo stops.
    Undo_Stack->clear();
    // Last must match the loaded tables, or the first edit would also record the load as part of
    // its step.
    Last = Config.Tables();
    Update_Title();
}

// Rebuilds the difference list from Config.Revision() and shows the panel only when the list has
// entries. Row numbers are shown from 1; a member is shown as its data set row and its place in
// the member list, such as "3 / 2" for member 1 of data set row 2.
void TFIEC_61850_Access::Fill_Revision_List()
{
    const std::vector<TIEC_Difference>& report = Config.Revision();
    const TIEC_Text_Of text_of = [this](int n) { return State.Text(n); };
    LB_Revision->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(report.size()));
    for (const TIEC_Difference& d : report) {
        QString table;
        QString row = QString::number(d.Row + 1);
        if (d.Table == TIEC_Difference::TTable::Variables) {
            table = State.Text(Text_IEC_Page_Variables);
        } else if (!d.Is_Member()) {
            table = State.Text(Text_IEC_Page_DataSet);
        } else {
            table = State.Text(Text_IEC_Members_Name);
            row += QStringLiteral(" / ") + QString::number(d.Member + 1);
        }
        const QString change = IEC_Difference_Change(d, text_of);
        auto* item = new QTreeWidgetItem({table, row, d.Reference, change});
        item->setToolTip(2, d.Reference);
        item->setToolTip(3, change);
        items.append(item);
    }
    LB_Revision->addTopLevelItems(items);
    // The reference is what the user looks for: never cut while there is room.
    if (!items.isEmpty())
        for (int c = 0; c < 3; ++c)
            LB_Revision->resizeColumnToContents(c);
    P_Revision->setVisible(!items.isEmpty());
}

// Opens the page of the clicked difference and moves the cursor to the reference cell of its row.
// For a member it also moves to the member's row in the member grid.
void TFIEC_61850_Access::LB_RevisionClick(int entry)
{
    const std::vector<TIEC_Difference>& report = Config.Revision();
    if (entry < 0 || entry >= static_cast<int>(report.size()))
        return;
    // A copy: moving the cursor below shows other members and may change what Config holds while d
    // is still in use.
    const TIEC_Difference d = report[static_cast<std::size_t>(entry)];
    if (d.Table == TIEC_Difference::TTable::Variables) {
        PC_DA_DataSet->setCurrentWidget(TS_DA);
        ACG_DA->Set_Current_Cell(d.Row + 1, IEC_Col(DA::Reference) + 1);
        return;
    }
    PC_DA_DataSet->setCurrentWidget(TS_DataSet);
    // This moves the data-set cursor, whose currentRowChanged connection shows that data set's
    // members before the member cursor is set below.
    ACG_DataSet->Set_Current_Cell(d.Row + 1, IEC_Col(DS::Reference) + 1); // shows its members
    if (d.Is_Member())
        ACG_DS_Vars->Set_Current_Cell(d.Member_Row + 1, IEC_Col(TIEC_Member_Attr::Reference) + 1);
}

void TFIEC_61850_Access::Update_Title()
{
    setWindowTitle(Modified_Title(State.Text(IEC_Access_Texts.Caption), *Undo_Stack));
}

// Commits any text still open in a cell editor, so checks, saves, undo and file operations see
// what the user typed.
void TFIEC_61850_Access::Finish_Edits()
{
    ACG_DA->Finish_Edit();
    ACG_DataSet->Finish_Edit();
    ACG_DS_Vars->Finish_Edit();
}

// Cancel, Escape and the close button all end here. May_Discard decides whether unsaved changes
// may be dropped; if not, the window stays open.
void TFIEC_61850_Access::reject()
{
    Finish_Edits();
    if (May_Discard(this, *Undo_Stack, State))
        QDialog::reject();
}

// Runs change as one undo step. Nested calls and cell edits inside it add to the outer step, and
// only the outermost call records it.
void TFIEC_61850_Access::Step(const QString& text, const std::function<void()>& change)
{
    ++Step_Depth;
    change();
    if (--Step_Depth == 0)
        Record_Step(text);
}

// Compares the tables now with the snapshot Last and pushes the difference as one command. Last is
// replaced even when nothing changed, so the next step is measured from here.
void TFIEC_61850_Access::Record_Step(const QString& text, TDevice_Step device, int p, TIEC_Dev_Entry entry)
{
    TIEC_Access_Config::TTables now = Config.Tables();
    TIEC_Access_Config::TTables_Change change = TIEC_Access_Config::Tables_Change(Last, now);
    Last = std::move(now);
    // An empty table change is still pushed when a device was added or removed, since the device
    // itself is the step.
    if (change.Empty() && device == TDevice_Step::None)
        return;
    Undo_Stack->push(new TIEC_Step_Command(*this, text, std::move(change), device, p, std::move(entry)));
}

// Called by each undo and redo; the device list is refilled only when a device came or went.
void TFIEC_61850_Access::Steps_Applied(bool devices_changed)
{
    Last = Config.Tables();
    if (devices_changed)
        Fill_Device_List();
}

// Keeps Tree_Device on the same device while the list shrinks. With the tree on device 3, taking
// device 1 moves the tree's index to 2; taking device 3 itself empties the tree and forgets the
// pick, which pointed into that device.
void TFIEC_61850_Access::Device_Taken(int p)
{
    // The tree must never show a device that is gone.
    if (Tree_Device == p) {
        Tree_Model.Set_Device(nullptr);
        Tree_Device = -1;
        Selected_IEC_DA = nullptr;
        Selected_IEC_DS = nullptr;
    } else if (Tree_Device > p) {
        --Tree_Device;
    }
}

// A device put at p pushes the devices from p on one place down. With the tree on device 2,
// putting a device at 2 moves the tree's index to 3.
void TFIEC_61850_Access::Device_Put(int p)
{
    if (Tree_Device >= p)
        ++Tree_Device;
}

TGrid_View* TFIEC_61850_Access::View_Of(TTable t) const
{
    return t == TTable::Variables ? ACG_DA : t == TTable::DataSets ? ACG_DataSet : ACG_DS_Vars;
}

// The variables page means the variables table. On the data-set page it is whichever of the two
// grids last held focus.
TFIEC_61850_Access::TTable TFIEC_61850_Access::Active_Table() const
{
    if (PC_DA_DataSet->currentWidget() == TS_DA)
        return TTable::Variables;
    return Last_DS_Grid == ACG_DS_Vars ? TTable::Members : TTable::DataSets;
}

// Writes one table as CSV with ';' as separator to a file the user picks, proposing a name per
// table. No file chosen, or no chooser set, means nothing is written.
void TFIEC_61850_Access::Export_Points(TTable t)
{
    Finish_Edits();
    // Indexed by the table's value, so the order here must follow Variables, DataSets, Members.
    const char* const names[] = {"IEC_Variables.csv", "IEC_DataSets.csv", "IEC_Members.csv"};
    const QString file = Choose_Export_File ? Choose_Export_File(QString::fromLatin1(names[int(t)])) : QString();
    if (file.isEmpty())
        return;
    const QByteArray csv = t == TTable::Variables  ? Export_IEC_Variables(Config, u';')
                           : t == TTable::DataSets ? Export_IEC_DataSets(Config, u';')
                                                   : Export_IEC_Members(Config, u';');
    Write_Points_File(this, file, csv);
}

// Reads a CSV file into one table, either replacing it or appending to it, as the user answers.
// The import is checked as a whole first: with any errors, the errors are shown and nothing
// changes. Otherwise the import is applied as one undo step.
void TFIEC_61850_Access::Import_Points(TTable t)
{
    Finish_Edits();
    QString file;
    QByteArray csv;
    if (!Choose_And_Read_Points_File(this, Choose_Import_File, file, csv))
        return;
    const auto members = [this] {
        qsizetype n = 0;
        for (const TIEC_Access_Config::TDataSet& record : Config.List_DataSet())
            n += qsizetype(record.List_DAs.size());
        return n;
    };
    // A grid with no entries in its index column counts as empty, whatever rowCount says, so the
    // user is not asked whether to append to nothing.
    const auto rows_of = [](const TGrid_Model& grid, int index_column) {
        return IEC_Has_Entries(grid, index_column) ? qsizetype(grid.rowCount()) : 0;
    };
    qsizetype before = 0;
    switch (t) {
    case TTable::Variables:
        before = rows_of(Config.DA_Rows, IEC_Col(DA::Index));
        break;
    case TTable::DataSets:
        before = rows_of(Config.DataSet_Rows, IEC_Col(DS::Index));
        break;
    case TTable::Members:
        before = members();
        break;
    }
    // No value means the user cancelled. The question about appending is only offered when the
    // table already has rows.
    const std::optional<bool> append = Ask_Import_Append(this, State, before > 0);
    if (!append)
        return;
    // The step text counts only the rows the import adds. With 5 rows kept and 8 in import.Rows,
    // the text shows 3; when the table is replaced, kept is 0 and all 8 are counted.
    const qsizetype kept = *append ? before : 0;
    const QString text = State.Text(Text_Undo_Import);
    switch (t) {
    case TTable::Variables: {
        const TIEC_Variables_Import import =
            Import_IEC_Variables(csv, Config, *append, Read_Decimal_Separator(), State);
        if (!import.Ok())
            return Show_Import_Faults(this, State, file, import.Errors);
        PC_DA_DataSet->setCurrentWidget(TS_DA);
        Step(text.arg(import.Rows.size() - kept), [&] { Apply_IEC_Variables(Config, import); });
        break;
    }
    case TTable::DataSets: {
        const TIEC_DataSets_Import import = Import_IEC_DataSets(csv, Config, *append);
        if (!import.Ok())
            return Show_Import_Faults(this, State, file, import.Errors);
        PC_DA_DataSet->setCurrentWidget(TS_DataSet);
        Step(text.arg(import.Rows.size() - kept), [&] { Apply_IEC_DataSets(Config, import); });
        break;
    }
    case TTable::Members: {
        const TIEC_Members_Import import = Import_IEC_Members(csv, Config, *append);
        if (!import.Ok())
            return Show_Import_Faults(this, State, file, import.Errors);
        // Members are counted over all data sets, as before was, so the difference is the number
        // of members added.
        qsizetype after = 0;
        for (const auto& list : import.Members)
            after += qsizetype(list.size());
        PC_DA_DataSet->setCurrentWidget(TS_DataSet);
        Step(text.arg(after - kept), [&] { Apply_IEC_Members(Config, import); });
        break;
    }
    }
}

void TFIEC_61850_Access::Show_Load_Report()
{
    Show_Message(this, TMessage_Kind::Warning,
                 State.Text(IEC_Access_Texts.Catalogue_Unreadable) + QStringLiteral("\n\n") +
                     Load_Warnings.join(QLatin1Char('\n')));
}

// Rebuilds the list from Config.List_IEC_Dev and leaves no row current. Signals are blocked so
// clearing and refilling do not show and hide trees on the way; a caller that wants a tree sets
// the current row afterwards.
void TFIEC_61850_Access::Fill_Device_List()
{
    LB_IEC_Devices->blockSignals(true);
    LB_IEC_Devices->clear();
    for (const TIEC_Dev_Entry& e : Config.List_IEC_Dev) {
        // A device without an IED name is shown by its file name.
        QString text = e.IED_Name().isEmpty() ? e.File_Name : e.IED_Name();
        auto* item = new QListWidgetItem(LB_IEC_Devices);
        if (e.Readable()) {
            // The address the rows of this IED get, as its file gives it.
            if (const QString ip = e.Device->IP_Address(); !ip.isEmpty())
                text += QStringLiteral(" (") + ip + QLatin1Char(')');
            item->setToolTip(e.File_Name);
        } else {
            // Text number chosen by whether the entry is Missing or unreadable for another reason;
            // the tooltip gives the problem.
            text += QLatin1Char(' ') + State.Text(e.State == TIEC_Dev_Entry::TState::Missing ? 1265 : 1266);
            item->setToolTip(e.Problem);
            item->setForeground(QColor(128, 128, 128));
        }
        item->setText(text);
    }
    LB_IEC_Devices->setCurrentRow(-1);
    LB_IEC_Devices->blockSignals(false);
}

void TFIEC_61850_Access::LB_IEC_DevicesClick(int p)
{
    if (p < 0 || p >= static_cast<int>(Config.List_IEC_Dev.size()))
        return;
    Show_Tree(p);
}

// Shows the tree of device p, or an empty tree when p is out of range or the device cannot be
// read. The pick is forgotten because it pointed into the device shown before.
void TFIEC_61850_Access::Show_Tree(int p)
{
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    Tree_Device = p;
    const TIEC_Dev_Entry* e = p >= 0 && p < static_cast<int>(Config.List_IEC_Dev.size())
                                  ? &Config.List_IEC_Dev[static_cast<std::size_t>(p)]
                                  : nullptr;
    // The model keeps a pointer into the configuration's device, which is why every removal and
    // every load first sets it to nullptr.
    Tree_Model.Set_Device(e && e->Readable() ? e->Device.get() : nullptr);
    Expand_Tree();
}

void TFIEC_61850_Access::Apply_Tree_Filter()
{
    Tree_Model.Set_Filter(E_Tree_Filter->text().trimmed(), Hidden_FCs);
    // "FC*" marks a button whose menu hides at least one functional constraint.
    Btn_FC_Filter->setText(Hidden_FCs.isEmpty() ? QStringLiteral("FC") : QStringLiteral("FC*"));
    Expand_Tree();
}

// Expands the nodes the model lists after a reset or filter, then selects the pick and scrolls to
// it if the filter still shows it.
void TFIEC_61850_Access::Expand_Tree()
{
    // Right after the model's reset the view only notes what to expand and
    // lays the tree out once, at the next paint.
    const QModelIndexList expand = Tree_Model.Expand_List();
    for (const QModelIndex& i : expand)
        TV_IEC_Device->expand(i);
    // The pick stays in sight while it is shown.
    QModelIndex pick;
    if (Selected_IEC_DA)
        pick = Tree_Model.Index_Of(*Selected_IEC_DA);
    else if (Selected_IEC_DS)
        pick = Tree_Model.Index_Of(*Selected_IEC_DS);
    if (pick.isValid()) {
        TV_IEC_Device->selectionModel()->setCurrentIndex(pick, QItemSelectionModel::ClearAndSelect);
        TV_IEC_Device->scrollTo(pick);
    }
}

// Rebuilt each time the menu opens, from the functional constraints of the shown device.
// Constraints hidden earlier stay listed even when this device lacks them, so they can still be
// shown again. An empty constraint is listed as "(-)".
void TFIEC_61850_Access::Fill_FC_Menu()
{
    FC_Menu->clear();
    QAction* all = FC_Menu->addAction(State.Text(IEC_Access_Texts.Show_All_FCs));
    connect(all, &QAction::triggered, this, [this] {
        Hidden_FCs.clear();
        Apply_Tree_Filter();
    });
    FC_Menu->addSeparator();
    QStringList fcs = Tree_Model.Device_FCs();
    for (const QString& fc : Hidden_FCs)
        if (!fcs.contains(fc))
            fcs << fc;
    for (const QString& fc : fcs) {
        QAction* a = FC_Menu->addAction(fc.isEmpty() ? QStringLiteral("(-)") : fc);
        a->setCheckable(true);
        a->setChecked(!Hidden_FCs.contains(fc));
        // removeAll before the append means each constraint is in Hidden_FCs at most once,
        // whatever order the toggles come in.
        connect(a, &QAction::toggled, this, [this, fc](bool shown) {
            Hidden_FCs.removeAll(fc);
            if (!shown)
                Hidden_FCs << fc;
            Apply_Tree_Filter();
        });
    }
}

// Only a data attribute with no attributes below it, or a data set, can be picked. A click
// anywhere else clears the pick, so the add button does nothing.
void TFIEC_61850_Access::TV_IEC_DeviceClick(const QModelIndex& index)
{
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    if (const TIEC_DA* a = Tree_Model.DA(index); a && a->List_DA().empty())
        Selected_IEC_DA = a;
    else if (const TIEC_DataSet* ds = Tree_Model.DataSet(index))
        Selected_IEC_DS = ds;
}

// Returns whether the index was a leaf that could be added.
bool TFIEC_61850_Access::TV_IEC_DeviceAdd(const QModelIndex& index)
{
    TV_IEC_DeviceClick(index);
    if (!Selected_IEC_DA && !Selected_IEC_DS)
        return false;
    Btn_AddVarClick();
    return true;
}

bool TFIEC_61850_Access::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a leaf of the tree adds it, as a double click does; on other
    // nodes it keeps its meaning (nothing here, and never the dialog's OK).
    if (watched == TV_IEC_Device && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TV_IEC_DeviceAdd(TV_IEC_Device->currentIndex());
            return true;
        }
    }
    // The functional constraints are ticked one after another: a tick keeps
    // the menu open (by mouse, Space or Enter); "all" and Escape close it.
    if (watched == FC_Menu) {
        QAction* a = nullptr;
        if (event->type() == QEvent::MouseButtonRelease)
            a = FC_Menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
                a = FC_Menu->activeAction();
        }
        // Toggling here and eating the event keeps Qt from triggering the action, which would
        // close the menu. The "all" entry is not checkable, so it still triggers normally and
        // closes the menu.
        if (a && a->isCheckable() && a->isEnabled()) {
            a->toggle();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// New rows belong to the device whose tree is shown, or to -1 when no tree is shown.
int TFIEC_61850_Access::Add_Index() const
{
    return Tree_Device;
}

// Adds the picked attribute as a variable row, or the picked data set as a data-set row, and
// records the addition as one step.
void TFIEC_61850_Access::Btn_AddVarClick()
{
    ACG_DA->Finish_Edit();
    ACG_DataSet->Finish_Edit();
    ACG_DS_Vars->Finish_Edit();
    if (Selected_IEC_DA) {
        PC_DA_DataSet->setCurrentWidget(TS_DA);
        // Raised while Config adds the row, so Row_Edited signals from filling its cells are not
        // recorded as steps of their own.
        ++Step_Depth;
        const int row = Config.Add_DA(Add_Index(), *Selected_IEC_DA);
        --Step_Depth;
        Record_Step(State.Text(Text_Undo_Add_Row).arg(row + 1));
        // The user types the row's settings next: the cursor waits there.
        ACG_DA->Set_Current_Cell(row + 1, static_cast<int>(DA::IPAddress) + 1);
        ACG_DA->setFocus();
    } else if (Selected_IEC_DS) {
        PC_DA_DataSet->setCurrentWidget(TS_DataSet);
        ++Step_Depth;
        const int row = Config.Add_DataSet(Add_Index(), *Selected_IEC_DS);
        --Step_Depth;
        Record_Step(State.Text(Text_Undo_Add_Row).arg(row + 1));
        ACG_DataSet->Set_Current_Cell(row + 1, static_cast<int>(DS::IPAddress) + 1);
        ACG_DataSet->setFocus();
        // The new data set's members are shown at once, without waiting for the cursor signal.
        Config.Show_DataSet_DAs(row);
    }
}

void TFIEC_61850_Access::Btn_RemoveVarClick()
{
    Finish_Edits();
    if (PC_DA_DataSet->currentWidget() == TS_DA) {
        const int row = ACG_DA->Current_Grid_Row();
        // The grid row is the 1-based row number the user sees, and one above the table row Config
        // removes.
        Step(State.Text(Text_Undo_Remove_Row).arg(row), [&] { Config.Remove_DA_Row(row - 1); });
    } else {
        const int row = ACG_DataSet->Current_Grid_Row();
        Step(State.Text(Text_Undo_Remove_Row).arg(row), [&] { Config.Remove_DataSet_Row(row - 1); });
    }
}

// Moves the current row of the visible table by delta (-1 up, 1 down), and the cursor follows it.
void TFIEC_61850_Access::Btn_MoveClick(int delta)
{
    const bool vars = PC_DA_DataSet->currentWidget() == TS_DA;
    TGrid_View* view = vars ? ACG_DA : ACG_DataSet;
    view->Finish_Edit();
    // Column 0 is the row-number column, so the cursor lands on the first data column instead.
    const int column = std::max(1, view->Current_Grid_Column());
    const int from = view->Current_Grid_Row() - 1;
    int to = -1;
    // to stays -1 when Config refuses the move, for instance at either end of the table, and the
    // cursor then stays put.
    Step(State.Text(Text_Undo_Move_Row).arg(from + 1).arg(from + 1 + delta),
         [&] { to = vars ? Config.Move_DA_Row(from, delta) : Config.Move_DataSet_Row(from, delta); });
    if (to >= 0)
        view->Set_Current_Cell(to + 1, column);
}

void TFIEC_61850_Access::Btn_Fill_AddressesClick()
{
    // Typing still open in a cell counts: an address typed there stays.
    ACG_DA->Finish_Edit();
    ACG_DataSet->Finish_Edit();
    // Works on both tables at once; the change it makes reaches the undo stack through the grids'
    // edit signals.
    Config.Fill_Addresses();
}

// Imports an SCL file into the catalogue and the device list, asking about overwriting and about
// which IED to take through the hooks. Only an added device becomes an undo step; a failure shows
// its message, and any other status ends without a change.
void TFIEC_61850_Access::Btn_Add_IEC_DeviceClick()
{
    const QString file = Choose_Scl_File ? Choose_Scl_File() : QString();
    if (file.isEmpty())
        return;
    TScl_Import_Hooks hooks;
    hooks.Ask_Overwrite = [this] {
        // Yes and No pass on the answer; any other answer, such as closing the box, cancels the
        // import.
        switch (Show_Message(this, TMessage_Kind::Confirm_Cancel, QString::fromLatin1(Overwrite_Question))) {
        case TMessage_Answer::Yes:
            return TScl_Overwrite::Yes;
        case TMessage_Answer::No:
            return TScl_Overwrite::No;
        default:
            return TScl_Overwrite::Cancel;
        }
    };
    hooks.Choose_IED = [this](const QStringList& names, int preselect) {
        // Without a chooser the preselected IED is taken.
        return Choose_IED ? Choose_IED(names, preselect) : preselect;
    };
    TScl_Import_Result r;
    {
        TBusy busy;
        r = Import_Scl_File(Config, IEC_Catalog_Dir(State.Dir_Project), file, hooks);
    }
    if (r.Status == TScl_Import_Result::TStatus::Failed) {
        Show_Message(this, TMessage_Kind::Error, r.Message);
        return;
    }
    if (r.Status != TScl_Import_Result::TStatus::Added)
        return;
    // The device is already in the list. The step's first redo is skipped, and its first undo
    // takes the device out again.
    Record_Step(State.Text(Text_Undo_Add_Device).arg(Config.List_IEC_Dev[size_t(r.Device)].IED_Name()),
                TDevice_Step::Added, r.Device);
    // The new device is chosen and its tree shown, so what is picked next
    // clearly belongs to it.
    Fill_Device_List();
    LB_IEC_Devices->setCurrentRow(r.Device);
}

// Removes the selected device unless Config reports it in use, and keeps the removed entry inside
// the undo step so undo can put it back.
void TFIEC_61850_Access::Btn_Remove_IEC_DeviceClick()
{
    const QListWidgetItem* item = LB_IEC_Devices->currentItem();
    if (!item || !item->isSelected())
        return;
    const int p = LB_IEC_Devices->row(item);
    if (Config.Device_In_Use(p))
        return;
    // The tree must never show a device that is gone.
    if (Tree_Device == p) {
        Tree_Model.Set_Device(nullptr);
        Tree_Device = -1;
    }
    const QString name = Config.List_IEC_Dev[size_t(p)].IED_Name();
    TIEC_Dev_Entry removed;
    // The entry taken out lands in removed, and from there moves into the step.
    if (!Config.Remove_Device(p, &removed))
        return;
    Record_Step(State.Text(Text_Undo_Remove_Device).arg(name), TDevice_Step::Removed, p, std::move(removed));
    // Keeps the tree on the same device once the ones above it have moved up a place.
    if (Tree_Device > p)
        --Tree_Device;
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    Fill_Device_List();
}

// Checks only the variable rows, using the decimal separator the user reads numbers with; on
// failure it shows the message and returns false.
bool TFIEC_61850_Access::Controllo_dati()
{
    const TIEC_Check_Result r = ::Controllo_dati(Config.DA_Rows, Read_Decimal_Separator());
    if (r.Passed())
        return true;
    Show_Message(this, TMessage_Kind::Error, IEC_Check_Message(State, r));
    return false;
}

void TFIEC_61850_Access::Btn_OKClick()
{
    // OK by keyboard moves no focus: commit open editors so the check and the
    // file see what the user typed.
    Finish_Edits();
    // Skeleton runs the check first and calls the saver only if it passes. The flag it passes
    // tells Save_IEC_Access whether to keep entries it could not read.
    Skeleton.Confirm([this] { return Controllo_dati(); },
                     [this](bool keep_unreadable) {
                         Save_IEC_Access(State.File_IEC_61850_Client, Config, keep_unreadable);
                         // The check sees each row; limits of the image as a whole
                         // (members of a data set, the size of bank 2, an empty fc)
                         // only the compiler knows. The file stays saved: the user
                         // may mend it later.
                         if (const QString fault = IEC_Compile_Fault(State.File_IEC_61850_Client); !fault.isEmpty())
                             Show_Message(this, TMessage_Kind::Warning,
                                          State.Text(Text_IEC_Not_Compilable) + QStringLiteral("\n\n") + fault);
                     });
}
