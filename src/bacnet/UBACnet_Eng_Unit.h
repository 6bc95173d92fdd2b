#pragma once

#include "App_State.h"

#include <QDialog>
#include <QPoint>

class QAbstractItemView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The engineering-unit selector: a unit category, a unit of it, and a button
// that puts the unit's code into E_Selected_EU and its name into Label5. The
// caller fills E_Selected_EU and Label5 before exec() and reads E_Selected_EU
// after it returned Accepted; the selector checks nothing (a typed code is
// taken as typed). Created once. Each show opens the two lists on the unit of
// the code given, when it is one of the table; otherwise the chosen category
// stays chosen. A unit is also picked, and the selector closed with OK, by
// Enter on the unit list (open or closed) or a double click on an entry of
// the open list. The state is the caller's and must outlive the window.
class TFBACnet_Eng_Unit : public QDialog
{
public:
    explicit TFBACnet_Eng_Unit(TApp_State& state, QWidget* parent = nullptr);

    // Texts 1400..1408.
    void Set_Lang();
    // Opens the lists on the unit of E_Selected_EU's code; for any other text,
    // the current category's units, first selected.
    void FormShow();
    // The selected unit taken (as the button does) and the selector closed
    // with OK; nothing when no unit is picked.
    void Pick_And_Close();
    // A category picked: its units in list order, the first one selected.
    void CB_Select_TypeSelect();
    // The selected unit's code into E_Selected_EU and "-> " and its name into
    // Label5. With no category or unit picked nothing changes.
    void Btn_Select_Eng_UnitClick();

    // Controls, public for the caller and the window tests.
    QFrame* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_Selected_EU = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* CB_Select_Type = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* CB_Select_Unit = nullptr;
    QPushButton* Btn_Select_Eng_Unit = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch_Second_Click(bool on);

    TApp_State& State;
    // A click on an entry of the open unit list closes it; a second click
    // there within the double-click time completes a double click.
    QAbstractItemView* Unit_List = nullptr; // CB_Select_Unit's list
    bool Watching = false;
    QPoint First_Click;
    qint64 First_Click_Ms = 0;
};
