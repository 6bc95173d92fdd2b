/*
 * Runs the dialog for a firmware update of the device over Ethernet. The constructor lays out four
 * stacked panels at fixed pixel positions. FormShow fills the address, the option and the
 * read-back choice from the shared TApp_State each time the dialog is opened. Pressing Update
 * first checks the device with an echo test, then saves the choices back into TApp_State, writes
 * and checks the update job, and finally starts the updater through Starter and reports the
 * outcome. The echo client and the program starter can be replaced from outside; Ping and
 * Set_Program_Starter otherwise supply defaults.
 */
#include "UBoot.h"

#include "Ethernet_Update_Job.h"
#include "Ethernet_Update_Outcome.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UMessage.h"
#include "UStyle.h"
#include "UTitle_Panel.h"
#include "Window_Texts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// Sizes are in pixels; the four panel heights add up to the dialog's height of 230.
constexpr int Client_Width = 449;
constexpr int Title_Height = 69;
constexpr int Address_Height = 49;
constexpr int Options_Height = 72;
constexpr int Button_Height = 40;

QFrame* Make_Panel(QWidget* parent, const char* name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name));
    return p;
}

} // namespace

TFBoot::TFBoot(TApp_State& state, QWidget* parent) : QDialog(parent), State(state)
{
    setObjectName(QStringLiteral("FBoot"));
    setFont(Style::Dialog_Font());
    // The title band also gives the window the program's colour.
    const TTitle_Panel title = Make_Title_Panel(this, Client_Width, Title_Height);
    P_Title = title.Panel;
    L_SW_Code = title.Code;
    L_SW_Desc = title.Desc;

    P_IP_Address = Make_Panel(this, "P_IP_Address");
    L_IP_Address = new QLabel(P_IP_Address);
    L_IP_Address->setGeometry(16, 5, 420, 16);
    QLineEdit** fields[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    // One validator, owned by the dialog, serves all four fields and lets each hold up to three
    // digits or nothing.
    const auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(QStringLiteral("0"), P_IP_Address);
        e->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        // Each field is 41 pixels wide and the dot after it 12, so the fields repeat every 53
        // pixels.
        e->setGeometry(16 + i * 53, 23, 41, 21);
        e->setAlignment(Qt::AlignCenter);
        e->setMaxLength(3);
        e->setValidator(digits);
        // The filter routes this field's key presses to KeyPress through eventFilter.
        e->installEventFilter(this);
        *fields[i] = e;
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), P_IP_Address);
            dot->setGeometry(16 + i * 53 + 41, 23, 12, 21);
            dot->setAlignment(Qt::AlignCenter);
        }
    }

    P_Options = Make_Panel(this, "P_Options");
    L_Update_Option = new QLabel(P_Options);
    L_Update_Option->setGeometry(16, 6, 420, 16);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(16, 24, 240, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 50, 300, 18);

    P_Button = Make_Panel(this, "P_Button");
    Btn_Cancel = new QPushButton(P_Button);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(Client_Width - 16 - 180 - 8 - 100, 7, 100, 26);
    Btn_Update = new QPushButton(P_Button);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    Btn_Update->setGeometry(Client_Width - 16 - 180, 7, 180, 26);
    // Enter in an address field must not start an update by itself.
    for (QPushButton* b : {Btn_Cancel, Btn_Update}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    // Ethernet (UDP): title, address, options from the top, buttons at the bottom.
    int y = 0;
    for (auto [panel, h] : {std::pair{P_Title, Title_Height}, std::pair{P_IP_Address, Address_Height},
                            std::pair{P_Options, Options_Height}, std::pair{P_Button, Button_Height}}) {
        panel->setGeometry(0, y, Client_Width, h);
        y += h;
    }
    // The panels fill the dialog from top to bottom, so the fixed height is the sum of their
    // heights.
    setFixedSize(Client_Width, y);
    setTabOrder(E_IP1, E_IP2);
    setTabOrder(E_IP2, E_IP3);
    setTabOrder(E_IP3, E_IP4);
    setTabOrder(E_IP4, CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);

    // A default starter is installed before any update can run, and Set_Lang fills every text
    // before the first show.
    Set_Program_Starter({});
    Set_Lang();
}

TFBoot::~TFBoot() = default;

int TFBoot::Run_Update(int bacnet_type)
{
    // BACnetType is kept for the job written on Update; exec blocks until the dialog closes and
    // returns its result.
    Form_Type = 1;
    BACnetType = bacnet_type;
    return exec();
}

void TFBoot::Set_Program_Starter(TProgram_Starter starter)
{
    // An empty starter restores the default, which runs the program with this dialog as parent,
    // the updater timeout and the waiting text. The lambda captures this, so it is only valid
    // while the dialog lives.
    if (starter)
        Starter = std::move(starter);
    else
        Starter = [this](const QString& program, const QString& parameter, bool hidden) {
            return Start_Program(program, parameter, hidden, this, Updater_Timeout_Ms,
                                 State.Text(Text_Wait_For_Program));
        };
}

void TFBoot::Set_Echo_Client(TEcho_Client* client)
{
    // The dialog does not own this client; null sends Ping back to the dialog's own client.
    Echo = client;
}

TEcho_Client& TFBoot::Ping()
{
    // The dialog's own ICMP client is created on first use and lives as long as the dialog.
    if (Echo)
        return *Echo;
    if (!Own_Echo)
        Own_Echo = std::make_unique<TIcmp_Echo_Client>();
    return *Own_Echo;
}

void TFBoot::Set_Lang()
{
    setWindowTitle(State.Text(Boot_Texts.Caption));
    L_SW_Desc->setText(State.Text(Boot_Texts.Desc));
    L_IP_Address->setText(State.Text(Boot_Texts.IP_Address));
    L_Update_Option->setText(State.Text(Boot_Texts.Update_Option));
    // Clearing the list resets the chosen option to the first entry; FormShow restores the saved
    // choice after calling this.
    CB_Update_Options->clear();
    for (const int option : Boot_Texts.Options)
        CB_Update_Options->addItem(State.Text(option));
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(State.Text(Boot_Texts.Read_Back));
    Btn_Cancel->setText(State.Text(Boot_Texts.Cancel));
    Btn_Update->setText(State.Text(Boot_Texts.Update));
    QLineEdit* const fields[] = {E_IP1, E_IP2, E_IP3, E_IP4};
    for (int i = 0; i < 4; ++i)
        fields[i]->setToolTip(State.Text(Boot_Texts.IP_Hints[i]));
    CB_Update_Options->setToolTip(State.Text(Boot_Texts.Options_Hint));
    CB_Update_Option_Read_Back->setToolTip(State.Text(Boot_Texts.Read_Back_Hint));
    Btn_Cancel->setToolTip(State.Text(Boot_Texts.Cancel_Hint));
    Btn_Update->setToolTip(State.Text(Boot_Texts.Update_Hint));
}

void TFBoot::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for refills the fields; a spontaneous one, sent by the window
    // system, keeps what the user typed.
    if (!event->spontaneous())
        FormShow();
}

void TFBoot::FormShow()
{
    // Only the Ethernet (UDP) update exists; every Form_Type shows it.
    Set_Lang();
    L_SW_Code->setText(State.SW_Code);

    QString a, b, c, d;
    // A saved address is used only when it splits into four parts; otherwise the fields keep their
    // text. An out-of-range saved option leaves the first entry chosen.
    if (!State.Last_IP_Address.isEmpty() && Split_IP_Address(State.Last_IP_Address, a, b, c, d)) {
        E_IP1->setText(a);
        E_IP2->setText(b);
        E_IP3->setText(c);
        E_IP4->setText(d);
    }
    if (State.Update_Option >= 0 && State.Update_Option < CB_Update_Options->count())
        CB_Update_Options->setCurrentIndex(State.Update_Option);
    CB_Update_Option_Read_Back->setChecked(State.Update_Read_Back);
    E_IP1->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the four address fields are handled here; the result of KeyPress decides
    // whether the field still sees the key.
    if (event->type() == QEvent::KeyPress) {
        for (QLineEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4})
            if (watched == e)
                return KeyPress(e, static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TFBoot::KeyPress(QLineEdit* sender, QKeyEvent* key)
{
    // A whole address pasted into any field fills all four: addresses come
    // from lists and mails more often than from the keyboard.
    if (key->matches(QKeySequence::Paste)) {
        QString a, b, c, d;
        const QClipboard* clip = QGuiApplication::clipboard();
        // With no clipboard, or a text that is no address, false lets the field paste in its own
        // way, still held to the digit validator.
        if (!clip || !Split_IP_Address(clip->text().trimmed(), a, b, c, d))
            return false;
        E_IP1->setText(a);
        E_IP2->setText(b);
        E_IP3->setText(c);
        E_IP4->setText(d);
        E_IP4->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Any key other than a paste or '.' goes on to the field unchanged.
    if (key->text() != QLatin1String("."))
        return false;
    // A '.' jumps to the next field and selects its text. In E_IP4, or when the next field cannot
    // take focus, nothing moves, but the '.' is swallowed either way.
    QLineEdit* next = sender == E_IP1 ? E_IP2 : sender == E_IP2 ? E_IP3 : sender == E_IP3 ? E_IP4 : nullptr;
    if (next && next->isEnabled() && next->isVisible() && next->focusPolicy() != Qt::NoFocus) {
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    }
    return true;
}

QString TFBoot::IP_Text() const
{
    // The fields are joined as typed, so an empty field gives an empty part and leading zeros
    // stay.
    return QStringList{E_IP1->text(), E_IP2->text(), E_IP3->text(), E_IP4->text()}.join(QLatin1Char('.'));
}

bool TFBoot::Send_Ping(QString& error)
{
    TPing_Hooks hooks;
    // The event loop keeps running during the test, which lets Cancel or closing the window set
    // Ping_Cancelled, read through the Cancelled hook. The result code goes to ping_res.
    hooks.Process_Events = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    hooks.Cancelled = [this] { return Ping_Cancelled; };
    return ::Send_Ping(Ping(), IP_Text(), ping_res, error, hooks, Ping_Timing);
}

void TFBoot::Compile_XML_Parameter_New_Boot()
{
    ::Compile_XML_Parameter_New_Boot(IP_Text(), CB_Update_Options->currentIndex(),
                                     CB_Update_Option_Read_Back->isChecked(), BACnetType, State.Dir_Master,
                                     State.Dir_Project, State.Dir_Program);
}

void TFBoot::done(int result)
{
    // Leaving while the echo test runs ends the test; nothing is written.
    if (Pinging)
        Ping_Cancelled = true;
    // Btn_UpdateClick reads the flag once Send_Ping returns, and then leaves without a message or
    // a job.
    QDialog::done(result);
}

void TFBoot::Btn_UpdateClick()
{
    if (Pinging)
        return;

    // The event loop runs during the test: keep the button and the address
    // still, so a second press cannot start a second test and the address
    // written is the one that answered.
    Pinging = true;
    Ping_Cancelled = false;
    Btn_Update->setEnabled(false);
    for (QLineEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4})
        e->setReadOnly(true);
    QString error;
    const bool ok = Send_Ping(error);
    for (QLineEdit* e : {E_IP1, E_IP2, E_IP3, E_IP4})
        e->setReadOnly(false);
    Btn_Update->setEnabled(true);
    Pinging = false;
    // After a cancel the dialog is already closing: no message, no saved state, no job.
    if (Ping_Cancelled)
        return;

    if (!ok) {
        // Ping_Timeout means no answer came and gets a warning. Any other failure is an error,
        // with the detail added when there is one.
        if (ping_res == Ping_Timeout)
            Show_Message(this, TMessage_Kind::Warning, State.Text(Boot_Texts.Device_Not_Found));
        else if (error.isEmpty())
            Show_Message(this, TMessage_Kind::Error, State.Text(Boot_Texts.Check_Address));
        else
            Show_Message(this, TMessage_Kind::Error,
                         State.Text(Boot_Texts.Check_Address) + QStringLiteral("\n\n") + error);
        return;
    }

    // The plain form of the address that answered ("010" reads as 10 here,
    // and must not reach the updater as octal).
    const QStringList parts = Device_IPv4(IP_Text()).split(QLatin1Char('.'));
    // value() gives an empty text for a part Device_IPv4 did not return, so a short result cannot
    // index past the list.
    E_IP1->setText(parts.value(0));
    E_IP2->setText(parts.value(1));
    E_IP3->setText(parts.value(2));
    E_IP4->setText(parts.value(3));
    // The choices are saved as soon as the test succeeds, so they stay saved even when compiling
    // the job fails below.
    State.Last_IP_Address = IP_Text();
    State.Update_Option = CB_Update_Options->currentIndex();
    State.Update_Read_Back = CB_Update_Option_Read_Back->isChecked();

    try {
        Compile_XML_Parameter_New_Boot();
        // The updater gets only a job it can carry out: a missing firmware
        // or bank file is named here, not discovered half-way through.
        Read_Update_Job(Update_Job_Path(State.Dir_Program));
    } catch (const TTessitor_Error& e) {
        Show_Message(this, TMessage_Kind::Error, e.message());
        return;
    }

    // Said aloud whatever the end: a silent window would leave the user
    // believing the device was updated.
    const QString updater = Updater_Program_Path(State.Dir_Program);
    const TUpdate_Outcome outcome =
        Update_Outcome(State, Starter(updater, QString(), false), updater, Updater_Timeout_Ms);
    const TMessage_Kind kind = outcome.Verdict == TUpdate_Verdict::Succeeded   ? TMessage_Kind::Information
                               : outcome.Verdict == TUpdate_Verdict::Timed_Out ? TMessage_Kind::Warning
                                                                               : TMessage_Kind::Error;
    Show_Message(this, kind, outcome.Text);
}
