/*
 * The main window lays out a fixed-size column of step buttons and labels, runs the program's
 * start-up, then creates each step window once and keeps it for its own lifetime. Every button
 * click goes to Btn_Click, which opens the matching modal window or runs a step; the project steps
 * first ask Project_Step_Refusal and show its text in an error box when it refuses. Texts come
 * from the state's text table through Set_Lang, and Change_Language repeats that in every window,
 * main window first. A repeating timer starts an asynchronous version check whose result shows or
 * hides the download link, and every close saves the settings.
 */
#include "UTessitoreFirmWare.h"

#include "App_Shell.h"
#include "Bank_Compiler.h"
#include "EDE_Export.h"
#include "Maker_Site.h"
#include "ParGen_File.h"
#include "Project_Store.h"
#include "Settings_File.h"
#include "Tessitor_Error.h"
#include "Text_Slots.h"
#include "UAbout.h"
#include "UBACnetSlaveSetAccess.h"
#include "UBACnet_EDE_File.h"
#include "UBoot.h"
#include "UIEC_61850_Access.h"
#include "UMessage.h"
#include "UNew_Project.h"
#include "UOpenConf.h"
#include "UParGen.h"
#include "USoftOptions.h"
#include "UStart_Program.h"
#include "UStyle.h"
#include "Version_Check.h"
#include "Window_Texts.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QUrl>

namespace {

// Width of the window; its height is taken from the last step button's position at the end of
// Create_Controls.
constexpr int Client_Width = 694;
// The first version check comes one minute after the timer starts; Timer_UpdateTimer then switches
// to Next_Check_Ms, two hours between checks.
constexpr int First_Check_Ms = 60000;
constexpr int Next_Check_Ms = 7200000;

// Every control is placed at fixed pixel coordinates; the window never resizes, so nothing is laid
// out by a layout manager.
QLabel* Make_Label(QWidget* parent, int x, int y, int w, int h, bool bold = false)
{
    auto* l = new QLabel(parent);
    l->setGeometry(x, y, w, h);
    // Names and translated texts are shown as written, never as markup.
    l->setTextFormat(Qt::PlainText);
    if (bold)
        l->setFont(Style::Scaled_Font(parent->font(), 0, true));
    return l;
}

} // namespace

// FormCreate runs first, so Start_Up has loaded settings, directories and language before any step
// window is built against the state.
TFTessitoreFirmWare::TFTessitoreFirmWare(TApp_State& state, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("FTessitoreFirmWare"));
    FormCreate();
    Create_Windows();
}

TFTessitoreFirmWare::~TFTessitoreFirmWare() = default;

// The controls must exist before the texts and the timer are touched; Start_Up reads the settings
// before Update_Timer_Enabled looks at the internet and update flags.
void TFTessitoreFirmWare::FormCreate()
{
    Create_Controls();
    // Kept for Save_Setting, so the first save keeps a copy of the unreadable file before writing
    // over it.
    Settings_Unreadable = Start_Up(State).Settings_Unreadable;

    // The interval is set before Update_Timer_Enabled may start the timer, so the first check
    // waits one minute rather than the default interval.
    Timer_Update.setInterval(First_Check_Ms);
    Update_Timer_Enabled();

    setWindowTitle(State.Title_Program);
    L_SW_Code->setText(State.SW_Code);
    L_SW_Desc->setText(State.SW_Desc);
    Set_Lang();
}

void TFTessitoreFirmWare::Create_Controls()
{
    Style::Paint_Window(this);

    L_SW_Code = Make_Label(this, 16, 8, 300, 32);
    L_SW_Code->setFont(Style::Scaled_Font(font(), Style::Main_Code_Point_Size, true));
    L_SW_Desc = Make_Label(this, 16, 42, 480, 18, true);
    for (QLabel* l : {L_SW_Code, L_SW_Desc})
        Style::Set_Text_Colour(l, Style::Title_Grey);

    // Centred on the stated top of 19 when one line; a translation that
    // wraps grows upwards rather than over L_SW_Desc.
    LL_Update = Make_Label(this, 208, 10, 300, 30);
    LL_Update->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LL_Update->setWordWrap(true);
    // Rich text is needed for the anchor that Show_Version_Result builds; Make_Label had set plain
    // text.
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFTessitoreFirmWare::LL_UpdateLinkClick);

    // The three tool buttons sit 58 pixels apart at x 516, 574 and 632; the last ends at 682,
    // inside the width of 694.
    const auto make_tool = [this](int x, const char* icon) {
        auto* b = new QToolButton(this);
        b->setGeometry(x, 8, 50, 50);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        // The lambda captures the button itself, so the single handler Btn_Click tells all ten
        // buttons apart by pointer.
        connect(b, &QToolButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_Info = make_tool(516, ":/icons/info.svg");
    Btn_Opz = make_tool(574, ":/icons/options.svg");
    Btn_Close = make_tool(632, ":/icons/close.svg");

    Shape2 = new QFrame(this);
    // The frame spans x 80 to 428 around the two configuration labels, which run from 87 to 423.
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setFrameShape(QFrame::Box);
    Shape2->setFrameShadow(QFrame::Plain);
    L_Begin = Make_Label(this, 16, 70, 62, 36, true);
    L_Begin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    L_Name_Conf = Make_Label(this, 87, 74, 336, 14);
    L_Name_Conf_L2 = Make_Label(this, 87, 88, 336, 15, true);

    // Step labels are centred on their button's row; L_Step_7 and L_Step_8
    // exist for the language files but are never shown.
    for (int i = 0; i < 8; ++i) {
        // Rows step by 44 pixels: step 1 at y 112 and step 6 at y 332, the same rows as Btn_New
        // and Btn_CreateBin.
        L_Step[i] = Make_Label(this, 16, 112 + 44 * i, 62, 36, true);
        L_Step[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        L_Step[i]->setVisible(i < 6);
    }

    const auto make_step = [this](int x, int y, const char* icon) {
        auto* b = new QPushButton(this);
        b->setGeometry(x, y, 170, 36);
        b->setIcon(QIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(24, 24));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_New = make_step(80, 112, ":/icons/new.svg");
    // Btn_Open shares the first row with Btn_New, to its right at x 258.
    Btn_Open = make_step(258, 112, ":/icons/open.svg");
    Btn_Prm_Gen = make_step(80, 156, ":/icons/communication.svg");
    Btn_IEC61850_Client = make_step(80, 200, ":/icons/iec61850.svg");
    Btn_Set_BACnet_Access = make_step(80, 244, ":/icons/bacnet.svg");
    Btn_BACnet_EDE_File = make_step(80, 288, ":/icons/ede.svg");
    Btn_CreateBin = make_step(80, 332, ":/icons/update.svg");

    L_Orvane = Make_Label(this, 565, 341, 120, 22, true);
    L_Orvane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    L_Orvane->setText(QString::fromLatin1(Maker_Site_Display));
    L_Orvane->setTextFormat(Qt::PlainText);
    L_Orvane->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the release of a mouse button on it is caught in
    // eventFilter.
    L_Orvane->installEventFilter(this);

    Shape1 = new QFrame(this);
    Shape1->setGeometry(10, 383, 674, 1);
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Plain);

    // Repeating, but Timer_UpdateTimer stops and restarts it to change the interval after the
    // first check.
    Timer_Update.setSingleShot(false);
    // A child, so it is found by name as the controls are (it goes before the
    // window's children do).
    Timer_Update.setParent(this);
    connect(&Timer_Update, &QTimer::timeout, this, &TFTessitoreFirmWare::Timer_UpdateTimer);

    // The object names are what tests search for; the eight step labels get theirs in the loop
    // below.
    const std::pair<QObject*, const char*> names[] = {
        {L_SW_Code, "L_SW_Code"},
        {L_SW_Desc, "L_SW_Desc"},
        {LL_Update, "LL_Update"},
        {Btn_Info, "Btn_Info"},
        {Btn_Opz, "Btn_Opz"},
        {Btn_Close, "Btn_Close"},
        {Shape2, "Shape2"},
        {L_Begin, "L_Begin"},
        {L_Name_Conf, "L_Name_Conf"},
        {L_Name_Conf_L2, "L_Name_Conf_L2"},
        {Btn_New, "Btn_New"},
        {Btn_Open, "Btn_Open"},
        {Btn_Prm_Gen, "Btn_Prm_Gen"},
        {Btn_IEC61850_Client, "Btn_IEC61850_Client"},
        {Btn_Set_BACnet_Access, "Btn_Set_BACnet_Access"},
        {Btn_BACnet_EDE_File, "Btn_BACnet_EDE_File"},
        {Btn_CreateBin, "Btn_CreateBin"},
        {L_Orvane, "L_Orvane"},
        {Shape1, "Shape1"},
        {&Timer_Update, "Timer_Update"},
    };
    for (auto [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < 8; ++i)
        L_Step[i]->setObjectName(QStringLiteral("L_Step_%1").arg(i + 1));

    // Btn_CreateBin at y 332 plus 152 gives a height of 484, leaving room under Shape1 at y 383.
    setFixedSize(Client_Width, Btn_CreateBin->y() + 152);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFTessitoreFirmWare::Create_Windows()
{
    // Each window once, in this order; they live as long as the main window.
    FNew_Project = new TFNew_Project(State, this);
    FOpenConf = new TFOpenConf(State, this);
    FAbout = new TFAbout(State, this);
    FSoftOptions = new TFSoftOptions(State, this);
    // After a confirmed language change the options dialog calls back here, so every window takes
    // the new texts, not only the dialog.
    FSoftOptions->Change_Language = [this] { Change_Language(); };
    FParGen = new TFParGen(State, this);
    FIEC_61850_Access = new TFIEC_61850_Access(State, this);
    FBoot = new TFBoot(State, this);
    FBACnetSlaveSetAccess = new TFBACnetSlaveSetAccess(State, this);
}

bool TFTessitoreFirmWare::eventFilter(QObject* watched, QEvent* event)
{
    // Only a mouse release on L_Orvane is handled; every other event goes on to the base class.
    if (watched == L_Orvane && event->type() == QEvent::MouseButtonRelease) {
        L_OrvaneClick();
        // Returning true consumes the release so the label does not handle it further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFTessitoreFirmWare::Set_Lang()
{
    // The message boxes of every window follow the main window's language.
    Set_Message_Titles(State);

    L_Begin->setText(State.Text(Main_Texts.Begin));
    for (int i = 0; i < 8; ++i)
        L_Step[i]->setText(State.Text(Main_Texts.Steps[i]));
    // The three picture buttons are named by their hints.
    for (auto [button, text] : {std::pair{Btn_Info, Main_Texts.Info_Hint}, std::pair{Btn_Opz, Main_Texts.Options_Hint},
                                std::pair{Btn_Close, Main_Texts.Close_Hint}}) {
        // The picture buttons show no text, so the hint serves both as tooltip and as the
        // accessible name.
        button->setToolTip(State.Text(text));
        button->setAccessibleName(State.Text(text));
    }

    Btn_New->setText(State.Text(Main_Texts.New));
    Btn_New->setToolTip(State.Text(Main_Texts.New_Hint));
    Btn_Open->setText(State.Text(Main_Texts.Open));
    Btn_Open->setToolTip(State.Text(Main_Texts.Open_Hint));
    Btn_Prm_Gen->setText(State.Text(Main_Texts.Communication));
    Btn_Prm_Gen->setToolTip(State.Text(Main_Texts.Communication_Hint));
    Btn_IEC61850_Client->setText(State.Text(Main_Texts.IEC_Access));
    Btn_IEC61850_Client->setToolTip(State.Text(Main_Texts.IEC_Access_Hint));
    // Steps 4 and 5 carry their hints without showing them.
    Btn_Set_BACnet_Access->setText(State.Text(Main_Texts.BACnet_Access));
    // Kept as a dynamic property named "hint" instead of a tooltip, so these two buttons show no
    // tooltip.
    Btn_Set_BACnet_Access->setProperty("hint", State.Text(Main_Texts.BACnet_Access_Hint));
    Btn_BACnet_EDE_File->setText(State.Text(Main_Texts.EDE_File));
    Btn_BACnet_EDE_File->setProperty("hint", State.Text(Main_Texts.EDE_File_Hint));
    Btn_CreateBin->setText(State.Text(Main_Texts.Update_Device));
    Btn_CreateBin->setToolTip(State.Text(Main_Texts.Update_Device_Hint));

    // A link already shown is rebuilt so its text follows the new language; Update_Link is empty
    // while it is hidden.
    if (!Update_Link.isEmpty())
        Show_Version_Result(true);
    // The configuration labels hold translated texts too, so they are refilled with the rest.
    Show_Name_Conf();
}

void TFTessitoreFirmWare::Show_Name_Conf()
{
    // The labels follow whether a project is open, not only whether a name is
    // remembered: a remembered name whose folder is gone is not "opened".
    if (!State.Dir_Project.isEmpty()) {
        L_Name_Conf->setText(State.Text(Main_Texts.Configuration_Open));
        // A long name is shortened in the box and shown whole in the hint.
        L_Name_Conf_L2->setText(
            L_Name_Conf_L2->fontMetrics().elidedText(State.Name_Project, Qt::ElideMiddle, L_Name_Conf_L2->width()));
        L_Name_Conf_L2->setToolTip(State.Name_Project);
    } else {
        L_Name_Conf->setText(State.Text(Main_Texts.No_Configuration));
        L_Name_Conf_L2->setText(State.Text(Main_Texts.No_Configuration_Hint));
        L_Name_Conf_L2->setToolTip(QString());
    }
}

// Each window is refreshed only if it exists; the null checks let this run before Create_Windows
// has finished.
void TFTessitoreFirmWare::Change_Language()
{
    Set_Lang();
    if (FNew_Project)
        FNew_Project->Set_Lang();
    if (FOpenConf)
        FOpenConf->Set_Lang();
    if (FAbout)
        FAbout->Set_Lang();
    if (FSoftOptions)
        FSoftOptions->Set_Lang();
    if (FBoot)
        FBoot->Set_Lang();
    if (FParGen)
        FParGen->Set_Lang();
    if (FIEC_61850_Access)
        FIEC_61850_Access->Set_Lang();
    if (FBACnetSlaveSetAccess)
        FBACnetSlaveSetAccess->Set_Lang();
}

void TFTessitoreFirmWare::Set_Files()
{
    ::Set_Files(State);
}

void TFTessitoreFirmWare::Update_Timer_Enabled()
{
    Set_Update_Timer(Timer_Update, Version_Check_Enabled(State));
}

void TFTessitoreFirmWare::Save_Setting()
{
    // Caught here, so a failed save shows an error box instead of leaving the caller with an
    // exception.
    try {
        // An unreadable settings file is kept once as Tessitor.xml.bak
        // before it is replaced, and never replaced without that copy.
        ::Save_Setting(State, Settings_Unreadable);
    } catch (const TTessitor_Error& e) {
        Show_Message(this, TMessage_Kind::Error, e.message());
    }
}

void TFTessitoreFirmWare::closeEvent(QCloseEvent* event)
{
    // The close goes ahead even when saving failed; the error box has been shown by then.
    Save_Setting();
    event->accept();
}

void TFTessitoreFirmWare::Btn_Click(QAbstractButton* sender)
{
    // The first five buttons are handled before the project check, so they work without an open
    // project.
    if (sender == Btn_New) {
        Create_New_Project();
    } else if (sender == Btn_Open) {
        Open_Project();
    } else if (sender == Btn_Close) {
        close();
    } else if (sender == Btn_Info) {
        if (FAbout)
            FAbout->exec();
    } else if (sender == Btn_Opz) {
        // Only OK saves the settings and looks at the timer again, since the dialog may have
        // turned internet access or update checks on or off.
        if (FSoftOptions && FSoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            Update_Timer_Enabled();
        }
    } else if (const int refusal = Project_Step_Refusal(State)) {
        Show_Message(this, TMessage_Kind::Error, State.Text(refusal));
    } else if (sender == Btn_Prm_Gen) {
        if (FParGen)
            FParGen->exec();
    } else if (sender == Btn_IEC61850_Client) {
        if (FIEC_61850_Access)
            FIEC_61850_Access->exec();
    } else if (sender == Btn_Set_BACnet_Access) {
        if (FBACnetSlaveSetAccess)
            FBACnetSlaveSetAccess->exec();
    } else if (sender == Btn_BACnet_EDE_File) {
        BACnet_EDE_File();
    } else if (sender == Btn_CreateBin) {
        Update_Device();
    }
}

void TFTessitoreFirmWare::Create_New_Project()
{
    // Cancel leaves everything as it was; after OK only the configuration labels need refreshing.
    if (!FNew_Project || FNew_Project->exec() != QDialog::Accepted)
        return;
    Show_Name_Conf();
}

void TFTessitoreFirmWare::Open_Project()
{
    if (!FOpenConf || FOpenConf->exec() != QDialog::Accepted)
        return;
    // A folder deleted since the list was shown leaves no project open
    // rather than pointing the step windows at a missing folder.
    Set_Active_Project(State, FOpenConf->Name_Conf);
    // The labels follow State.Dir_Project, which Set_Active_Project has just set or cleared.
    Show_Name_Conf();
}

void TFTessitoreFirmWare::Update_Device()
{
    // A compile error ends the step: the update window never opens over
    // bank files that do not match the project.
    try {
        Compile_And_Write(State);
    } catch (const TTessitor_Error& e) {
        Show_Message(this, TMessage_Kind::Error, e.message());
        return;
    }
    // The compile has already written its files; without the update window the step ends there.
    if (!FBoot)
        return;
    FBoot->Run_Update(Get_Type_BACnet(State.File_ParGen));
}

void TFTessitoreFirmWare::BACnet_EDE_File()
{
    // Unlike the step windows, this dialog is built on the stack for each click and freed when the
    // method returns.
    TFBACnet_EDE_File dialog(State, this);
    // The file is named after the project unless the user says otherwise.
    dialog.selectFile(State.Name_Project + QStringLiteral(".csv"));
    // A cancelled dialog or an empty chosen file ends the step without writing anything.
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen_File().isEmpty())
        return;
    TEDE_Options options;
    options.Project_Name = State.Name_Project;
    options.Layout = dialog.Layout();
    options.Layout_Version = dialog.Layout_Version();
    // The chosen layout version is also stored in the state.
    State.EDE_Layout_Version = options.Layout_Version;

    const QString file = EDE_File_Name(dialog.Chosen_File());
    // Files of that layout already present are listed in one question; any answer but Yes ends the
    // step.
    const QStringList existing = Existing_EDE_Files(file, options.Layout);
    if (!existing.isEmpty() && Show_Message(this, TMessage_Kind::Confirm_Cancel,
                                            EDE_Replace_Question(State, existing)) != TMessage_Answer::Yes)
        return;
    try {
        const TEDE_Export ede = Create_EDE_File(file, State.File_ParGen, State.File_BACnet_Slave_SetAccess, options);
        // A box has room for a few dozen lines; the CLI lists them all.
        Show_Message(this, ede.Warnings.empty() ? TMessage_Kind::Information : TMessage_Kind::Warning,
                     EDE_Done_Text(State, ede, 40));
    } catch (const TTessitor_Error& e) {
        Show_Message(this, TMessage_Kind::Error, e.message());
    }
}

TProgram_Run TFTessitoreFirmWare::Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo)
{
    // The wait text is translated at the moment of the call.
    return ::Start_Program(NomeSW, Parameter, tipo, this, Start_Program_Timeout_Ms, State.Text(Text_Wait_For_Program));
}

void TFTessitoreFirmWare::Timer_UpdateTimer()
{
    // Stopping and restarting makes the next check two hours after this one; the first firing,
    // after one minute, is where the interval changes.
    Timer_Update.stop();
    Run_Version_Check();
    Timer_Update.setInterval(Next_Check_Ms);
    Timer_Update.start();
}

void TFTessitoreFirmWare::Run_Version_Check()
{
    // Asynchronous, so the window never freezes; any failure or the 10 s
    // time-out reports no newer version.
    auto* check = new TVersion_Check(this);
    // Each check reports once and then deletes itself, so no check object outlives its result.
    connect(check, &TVersion_Check::Finished, this, [this, check](bool newer) {
        Show_Version_Result(newer);
        check->deleteLater();
    });
    // The options dialog's Site_Base is used when it exists, so a test can point the check at a
    // local server.
    check->Start(FSoftOptions ? FSoftOptions->Site_Base : QString::fromLatin1(Maker_Site_Base));
}

void TFTessitoreFirmWare::Show_Version_Result(bool newer)
{
    if (!newer) {
        // Clearing the link stops Set_Lang from showing the label again after a change of
        // language.
        Update_Link.clear();
        LL_Update->hide();
        return;
    }
    Update_Link = Maker_Download_Url();
    // Both the address and the translated text are HTML-escaped because the label is rich text; a
    // "<" in a translation is shown as written.
    LL_Update->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                           .arg(Update_Link.toHtmlEscaped(), State.Text(Main_Texts.New_Version).toHtmlEscaped()));
    LL_Update->show();
}

void TFTessitoreFirmWare::LL_UpdateLinkClick(const QString& link)
{
    // The link is the anchor's target, the Update_Link set in Show_Version_Result.
    QDesktopServices::openUrl(QUrl(link));
}

void TFTessitoreFirmWare::L_OrvaneClick()
{
    QDesktopServices::openUrl(QUrl(Maker_Home_Url()));
}
