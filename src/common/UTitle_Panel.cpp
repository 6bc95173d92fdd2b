#include "UTitle_Panel.h"

#include <QFrame>
#include <QLabel>

TTitle_Panel Make_Title_Panel(QWidget* parent, int width, int height)
{
    TTitle_Panel t;
    t.Height = height;
    parent->setAutoFillBackground(true);
    QPalette window = parent->palette();
    window.setColor(QPalette::Window, QColor(248, 247, 237));
    parent->setPalette(window);

    t.Panel = new QFrame(parent);
    t.Panel->setObjectName(QStringLiteral("P_Title"));
    t.Panel->setAutoFillBackground(true);
    QPalette pal = t.Panel->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    pal.setColor(QPalette::WindowText, QColor(110, 110, 110));
    t.Panel->setPalette(pal);

    t.Code = new QLabel(t.Panel);
    t.Code->setTextFormat(Qt::PlainText);
    QFont big = parent->font();
    big.setPointSize(18);
    big.setBold(true);
    t.Code->setFont(big);

    t.Desc = new QLabel(t.Panel);
    t.Desc->setTextFormat(Qt::PlainText);
    QFont bold = parent->font();
    bold.setBold(true);
    t.Desc->setFont(bold);

    t.Line = new QFrame(t.Panel);
    t.Line->setFrameShape(QFrame::HLine);
    t.Line->setFrameShadow(QFrame::Plain);
    QPalette line = t.Line->palette();
    line.setColor(QPalette::WindowText, QColor(200, 200, 196));
    t.Line->setPalette(line);
    t.Set_Width(width);
    return t;
}

void TTitle_Panel::Set_Width(int width)
{
    // Centre the two lines of text in whatever height the dialog gives the band.
    const int top = 4 + (Height - 59) / 2;
    Panel->setGeometry(0, 0, width, Height);
    Code->setGeometry(12, top, width - 24, 30);
    Desc->setGeometry(12, top + 31, width - 24, 18);
    Line->setGeometry(0, Height - 1, width, 1);
}
