#pragma once

#include "App_State.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class QFrame;

// Creates a new configuration: asks for a name, checks it, makes the folders
// and makes it the active configuration before closing with Accepted. The
// state is the caller's and must outlive the dialog. The controls are
// private; tests find them by their object names.
class TFNew_Project : public QDialog
{
public:
    explicit TFNew_Project(TApp_State& state, QWidget* parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Checks and creates; a refused name shows its error and keeps the
    // dialog open with the name as typed.
    void Btn_OKClick();

    TApp_State& State;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
