#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>

// The program's look, in one place: every window takes its colours and fonts
// from here, so a change of colour reaches all of them at once. Sizes and
// positions stay with each window, which owns its own layout.
namespace Style {

// Background of every window and dialog.
inline constexpr QColor Window_Colour{248, 247, 237};
// The title band at the top of the dialogs, and its text.
inline constexpr QColor Title_Band_Colour{255, 255, 255};
inline constexpr QColor Title_Grey{110, 110, 110};
// Thin separating lines (under the title band, over the button row).
inline constexpr QColor Rule_Colour{200, 200, 196};
// Text that opens a web page.
inline constexpr QColor Link_Colour{47, 111, 179};

// Header line of a collapsible panel: a vertical gradient, lighter under the
// pointer, with a darker line along its bottom.
inline constexpr QColor Header_Top{244, 244, 244};
inline constexpr QColor Header_Top_Hover{250, 250, 250};
inline constexpr QColor Header_Bottom{220, 220, 216};
inline constexpr QColor Header_Rule{190, 190, 186};

// Point sizes of SW_Code: in the main window, and in the dialogs' title band.
inline constexpr int Main_Code_Point_Size = 20;
inline constexpr int Title_Code_Point_Size = 18;

// The program's font: Verdana where it exists; DejaVu Sans has the same wide
// metrics, so the fixed layouts do not clip on machines without Verdana.
inline QFont Program_Font()
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

// The font the parameter and update windows set on themselves.
inline QFont Dialog_Font()
{
    return QFont(QStringLiteral("Verdana"), 8);
}

// base, at point_size (unchanged when 0), bold or not.
inline QFont Scaled_Font(const QFont& base, int point_size, bool bold)
{
    QFont f = base;
    if (point_size > 0)
        f.setPointSize(point_size);
    f.setBold(bold);
    return f;
}

// Gives w the window colour as its filled background.
inline void Paint_Window(QWidget* w)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Window_Colour);
    w->setPalette(pal);
}

// Sets the text colour of w (labels, the title band).
inline void Set_Text_Colour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

} // namespace Style
