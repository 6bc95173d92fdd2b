/*
 * Builds a dialog's title band from a white frame, two plain-text labels and a one-pixel rule, all
 * children of the parent, then lays them out through Set_Width.
 */
#include "UTitle_Panel.h"

#include "UStyle.h"

#include <QFrame>
#include <QLabel>

TTitle_Panel Make_Title_Panel(QWidget* parent, int width, int height)
{
    TTitle_Panel t;
    t.Height = height;
    Style::Paint_Window(parent);

    t.Panel = new QFrame(parent);
    t.Panel->setObjectName(QStringLiteral("P_Title"));
    t.Panel->setAutoFillBackground(true);
    QPalette pal = t.Panel->palette();
    pal.setColor(QPalette::Window, Style::Title_Band_Colour);
    pal.setColor(QPalette::WindowText, Style::Title_Grey);
    t.Panel->setPalette(pal);

    t.Code = new QLabel(t.Panel);
    t.Code->setObjectName(QStringLiteral("L_SW_Code"));
    t.Code->setTextFormat(Qt::PlainText);
    t.Code->setFont(Style::Scaled_Font(parent->font(), Style::Title_Code_Point_Size, true));

    t.Desc = new QLabel(t.Panel);
    t.Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    t.Desc->setTextFormat(Qt::PlainText);
    // Point size 0 keeps the parent font's size; only bold is added.
    t.Desc->setFont(Style::Scaled_Font(parent->font(), 0, true));

    t.Line = new QFrame(t.Panel);
    t.Line->setFrameShape(QFrame::HLine);
    t.Line->setFrameShadow(QFrame::Plain);
    Style::Set_Text_Colour(t.Line, Style::Rule_Colour);
    t.Set_Width(width);
    return t;
}

void TTitle_Panel::Set_Width(int width)
{
    // Centre the two lines of text in whatever height the dialog gives the band.
    const int top = 4 + (Height - 59) / 2;
    Panel->setGeometry(0, 0, width, Height);
    // At the default height 59, top is 4: the code fills rows 4 to 33, the description 35 to 52,
    // the rule row 58; at height 71 both lines move down 6.
    Code->setGeometry(12, top, width - 24, 30);
    Desc->setGeometry(12, top + 31, width - 24, 18);
    Line->setGeometry(0, Height - 1, width, 1);
}
