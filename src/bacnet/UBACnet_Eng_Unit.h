#pragma once

#include "App_State.h"

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The engineering-unit selector: a unit category, a unit of it, and a button
// that puts the unit's code into E_Selected_EU and its name into Label5. The
// caller fills E_Selected_EU and Label5 before exec() and reads E_Selected_EU
// after it returned Accepted; the selector checks nothing (a typed code is
// taken as typed). Created once; the chosen category stays chosen between
// shows. The state is the caller's and must outlive the window.
class TFBACnet_Eng_Unit : public QDialog
{
public:
    explicit TFBACnet_Eng_Unit(TApp_State& state, QWidget* parent = nullptr);

    // Texts 1400..1408.
    void Set_Lang();
    // Fills the unit list with the current category's units, first selected.
    void FormShow();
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

private:
    TApp_State& State;
};
