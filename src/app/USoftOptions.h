#pragma once

#include "App_State.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TVersion_Check;

// The software options dialog: language of the user interface, internet
// access with the version check, and two behaviours of the table windows.
// Created once and shown modally with exec(); the state is the caller's and
// must outlive the dialog. Nothing reaches the state before OK, except that a
// confirmed language change rebuilds the text table at once (state.Language
// itself changes only on OK). The controls are private; tests find them by
// their object names.
class TFSoftOptions : public QDialog
{
public:
    explicit TFSoftOptions(TApp_State& state, QWidget* parent = nullptr);
    ~TFSoftOptions() override;

    // Takes every caption from the text table (the dialog's block).
    void Set_Lang();

    // Run after a confirmed language change so every window takes its texts
    // again; the main window sets it to its Change_Language. While empty,
    // only this dialog's Set_Lang runs.
    std::function<void()> Change_Language;

    // Base address of the maker's web site and the check's time-out; tests
    // point them at a local server.
    QString Site_Base;
    int Check_Timeout_Ms;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(QWidget* sender);
    // sender: one of the slot pictures I_L1..I_L6 or labels L_L1..L_L6.
    void LangClick(QWidget* sender);
    void Update_CheckBox();
    void CB_En_ConClick();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);
    void Btn_OKClick();
    void Create_Controls();
    void Show_Check_Result();

    TApp_State& State;
    // Dialog data.
    QStringList SL_Languages; // file names of the language files, sorted
    int Show_Page = 0;        // the language page shown, from 1 (0 before the first show)
    QString Language_In_Use;  // becomes state.Language on OK
    // Outcome of the last on-demand check, so a change of language can
    // translate what LL_Check_Update shows: 0 none, 1 newer, 2 no update.
    int Check_Result = 0;
    // The check run by Btn_Check_Update (owned by the dialog, named "Check").
    TVersion_Check* Check = nullptr;

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* L_Page_Lang = nullptr;
    QLabel* I_L[6] = {}; // I_L1 .. I_L6
    QLabel* L_L[6] = {}; // L_L1 .. L_L6
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
