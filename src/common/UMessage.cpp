/*
 * Shows the program's message boxes and sends each one through a replaceable shower when one is
 * set, so tests can record messages instead of opening modal dialogs. Shower() and Titles() are
 * function-local statics, built on first use and shared by every call. Set_Message_Shower and
 * TMessage_Recorder swap the shower, and Set_Message_Titles overwrites the titles from the text
 * table. Show_Message maps a kind to an icon, a title and buttons, then maps the pressed button
 * back to an answer. Show_List_Message builds its own dialog around a scrolling list.
 */
#include "UMessage.h"

#include "App_State.h"
#include "Text_Slots.h"
#include "Text_Table.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Built on the first call and empty until Set_Message_Shower stores a function; an empty function
// tests false, so the real boxes are shown.
TMessage_Shower& Shower()
{
    static TMessage_Shower shower;
    return shower;
}

// Each title starts as its built-in default text and keeps it until Set_Message_Titles finds a
// non-blank text for its slot.
struct TBox_Titles
{
    QString Error = Default_Text(Text_Box_Error);
    QString Warning = Default_Text(Text_Box_Warning);
    QString Information = Default_Text(Text_Box_Information);
    QString Confirm = Default_Text(Text_Box_Confirm);
};

TBox_Titles& Titles()
{
    static TBox_Titles titles;
    return titles;
}

} // namespace

TMessage_Answer Show_Message(QWidget* parent, TMessage_Kind kind, const QString& text, const QString& title)
{
    // A set shower answers instead of the box; it gets neither the parent nor the title.
    if (Shower())
        return Shower()(kind, text);

    QMessageBox box(parent);
    box.setText(text);
    switch (kind) {
    case TMessage_Kind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(title.isEmpty() ? Titles().Error : title);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessage_Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(title.isEmpty() ? Titles().Warning : title);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessage_Kind::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(title.isEmpty() ? Titles().Information : title);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMessage_Kind::Confirm:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(title.isEmpty() ? Titles().Confirm : title);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMessage_Kind::Warning_Confirm:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(title.isEmpty() ? Titles().Warning : title);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        break;
    case TMessage_Kind::Confirm_Cancel:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(title.isEmpty() ? Titles().Confirm : title);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Any result other than Yes, No or Cancel (for example Ok from the one-button kinds) is mapped
    // by kind: Cancel for Confirm_Cancel, No for the two Yes/No kinds, and Ok otherwise.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TMessage_Answer::Yes;
    case QMessageBox::No:
        return TMessage_Answer::No;
    case QMessageBox::Cancel:
        return TMessage_Answer::Cancel;
    default:
        return kind == TMessage_Kind::Confirm_Cancel                                      ? TMessage_Answer::Cancel
               : kind == TMessage_Kind::Confirm || kind == TMessage_Kind::Warning_Confirm ? TMessage_Answer::No
                                                                                          : TMessage_Answer::Ok;
    }
}

void Show_List_Message(QWidget* parent, TMessage_Kind kind, const QString& heading, const QStringList& lines)
{
    if (Shower()) {
        // The test shower gets the heading and then each line on its own line, so heading "H" with
        // lines "a" and "b" gives "H\na\nb"; its answer is dropped.
        Shower()(kind, heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        return;
    }
    QDialog box(parent);
    // Only Error and Warning get their own title; every other kind, Confirm kinds included, gets
    // the Information title and icon.
    box.setWindowTitle(kind == TMessage_Kind::Error     ? Titles().Error
                       : kind == TMessage_Kind::Warning ? Titles().Warning
                                                        : Titles().Information);
    // Every widget is parented to the dialog on the stack, so all of them go when the function
    // returns.
    auto* layout = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(&box);
    const QStyle::StandardPixmap pixmap = kind == TMessage_Kind::Error     ? QStyle::SP_MessageBoxCritical
                                          : kind == TMessage_Kind::Warning ? QStyle::SP_MessageBoxWarning
                                                                           : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(box.style()->standardIcon(pixmap).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(heading, &box);
    text->setWordWrap(true);
    top->addWidget(icon);
    top->addWidget(text, 1);
    layout->addLayout(top);
    auto* list = new QListWidget(&box);
    // The fixed object name lets tests find the list.
    list->setObjectName(QStringLiteral("LB_Lines"));
    list->setAccessibleName(heading);
    list->addItems(lines);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Wide enough for the longest line, within the screen.
    int widest = 0;
    for (const QString& line : lines)
        widest = qMax(widest, list->fontMetrics().horizontalAdvance(line));
    // Room is four fifths of the screen's usable width, or 1000 without a screen. On a 1920-pixel
    // screen the room is 1536: a 300-pixel longest line gives 560, and a 2000-pixel one gives
    // 1536.
    const int room = box.screen() ? box.screen()->availableGeometry().width() * 4 / 5 : 1000;
    list->setMinimumSize(qBound(560, widest + 40, room), 200);
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(buttons);
    box.exec();
}

void Set_Message_Titles(const TApp_State& state)
{
    // A table not built yet (or a blank slot) keeps the title the box has.
    const auto take = [&state](QString& title, int slot) {
        // Blank or whitespace-only texts are passed over, so a missing text never empties a title.
        const QString text = state.Text(slot);
        if (!text.trimmed().isEmpty())
            title = text;
    };
    TBox_Titles& t = Titles();
    take(t.Error, Text_Box_Error);
    take(t.Warning, Text_Box_Warning);
    take(t.Information, Text_Box_Information);
    take(t.Confirm, Text_Box_Confirm);
}

void Set_Message_Shower(TMessage_Shower shower)
{
    Shower() = std::move(shower);
}

TMessage_Recorder::TMessage_Recorder(TMessage_Answer answer) : Answer(answer)
{
    // The lambda reads Answer at each call, so changing Answer later changes the replies that
    // follow.
    Set_Message_Shower([this](TMessage_Kind kind, const QString& text) {
        Messages.push_back({kind, text});
        return Answer;
    });
}

TMessage_Recorder::~TMessage_Recorder()
{
    // Clears the shower outright rather than restoring any shower that was set before.
    Set_Message_Shower({});
}
