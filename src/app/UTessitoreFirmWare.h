#pragma once

#include "App_State.h"
#include "UStart_Program.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

class QFrame;
class QCloseEvent;

class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFIEC_61850_Access;
class TFBoot;
class TFBACnetSlaveSetAccess;

// The main window: the steps of the work as a column of buttons, each opening
// one modal window. It owns every other window (created once, in the order of
// Create_Windows) and lives as long as the program. The controls and the
// windows are private; tests find them by their object names. The state is
// the caller's and must outlive the window.
class TFTessitoreFirmWare : public QWidget
{
public:
    // Start-up of the program state (Start_Up in App_Shell.h: directories
    // from Dir_Program, or the executable's folder when it is empty, settings,
    // language, remembered configuration); then every other window. Never
    // throws: a settings file that cannot be read gives the defaults.
    explicit TFTessitoreFirmWare(TApp_State& state, QWidget* parent = nullptr);
    ~TFTessitoreFirmWare() override;

    // Every window takes its texts again, main window first.
    void Change_Language();
    // Shows the result of a version check: the link to the download page when
    // newer is set, otherwise hides it.
    void Show_Version_Result(bool newer);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set_Lang();
    // Writes Tessitor.xml (Save_Setting in Settings_File.h: an unreadable
    // file is kept as Tessitor.xml.bak first, and left alone when that copy
    // fails); a failure is shown in an error box.
    void Save_Setting();
    void Set_Files();
    void Create_New_Project();
    void Open_Project();
    // Starts a program and waits for it, at most 150 s, behind a busy dialog
    // (see UStart_Program.h). Never throws.
    TProgram_Run Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo);
    // Runs Timer_Update while both Enable_Internet and Enable_Update are set,
    // without restarting it when it already runs.
    void Update_Timer_Enabled();
    // The button handler; sender is one of the ten buttons.
    void Btn_Click(QAbstractButton* sender);
    void FormCreate();
    void Create_Controls();
    void Create_Windows();
    void Show_Name_Conf();
    void Timer_UpdateTimer();
    void Run_Version_Check();
    void Update_Device();
    void BACnet_EDE_File();
    void LL_UpdateLinkClick(const QString& link);
    void L_OrvaneClick();

    TApp_State& State;
    QString Update_Link; // target of LL_Update while it is shown
    // Tessitor.xml was there but unreadable: kept as .bak before the first save.
    bool Settings_Unreadable = false;

    // The windows of the start-up list; null while a window does not exist.
    TFNew_Project* FNew_Project = nullptr;
    TFOpenConf* FOpenConf = nullptr;
    TFAbout* FAbout = nullptr;
    TFSoftOptions* FSoftOptions = nullptr;
    TFParGen* FParGen = nullptr;
    TFIEC_61850_Access* FIEC_61850_Access = nullptr;
    TFBoot* FBoot = nullptr;
    TFBACnetSlaveSetAccess* FBACnetSlaveSetAccess = nullptr;

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* LL_Update = nullptr;
    QToolButton* Btn_Info = nullptr;
    QToolButton* Btn_Opz = nullptr;
    QToolButton* Btn_Close = nullptr;
    QLabel* L_Begin = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Step[8] = {}; // L_Step_1 .. L_Step_8
    QPushButton* Btn_New = nullptr;
    QPushButton* Btn_Open = nullptr;
    QPushButton* Btn_Prm_Gen = nullptr;
    QPushButton* Btn_IEC61850_Client = nullptr;
    QPushButton* Btn_Set_BACnet_Access = nullptr;
    QPushButton* Btn_BACnet_EDE_File = nullptr;
    QPushButton* Btn_CreateBin = nullptr;
    QLabel* L_Orvane = nullptr;
    QFrame* Shape1 = nullptr;
    // The version check's timer; a child of the window named "Timer_Update".
    QTimer Timer_Update;
};
