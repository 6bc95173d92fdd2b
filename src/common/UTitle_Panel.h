#pragma once

class QFrame;
class QLabel;
class QWidget;

// The title band of the program's dialogs: SW_Code large at the top left, the
// dialog's purpose under it, a thin line along the bottom. All widgets are
// owned by the parent; the panel is named "P_Title", the two lines
// "L_SW_Code" and "L_SW_Desc".
struct TTitle_Panel
{
    QFrame* Panel = nullptr;
    QLabel* Code = nullptr;
    QLabel* Desc = nullptr;
    QFrame* Line = nullptr;
    int Height = 0;
    // Spreads the band over width (the dialog's width).
    void Set_Width(int width);
};

// Builds the band at the top of parent, width wide and height high (the line
// included), and gives parent the program's window colour.
TTitle_Panel Make_Title_Panel(QWidget* parent, int width, int height = 59);
