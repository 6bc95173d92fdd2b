/*
 * Builds the options dialog with three tabs: languages offered in pages of flag and name slots,
 * connection choices with an on-demand version check, and two program settings. Every
 * non-spontaneous show runs FormShow, which copies the state into the controls, rereads the
 * language list at page 1 and drops any earlier check result. Picking a slot switches the language
 * at once through Switch_Language and keeps the outcome in Language_In_Use, while the checkboxes
 * reach the state only through Btn_OKClick. Check_Result holds 0 before any reply, 1 for a newer
 * version and 2 otherwise.
 */
#include "USoftOptions.h"

#include "App_Shell.h"

#include "Language_List.h"
#include "Maker_Site.h"
#include "Tessitor_Error.h"
#include "Text_Table.h"
#include "UMessage.h"
#include "UStyle.h"
#include "Version_Check.h"
#include "Window_Texts.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int Flag_Size = 48;
constexpr int Flag_Frame = 2; // room around a flag for the frame that marks the focus

// Keeps a widget's place in its layout while hidden, so the language slots
// and the paging buttons do not jump from page to page.
void Retain_When_Hidden(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

// The address and timeout are members initialized from the constants, and the version check
// receives them at each start.
TFSoftOptions::TFSoftOptions(TApp_State& state, QWidget* parent)
    : QDialog(parent), Site_Base(QString::fromLatin1(Maker_Site_Base)), Check_Timeout_Ms(Version_Check_Timeout_Ms),
      State(state)
{
    Create_Controls();
    // FormCreate
    L_SW_Code->setText(State.SW_Code);
    Set_Lang();
}

TFSoftOptions::~TFSoftOptions() = default;

void TFSoftOptions::Create_Controls()
{
    setObjectName(QStringLiteral("FSoftOptions"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The dialog takes the size its texts need in every language, so no
    // translation is ever clipped.
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Title panel, in the look of the program's other dialogs: white band
    // with the code large and the purpose under it, on the beige window.
    Style::Paint_Window(this);
    auto* title = new QFrame(this);
    title->setObjectName(QStringLiteral("P_Title"));
    title->setAutoFillBackground(true);
    QPalette tp = title->palette();
    tp.setColor(QPalette::Window, Style::Title_Band_Colour);
    tp.setColor(QPalette::WindowText, Style::Title_Grey);
    title->setPalette(tp);
    auto* title_layout = new QVBoxLayout(title);
    title_layout->setContentsMargins(12, 4, 12, 5);
    title_layout->setSpacing(1);
    L_SW_Code = new QLabel(title);
    QFont code_font = font();
    code_font.setPointSize(18);
    code_font.setBold(true);
    L_SW_Code->setFont(code_font);
    L_SW_Desc = new QLabel(title);
    QFont desc_font = font();
    desc_font.setBold(true);
    L_SW_Desc->setFont(desc_font);
    title_layout->addWidget(L_SW_Code);
    title_layout->addWidget(L_SW_Desc);
    root->addWidget(title);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    root->addWidget(line);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    PC_Options = new QTabWidget(this);
    body->addWidget(PC_Options);
    root->addLayout(body);

    // Language page: six slots in two columns of three, slots 1-3 left.
    TS_Language = new QWidget;
    auto* lang_layout = new QVBoxLayout(TS_Language);
    L_Sel_Lang = new QLabel(TS_Language);
    lang_layout->addWidget(L_Sel_Lang);
    auto* slot_grid = new QGridLayout;
    slot_grid->setHorizontalSpacing(12);
    slot_grid->setVerticalSpacing(8);
    for (int j = 0; j < Lang_Slots_Per_Page; ++j) {
        I_L[j] = new QLabel(TS_Language);
        I_L[j]->setObjectName(QStringLiteral("I_L%1").arg(j + 1));
        // Fixed at 52 by 52 pixels: the 48 pixel flag plus a 2 pixel frame on each side.
        I_L[j]->setFixedSize(Flag_Size + 2 * Flag_Frame, Flag_Size + 2 * Flag_Frame);
        I_L[j]->setAlignment(Qt::AlignCenter);
        L_L[j] = new QLabel(TS_Language);
        L_L[j]->setObjectName(QStringLiteral("L_L%1").arg(j + 1));
        L_L[j]->setMinimumWidth(140);
        L_L[j]->setTextFormat(Qt::PlainText);
        for (QLabel* w : {I_L[j], L_L[j]}) {
            Retain_When_Hidden(w);
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        // The flag is the slot's stop for the keyboard (Space picks it); a
        // slot without a picture gives that role to its label.
        I_L[j]->setStyleSheet(QStringLiteral("QLabel { border: %1px solid transparent; } "
                                             "QLabel:focus { border-color: palette(highlight); }")
                                  .arg(Flag_Frame));
        // The flag keeps a transparent border of Flag_Frame at all times, so gaining focus only
        // recolours it; the label draws its dotted border only while focused.
        L_L[j]->setStyleSheet(QStringLiteral("QLabel:focus { border: 1px dotted palette(highlight); }"));
        // Slot j goes to row j % 3 and to column pair (j / 3) * 2, e.g. j = 4 lands in row 1 with
        // its flag in column 2 and its name in column 3.
        const int row = j % 3;
        const int col = (j / 3) * 2;
        slot_grid->addWidget(I_L[j], row, col);
        slot_grid->addWidget(L_L[j], row, col + 1);
    }
    // Only the name columns stretch, so extra width goes to the names and the flags stay at their
    // fixed size.
    slot_grid->setColumnStretch(1, 1);
    slot_grid->setColumnStretch(3, 1);
    lang_layout->addLayout(slot_grid);
    lang_layout->addStretch(1);
    auto* paging = new QHBoxLayout;
    Btn_Prev = new QPushButton(TS_Language);
    Btn_Next = new QPushButton(TS_Language);
    L_Page_Lang = new QLabel(TS_Language);
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    // Kept in place when one of them is hidden, so the page label between them does not shift.
    Retain_When_Hidden(Btn_Prev);
    Retain_When_Hidden(Btn_Next);
    paging->addWidget(Btn_Prev);
    paging->addWidget(L_Page_Lang, 1);
    paging->addWidget(Btn_Next);
    lang_layout->addLayout(paging);
    PC_Options->addTab(TS_Language, QString());

    // Connection options.
    TS_Con_Options = new QWidget;
    auto* con_layout = new QVBoxLayout(TS_Con_Options);
    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_Update = new QCheckBox(TS_Con_Options);
    con_layout->addWidget(CB_En_Con);
    auto* indent = new QHBoxLayout;
    indent->addSpacing(20);
    indent->addWidget(CB_Update, 1);
    con_layout->addLayout(indent);
    con_layout->addSpacing(10);
    auto* check_row = new QHBoxLayout;
    Btn_Check_Update = new QPushButton(TS_Con_Options);
    check_row->addWidget(Btn_Check_Update);
    check_row->addStretch(1);
    con_layout->addLayout(check_row);
    LL_Check_Update = new QLabel(TS_Con_Options);
    // External opening is off, so the click arrives as linkActivated and goes to
    // LL_Check_UpdateLinkClick.
    LL_Check_Update->setOpenExternalLinks(false);
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Keeps its room while hidden, so showing a result does not change the fixed dialog size.
    Retain_When_Hidden(LL_Check_Update);
    con_layout->addWidget(LL_Check_Update);
    con_layout->addStretch(1);
    PC_Options->addTab(TS_Con_Options, QString());

    // Software settings.
    TS_Soft_Settings = new QWidget;
    auto* soft_layout = new QVBoxLayout(TS_Soft_Settings);
    CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
    CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
    soft_layout->addWidget(CB_Soft_Set_Jump_Table);
    soft_layout->addWidget(CB_DoubleClick_Auto_Size);
    soft_layout->addStretch(1);
    PC_Options->addTab(TS_Soft_Settings, QString());

    // Button panel.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 10);
    buttons->addStretch(1);
    Btn_OK = new QPushButton(this);
    Btn_Cancel = new QPushButton(this);
    Btn_OK->setDefault(true);
    Btn_OK->setMinimumWidth(90);
    Btn_Cancel->setMinimumWidth(90);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    root->addLayout(buttons);

    // Parented to the dialog, which deletes it along with itself.
    Check = new TVersion_Check(this);

    const std::pair<QObject*, const char*> names[] = {
        {L_SW_Code, "L_SW_Code"},
        {L_SW_Desc, "L_SW_Desc"},
        {PC_Options, "PC_Options"},
        {TS_Language, "TS_Language"},
        {TS_Con_Options, "TS_Con_Options"},
        {TS_Soft_Settings, "TS_Soft_Settings"},
        {L_Sel_Lang, "L_Sel_Lang"},
        {L_Page_Lang, "L_Page_Lang"},
        {Btn_Prev, "Btn_Prev"},
        {Btn_Next, "Btn_Next"},
        {CB_En_Con, "CB_En_Con"},
        {CB_Update, "CB_Update"},
        {Btn_Check_Update, "Btn_Check_Update"},
        {LL_Check_Update, "LL_Check_Update"},
        {CB_Soft_Set_Jump_Table, "CB_Soft_Set_Jump_Table"},
        {CB_DoubleClick_Auto_Size, "CB_DoubleClick_Auto_Size"},
        {Btn_OK, "Btn_OK"},
        {Btn_Cancel, "Btn_Cancel"},
        {Check, "Check"},
    };
    // Names are set after every object exists, so no pointer in the table is still null.
    for (auto [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    // Both buttons share Btn_NextClick, which tells the direction by comparing the sender it is
    // passed.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
    // Every checkbox toggle re-evaluates which connection controls are enabled, although only the
    // two connection boxes take part in that decision.
    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(cb, &QCheckBox::toggled, this, &TFSoftOptions::CB_En_ConClick);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
    // A finished check records its result, shows it, and re-runs Update_CheckBox so the check
    // button can be enabled again.
    connect(Check, &TVersion_Check::Finished, this, [this](bool newer) {
        Check_Result = newer ? 1 : 2;
        Show_Check_Result();
        Update_CheckBox();
    });
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(State.Text(Soft_Options_Texts.Caption));
    L_SW_Desc->setText(State.Text(Soft_Options_Texts.Desc));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), State.Text(Soft_Options_Texts.Language_Page));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), State.Text(Soft_Options_Texts.Connection_Page));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), State.Text(Soft_Options_Texts.Settings_Page));
    Btn_Prev->setText(State.Text(Soft_Options_Texts.Previous));
    Btn_Next->setText(State.Text(Soft_Options_Texts.Next));
    CB_En_Con->setText(State.Text(Soft_Options_Texts.Enable_Internet));
    CB_Update->setText(State.Text(Soft_Options_Texts.Check_At_Start));
    Btn_Check_Update->setText(State.Text(Soft_Options_Texts.Check_Update));
    Btn_OK->setText(State.Text(Soft_Options_Texts.OK));
    Btn_Cancel->setText(State.Text(Soft_Options_Texts.Cancel));
    CB_Soft_Set_Jump_Table->setText(State.Text(Soft_Options_Texts.Enter_Jumps));
    CB_DoubleClick_Auto_Size->setText(State.Text(Soft_Options_Texts.Double_Click_Auto_Size));
    // Show_Page below 1 means no page has been drawn yet, so the placeholder line shows page 1 of
    // 1 and the selected-language label carries no name.
    if (Show_Page >= 1) {
        // Once a page is drawn, redraw it: a fixed "Page 1 / 1" would be
        // wrong on any other page.
        Update_Lang_Page(Show_Page);
    } else {
        L_Sel_Lang->setText(State.Text(Soft_Options_Texts.Selected_Language));
        L_Page_Lang->setText(State.Text(Soft_Options_Texts.Page) + QStringLiteral("1") +
                             State.Text(Soft_Options_Texts.Page_Of) + QStringLiteral("1"));
    }
    // A shown result is rebuilt so its text follows the new language too.
    if (Check_Result != 0)
        Show_Check_Result();
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, e.g. restoring a minimized dialog, and must
    // not discard what the user has set since the last show.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFSoftOptions::FormShow()
{
    Language_In_Use = State.Language;
    Create_Lang_List();
    // The check is aborted before Check_Result is reset to 0, leaving no earlier result on
    // display.
    Check->Abort();
    Check_Result = 0;
    Update_CheckBox();
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(State.Enable_Internet);
    CB_Update->setChecked(State.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(State.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(State.Double_Click_Auto_Size);
    // setChecked reaches Update_CheckBox through toggled only when a box changes, so this final
    // call covers boxes that already held the state's value.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List()
{
    // The qualified call reaches the free function of the same name rather than this member.
    SL_Languages = ::Create_Lang_List(State.Dir_Language);
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const TLang_Page page = Lang_Page(SL_Languages, Num_Page);
    L_Sel_Lang->setText(State.Text(Soft_Options_Texts.Selected_Language) + Language_In_Use);
    L_Page_Lang->setText(State.Text(Soft_Options_Texts.Page) + QString::number(page.Page) +
                         State.Text(Soft_Options_Texts.Page_Of) + QString::number(page.Pages));
    Btn_Prev->setVisible(page.Prev_Visible);
    Btn_Next->setVisible(page.Next_Visible);
    for (int j = 0; j < Lang_Slots_Per_Page; ++j) {
        // Slots past the page's names are hidden but keep their place, so a short last page keeps
        // the grid's shape.
        if (j >= page.Names.size()) {
            I_L[j]->hide();
            L_L[j]->hide();
            continue;
        }
        const QString& name = page.Names.at(j);
        L_L[j]->setText(name);
        L_L[j]->show();
        I_L[j]->setAccessibleName(name);
        QPixmap flag;
        // Candidates are tried in order and the first file that loads as an image wins; none
        // loading leaves the slot without a flag.
        for (const QString& path : Flag_Candidates(State.Dir_Language, name)) {
            if (flag.load(path))
                break;
        }
        // Exactly one widget per slot takes keyboard focus: the flag when it loaded, else the
        // name, so Tab visits each slot once.
        I_L[j]->setFocusPolicy(flag.isNull() ? Qt::NoFocus : Qt::StrongFocus);
        L_L[j]->setFocusPolicy(flag.isNull() ? Qt::StrongFocus : Qt::NoFocus);
        if (flag.isNull()) {
            I_L[j]->clear();
            I_L[j]->hide();
        } else {
            // Only larger flags are scaled down, keeping aspect ratio; e.g. 96x64 becomes 48x32,
            // while a 32x24 flag stays as it is.
            if (flag.width() > Flag_Size || flag.height() > Flag_Size)
                flag = flag.scaled(Flag_Size, Flag_Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            I_L[j]->setPixmap(flag);
            I_L[j]->show();
        }
    }
}

void TFSoftOptions::Btn_NextClick(QWidget* sender)
{
    const int pages = Lang_Page_Count(static_cast<int>(SL_Languages.size()));
    // Only the two paging buttons move the page; any other sender just redraws the current one.
    if (sender == Btn_Next || sender == Btn_Prev)
        Show_Page = Next_Lang_Page(Show_Page, pages, sender == Btn_Next);
    Update_Lang_Page(Show_Page);
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* w = qobject_cast<QWidget*>(watched);
        // Space or Select on a focused slot widget picks that slot, as a mouse click does.
        if (w && (key == Qt::Key_Space || key == Qt::Key_Select)) {
            for (int j = 0; j < Lang_Slots_Per_Page; ++j) {
                if (w == I_L[j] || w == L_L[j]) {
                    LangClick(w);
                    return true;
                }
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        auto* w = qobject_cast<QWidget*>(watched);
        // The release must be the left button and inside the widget, so pressing on a slot and
        // releasing outside it picks nothing.
        if (w && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            for (int j = 0; j < Lang_Slots_Per_Page; ++j) {
                if (w == I_L[j] || w == L_L[j]) {
                    LangClick(w);
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::LangClick(QWidget* sender)
{
    int slot = 0;
    // The slot number is 1-based and stays 0 for a sender that is no slot widget.
    for (int j = 0; j < Lang_Slots_Per_Page; ++j) {
        if (sender == I_L[j] || sender == L_L[j])
            slot = j + 1;
    }
    const int index = Lang_Slot_Index(static_cast<int>(SL_Languages.size()), Show_Page, slot);
    // A negative index means no language behind this slot on this page, and nothing is asked.
    if (index < 0)
        return;
    const QString chosen = Lang_Name(SL_Languages.at(index));

    const QString question = State.Text(Soft_Options_Texts.Change_From) + Language_In_Use +
                             State.Text(Soft_Options_Texts.Change_To) + chosen +
                             State.Text(Soft_Options_Texts.Change_End);
    // Any answer but Yes leaves the language and the dialog as they were.
    if (Show_Message(this, TMessage_Kind::Confirm, question) != TMessage_Answer::Yes)
        return;

    // Falls back to English when the file has gone meanwhile: the dialog
    // shows (and on OK keeps) the language whose texts are actually in force.
    const TLanguage_Switch done = Switch_Language(State, chosen);
    Language_In_Use = done.In_Use;
    // A non-empty message from the switch is shown as an error, after Language_In_Use already
    // holds the language in force.
    if (!done.Message.isEmpty())
        Show_Message(this, TMessage_Kind::Error, done.Message);

    // When the Change_Language callback is set, it runs instead of this dialog's own Set_Lang.
    if (Change_Language)
        Change_Language();
    else
        Set_Lang();
    // Whichever path ran, the label ends showing Language_In_Use.
    L_Sel_Lang->setText(State.Text(Soft_Options_Texts.Selected_Language) + Language_In_Use);
}

void TFSoftOptions::Update_CheckBox()
{
    // The update box is only enabled with internet on, but its checked state is kept and
    // Btn_OKClick saves it either way.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    // The check button needs internet on, the start-up check ticked and no check in flight.
    Btn_Check_Update->setEnabled(CB_En_Con->isChecked() && CB_Update->isChecked() && !Check->Running());
}

void TFSoftOptions::CB_En_ConClick()
{
    Update_CheckBox();
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // Returns at once while a request is in flight, so at most one runs.
    if (Check->Running())
        return;
    // Asynchronous: the dialog stays responsive for the up to 10 s the
    // request may take; the button stays disabled meanwhile.
    LL_Check_Update->hide();
    Check->Start(Site_Base, Check_Timeout_Ms);
    // After Start, Update_CheckBox disables the button for as long as Running reports true.
    Update_CheckBox();
}

void TFSoftOptions::Show_Check_Result()
{
    if (Check_Result == 1) {
        const QString url = Site_Base + QString::fromLatin1(Maker_Download_Path);
        LL_Check_Update->setTextFormat(Qt::RichText);
        // Both the address and the translated caption are HTML-escaped, so characters such as & or
        // < in either cannot break the link markup.
        LL_Check_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url.toHtmlEscaped(), State.Text(Soft_Options_Texts.New_Version).toHtmlEscaped()));
        LL_Check_Update->setToolTip(url);
    } else {
        // Any result but 1 shows the no-update text as plain text with no tooltip.
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(State.Text(Soft_Options_Texts.No_Update));
        LL_Check_Update->setToolTip(QString());
    }
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link));
}

void TFSoftOptions::Btn_OKClick()
{
    // The checkbox choices reach the state only here; Language takes Language_In_Use, the language
    // in force after the last switch.
    State.Language = Language_In_Use;
    State.Enable_Internet = CB_En_Con->isChecked();
    State.Enable_Update = CB_Update->isChecked();
    // The main window enables its Timer_Update from these two after OK.
    State.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    State.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

void TFSoftOptions::done(int result)
{
    // A late reply must not land in the next showing of the dialog.
    Check->Abort();
    // done is the common exit of accept, reject and closing the window, so no path leaves a check
    // running.
    QDialog::done(result);
}
