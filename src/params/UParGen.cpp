#include "UParGen.h"

#include "ParGen_Check.h"
#include "Tessitor_Error.h"
#include "UMessage.h"
#include "UTitle_Panel.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>
#include <QWheelEvent>

namespace {

using E = TParGen_Element;

const QColor Window_Colour(248, 247, 237);
const QColor Grey_Text(110, 110, 110);

constexpr int Client_Width = 460;
constexpr int Client_Height = 700;
constexpr int Title_Height = 69;
constexpr int Buttons_Height = 40;
constexpr int Label_Left = 14;
constexpr int Field_Left = 191;
constexpr int Field_Width = 238;
constexpr int Field_Height = 21;
constexpr int Octet_Lefts[4] = {191, 252, 313, 374};
constexpr int Octet_Width = 55;
constexpr int Row_Step = 28;

// Typed and pasted letters turn to lower case, as the device names require.
class TLower_Case_Validator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// The header line of a collapsible panel: a fold picture, the caption in bold
// grey and a chevron on the right that points the way the click will fold.
class TPanel_Header : public QAbstractButton
{
public:
    explicit TPanel_Header(QWidget* parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setChecked(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect r = rect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, underMouse() ? QColor(250, 250, 250) : QColor(244, 244, 244));
        g.setColorAt(1, QColor(220, 220, 216));
        p.fillRect(r, g);
        p.setPen(QColor(190, 190, 186));
        p.drawLine(r.bottomLeft(), r.bottomRight());

        // Fold picture: a small box with "-" when unfolded, "+" when folded.
        const QRectF box(6.5, r.height() / 2.0 - 5, 10, 10);
        p.setPen(QPen(Grey_Text, 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.drawLine(QPointF(box.left() + 2.5, box.center().y()), QPointF(box.right() - 2.5, box.center().y()));
        if (!isChecked())
            p.drawLine(QPointF(box.center().x(), box.top() + 2.5),
                       QPointF(box.center().x(), box.bottom() - 2.5));

        p.setPen(Grey_Text);
        p.drawText(r.adjusted(24, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft, text());

        // Double chevron: up to fold, down to unfold.
        const qreal cx = r.right() - 14;
        const qreal cy = r.height() / 2.0;
        const qreal s = isChecked() ? -1 : 1;
        p.setPen(QPen(Grey_Text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        for (qreal dy : {-3.0, 2.0}) {
            QPainterPath path;
            path.moveTo(cx - 4, cy + dy - 2 * s);
            path.lineTo(cx, cy + dy + 2 * s);
            path.lineTo(cx + 4, cy + dy - 2 * s);
            p.drawPath(path);
        }
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }
};

QLabel* Make_Label(QWidget* parent, int top, int width = 170)
{
    auto* l = new QLabel(parent);
    l->setGeometry(Label_Left, top, width, 16);
    return l;
}

QLineEdit* Make_Edit(QWidget* parent, int left, int top, int width, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(left, top, width, Field_Height);
    return e;
}

QLabel* Make_Dot(QWidget* parent, int left_field, int top)
{
    auto* d = new QLabel(QStringLiteral("."), parent);
    d->setAlignment(Qt::AlignCenter);
    d->setGeometry(left_field + Octet_Width, top + 2, Octet_Lefts[1] - Octet_Lefts[0] - Octet_Width, 18);
    return d;
}

// Four octet fields with "." labels between them; rows collects every widget.
void Make_Address_Row(QWidget* parent, int top, QLineEdit** fields[4], const char* base,
                      std::vector<QWidget*>* rows)
{
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(base) + QByteArray::number(i + 1);
        *fields[i] = Make_Edit(parent, Octet_Lefts[i], top, Octet_Width, name.constData());
        if (rows)
            rows->push_back(*fields[i]);
        if (i < 3) {
            QLabel* dot = Make_Dot(parent, Octet_Lefts[i], top);
            if (rows)
                rows->push_back(dot);
        }
    }
}

QComboBox* Make_Combo(QWidget* parent, int top, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(Field_Left, top, Field_Width, Field_Height);
    c->addItems(items);
    return c;
}

void Lower_Case_Limit_15(QLineEdit* e)
{
    e->setMaxLength(15);
    e->setValidator(new TLower_Case_Validator(e));
}

} // namespace

// ---------------------------------------------------------------------------

TCollapsible_Panel::TCollapsible_Panel(QWidget* parent) : QWidget(parent)
{
    Header = new TPanel_Header(this);
    Header->setGeometry(0, 0, width(), Header_Height);
    Body = new QWidget(this);
    Body->setGeometry(0, Header_Height, width(), 0);
    connect(Header, &QAbstractButton::toggled, this, [this](bool) { Apply_Height(); });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Apply_Height();
}

void TCollapsible_Panel::Set_Caption(const QString& caption)
{
    Header->setText(caption);
}

QString TCollapsible_Panel::Caption() const
{
    return Header->text();
}

void TCollapsible_Panel::Set_Expanded_Height(int height)
{
    Full_Height = std::max(height, static_cast<int>(Header_Height));
    Apply_Height();
}

void TCollapsible_Panel::Set_Expanded(bool expanded)
{
    Header->setChecked(expanded);
}

bool TCollapsible_Panel::Expanded() const
{
    return Header->isChecked();
}

void TCollapsible_Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Header->setGeometry(0, 0, width(), Header_Height);
    Body->setGeometry(0, Header_Height, width(), Full_Height - Header_Height);
}

void TCollapsible_Panel::Apply_Height()
{
    const int h = Expanded() ? Full_Height : static_cast<int>(Header_Height);
    Body->setVisible(Expanded());
    setFixedHeight(h);
    Header->setGeometry(0, 0, width(), Header_Height);
    Body->setGeometry(0, Header_Height, width(), Full_Height - Header_Height);
}

// ---------------------------------------------------------------------------

TFParGen::TFParGen(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      State(state)
{
    FormCreate();
}

void TFParGen::FormCreate()
{
    setObjectName(QStringLiteral("FParGen"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Window_Colour);
    setPalette(pal);

    // Title panel.
    const TTitle_Panel title = Make_Title_Panel(this, Client_Width, Title_Height);
    P_Title = title.Panel;
    L_SW_Code = title.Code;
    L_SW_Desc = title.Desc;
    L_SW_Code->setText(State.SW_Code);

    // The panel stack.
    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setWidgetResizable(true);
    Stack = new QWidget;
    Stack->setAutoFillBackground(true);
    Stack->setPalette(pal);
    auto* stack_layout = new QVBoxLayout(Stack);
    stack_layout->setContentsMargins(0, 0, 0, 0);
    stack_layout->setSpacing(1);
    CP_IEC61850_Client = new TCollapsible_Panel(Stack);
    CP_IEC61850_Client->setObjectName(QStringLiteral("CP_IEC61850_Client"));
    CP_BACnet_Slave = new TCollapsible_Panel(Stack);
    CP_BACnet_Slave->setObjectName(QStringLiteral("CP_BACnet_Slave"));
    CP_IEC61850_Client->hide();
    CP_BACnet_Slave->hide();
    stack_layout->addWidget(CP_IEC61850_Client);
    stack_layout->addWidget(CP_BACnet_Slave);
    stack_layout->addStretch(1);
    CPG->setWidget(Stack);

    Create_IEC61850_Client();
    Create_BACnet_Slave();

    // Button panel.
    P_Buttons = new QWidget(this);
    auto* button_line = new QFrame(P_Buttons);
    button_line->setFrameShape(QFrame::HLine);
    button_line->setFrameShadow(QFrame::Plain);
    button_line->setGeometry(0, 0, Client_Width, 1);
    button_line->setPalette(title.Line->palette());
    Btn_OK = new QPushButton(P_Buttons);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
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
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every edit field and list reports its changes; only the type list acts.
    for (QLineEdit* e : Stack->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, [this, e] { On_Change(e); });
    for (QComboBox* c : Stack->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { On_Change(c); });

    // The wheel anywhere over the stack scrolls it (a list under the pointer
    // must not change its item), and "." walks the address chains.
    CPG->viewport()->installEventFilter(this);
    for (QWidget* w : Stack->findChildren<QWidget*>())
        w->installEventFilter(this);
    Stack->installEventFilter(this);

    setMinimumWidth(Client_Width);
    setMaximumWidth(Client_Width);
    setMinimumHeight(Title_Height + Buttons_Height + 2 * TCollapsible_Panel::Header_Height);
    resize(Client_Width, Client_Height);

    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

void TFParGen::Create_IEC61850_Client()
{
    QWidget* b = CP_IEC61850_Client->Body;
    L_IEC61850_Client_IP = Make_Label(b, 12);
    QLineEdit** ip[4] = {&E_IEC61850_Client_IP1, &E_IEC61850_Client_IP2, &E_IEC61850_Client_IP3,
                         &E_IEC61850_Client_IP4};
    Make_Address_Row(b, 9, ip, "E_IEC61850_Client_IP", nullptr);
    L_IEC61850_Client_SM = Make_Label(b, 40);
    QLineEdit** sm[4] = {&E_IEC61850_Client_SM1, &E_IEC61850_Client_SM2, &E_IEC61850_Client_SM3,
                         &E_IEC61850_Client_SM4};
    Make_Address_Row(b, 37, sm, "E_IEC61850_Client_SM", nullptr);
    CB_IEC61850_Client_En_GAT = new QCheckBox(b);
    CB_IEC61850_Client_En_GAT->setObjectName(QStringLiteral("CB_IEC61850_Client_En_GAT"));
    CB_IEC61850_Client_En_GAT->setGeometry(Label_Left, 68 - 1, 175, 19);
    QLineEdit** gat[4] = {&E_IEC61850_Client_GAT1, &E_IEC61850_Client_GAT2, &E_IEC61850_Client_GAT3,
                          &E_IEC61850_Client_GAT4};
    Make_Address_Row(b, 66, gat, "E_IEC61850_Client_GAT", nullptr);
    L_IEC61850_Client_VLAN = Make_Label(b, 96);
    E_IEC61850_Client_VLAN = Make_Edit(b, Field_Left, 93, Field_Width, "E_IEC61850_Client_VLAN");
    E_IEC61850_Client_VLAN->setMaxLength(8);
    E_IEC61850_Client_VLAN->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), E_IEC61850_Client_VLAN));
    L_IEC61850_Client_AppID = Make_Label(b, 124);
    E_IEC61850_Client_AppID = Make_Edit(b, Field_Left, 121, Field_Width, "E_IEC61850_Client_AppID");

    Chains[0] = {E_IEC61850_Client_IP1,  E_IEC61850_Client_IP2,  E_IEC61850_Client_IP3,
                 E_IEC61850_Client_IP4,  E_IEC61850_Client_SM1,  E_IEC61850_Client_SM2,
                 E_IEC61850_Client_SM3,  E_IEC61850_Client_SM4,  E_IEC61850_Client_GAT1,
                 E_IEC61850_Client_GAT2, E_IEC61850_Client_GAT3, E_IEC61850_Client_GAT4};
    for (int i = 0; i < 12; ++i)
        Field_Of[static_cast<int>(E::IEC61850_Client_IP1) + i] = Chains[0][i];
    Field_Of[static_cast<int>(E::IEC61850_Client_En_GAT)] = CB_IEC61850_Client_En_GAT;
    Field_Of[static_cast<int>(E::IEC61850_Client_VLAN)] = E_IEC61850_Client_VLAN;
    Field_Of[static_cast<int>(E::IEC61850_Client_Application_ID)] = E_IEC61850_Client_AppID;
}

void TFParGen::Create_BACnet_Slave()
{
    QWidget* b = CP_BACnet_Slave->Body;
    L_BACnet_Slave_Type = Make_Label(b, 12);
    CB_BACnet_Slave_Type = Make_Combo(b, 9, "CB_BACnet_Slave_Type",
                                      {QStringLiteral("BACnet/IP"), QStringLiteral("BACnet MS/TP")});

    auto& ip = IP_Rows;
    L_BACnet_IP_Slave_IP = Make_Label(b, 40);
    ip.push_back(L_BACnet_IP_Slave_IP);
    QLineEdit** a[4] = {&E_BACnet_IP_Slave_IP1, &E_BACnet_IP_Slave_IP2, &E_BACnet_IP_Slave_IP3,
                        &E_BACnet_IP_Slave_IP4};
    Make_Address_Row(b, 37, a, "E_BACnet_IP_Slave_IP", &ip);
    L_BACnet_IP_Slave_SM = Make_Label(b, 68);
    ip.push_back(L_BACnet_IP_Slave_SM);
    QLineEdit** sm[4] = {&E_BACnet_IP_Slave_SM1, &E_BACnet_IP_Slave_SM2, &E_BACnet_IP_Slave_SM3,
                         &E_BACnet_IP_Slave_SM4};
    Make_Address_Row(b, 65, sm, "E_BACnet_IP_Slave_SM", &ip);
    CB_BACnet_IP_Slave_GAT = new QCheckBox(b);
    CB_BACnet_IP_Slave_GAT->setObjectName(QStringLiteral("CB_BACnet_IP_Slave_GAT"));
    CB_BACnet_IP_Slave_GAT->setGeometry(Label_Left, 96 - 1, 175, 19);
    ip.push_back(CB_BACnet_IP_Slave_GAT);
    QLineEdit** gat[4] = {&E_BACnet_IP_Slave_GAT1, &E_BACnet_IP_Slave_GAT2, &E_BACnet_IP_Slave_GAT3,
                          &E_BACnet_IP_Slave_GAT4};
    Make_Address_Row(b, 94, gat, "E_BACnet_IP_Slave_GAT", &ip);
    L_BACnet_IP_Slave_Port = Make_Label(b, 124);
    E_BACnet_IP_Slave_Port = Make_Edit(b, Field_Left, 121, Field_Width, "E_BACnet_IP_Slave_Port");
    L_BACnet_IP_Slave_Device_Name = Make_Label(b, 152);
    E_BACnet_IP_Slave_Device_Name =
        Make_Edit(b, Field_Left, 149, Field_Width, "E_BACnet_IP_Slave_Device_Name");
    Lower_Case_Limit_15(E_BACnet_IP_Slave_Device_Name);
    L_BACnet_IP_Slave_Device_Identifier = Make_Label(b, 180);
    E_BACnet_IP_Slave_Device_Identifier =
        Make_Edit(b, Field_Left, 177, Field_Width, "E_BACnet_IP_Slave_Device_Identifier");
    for (QWidget* w :
         {static_cast<QWidget*>(L_BACnet_IP_Slave_Port), static_cast<QWidget*>(E_BACnet_IP_Slave_Port),
          static_cast<QWidget*>(L_BACnet_IP_Slave_Device_Name),
          static_cast<QWidget*>(E_BACnet_IP_Slave_Device_Name),
          static_cast<QWidget*>(L_BACnet_IP_Slave_Device_Identifier),
          static_cast<QWidget*>(E_BACnet_IP_Slave_Device_Identifier)})
        ip.push_back(w);

    // MS/TP rows: placed by RePosition_Object_BACnet_Slave.
    L_BACnet_MSTP_Slave_Baudrate = Make_Label(b, 0);
    CB_BACnet_MSTP_Slave_Baudrate =
        Make_Combo(b, 0, "CB_BACnet_MSTP_Slave_Baudrate",
                   {QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                    QStringLiteral("57600"), QStringLiteral("76800"), QStringLiteral("115200")});
    L_BACnet_MSTP_Slave_Parity = Make_Label(b, 0);
    CB_BACnet_MSTP_Slave_Parity =
        Make_Combo(b, 0, "CB_BACnet_MSTP_Slave_Parity",
                   {QStringLiteral("NONE"), QStringLiteral("ODD"), QStringLiteral("EVEN")});
    L_BACnet_MSTP_Slave_Device_Name = Make_Label(b, 0);
    E_BACnet_MSTP_Slave_Device_Name =
        Make_Edit(b, Field_Left, 0, Field_Width, "E_BACnet_MSTP_Slave_Device_Name");
    Lower_Case_Limit_15(E_BACnet_MSTP_Slave_Device_Name);
    L_BACnet_MSTP_Slave_MAC_Address = Make_Label(b, 0);
    E_BACnet_MSTP_Slave_MAC_Address =
        Make_Edit(b, Field_Left, 0, Field_Width, "E_BACnet_MSTP_Slave_MAC_Address");
    L_BACnet_MSTP_Slave_Max_Master = Make_Label(b, 0);
    E_BACnet_MSTP_Slave_Max_Master =
        Make_Edit(b, Field_Left, 0, Field_Width, "E_BACnet_MSTP_Slave_Max_Master");
    Lower_Case_Limit_15(E_BACnet_MSTP_Slave_Max_Master);
    L_BACnet_MSTP_Slave_Max_Info_Frame = Make_Label(b, 0);
    E_BACnet_MSTP_Slave_Max_Info_Frame =
        Make_Edit(b, Field_Left, 0, Field_Width, "E_BACnet_MSTP_Slave_Max_Info_Frame");
    L_BACnet_MSTP_Slave_Device_Instance = Make_Label(b, 0);
    E_BACnet_MSTP_Slave_Device_Instance =
        Make_Edit(b, Field_Left, 0, Field_Width, "E_BACnet_MSTP_Slave_Device_Instance");
    Lower_Case_Limit_15(E_BACnet_MSTP_Slave_Device_Instance);
    L_BACnet_MSTP_Slave_Network = Make_Label(b, 0);
    E_BACnet_MSTP_Slave_Network = Make_Edit(b, Field_Left, 0, Field_Width, "E_BACnet_MSTP_Slave_Network");
    MSTP_Rows = {L_BACnet_MSTP_Slave_Baudrate,        CB_BACnet_MSTP_Slave_Baudrate,
                 L_BACnet_MSTP_Slave_Parity,          CB_BACnet_MSTP_Slave_Parity,
                 L_BACnet_MSTP_Slave_Device_Name,     E_BACnet_MSTP_Slave_Device_Name,
                 L_BACnet_MSTP_Slave_MAC_Address,     E_BACnet_MSTP_Slave_MAC_Address,
                 L_BACnet_MSTP_Slave_Max_Master,      E_BACnet_MSTP_Slave_Max_Master,
                 L_BACnet_MSTP_Slave_Max_Info_Frame,  E_BACnet_MSTP_Slave_Max_Info_Frame,
                 L_BACnet_MSTP_Slave_Device_Instance, E_BACnet_MSTP_Slave_Device_Instance,
                 L_BACnet_MSTP_Slave_Network,         E_BACnet_MSTP_Slave_Network};

    CB_BACnet_Slave_Desc_32_Chars = new QCheckBox(b);
    CB_BACnet_Slave_Desc_32_Chars->setObjectName(QStringLiteral("CB_BACnet_Slave_Desc_32_Chars"));
    CB_BACnet_Slave_Desc_32_Chars->setGeometry(Label_Left, 208, 415, 19);

    Chains[1] = {E_BACnet_IP_Slave_IP1,  E_BACnet_IP_Slave_IP2,  E_BACnet_IP_Slave_IP3,
                 E_BACnet_IP_Slave_IP4,  E_BACnet_IP_Slave_SM1,  E_BACnet_IP_Slave_SM2,
                 E_BACnet_IP_Slave_SM3,  E_BACnet_IP_Slave_SM4,  E_BACnet_IP_Slave_GAT1,
                 E_BACnet_IP_Slave_GAT2, E_BACnet_IP_Slave_GAT3, E_BACnet_IP_Slave_GAT4};
    auto bind = [this](E e, QWidget* w) { Field_Of[static_cast<int>(e)] = w; };
    bind(E::BACnet_Type, CB_BACnet_Slave_Type);
    for (int i = 0; i < 12; ++i)
        Field_Of[static_cast<int>(E::BACnet_IP1) + i] = Chains[1][i];
    bind(E::BACnet_EN_GAT, CB_BACnet_IP_Slave_GAT);
    bind(E::BACnet_PORT, E_BACnet_IP_Slave_Port);
    bind(E::BACnet_NAME_STA, E_BACnet_IP_Slave_Device_Name);
    bind(E::BACnet_DEV_IDE, E_BACnet_IP_Slave_Device_Identifier);
    bind(E::BACnet_Ser_Baudrate, CB_BACnet_MSTP_Slave_Baudrate);
    bind(E::BACnet_Ser_Parity, CB_BACnet_MSTP_Slave_Parity);
    bind(E::BACnet_Ser_ID, E_BACnet_MSTP_Slave_MAC_Address);
    bind(E::BACnet_Ser_NAME_STA, E_BACnet_MSTP_Slave_Device_Name);
    bind(E::BACnet_Ser_Max_Master, E_BACnet_MSTP_Slave_Max_Master);
    bind(E::BACnet_Ser_Max_Info_Frames, E_BACnet_MSTP_Slave_Max_Info_Frame);
    bind(E::BACnet_Ser_DEV_IDE, E_BACnet_MSTP_Slave_Device_Instance);
    bind(E::BACnet_Ser_Network, E_BACnet_MSTP_Slave_Network);
    bind(E::BACnet_Desc_Chars_Limit, CB_BACnet_Slave_Desc_32_Chars);
}

void TFParGen::Order_TAB_Panels()
{
    CP_IEC61850_Client->show();
    CP_BACnet_Slave->show();
    Set_Panel_Headers();
}

void TFParGen::Set_Panel_Headers()
{
    CP_IEC61850_Client->Set_Caption(QStringLiteral("1. ") + State.Text(406));
    CP_BACnet_Slave->Set_Caption(QStringLiteral("2. ") + State.Text(459));
}

void TFParGen::Set_Lang()
{
    setWindowTitle(State.Text(400));
    L_SW_Desc->setText(State.Text(401));
    Btn_OK->setText(State.Text(402));
    Btn_Cancel->setText(State.Text(403));
    Btn_OK->setToolTip(State.Text(404));
    Btn_Cancel->setToolTip(State.Text(405));
    // Headers follow the language too, so a change of language leaves no
    // caption behind in the old one.
    Set_Panel_Headers();

    struct TCaption
    {
        QWidget* Widget;
        int Text;
        int Hint;
    };
    auto set = [this](QWidget* w, int text, int hint) {
        if (text >= 0) {
            if (auto* l = qobject_cast<QLabel*>(w))
                l->setText(State.Text(text));
            else if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setText(State.Text(text));
        }
        if (hint >= 0)
            w->setToolTip(State.Text(hint));
    };
    const TCaption captions[] = {
        {L_IEC61850_Client_IP, 407, -1},
        {L_IEC61850_Client_SM, 412, -1},
        {CB_IEC61850_Client_En_GAT, 417, 418},
        {L_IEC61850_Client_VLAN, 423, -1},
        {E_IEC61850_Client_VLAN, -1, 424},
        {L_IEC61850_Client_AppID, 425, -1},
        {E_IEC61850_Client_AppID, -1, 426},
        {L_BACnet_Slave_Type, 460, -1},
        {CB_BACnet_Slave_Type, -1, 461},
        {L_BACnet_IP_Slave_IP, 462, -1},
        {L_BACnet_IP_Slave_SM, 467, -1},
        {CB_BACnet_IP_Slave_GAT, 472, 473},
        {L_BACnet_IP_Slave_Port, 478, -1},
        {E_BACnet_IP_Slave_Port, -1, 479},
        {L_BACnet_IP_Slave_Device_Name, 480, -1},
        {E_BACnet_IP_Slave_Device_Name, -1, 481},
        {L_BACnet_IP_Slave_Device_Identifier, 482, -1},
        {E_BACnet_IP_Slave_Device_Identifier, -1, 483},
        {L_BACnet_MSTP_Slave_Baudrate, 484, -1},
        {CB_BACnet_MSTP_Slave_Baudrate, -1, 485},
        {L_BACnet_MSTP_Slave_Parity, 486, -1},
        {CB_BACnet_MSTP_Slave_Parity, -1, 487},
        {L_BACnet_MSTP_Slave_Device_Name, 488, -1},
        {E_BACnet_MSTP_Slave_Device_Name, -1, 489},
        {L_BACnet_MSTP_Slave_MAC_Address, 490, -1},
        {E_BACnet_MSTP_Slave_MAC_Address, -1, 491},
        {L_BACnet_MSTP_Slave_Max_Master, 492, -1},
        {E_BACnet_MSTP_Slave_Max_Master, -1, 493},
        {L_BACnet_MSTP_Slave_Max_Info_Frame, 494, -1},
        {E_BACnet_MSTP_Slave_Max_Info_Frame, -1, 495},
        {L_BACnet_MSTP_Slave_Device_Instance, 496, -1},
        {E_BACnet_MSTP_Slave_Device_Instance, -1, 497},
        {L_BACnet_MSTP_Slave_Network, 498, -1},
        {E_BACnet_MSTP_Slave_Network, -1, 499},
        {CB_BACnet_Slave_Desc_32_Chars, 500, 501},
    };
    for (const TCaption& c : captions)
        set(c.Widget, c.Text, c.Hint);
    // Octet hints: first to fourth byte of each address.
    const int octet_hints[6] = {408, 413, 419, 463, 468, 474};
    for (int chain = 0; chain < 2; ++chain)
        for (int i = 0; i < 12; ++i)
            Chains[chain][i]->setToolTip(State.Text(octet_hints[chain * 3 + i / 4] + i % 4));
}

void TFParGen::showEvent(QShowEvent* event)
{
    FormShow();
    if (!Placed) {
        // Centred on the screen, and never taller than it, so OK stays reachable.
        Placed = true;
        if (const QScreen* screen = this->screen()) {
            const QRect avail = screen->availableGeometry();
            resize(Client_Width, std::min(height(), avail.height() - 40));
            move(avail.center() - QPoint(Client_Width / 2, height() / 2));
        }
    }
    QDialog::showEvent(event);
    if (!Load_Message.isEmpty()) {
        // After the window is up, so the box has a visible parent.
        QTimer::singleShot(0, this, [this] {
            Show_Message(this, TMessage_Kind::Warning,
                         Load_Message + QStringLiteral("\n\nThe window shows the default values. "
                                                       "OK keeps the unreadable file as ParGen.xml.bak "
                                                       "and writes a new one."));
        });
    }
}

void TFParGen::FormShow()
{
    L_SW_Code->setText(State.SW_Code);
    const TParGen_Load loaded = Load_ParGen(State.File_ParGen, TParGen_Reader::Window);
    Keep_Unreadable = loaded.Status == TXml_Status::Malformed;
    Load_Message = Keep_Unreadable ? loaded.Message : QString();
    Put_Fields(loaded.Values);
    Move_GroupBoxs();
}

void TFParGen::Put_Fields(const TParGen& values)
{
    for (const TParGen_Element_Info& info : ParGen_Elements()) {
        QWidget* w = Field_Of[static_cast<int>(info.Element)];
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(values[info.Element]);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // An index outside the list shows the window default rather than
            // an empty list that would be written back as -1.
            int i = values.Int(info.Element);
            if (i < 0 || i >= c->count())
                i = TParGen(TParGen_Reader::Window).Int(info.Element);
            c->setCurrentIndex(i);
        } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
            b->setChecked(values.Flag(info.Element));
        }
    }
}

TParGen TFParGen::Fields() const
{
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
    CP_IEC61850_Client->Set_Expanded_Height(E_IEC61850_Client_AppID->y() + E_IEC61850_Client_AppID->height() +
                                            TCollapsible_Panel::Header_Height + 12);
}

void TFParGen::RePosition_Object_BACnet_Slave()
{
    if (CB_BACnet_Slave_Type->currentIndex() == BACnet_Type_IP) {
        for (QWidget* w : MSTP_Rows)
            w->hide();
        for (QWidget* w : IP_Rows)
            w->show();
        CB_BACnet_Slave_Desc_32_Chars->move(Label_Left, L_BACnet_IP_Slave_Device_Identifier->y() + Row_Step);
    } else {
        for (QWidget* w : IP_Rows)
            w->hide();
        // Label and field pairs move up to where the IP rows were.
        for (size_t i = 0; i < MSTP_Rows.size(); i += 2) {
            const int row = static_cast<int>(i / 2) * Row_Step;
            MSTP_Rows[i]->move(Label_Left, L_BACnet_IP_Slave_IP->y() + row);
            MSTP_Rows[i + 1]->move(Field_Left, E_BACnet_IP_Slave_IP1->y() + row);
            MSTP_Rows[i]->show();
            MSTP_Rows[i + 1]->show();
        }
        CB_BACnet_Slave_Desc_32_Chars->move(Label_Left, L_BACnet_MSTP_Slave_Network->y() + Row_Step);
    }
    CB_BACnet_Slave_Desc_32_Chars->show();
    CP_BACnet_Slave->Set_Expanded_Height(CB_BACnet_Slave_Desc_32_Chars->y() +
                                         CB_BACnet_Slave_Desc_32_Chars->height() +
                                         TCollapsible_Panel::Header_Height + 12);
}

void TFParGen::On_Change(QObject* sender)
{
    if (sender == CB_BACnet_Slave_Type)
        Move_GroupBoxs();
}

bool TFParGen::KeyPress(QLineEdit* sender, const QString& key_text)
{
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
            return true;
        }
    }
    return false;
}

bool TFParGen::FormMouseWheel(const QPoint& global_pos, int delta)
{
    QWidget* viewport = CPG->viewport();
    if (!viewport->isVisible() || !viewport->rect().contains(viewport->mapFromGlobal(global_pos)))
        return false;
    const int lines = QApplication::wheelScrollLines();
    // A purely sideways turn (delta 0) moves nothing.
    if (lines >= 1 && delta != 0) {
        QScrollBar* bar = CPG->verticalScrollBar();
        for (int i = 0; i < lines; ++i)
            bar->triggerAction(delta < 0 ? QAbstractSlider::SliderSingleStepAdd
                                         : QAbstractSlider::SliderSingleStepSub);
    }
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y())) {
            wheel->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            if (KeyPress(edit, static_cast<QKeyEvent*>(event)->text()))
                return true;
    }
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
    CPG->setGeometry(0, Title_Height, Client_Width, std::max(0, h - Title_Height - Buttons_Height));
}

void TFParGen::Btn_OKClick()
{
    const TParGen fields = Fields();
    const TParGen_Check_Result check = Controllo_Dati(fields);
    if (!check.Passed()) {
        Show_Message(this, TMessage_Kind::Error, State.Text(check.Message));
        return;
    }
    try {
        Save_ParGen(State.File_ParGen, fields, Keep_Unreadable);
    } catch (const TTessitor_Error& e) {
        Show_Message(this, TMessage_Kind::Error, e.message());
        return;
    }
    Keep_Unreadable = false;
    Load_Message.clear();
    accept();
}
