#pragma once

#include "App_State.h"

#include <QDialog>
#include <QPoint>
#include <optional>

class QAbstractItemView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The engineering-unit selector: a unit category, a unit of it, and a button
// that puts the unit's code into the code field E_Selected_EU and its name
// into Label5. It opens on a code (the current unit): the field holds it,
// Label5 its name, and the two lists show its unit when it is one of the
// table; otherwise the category chosen last in any selector stays chosen.
// The selector checks nothing: whatever the code field holds on OK is the
// choice, a typed code too. A unit is also picked, and the selector closed
// with OK, by Enter on the unit list (open or closed) or a double click on
// an entry of the open list. The controls are private; tests find them by
// their object names. The state is the caller's and must outlive the window.
class TFBACnet_Eng_Unit : public QDialog
{
public:
    TFBACnet_Eng_Unit(const TApp_State& state, const QString& current, QWidget* parent = nullptr);

    // The code field's text: the choice once the selector closed with OK.
    QString Chosen() const;

    // Shows a selector on current modally: the code chosen, or nothing on
    // Cancel.
    static std::optional<QString> Choose(QWidget* parent, const TApp_State& state, const QString& current);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The texts of the selector's block (Window_Texts.h).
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
    void Watch_Second_Click(bool on);

    const TApp_State& State;
    // A click on an entry of the open unit list closes it; a second click
    // there within the double-click time completes a double click.
    QAbstractItemView* Unit_List = nullptr; // CB_Select_Unit's list
    bool Watching = false;
    QPoint First_Click;
    qint64 First_Click_Ms = 0;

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
};
