/*
 * Builds a fixed-size about dialog from absolutely placed labels, a logo and one button that
 * accepts. Set_Lang fills only the captions from the state's text table and can be run again when
 * the language changes, while showEvent rewrites the value column from constants at each show. The
 * event filter on the logo and the address turns a mouse release on either into Label4Click, which
 * opens the maker's home address.
 */
#include "UAbout.h"

#include "Maker_Site.h"
#include "Text_Slots.h"
#include "UStyle.h"
#include "Version_Check.h"

#include <QDesktopServices>
#include <QEvent>
#include <QIcon>
#include <QUrl>

TFAbout::TFAbout(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("FAbout"));
    setFixedSize(425, 148);
    Style::Paint_Window(this);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 24, 81, 81);
    Image2->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(81, 81)));
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);

    // Every label is 16 pixels high at the given position and width; the caption labels on the
    // left pair with the value labels at x 240 on the same rows, e.g. Label6 with Label9 at y 62.
    const auto label = [this](const char* name, int x, int y, int w, const QString& text, bool bold = false) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, w, 16);
        if (bold)
            l->setFont(Style::Scaled_Font(font(), 0, true));
        return l;
    };
    Label1 = label("Label1", 128, 24, 280, QString(), true);
    Label2 = label("Label2", 128, 39, 290, QString());
    Label6 = label("Label6", 128, 62, 110, QString());
    Label9 = label("Label9", 240, 62, 170, QString());
    Label3 = label("Label3", 128, 77, 110, QString());
    Label10 = label("Label10", 240, 77, 170, QString());
    Label8 = label("Label8", 128, 93, 110, QString());
    Label12 = label("Label12", 240, 93, 170, QString());
    // Spans x 300 to 418 and is right aligned, so the address ends near the dialog's right edge
    // whatever its length up to that width.
    Label4 = label("Label4", 300, 128, 118, QString::fromLatin1(Maker_Site_Display));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4->setCursor(Qt::PointingHandCursor);
    Style::Set_Text_Colour(Label4, Style::Link_Colour);

    LbButton1 = new QPushButton(this);
    LbButton1->setObjectName(QStringLiteral("LbButton1"));
    LbButton1->setGeometry(32, 115, 81, 22);
    LbButton1->setDefault(true);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    Image2->installEventFilter(this);
    Label4->installEventFilter(this);
    Set_Lang();
}

void TFAbout::Set_Lang()
{
    setWindowTitle(State.Text(Text_About_Caption));
    Label1->setText(State.Text(Text_About_Product));
    Label2->setText(State.Text(Text_About_Description));
    Label6->setText(State.Text(Text_About_SW_Code));
    Label3->setText(State.Text(Text_About_Version));
    Label8->setText(State.Text(Text_About_Doc_Code));
    LbButton1->setText(State.Text(Text_About_OK));
    // The logo and the address are links: named by their hint.
    for (QLabel* link : {Image2, Label4}) {
        link->setToolTip(State.Text(Text_About_Home_Hint));
        link->setAccessibleName(State.Text(Text_About_Home_Hint));
    }
}

void TFAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filled at each show, so Set_Lang never has to touch these labels.
    Label9->setText(QString::fromLatin1(SW_Code_Text));
    // The same text the version check compares with the maker's answer.
    Label10->setText(QString::fromLatin1(Own_Version_Text));
    Label12->setText(QStringLiteral("KM40512"));
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    // A release of any mouse button on either widget opens the page, and returning true keeps the
    // event from the widget itself.
    if ((watched == Label4 || watched == Image2) && event->type() == QEvent::MouseButtonRelease) {
        Label4Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAbout::Label4Click()
{
    QDesktopServices::openUrl(QUrl(Maker_Home_Url()));
}
