#pragma once

#include "App_State.h"
#include "Echo_Client.h"
#include "UStart_Program.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The update window: the device's address, what to update, "Read Back"; the
// update button pings the device, writes Ethernet_Update.xml beside the
// program, starts the updater and says how it ended. Created once by the
// main window, which gives it each job with Run_Update. The controls are
// private; tests find them by their object names. The state is the caller's
// and must outlive the window.
class TFBoot : public QDialog
{
public:
    explicit TFBoot(TApp_State& state, QWidget* parent = nullptr);
    ~TFBoot() override;

    // Shows the window modally for an Ethernet (UDP) update of a project of
    // BACnet type bacnet_type (1, MS/TP, selects protection 0x227); returns
    // the result of exec().
    int Run_Update(int bacnet_type);

    // Starts the updater and waits for its end; the default is Start_Program
    // with the busy dialog, waiting at most Updater_Timeout_Ms. Tests replace
    // it. The window then says how the run ended (Update_Outcome).
    using TProgram_Starter = std::function<TProgram_Run(const QString& NomeSW, const QString& Parameter, bool tipo)>;
    void Set_Program_Starter(TProgram_Starter starter);
    // Longest wait for the updater (tests shorten it); also the time that the
    // message after a time-out names.
    int Updater_Timeout_Ms = Start_Program_Timeout_Ms;
    // The echo client to use, not owned; null returns to the window's own ICMP
    // client. It must outlive its use by the window.
    void Set_Echo_Client(TEcho_Client* client);
    // Timing of the echo test (tests shorten it).
    TPing_Timing Ping_Timing;

    // The texts of the window's block (Window_Texts.h) on the controls;
    // refills the option list and selects its first item.
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void Btn_UpdateClick();
    // The echo test to the four fields' address, keeping the window painted.
    // Error receives the client's message when the test failed on an error.
    bool Send_Ping(QString& error);
    // Writes the job file from the fields; throws TTessitor_Error.
    void Compile_XML_Parameter_New_Boot();
    // The four fields joined by ".".
    QString IP_Text() const;
    // The "." key of an address field: swallowed, and the focus moves on.
    bool KeyPress(QLineEdit* sender, QKeyEvent* key);
    TEcho_Client& Ping();

    TApp_State& State;
    // Update type; 1 is Ethernet (UDP), the only one this window offers.
    int Form_Type = 1;
    // The project's BACnet type: 1 (MS/TP) selects protection 0x227.
    int BACnetType = 0;
    // Outcome of the last echo request: Ping_None, Ping_Answer, Ping_Timeout.
    int ping_res = Ping_None;
    TProgram_Starter Starter;
    TEcho_Client* Echo = nullptr;
    std::unique_ptr<TIcmp_Echo_Client> Own_Echo;
    bool Pinging = false;
    bool Ping_Cancelled = false;

    QFrame* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QFrame* P_IP_Address = nullptr;
    QLabel* L_IP_Address = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QFrame* P_Options = nullptr;
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QFrame* P_Button = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;
};
