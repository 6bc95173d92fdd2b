/*
 * Builds and runs the dialog that edits the gateway's communication parameters in ParGen.xml. One
 * row table, Field_Rows, drives creation, texts and layout. Create_Fields turns each row into
 * widgets and records them in Field_Of by element, in Chains for "." navigation, and in IP_Rows or
 * MSTP_Rows for the two BACnet arrangements; a static_assert checks that every element has exactly
 * one field. Each show reloads the file into the fields under the Loading guard, then resets
 * Committed (the last committed text per element) and the undo stack. From then on Field_Done
 * turns each finished edit into a TParGen_Field_Command, whose undo and redo write back through
 * Put_Field_Value. OK reads the fields once, checks them and saves through Step.
 */
#include "UParGen.h"

#include "ParGen_Check.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UMessage.h"
#include "UStyle.h"
#include "UTitle_Panel.h"
#include "Window_Texts.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QValidator>
#include <QWheelEvent>

using E = TParGen_Element;

// One field edit. Picks of the same list in a row are one step (stepping
// through a list with the arrow keys picks each item on the way); a step
// that ends where it began goes.
class TParGen_Field_Command : public QUndoCommand
{
public:
    // Before and After are texts as Field_Value gives them: the line edit's text, a list's item
    // index in decimal, or "1"/"0" for a check box. list marks a drop-down, whose consecutive
    // picks merge into one step.
    TParGen_Field_Command(TFParGen& window, E element, QString before, QString after, const QString& text, bool list)
        : QUndoCommand(text), Window(window), Element(element), Before(std::move(before)), After(std::move(after)),
          List(list)
    {}
    // QUndoStack only tries to merge commands with equal ids other than -1. Text fields and check
    // boxes therefore never merge, and each list merges only with its own latest step.
    int id() const override { return List ? static_cast<int>(Element) : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* o = static_cast<const TParGen_Field_Command*>(other);
        if (o->Element != Element)
            return false;
        // The merged step keeps its own Before and takes the newer After. Example: the type list
        // goes 0 to 1, then 1 to 0. That leaves Before "0" and After "0", so the step is marked
        // obsolete, QUndoStack drops it, and the stack can turn clean again.
        After = o->After;
        setObsolete(After == Before);
        return true;
    }
    // Put_Field_Value writes the widget with its signals blocked and updates Committed. Undoing
    // therefore pushes no new step and leaves the baseline at the restored text.
    void undo() override { Window.Put_Field_Value(Element, Before); }
    void redo() override
    {
        // push() calls redo() at once, but the field already shows After because the user just
        // made that edit. The first call is skipped; only later redos write the value back.
        if (Made)
            Made = false;
        else
            Window.Put_Field_Value(Element, After);
    }

private:
    TFParGen& Window;
    E Element;
    QString Before;
    QString After;
    bool List;
    bool Made = true;
};

namespace {

// The dialog's first size in pixels; showEvent may lower the height to fit the screen.
constexpr int Client_Width = 460;
constexpr int Client_Height = 700;
// Title panel and button strip heights; Layout_Frame gives the scroll area what lies between them.
constexpr int Title_Height = 69;
constexpr int Buttons_Height = 40;
constexpr int Label_Left = 14;
constexpr int Label_Width = 170;
constexpr int Label_Below_Field = 3; // a label's text sits level with its field's
// Fields start right of the labels, which end at 14 + 170 = 184.
constexpr int Field_Left = 191;
constexpr int Field_Width = 238;
constexpr int Field_Height = 21;
constexpr int Check_Height = 19;
// Four address fields, each 55 wide, at steps of 61. The 6 pixels between each pair hold a dot
// (Make_Dot).
constexpr int Octet_Lefts[4] = {191, 252, 313, 374};
constexpr int Octet_Width = 55;
// Vertical distance between rows. RePosition_Object_BACnet_Slave uses it to stack the MS/TP rows
// and to place the description check box.
constexpr int Row_Step = 28;

// How a row of the window edits its element.
enum class TField_Kind {
    Edit,   // a label and one edit field
    List,   // a label and one drop-down list of fixed items
    Octets, // a label (or none) and four address fields: elements Element .. Element + 3
    Check,  // a check box, which is its own caption
};

// The value indexes the panels array in Create_Fields and Chains, so its order must match theirs.
enum class TPanel { IEC61850_Client, BACnet_Slave };

// Which arrangement of the BACnet panel shows the row (RePosition_Object_BACnet_Slave).
enum class TShown { Always, BACnet_IP, BACnet_MSTP };

} // namespace

// One row of the window: what it edits, where it stands, its texts, and the
// window's members that receive its controls.
struct TFParGen::TField_Row
{
    using TLabel_Member = QLabel* TFParGen::*;
    using TEdit_Member = QLineEdit* TFParGen::*;
    using TList_Member = QComboBox* TFParGen::*;
    using TCheck_Member = QCheckBox* TFParGen::*;

    // First element the row edits. An Octets row also covers the next three, so those enum values
    // must follow one another.
    E Element;
    TField_Kind Kind;
    TPanel Panel;
    TShown Shown;
    const char* Name; // object name of the field; address fields add "1" to "4"
    int Top;          // top of the field in its panel (check boxes: of the box);
                      // the MS/TP rows are placed when that arrangement is shown
    int Caption;      // slot of the label's or check box's text; -1: none
    // Points to one slot, or, for Octets, to four slots read as Hint[0] to Hint[3].
    const int* Hint;  // slot of the hint; address fields: the four slots
    // Pointers to the dialog's members, written through this->* in Create_Fields, so one loop
    // fills every named member. Null means the row has no such control.
    TLabel_Member Label = nullptr;
    TEdit_Member Edits[4] = {}; // Edit: [0]; Octets: all four
    TList_Member List = nullptr;
    TCheck_Member Check = nullptr;
    const char* Items = nullptr; // List: its items, separated by "|"
    int Width = 0;               // Check: width of the box
    int Max_Length = 0;          // Edit: 0 for no limit
    bool Digits_Only = false;    // Edit: typing takes digits only
    bool Lower_Case = false;     // Edit: typed letters turn to lower case
};

namespace {

using K = TField_Kind;
using S = TShown;

// Number of consecutive elements a row edits.
constexpr int Elements_Of(const TFParGen::TField_Row& row)
{
    return row.Kind == K::Octets ? 4 : 1;
}

// Every element of ParGen.xml has exactly one field, and each row names the
// members its kind needs.
constexpr bool Rows_Bind_Every_Element_Once(std::span<const TFParGen::TField_Row> rows)
{
    // Counts per element. The static_assert in Field_Rows evaluates this at compile time, so a
    // table that skips, repeats or overruns an element does not build.
    int count[ParGen_Count] = {};
    for (const TFParGen::TField_Row& row : rows) {
        for (int i = 0; i < Elements_Of(row); ++i) {
            const int e = static_cast<int>(row.Element) + i;
            // The range test comes before the increment, so a row near the end cannot index past
            // count. Example: an Octets row starting at BACnet_Desc_Chars_Limit (40) would reach
            // 43.
            if (e >= ParGen_Count || ++count[e] != 1)
                return false;
            if ((row.Kind == K::Edit || row.Kind == K::Octets) && !row.Edits[i])
                return false;
        }
        if ((row.Kind == K::List && (!row.List || !row.Items)) || (row.Kind == K::Check && !row.Check))
            return false;
        if ((row.Kind == K::Edit || row.Kind == K::List) && !row.Label)
            return false;
    }
    // This second pass catches elements that no row covers, which the first loop cannot see.
    for (int c : count)
        if (c != 1)
            return false;
    return true;
}

// Typed and pasted letters turn to lower case, as the device names require.
class TLower_Case_Validator : public QValidator
{
public:
    using QValidator::QValidator;
    // Always Acceptable. QLineEdit keeps the rewritten input, so pasted text is lowered too.
    // Length is limited separately by setMaxLength.
    State validate(QString& input, int&) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

QLabel* Make_Label(QWidget* parent, int top)
{
    auto* l = new QLabel(parent);
    l->setGeometry(Label_Left, top, Label_Width, 16);
    return l;
}

QLineEdit* Make_Edit(QWidget* parent, int left, int top, int width, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(left, top, width, Field_Height);
    return e;
}

// The dot fills the gap right of the field at left_field: x = left + 55, width 252 − 191 − 55 = 6.
// It is lowered 2 pixels to sit on the text line.
QLabel* Make_Dot(QWidget* parent, int left_field, int top)
{
    auto* d = new QLabel(QStringLiteral("."), parent);
    d->setAlignment(Qt::AlignCenter);
    d->setGeometry(left_field + Octet_Width, top + 2, Octet_Lefts[1] - Octet_Lefts[0] - Octet_Width, 18);
    return d;
}

// When a row sets both Digits_Only and Lower_Case, Digits_Only wins. A Max_Length of 0 keeps
// QLineEdit's own limit. The validator is parented to the edit and goes with it.
void Apply_Limits(QLineEdit* e, const TFParGen::TField_Row& row)
{
    if (row.Max_Length > 0)
        e->setMaxLength(row.Max_Length);
    if (row.Digits_Only)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    else if (row.Lower_Case)
        e->setValidator(new TLower_Case_Validator(e));
}

} // namespace

// Returns a span over a function-local static array, valid for the whole program. Create_Fields
// and Set_Lang walk it in the same order.
std::span<const TFParGen::TField_Row> TFParGen::Field_Rows()
{
    using P = TPanel;
    using W = TFParGen;
    // Caption and Hint hold slot numbers of T, which Set_Lang turns into text. The gateway check
    // box (Top 67) shares a row with the gateway address fields (Top 66, no caption): the box, 175
    // wide from x 14, stands where their label would be. The MS/TP rows put the device name before
    // the MAC address, which is not their element order. Field_Of is indexed by element, so only
    // the placing in RePosition_Object_BACnet_Slave follows the order of this table.
    constexpr const TParGen_Texts& T = ParGen_Texts;
    // The rows in the order they are created, which is also the order of the
    // keyboard focus. The MS/TP rows are in the order they are shown.
    // (Kept out of automatic formatting: an entry per row of the window reads
    // better than a line per designator.)
    // clang-format off
    static constexpr TField_Row Rows[] = {
        // 1. IEC 61850 client
        {.Element = E::IEC61850_Client_IP1, .Kind = K::Octets, .Panel = P::IEC61850_Client, .Shown = S::Always,
         .Name = "E_IEC61850_Client_IP", .Top = 9, .Caption = T.IEC_IP, .Hint = T.IEC_IP_Hints,
         .Label = &W::L_IEC61850_Client_IP,
         .Edits = {&W::E_IEC61850_Client_IP1, &W::E_IEC61850_Client_IP2, &W::E_IEC61850_Client_IP3,
                   &W::E_IEC61850_Client_IP4}},
        {.Element = E::IEC61850_Client_SM1, .Kind = K::Octets, .Panel = P::IEC61850_Client, .Shown = S::Always,
         .Name = "E_IEC61850_Client_SM", .Top = 37, .Caption = T.IEC_SM, .Hint = T.IEC_SM_Hints,
         .Label = &W::L_IEC61850_Client_SM,
         .Edits = {&W::E_IEC61850_Client_SM1, &W::E_IEC61850_Client_SM2, &W::E_IEC61850_Client_SM3,
                   &W::E_IEC61850_Client_SM4}},
        {.Element = E::IEC61850_Client_En_GAT, .Kind = K::Check, .Panel = P::IEC61850_Client, .Shown = S::Always,
         .Name = "CB_IEC61850_Client_En_GAT", .Top = 67, .Caption = T.IEC_Gateway, .Hint = &T.IEC_Gateway_Hint,
         .Check = &W::CB_IEC61850_Client_En_GAT, .Width = 175},
        {.Element = E::IEC61850_Client_GAT1, .Kind = K::Octets, .Panel = P::IEC61850_Client, .Shown = S::Always,
         .Name = "E_IEC61850_Client_GAT", .Top = 66, .Caption = -1, .Hint = T.IEC_GAT_Hints,
         .Edits = {&W::E_IEC61850_Client_GAT1, &W::E_IEC61850_Client_GAT2, &W::E_IEC61850_Client_GAT3,
                   &W::E_IEC61850_Client_GAT4}},
        {.Element = E::IEC61850_Client_VLAN, .Kind = K::Edit, .Panel = P::IEC61850_Client, .Shown = S::Always,
         .Name = "E_IEC61850_Client_VLAN", .Top = 93, .Caption = T.IEC_VLAN, .Hint = &T.IEC_VLAN_Hint,
         .Label = &W::L_IEC61850_Client_VLAN, .Edits = {&W::E_IEC61850_Client_VLAN}, .Max_Length = 8,
         .Digits_Only = true},
        {.Element = E::IEC61850_Client_Application_ID, .Kind = K::Edit, .Panel = P::IEC61850_Client,
         .Shown = S::Always, .Name = "E_IEC61850_Client_AppID", .Top = 121, .Caption = T.IEC_AppID,
         .Hint = &T.IEC_AppID_Hint,
         .Label = &W::L_IEC61850_Client_AppID, .Edits = {&W::E_IEC61850_Client_AppID}},

        // 2. BACnet slave
        {.Element = E::BACnet_Type, .Kind = K::List, .Panel = P::BACnet_Slave, .Shown = S::Always,
         .Name = "CB_BACnet_Slave_Type", .Top = 9, .Caption = T.BACnet_Type, .Hint = &T.BACnet_Type_Hint,
         .Label = &W::L_BACnet_Slave_Type,
         .List = &W::CB_BACnet_Slave_Type, .Items = "BACnet/IP|BACnet MS/TP"},
        {.Element = E::BACnet_IP1, .Kind = K::Octets, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "E_BACnet_IP_Slave_IP", .Top = 37, .Caption = T.BACnet_IP, .Hint = T.BACnet_IP_Hints,
         .Label = &W::L_BACnet_IP_Slave_IP,
         .Edits = {&W::E_BACnet_IP_Slave_IP1, &W::E_BACnet_IP_Slave_IP2, &W::E_BACnet_IP_Slave_IP3,
                   &W::E_BACnet_IP_Slave_IP4}},
        {.Element = E::BACnet_SM1, .Kind = K::Octets, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "E_BACnet_IP_Slave_SM", .Top = 65, .Caption = T.BACnet_SM, .Hint = T.BACnet_SM_Hints,
         .Label = &W::L_BACnet_IP_Slave_SM,
         .Edits = {&W::E_BACnet_IP_Slave_SM1, &W::E_BACnet_IP_Slave_SM2, &W::E_BACnet_IP_Slave_SM3,
                   &W::E_BACnet_IP_Slave_SM4}},
        {.Element = E::BACnet_EN_GAT, .Kind = K::Check, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "CB_BACnet_IP_Slave_GAT", .Top = 95, .Caption = T.BACnet_Gateway, .Hint = &T.BACnet_Gateway_Hint,
         .Check = &W::CB_BACnet_IP_Slave_GAT, .Width = 175},
        {.Element = E::BACnet_GAT1, .Kind = K::Octets, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "E_BACnet_IP_Slave_GAT", .Top = 94, .Caption = -1, .Hint = T.BACnet_GAT_Hints,
         .Edits = {&W::E_BACnet_IP_Slave_GAT1, &W::E_BACnet_IP_Slave_GAT2, &W::E_BACnet_IP_Slave_GAT3,
                   &W::E_BACnet_IP_Slave_GAT4}},
        {.Element = E::BACnet_PORT, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "E_BACnet_IP_Slave_Port", .Top = 121, .Caption = T.BACnet_Port, .Hint = &T.BACnet_Port_Hint,
         .Label = &W::L_BACnet_IP_Slave_Port, .Edits = {&W::E_BACnet_IP_Slave_Port}},
        {.Element = E::BACnet_NAME_STA, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "E_BACnet_IP_Slave_Device_Name", .Top = 149, .Caption = T.BACnet_Device_Name,
         .Hint = &T.BACnet_Device_Name_Hint,
         .Label = &W::L_BACnet_IP_Slave_Device_Name, .Edits = {&W::E_BACnet_IP_Slave_Device_Name},
         .Max_Length = 15, .Lower_Case = true},
        {.Element = E::BACnet_DEV_IDE, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_IP,
         .Name = "E_BACnet_IP_Slave_Device_Identifier", .Top = 177, .Caption = T.BACnet_Device_Identifier,
         .Hint = &T.BACnet_Device_Identifier_Hint,
         .Label = &W::L_BACnet_IP_Slave_Device_Identifier, .Edits = {&W::E_BACnet_IP_Slave_Device_Identifier}},
        {.Element = E::BACnet_Ser_Baudrate, .Kind = K::List, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "CB_BACnet_MSTP_Slave_Baudrate", .Top = 0, .Caption = T.MSTP_Baudrate, .Hint = &T.MSTP_Baudrate_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_Baudrate, .List = &W::CB_BACnet_MSTP_Slave_Baudrate,
         .Items = "9600|19200|38400|57600|76800|115200"},
        {.Element = E::BACnet_Ser_Parity, .Kind = K::List, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "CB_BACnet_MSTP_Slave_Parity", .Top = 0, .Caption = T.MSTP_Parity, .Hint = &T.MSTP_Parity_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_Parity, .List = &W::CB_BACnet_MSTP_Slave_Parity, .Items = "NONE|ODD|EVEN"},
        {.Element = E::BACnet_Ser_NAME_STA, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "E_BACnet_MSTP_Slave_Device_Name", .Top = 0, .Caption = T.MSTP_Device_Name,
         .Hint = &T.MSTP_Device_Name_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_Device_Name, .Edits = {&W::E_BACnet_MSTP_Slave_Device_Name},
         .Max_Length = 15, .Lower_Case = true},
        {.Element = E::BACnet_Ser_ID, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "E_BACnet_MSTP_Slave_MAC_Address", .Top = 0, .Caption = T.MSTP_MAC_Address,
         .Hint = &T.MSTP_MAC_Address_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_MAC_Address, .Edits = {&W::E_BACnet_MSTP_Slave_MAC_Address}},
        {.Element = E::BACnet_Ser_Max_Master, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "E_BACnet_MSTP_Slave_Max_Master", .Top = 0, .Caption = T.MSTP_Max_Master,
         .Hint = &T.MSTP_Max_Master_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_Max_Master, .Edits = {&W::E_BACnet_MSTP_Slave_Max_Master},
         .Max_Length = 15, .Lower_Case = true},
        {.Element = E::BACnet_Ser_Max_Info_Frames, .Kind = K::Edit, .Panel = P::BACnet_Slave,
         .Shown = S::BACnet_MSTP, .Name = "E_BACnet_MSTP_Slave_Max_Info_Frame", .Top = 0,
         .Caption = T.MSTP_Max_Info_Frame,
         .Hint = &T.MSTP_Max_Info_Frame_Hint, .Label = &W::L_BACnet_MSTP_Slave_Max_Info_Frame,
         .Edits = {&W::E_BACnet_MSTP_Slave_Max_Info_Frame}},
        {.Element = E::BACnet_Ser_DEV_IDE, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "E_BACnet_MSTP_Slave_Device_Instance", .Top = 0, .Caption = T.MSTP_Device_Instance,
         .Hint = &T.MSTP_Device_Instance_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_Device_Instance, .Edits = {&W::E_BACnet_MSTP_Slave_Device_Instance},
         .Max_Length = 15, .Lower_Case = true},
        {.Element = E::BACnet_Ser_Network, .Kind = K::Edit, .Panel = P::BACnet_Slave, .Shown = S::BACnet_MSTP,
         .Name = "E_BACnet_MSTP_Slave_Network", .Top = 0, .Caption = T.MSTP_Network, .Hint = &T.MSTP_Network_Hint,
         .Label = &W::L_BACnet_MSTP_Slave_Network, .Edits = {&W::E_BACnet_MSTP_Slave_Network}},
        {.Element = E::BACnet_Desc_Chars_Limit, .Kind = K::Check, .Panel = P::BACnet_Slave, .Shown = S::Always,
         .Name = "CB_BACnet_Slave_Desc_32_Chars", .Top = 208, .Caption = T.Desc_32_Chars, .Hint = &T.Desc_32_Chars_Hint,
         .Check = &W::CB_BACnet_Slave_Desc_32_Chars, .Width = 415},
    };
    // clang-format on
    static_assert(Rows_Bind_Every_Element_Once(Rows), "each ParGen element needs exactly one field row");
    return Rows;
}

// ---------------------------------------------------------------------------

TFParGen::TFParGen(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      State(state), Step(*this, state, Text_ParGen_Unreadable_Note, TMessage_Kind::Warning)
{
    // Only builds the widgets; the values come from the file in showEvent.
    FormCreate();
}

TFParGen::~TFParGen()
{
    // The fields and the stack go with the window's children, after this
    // part of the window: a field losing the focus, the stack emptied, must
    // not reach it.
    Undo_Stack->disconnect(this);
    // Each field's signals reach lambdas that capture this, so every field is cut off, not only
    // the stack.
    for (QWidget* w : Field_Of)
        if (w)
            w->disconnect(this);
}

void TFParGen::FormCreate()
{
    setObjectName(QStringLiteral("FParGen"));
    setFont(Style::Dialog_Font());
    Style::Paint_Window(this);

    // Title panel.
    const TTitle_Panel title = Make_Title_Panel(this, Client_Width, Title_Height);
    P_Title = title.Panel;
    L_SW_Code = title.Code;
    L_SW_Desc = title.Desc;
    // Also refreshed in FormShow on each show.
    L_SW_Code->setText(State.SW_Code);

    // The panel stack.
    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setFrameShape(QFrame::NoFrame);
    // The width is fixed at Client_Width, so only vertical scrolling happens. setWidgetResizable
    // lets Stack take the viewport width while its layout decides the height.
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setWidgetResizable(true);
    // Stack has no parent until setWidget below hands it to the scroll area.
    Stack = new QWidget;
    Style::Paint_Window(Stack);
    auto* stack_layout = new QVBoxLayout(Stack);
    stack_layout->setContentsMargins(0, 0, 0, 0);
    stack_layout->setSpacing(1);
    CP_IEC61850_Client = new TCollapsible_Panel(Stack);
    CP_IEC61850_Client->setObjectName(QStringLiteral("CP_IEC61850_Client"));
    CP_BACnet_Slave = new TCollapsible_Panel(Stack);
    CP_BACnet_Slave->setObjectName(QStringLiteral("CP_BACnet_Slave"));
    // The panels stay hidden until Order_TAB_Panels shows them at the end of FormCreate.
    CP_IEC61850_Client->hide();
    CP_BACnet_Slave->hide();
    stack_layout->addWidget(CP_IEC61850_Client);
    stack_layout->addWidget(CP_BACnet_Slave);
    // The stretch keeps the panels at the top when they are shorter than the viewport.
    stack_layout->addStretch(1);
    CPG->setWidget(Stack);

    // The fields must exist before the connections and event filters below, which find them
    // through findChildren over Stack and through Field_Of.
    Create_Fields();

    // Button panel.
    P_Buttons = new QWidget(this);
    auto* button_line = new QFrame(P_Buttons);
    button_line->setFrameShape(QFrame::HLine);
    button_line->setFrameShadow(QFrame::Plain);
    button_line->setGeometry(0, 0, Client_Width, 1);
    // The separator takes the title panel's line palette so both lines match.
    button_line->setPalette(title.Line->palette());
    Btn_OK = new QPushButton(P_Buttons);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    // Buttons 110 wide, 8 apart, ending at 445, 15 pixels from the right edge.
    Btn_OK->setGeometry(217, 6, 110, 28);
    Btn_Cancel = new QPushButton(P_Buttons);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(335, 6, 110, 28);
    // Enter in a field must not save the configuration behind the user's back.
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    // QDialog::reject is virtual, so Cancel runs TFParGen::reject with its discard check.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every edit field and list reports its changes; only the type list acts.
    for (QLineEdit* e : Stack->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, [this, e] { On_Change(e); });
    // currentIndexChanged also fires on programmatic changes, so the BACnet layout follows
    // Put_Fields while loading. Put_Field_Value blocks it and rearranges the layout itself.
    for (QComboBox* c : Stack->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { On_Change(c); });

    // Undo: a field's edit is a step once it is done.
    Undo_Stack = new QUndoStack(this);
    Undo_Stack->setObjectName(QStringLiteral("Undo_Stack"));
    // Commit_Focused_Field is handed to TUndo_Actions as a callback; reject also calls it
    // directly.
    Undo_Actions = std::make_unique<TUndo_Actions>(this, *Undo_Stack, State, [this] { Commit_Focused_Field(); });
    Act_Undo = Undo_Actions->Undo;
    Act_Redo = Undo_Actions->Redo;
    // The title shows the modified mark from the stack's clean state (Modified_Title).
    connect(Undo_Stack, &QUndoStack::cleanChanged, this, &TFParGen::Update_Title);
    // editingFinished fires on Enter or focus loss, and activated only on a user's pick. toggled
    // also fires on setChecked, which is why Field_Done checks Loading and Put_Field_Value blocks
    // signals.
    for (const TParGen_Element_Info& info : ParGen_Elements()) {
        const E element = info.Element;
        QWidget* w = Field_Of[static_cast<int>(element)];
        if (auto* e = qobject_cast<QLineEdit*>(w))
            connect(e, &QLineEdit::editingFinished, this, [this, element] { Field_Done(element); });
        else if (auto* c = qobject_cast<QComboBox*>(w))
            connect(c, &QComboBox::activated, this, [this, element] { Field_Done(element); });
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            connect(b, &QCheckBox::toggled, this, [this, element] { Field_Done(element); });
    }

    // The wheel anywhere over the stack scrolls it (a list under the pointer
    // must not change its item), and "." walks the address chains.
    CPG->viewport()->installEventFilter(this);
    // Filters sit on the viewport, on Stack and on every child, so a wheel or key event is seen
    // before the widget under it handles it. Only widgets that exist now are covered.
    for (QWidget* w : Stack->findChildren<QWidget*>())
        w->installEventFilter(this);
    Stack->installEventFilter(this);

    setMinimumWidth(Client_Width);
    setMaximumWidth(Client_Width);
    // The minimum height keeps the title, the buttons and both panel headers visible.
    setMinimumHeight(Title_Height + Buttons_Height + 2 * TCollapsible_Panel::Header_Height);
    resize(Client_Width, Client_Height);

    // Order matters. The panels are shown with headers, then the BACnet rows are arranged and both
    // panel heights set, then the texts applied. Set_Lang needs Undo_Stack and Undo_Actions, which
    // exist by now.
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::Create_Fields()
{
    // Indexed by TPanel in its declaration order.
    TCollapsible_Panel* const panels[] = {CP_IEC61850_Client, CP_BACnet_Slave};
    for (const TField_Row& row : Field_Rows()) {
        const int panel = static_cast<int>(row.Panel);
        QWidget* body = panels[panel]->Body;
        const int first = static_cast<int>(row.Element);
        std::vector<QWidget*> made; // the row's widgets, for its arrangement

        if (row.Label) {
            // Named as its field, with "L_" for the field's prefix.
            const QString name = QString::fromLatin1(row.Name);
            // The label sits 3 pixels below the field's top. Its name keeps the field's name from
            // the first underscore: "E_BACnet_IP_Slave_Port" gives "L_BACnet_IP_Slave_Port", and
            // "CB_BACnet_Slave_Type" gives "L_BACnet_Slave_Type".
            this->*row.Label = Make_Label(body, row.Top + Label_Below_Field);
            (this->*row.Label)->setObjectName(QStringLiteral("L") + name.mid(name.indexOf(QLatin1Char('_'))));
            made.push_back(this->*row.Label);
        }
        switch (row.Kind) {
        case K::Edit: {
            QLineEdit* e = Make_Edit(body, Field_Left, row.Top, Field_Width, QString::fromLatin1(row.Name));
            Apply_Limits(e, row);
            this->*row.Edits[0] = e;
            Field_Of[first] = e;
            made.push_back(e);
            break;
        }
        case K::List: {
            auto* c = new QComboBox(body);
            c->setObjectName(QString::fromLatin1(row.Name));
            c->setGeometry(Field_Left, row.Top, Field_Width, Field_Height);
            // Items are split at "|", so an item's position is the index the file stores, e.g.
            // "EVEN" is 2.
            c->addItems(QString::fromLatin1(row.Items).split(QLatin1Char('|')));
            this->*row.List = c;
            Field_Of[first] = c;
            made.push_back(c);
            break;
        }
        case K::Octets:
            for (int i = 0; i < 4; ++i) {
                QLineEdit* e = Make_Edit(body, Octet_Lefts[i], row.Top, Octet_Width,
                                         QString::fromLatin1(row.Name) + QString::number(i + 1));
                this->*row.Edits[i] = e;
                Field_Of[first + i] = e;
                // Every address field of a panel joins one chain in creation order. A "." in the
                // fourth byte of one address therefore moves to the first byte of the next, e.g.
                // IP4 to SM1.
                Chains[panel].push_back(e);
                made.push_back(e);
                // Dots go only between fields, after the first three.
                if (i < 3)
                    made.push_back(Make_Dot(body, Octet_Lefts[i], row.Top));
            }
            break;
        case K::Check: {
            auto* b = new QCheckBox(body);
            b->setObjectName(QString::fromLatin1(row.Name));
            b->setGeometry(Label_Left, row.Top, row.Width, Check_Height);
            this->*row.Check = b;
            Field_Of[first] = b;
            made.push_back(b);
            break;
        }
        }

        // For an MS/TP row, made holds the label and then the field, so MSTP_Rows is a run of
        // label and field pairs. RePosition_Object_BACnet_Slave steps through it two at a time, so
        // each MS/TP row must keep exactly one label and one field. Always rows go in neither list
        // and are never hidden.
        if (row.Shown == S::BACnet_IP)
            IP_Rows.insert(IP_Rows.end(), made.begin(), made.end());
        else if (row.Shown == S::BACnet_MSTP)
            MSTP_Rows.insert(MSTP_Rows.end(), made.begin(), made.end());
    }
}

void TFParGen::Order_TAB_Panels()
{
    CP_IEC61850_Client->show();
    CP_BACnet_Slave->show();
    Set_Panel_Headers();
}

void TFParGen::Set_Panel_Headers()
{
    // The "1. " and "2. " numbering is added here, not held in the texts.
    CP_IEC61850_Client->Set_Caption(QStringLiteral("1. ") + State.Text(ParGen_Texts.IEC_Panel));
    CP_BACnet_Slave->Set_Caption(QStringLiteral("2. ") + State.Text(ParGen_Texts.BACnet_Panel));
}

void TFParGen::Set_Lang()
{
    Update_Title();
    L_SW_Desc->setText(State.Text(ParGen_Texts.Desc));
    Btn_OK->setText(State.Text(ParGen_Texts.OK));
    Btn_Cancel->setText(State.Text(ParGen_Texts.Cancel));
    Btn_OK->setToolTip(State.Text(ParGen_Texts.OK_Hint));
    Btn_Cancel->setToolTip(State.Text(ParGen_Texts.Cancel_Hint));
    // Headers follow the language too, so a change of language leaves no
    // caption behind in the old one.
    Set_Panel_Headers();

    // A field is named by its label; an address field, which shares its
    // label with three others, by its hint ("Insert First byte of ...").
    // A step names the field by its caption (an address field's with its
    // number; the gateway's take the check box's).
    QString last_caption;
    for (const TField_Row& row : Field_Rows()) {
        // A row with Caption -1 gets an empty caption, while last_caption keeps the previous
        // row's. For the gateway address rows that is the check box just above them in the table.
        const QString caption = row.Caption >= 0 ? State.Text(row.Caption) : QString();
        if (!caption.isEmpty())
            last_caption = caption;
        const int first = static_cast<int>(row.Element);
        // Example: a caption "X" names the four bytes "X 1" to "X 4".
        if (row.Kind == K::Octets) {
            for (int i = 0; i < 4; ++i)
                Field_Names[static_cast<size_t>(first + i)] = last_caption + QLatin1Char(' ') + QString::number(i + 1);
        } else {
            Field_Names[static_cast<size_t>(first)] = caption;
        }
        // Gateway address rows have no label to set.
        if (row.Label)
            (this->*row.Label)->setText(caption);
        switch (row.Kind) {
        case K::Edit:
            (this->*row.Edits[0])->setToolTip(State.Text(*row.Hint));
            (this->*row.Edits[0])->setAccessibleName(caption);
            break;
        case K::List:
            (this->*row.List)->setToolTip(State.Text(*row.Hint));
            (this->*row.List)->setAccessibleName(caption);
            break;
        case K::Octets:
            for (int i = 0; i < 4; ++i) {
                (this->*row.Edits[i])->setToolTip(State.Text(row.Hint[i]));
                (this->*row.Edits[i])->setAccessibleName(State.Text(row.Hint[i]));
            }
            break;
        case K::Check:
            (this->*row.Check)->setText(caption);
            (this->*row.Check)->setToolTip(State.Text(*row.Hint));
            break;
        }
    }
    // The undo and redo actions take the new language too.
    Undo_Actions->Set_Lang();
}

void TFParGen::Update_Title()
{
    setWindowTitle(Modified_Title(State.Text(ParGen_Texts.Caption), *Undo_Stack));
}

// This is the text that Fields, Committed and the undo steps compare. A null or unknown widget
// gives an empty string.
QString TFParGen::Field_Value(TParGen_Element e) const
{
    QWidget* w = Field_Of[static_cast<int>(e)];
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return QString::number(c->currentIndex());
    if (auto* b = qobject_cast<QCheckBox*>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void TFParGen::Put_Field_Value(TParGen_Element e, const QString& value)
{
    QWidget* w = Field_Of[static_cast<int>(e)];
    {
        // The blocker keeps toggled and currentIndexChanged from reaching Field_Done and On_Change
        // during undo or redo, which would push a step in the middle of an undo. setText emits no
        // textEdited anyway.
        const QSignalBlocker quiet(w);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(value);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(value.toInt());
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            b->setChecked(value == QLatin1String("1"));
    }
    // Committed follows the widget, so the next Field_Done compares against the restored text.
    Committed[e] = value;
    // Signals were blocked, so the type list's layout change is made here.
    if (w == CB_BACnet_Slave_Type)
        Move_GroupBoxs();
}

// Linear search over the 41 fields; a null or non-field widget gives -1.
int TFParGen::Element_Of(const QObject* widget) const
{
    for (int i = 0; i < ParGen_Count; ++i)
        if (widget && Field_Of[static_cast<size_t>(i)] == widget)
            return i;
    return -1;
}

void TFParGen::Field_Done(TParGen_Element e)
{
    // Loading is set while FormShow fills the fields, so toggled from setChecked adds no step.
    if (Loading)
        return;
    const QString value = Field_Value(e);
    const QString before = Committed[e];
    // No step when the value equals the last committed one, e.g. focus leaving an untouched field
    // or the same text typed again.
    if (value == before)
        return;
    // Committed moves before the push because push runs redo, which returns at once for a new
    // command.
    Committed[e] = value;
    const bool list = qobject_cast<QComboBox*>(Field_Of[static_cast<int>(e)]) != nullptr;
    // The step's text is the Text_Undo_Edit_Field slot with the field's name as its argument.
    Undo_Stack->push(new TParGen_Field_Command(
        *this, e, before, value,
        State.Text(Text_Undo_Edit_Field).arg(Field_Names[static_cast<size_t>(static_cast<int>(e))]), list));
}

void TFParGen::Commit_Focused_Field()
{
    // The focused field may hold typing whose editingFinished has not fired yet; this makes it a
    // step now.
    if (const int i = Element_Of(QApplication::focusWidget()); i >= 0)
        Field_Done(static_cast<TParGen_Element>(i));
}

void TFParGen::reject()
{
    // Text still being typed becomes a step first, so May_Discard sees the window as changed.
    Commit_Focused_Field();
    if (May_Discard(this, *Undo_Stack, State))
        QDialog::reject();
}

void TFParGen::showEvent(QShowEvent* event)
{
    // The file is reloaded each time the dialog is shown, which also drops the previous undo
    // history.
    FormShow();
    if (!Placed) {
        // Centred on the screen, and never taller than it, so OK stays reachable.
        Placed = true;
        if (const QScreen* screen = this->screen()) {
            const QRect avail = screen->availableGeometry();
            // The height is capped 40 pixels below the screen's available height; the width stays
            // Client_Width.
            resize(Client_Width, std::min(height(), avail.height() - 40));
            move(avail.center() - QPoint(Client_Width / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
    Step.Report_Load();
}

void TFParGen::FormShow()
{
    L_SW_Code->setText(State.SW_Code);
    // Missing or unreadable elements take the window's default texts.
    const TParGen_Load loaded = Load_ParGen(State.File_ParGen, TParGen_Reader::Window);
    // Step learns whether the file was malformed, together with the message naming the file and
    // the reason.
    Step.Loaded(loaded.Status == TXml_Status::Malformed, loaded.Message);
    Loading = true;
    // Put_Fields normalises the texts: list indices are clamped and flags become a checked state.
    // That is why the baseline below is read back from the widgets; e.g. a flag text "yes" shows
    // an unchecked box and is committed as "0".
    Put_Fields(loaded.Values);
    Loading = false;
    Move_GroupBoxs();
    // What was loaded is where undo stops.
    Committed = Fields();
    // Clearing makes the stack clean, so the title shows no change mark.
    Undo_Stack->clear();
    Update_Title();
}

void TFParGen::Put_Fields(const TParGen& values)
{
    for (const TParGen_Element_Info& info : ParGen_Elements()) {
        QWidget* w = Field_Of[static_cast<int>(info.Element)];
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // setText skips the validators, so uppercase or non-digit text from the file shows as
            // it is. maxLength still truncates it, e.g. a 20-character device name keeps 15.
            e->setText(values[info.Element]);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // An index outside the list shows the window default rather than
            // an empty list that would be written back as -1.
            int i = values.Int(info.Element);
            // Example: a parity text "5" against the list's 3 items shows the window default. A
            // non-integer text already gets that default from Int.
            if (i < 0 || i >= c->count())
                i = TParGen(TParGen_Reader::Window).Int(info.Element);
            c->setCurrentIndex(i);
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            // Only the exact text "1" checks the box.
            b->setChecked(values.Flag(info.Element));
        }
    }
}

TParGen TFParGen::Fields() const
{
    // Starts from window defaults. Every element has a field, so each text is replaced by the
    // widget's.
    TParGen f(TParGen_Reader::Window);
    for (const TParGen_Element_Info& info : ParGen_Elements()) {
        QWidget* w = Field_Of[static_cast<int>(info.Element)];
        if (auto* e = qobject_cast<QLineEdit*>(w))
            f[info.Element] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            f[info.Element] = QString::number(c->currentIndex());
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            f[info.Element] = b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    }
    return f;
}

void TFParGen::Move_GroupBoxs()
{
    RePosition_Object_IEC61850_Client();
    RePosition_Object_BACnet_Slave();
}

void TFParGen::RePosition_Object_IEC61850_Client()
{
    // The panel height reaches the bottom of the application ID field: 121 + 21 = 142, plus the
    // header and 12 pixels of margin.
    CP_IEC61850_Client->Set_Expanded_Height(E_IEC61850_Client_AppID->y() + E_IEC61850_Client_AppID->height() +
                                            TCollapsible_Panel::Header_Height + 12);
}

void TFParGen::RePosition_Object_BACnet_Slave()
{
    // Any index other than 0 shows the MS/TP arrangement.
    if (CB_BACnet_Slave_Type->currentIndex() == BACnet_Type_IP) {
        for (QWidget* w : MSTP_Rows)
            w->hide();
        for (QWidget* w : IP_Rows)
            w->show();
        // One row below the device identifier label: 180 + 28 = 208, which matches the Top this
        // box has in the row table.
        CB_BACnet_Slave_Desc_32_Chars->move(Label_Left, L_BACnet_IP_Slave_Device_Identifier->y() + Row_Step);
    } else {
        for (QWidget* w : IP_Rows)
            w->hide();
        // Label and field pairs move up to where the IP rows were.
        for (size_t i = 0; i < MSTP_Rows.size(); i += 2) {
            // The hidden IP address row keeps its geometry and serves as the anchor. Pair n stands
            // n × 28 lower: label at 40 + row, field at 37 + row. The seventh pair (network) has
            // its label at 208.
            const int row = static_cast<int>(i / 2) * Row_Step;
            MSTP_Rows[i]->move(Label_Left, L_BACnet_IP_Slave_IP->y() + row);
            MSTP_Rows[i + 1]->move(Field_Left, E_BACnet_IP_Slave_IP1->y() + row);
            MSTP_Rows[i]->show();
            MSTP_Rows[i + 1]->show();
        }
        // With the network label at 208, the box lands at 236.
        CB_BACnet_Slave_Desc_32_Chars->move(Label_Left, L_BACnet_MSTP_Slave_Network->y() + Row_Step);
    }
    CB_BACnet_Slave_Desc_32_Chars->show();
    // The panel ends 12 pixels below the box, plus the header height.
    CP_BACnet_Slave->Set_Expanded_Height(CB_BACnet_Slave_Desc_32_Chars->y() + CB_BACnet_Slave_Desc_32_Chars->height() +
                                         TCollapsible_Panel::Header_Height + 12);
}

void TFParGen::On_Change(QObject* sender)
{
    // Only the type list changes the layout; other edits are left to their fields.
    if (sender == CB_BACnet_Slave_Type)
        Move_GroupBoxs();
}

bool TFParGen::KeyPress(QLineEdit* sender, const QString& key_text)
{
    // Any other key goes on to the field.
    if (key_text != QLatin1String("."))
        return false;
    for (const std::vector<QLineEdit*>& chain : Chains) {
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i] != sender)
                continue;
            if (i + 1 < chain.size()) {
                QLineEdit* next = chain[i + 1];
                if (next->isVisible() && next->isEnabled() && next->focusPolicy() != Qt::NoFocus)
                    next->setFocus(Qt::TabFocusReason); // selects its text, so typing replaces it
            }
            // A "." in an address field is swallowed even when no field takes the focus: at the
            // last byte, or when the next one is hidden, disabled or unfocusable. An address byte
            // thus never holds a dot.
            return true;
        }
    }
    // Fields outside the chains, such as device names, get the dot as typed.
    return false;
}

bool TFParGen::FormMouseWheel(const QPoint& global_pos, int delta)
{
    QWidget* viewport = CPG->viewport();
    // With the pointer outside the viewport, the event goes on unhandled.
    if (!viewport->isVisible() || !viewport->rect().contains(viewport->mapFromGlobal(global_pos)))
        return false;
    // Each event scrolls wheelScrollLines single steps, downward for a negative delta (wheel
    // turned toward the user). Example: with 3 lines, one notch moves three steps.
    const int lines = QApplication::wheelScrollLines();
    // A purely sideways turn (delta 0) moves nothing.
    if (lines >= 1 && delta != 0) {
        QScrollBar* bar = CPG->verticalScrollBar();
        for (int i = 0; i < lines; ++i)
            bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
    }
    // Returns true even when nothing scrolled, so the widget under the pointer never gets the
    // wheel.
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only the vertical part of the turn counts.
        if (FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y())) {
            wheel->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Only line edits are in the "." chains.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            if (KeyPress(edit, static_cast<QKeyEvent*>(event)->text()))
                return true;
    } else if (event->type() == QEvent::ShortcutOverride) {
        // An edit field would take the undo keys for its own typing: they
        // belong to the window, whose step takes back what was typed (the
        // field's edit becomes a step first).
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is tested on its own because QKeySequence::Redo does not include it on every
        // platform.
        const bool undo_key = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                              key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
        // Returning true keeps the field from accepting the override, so the key goes on to the
        // window's shortcut.
        if (undo_key && qobject_cast<QLineEdit*>(watched)) {
            if (const int i = Element_Of(watched); i >= 0)
                Field_Done(static_cast<TParGen_Element>(i));
            return true;
        }
    }
    // All other events take QDialog's handling.
    return QDialog::eventFilter(watched, event);
}

void TFParGen::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout_Frame();
}

void TFParGen::Layout_Frame()
{
    const int h = height();
    P_Title->setGeometry(0, 0, Client_Width, Title_Height);
    P_Buttons->setGeometry(0, h - Buttons_Height, Client_Width, Buttons_Height);
    // std::max keeps the height non-negative when the dialog is shorter than title plus buttons.
    CPG->setGeometry(0, Title_Height, Client_Width, std::max(0, h - Title_Height - Buttons_Height));
}

void TFParGen::Btn_OKClick()
{
    // One snapshot of the fields serves both the checks and the save, so what was checked is what
    // gets written.
    const TParGen fields = Fields();
    const auto check = [&] {
        // An error from Controllo_Dati stops here, before any warnings are shown.
        if (const TParGen_Check_Result r = Controllo_Dati(fields); !r.Passed()) {
            Show_Message(this, TMessage_Kind::Error, State.Text(r.Message));
            return false;
        }
        // Settings that pass but may cut the device off are the user's call.
        const std::vector<TParGen_Warning> warnings = ParGen_Warnings(fields);
        // With no warnings the check passes; otherwise it passes only on Yes in the confirmation.
        return warnings.empty() || Show_Message(this, TMessage_Kind::Warning_Confirm,
                                                ParGen_Warnings_Box_Text(State, warnings)) == TMessage_Answer::Yes;
    };
    // Step.Confirm gets the check and the save. The save takes keep_unreadable from it and passes
    // it to Save_ParGen, which throws TTessitor_Error on failure.
    Step.Confirm(check, [&](bool keep_unreadable) { Save_ParGen(State.File_ParGen, fields, keep_unreadable); });
}
