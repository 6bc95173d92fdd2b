/*
 * A modal dialog for picking a BACnet engineering unit. A category list fills a unit list from
 * BACnet_Unit_Categories, and the pick button writes the unit's code into the code field, whose
 * text is what Chosen returns. On each showing, FormShow moves both lists to the unit whose code
 * the field holds. Enter on the unit list, or a double click in its popup, picks and accepts
 * through Pick_And_Close. The double click is caught in two steps: eventFilter notes the release
 * on the popup, then for one double-click interval it watches the whole application for the second
 * press. Last_Category is shared by every instance.
 */
#include "UBACnet_Eng_Unit.h"

#include "BACnet_Eng_Units.h"
#include "Number_Text.h"
#include "UTitle_Panel.h"
#include "Window_Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace {

// Every child geometry below is an absolute place in this area; for example OK sits at x = 548 -
// 16 - 100 - 8 - 100 = 324, and Cancel 8 px to its right.
constexpr int Client_Width = 548;
constexpr int Client_Height = 306;

// The category chosen last, where the next selector opens when its code is
// no unit of the table: the program has one selector, as it were.
int Last_Category = 0;

// A label of height 18 at the given place, showing its text as plain text and never as rich text.
QLabel* Make_Label(QWidget* parent, int left, int top, int width, bool bold = false)
{
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(left, top, width, 18);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(const TApp_State& state, const QString& current, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("FBACnet_Eng_Unit"));
    setFixedSize(Client_Width, Client_Height);

    // The title panel's code and description labels are kept, so that showEvent and Set_Lang can
    // fill them again later.
    const TTitle_Panel title = Make_Title_Panel(this, Client_Width);
    P_Title = title.Panel;
    L_SW_Code = title.Code;
    L_SW_Desc = title.Desc;
    L_SW_Code->setText(State.SW_Code);

    Label1 = Make_Label(this, 16, 72, 500);
    E_Selected_EU = new QLineEdit(this);
    E_Selected_EU->setObjectName(QStringLiteral("E_Selected_EU"));
    E_Selected_EU->setGeometry(16, 92, 110, 24);
    Label5 = Make_Label(this, 136, 95, 396, true);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label1->setBuddy(E_Selected_EU);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(16, 128, Client_Width - 32, 2);

    Label2 = Make_Label(this, 16, 140, 500, true);
    Label3 = Make_Label(this, 16, 166, 240);
    CB_Select_Type = new QComboBox(this);
    CB_Select_Type->setObjectName(QStringLiteral("CB_Select_Type"));
    CB_Select_Type->setGeometry(16, 186, 200, 24);
    CB_Select_Type->setMaxVisibleItems(23);
    Label3->setBuddy(CB_Select_Type);
    Label4 = Make_Label(this, 228, 166, 300);
    CB_Select_Unit = new QComboBox(this);
    CB_Select_Unit->setObjectName(QStringLiteral("CB_Select_Unit"));
    CB_Select_Unit->setGeometry(228, 186, 304, 24);
    CB_Select_Unit->setMaxVisibleItems(20);
    Label4->setBuddy(CB_Select_Unit);
    Btn_Select_Eng_Unit = new QPushButton(this);
    Btn_Select_Eng_Unit->setObjectName(QStringLiteral("Btn_Select_Eng_Unit"));
    Btn_Select_Eng_Unit->setGeometry(228, 220, 304, 26);

    auto* bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    bottom->setFrameShadow(QFrame::Sunken);
    bottom->setGeometry(0, Client_Height - 44, Client_Width, 2);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(Client_Width - 16 - 100 - 8 - 100, Client_Height - 34, 100, 26);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(Client_Width - 16 - 100, Client_Height - 34, 100, 26);
    // Enter in the code field confirms; the pick button is never the default.
    Btn_Select_Eng_Unit->setAutoDefault(false);
    Btn_Cancel->setAutoDefault(false);
    Btn_OK->setDefault(true);

    for (const TBACnet_Unit_Category& c : BACnet_Unit_Categories())
        CB_Select_Type->addItem(QString::fromLatin1(c.Name));
    // This runs before the currentIndexChanged connection below, so opening does not itself
    // rewrite Last_Category; the clamp keeps a remembered index inside 0 to count - 1.
    CB_Select_Type->setCurrentIndex(std::clamp(Last_Category, 0, CB_Select_Type->count() - 1));
    E_Selected_EU->setText(current);
    // Str_To_Int_Def gives -1 for text that is not a number; that -1 is then passed to Desc_Unit
    // in place of a code.
    Label5->setText(QStringLiteral("-> ") + Desc_Unit(Str_To_Int_Def(current, -1)));

    // Every category change, whether by the user or by FormShow, is stored for the next selector
    // and refills the unit list.
    connect(CB_Select_Type, &QComboBox::currentIndexChanged, this, [this](int category) {
        Last_Category = category;
        CB_Select_TypeSelect();
    });
    // Enter on the unit list picks: without this it would reach OK and close
    // with the old code while a new unit shows in the list.
    connect(CB_Select_Unit, &QComboBox::activated, this, [this] {
        // activated comes right after a mouse release only when the filter has just set
        // First_Click_Ms; a larger gap means the entry was chosen by key, which the Enter handling
        // in eventFilter already covers.
        if (QDateTime::currentMSecsSinceEpoch() - First_Click_Ms > QApplication::doubleClickInterval())
            return; // chosen by a key
        // The popup has closed by now, so the second click lands on whatever widget lies beneath
        // it; watching the application catches that click. The timer ends the watch after one
        // interval, even when no second click comes.
        Watch_Second_Click(true);
        QTimer::singleShot(QApplication::doubleClickInterval(), this, [this] { Watch_Second_Click(false); });
    });
    // Keys come from the closed combo box and from the popup view, and mouse releases come from
    // the popup's viewport; all of them pass through eventFilter.
    Unit_List = CB_Select_Unit->view();
    Unit_List->installEventFilter(this);
    Unit_List->viewport()->installEventFilter(this);
    CB_Select_Unit->installEventFilter(this);
    connect(Btn_Select_Eng_Unit, &QPushButton::clicked, this, &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(E_Selected_EU, CB_Select_Type);
    setTabOrder(CB_Select_Type, CB_Select_Unit);
    setTabOrder(CB_Select_Unit, Btn_Select_Eng_Unit);
    setTabOrder(Btn_Select_Eng_Unit, Btn_OK);
    setTabOrder(Btn_OK, Btn_Cancel);

    // Fills the unit list for the starting category; FormShow then moves to the current code's
    // unit when the dialog is shown.
    CB_Select_TypeSelect();
    Set_Lang();
}

QString TFBACnet_Eng_Unit::Chosen() const
{
    return E_Selected_EU->text();
}

std::optional<QString> TFBACnet_Eng_Unit::Choose(QWidget* parent, const TApp_State& state, const QString& current)
{
    // The selector lives on the stack, and Chosen is read after exec returns but before the
    // selector is destroyed.
    TFBACnet_Eng_Unit selector(state, current, parent);
    if (selector.exec() != QDialog::Accepted)
        return std::nullopt;
    return selector.Chosen();
}

void TFBACnet_Eng_Unit::Set_Lang()
{
    setWindowTitle(State.Text(Eng_Unit_Texts.Caption));
    L_SW_Desc->setText(State.Text(Eng_Unit_Texts.Desc));
    Btn_OK->setText(State.Text(Eng_Unit_Texts.OK));
    Btn_Cancel->setText(State.Text(Eng_Unit_Texts.Cancel));
    Label1->setText(State.Text(Eng_Unit_Texts.Selected));
    Label2->setText(State.Text(Eng_Unit_Texts.Select_New));
    Label3->setText(State.Text(Eng_Unit_Texts.Select_Type));
    Label4->setText(State.Text(Eng_Unit_Texts.Select_Unit));
    Btn_Select_Eng_Unit->setText(State.Text(Eng_Unit_Texts.Select_Button));
    E_Selected_EU->setAccessibleName(State.Text(Eng_Unit_Texts.Selected));
    CB_Select_Type->setAccessibleName(State.Text(Eng_Unit_Texts.Select_Type));
    CB_Select_Unit->setAccessibleName(State.Text(Eng_Unit_Texts.Select_Unit));
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent* event)
{
    L_SW_Code->setText(State.SW_Code);
    FormShow();
    QDialog::showEvent(event);
    // Focus is set after the base show, so the dialog opens with the code field focused and Enter
    // there reaches the default OK button.
    E_Selected_EU->setFocus();
}

void TFBACnet_Eng_Unit::FormShow()
{
    // Searches every category for a unit whose Code equals the number. When none matches, for
    // example when the text is not a number and the code is -1, the loops end and the current
    // category's units are shown with the first one selected.
    const int code = Str_To_Int_Def(E_Selected_EU->text(), -1);
    const auto categories = BACnet_Unit_Categories();
    for (std::size_t c = 0; c < categories.size(); ++c)
        for (std::size_t u = 0; u < categories[c].Units.size(); ++u)
            if (categories[c].Units[u].Code == code) {
                CB_Select_Type->setCurrentIndex(static_cast<int>(c)); // refills the units when it changes
                // Refilled in any case, because setCurrentIndex refills only when the index
                // actually changes; this makes sure the list belongs to category c before index u
                // is set.
                CB_Select_TypeSelect();
                CB_Select_Unit->setCurrentIndex(static_cast<int>(u));
                return;
            }
    CB_Select_TypeSelect();
}

void TFBACnet_Eng_Unit::Pick_And_Close()
{
    // An empty category or an empty type list leaves an index of -1; nothing is picked then, and
    // the dialog stays open.
    if (CB_Select_Type->currentIndex() < 0 || CB_Select_Unit->currentIndex() < 0)
        return;
    Btn_Select_Eng_UnitClick();
    accept();
}

void TFBACnet_Eng_Unit::Watch_Second_Click(bool on)
{
    // The flag keeps installing and removing paired, so a repeated call with the same value
    // changes nothing.
    if (on == Watching)
        return;
    Watching = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TFBACnet_Eng_Unit::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractItemView* list = Unit_List;
    const QEvent::Type type = event->type();
    if (!list)
        return QDialog::eventFilter(watched, event);
    // Enter on the closed combo box or on the open popup both pick and close. Returning true keeps
    // the key away from the default OK button, which would otherwise accept with the old code.
    if (type == QEvent::KeyPress && (watched == CB_Select_Unit || watched == list)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // In the popup, the highlighted row is not yet the combo box's current index, so it is
            // copied over and the popup is hidden before picking.
            if (watched == list) {
                if (list->currentIndex().isValid())
                    CB_Select_Unit->setCurrentIndex(list->currentIndex().row());
                CB_Select_Unit->hidePopup();
            }
            Pick_And_Close();
            return true;
        }
    }
    if (type == QEvent::MouseButtonRelease && watched == list->viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The list chooses the entry and closes on this release; the second
        // click of a double click then lands at the same place on whatever
        // lay below the list (see the activation in the constructor).
        First_Click = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        First_Click_Ms = QDateTime::currentMSecsSinceEpoch();
        // Returning false lets the list handle the release as usual, choosing the entry and
        // emitting activated.
        return false;
    }
    // While watching, the next press or double click on any widget ends the watch. It counts as
    // the second click only if it is a left click, within the double-click interval and within
    // drag distance of the first. With a 400 ms interval and a drag distance of 10, a press 250 ms
    // later that is 3 px right and 4 px down (Manhattan length 7) picks; one 7 px right and 5 px
    // down (12) does not.
    if (Watching && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
        watched->isWidgetType()) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool soon = QDateTime::currentMSecsSinceEpoch() - First_Click_Ms <= QApplication::doubleClickInterval();
        const bool near =
            (me->globalPosition().toPoint() - First_Click).manhattanLength() <= QApplication::startDragDistance();
        Watch_Second_Click(false);
        if (soon && near && me->button() == Qt::LeftButton) {
            // The consumed press never reaches the widget that lay under the popup.
            Pick_And_Close();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect()
{
    // The list is cleared first, so a category index out of range leaves it empty.
    CB_Select_Unit->clear();
    const auto categories = BACnet_Unit_Categories();
    const int c = CB_Select_Type->currentIndex();
    if (c < 0 || size_t(c) >= categories.size())
        return;
    for (const TBACnet_Eng_Unit& u : categories[size_t(c)].Units)
        CB_Select_Unit->addItem(QString::fromLatin1(u.Name));
    // On an empty list, index 0 does not exist, and the current index stays -1.
    CB_Select_Unit->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick()
{
    const auto categories = BACnet_Unit_Categories();
    const int c = CB_Select_Type->currentIndex();
    const int u = CB_Select_Unit->currentIndex();
    if (c < 0 || size_t(c) >= categories.size() || u < 0 || size_t(u) >= categories[size_t(c)].Units.size())
        return;
    // For example, a unit whose Code is 62 writes "62" into the field, and Label5 becomes "-> "
    // followed by that code's description.
    const int code = categories[size_t(c)].Units[size_t(u)].Code;
    E_Selected_EU->setText(QString::number(code));
    Label5->setText(QStringLiteral("-> ") + Desc_Unit(code));
}
