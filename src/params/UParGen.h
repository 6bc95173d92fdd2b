#pragma once

#include "App_State.h"
#include "ParGen_File.h"
#include "UCollapsible_Panel.h"
#include "UStep_Skeleton.h"
#include "UUndo_Steps.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QUndoStack>
#include <array>
#include <memory>
#include <span>
#include <vector>

// The communication parameters window ("Set Communication", step 2 of the
// main window): the project's ParGen.xml in two collapsible panels. Each
// showing reads the file afresh; OK checks the fields (Controllo_Dati) and
// writes the file; Cancel, Escape and the close box discard the edits,
// asking first when there are any. Showing and OK follow the step windows'
// skeleton (UStep_Skeleton.h). Each field edit (an edit field left or
// confirmed, a check box toggled, an item picked) is one step of the
// window's undo stack (Ctrl+Z, Ctrl+Y); the title carries "*" while the
// fields differ from what was loaded. The controls are private; tests find
// them by their object names. The state is the caller's and must outlive
// the window.
//
// The 41 fields come from one table in UParGen.cpp (one row per label or
// check box and its field or four address fields): it creates them, binds
// each to its element of ParGen.xml and gives each its caption and hint.
class TFParGen : public QDialog
{
public:
    explicit TFParGen(TApp_State& state, QWidget* parent = nullptr);
    ~TFParGen() override;

    // Cancel, Escape and the close box: with changes, asks before they are
    // lost (May_Discard).
    void reject() override;

    // The texts of the window's block (Window_Texts.h) on the controls.
    void Set_Lang();

    // The field texts as the check and the file take them.
    TParGen Fields() const;

    // A row of the window's table of fields (UParGen.cpp).
    struct TField_Row;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TParGen_Field_Command;
    // The rows of the window, in the order they are created (UParGen.cpp).
    static std::span<const TField_Row> Field_Rows();

    // Reads File_ParGen into the fields (window defaults where the file or
    // an element is missing). A file that is not well-formed gives the
    // defaults (Step.Loaded).
    void FormShow();
    // Checks, then writes ParGen.xml and closes with Accepted (Step.Confirm).
    // Settings that pass but may leave the device unreachable
    // (ParGen_Warnings) are listed in one warning box: Yes saves, No keeps
    // the window open.
    void Btn_OKClick();
    void Move_GroupBoxs();
    void RePosition_Object_IEC61850_Client();
    void RePosition_Object_BACnet_Slave();
    // Scrolls the panel stack when global_pos is over it; false when the
    // wheel is left to the widget under the pointer.
    bool FormMouseWheel(const QPoint& global_pos, int delta);
    void Put_Fields(const TParGen& values);
    // A field's value as Fields() takes it, and set from the program (no
    // step); for undo.
    QString Field_Value(TParGen_Element e) const;
    void Put_Field_Value(TParGen_Element e, const QString& value);

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QScrollArea* CPG = nullptr;
    TCollapsible_Panel* CP_IEC61850_Client = nullptr;
    TCollapsible_Panel* CP_BACnet_Slave = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;

    QLabel* L_IEC61850_Client_IP = nullptr;
    QLineEdit* E_IEC61850_Client_IP1 = nullptr;
    QLineEdit* E_IEC61850_Client_IP2 = nullptr;
    QLineEdit* E_IEC61850_Client_IP3 = nullptr;
    QLineEdit* E_IEC61850_Client_IP4 = nullptr;
    QLabel* L_IEC61850_Client_SM = nullptr;
    QLineEdit* E_IEC61850_Client_SM1 = nullptr;
    QLineEdit* E_IEC61850_Client_SM2 = nullptr;
    QLineEdit* E_IEC61850_Client_SM3 = nullptr;
    QLineEdit* E_IEC61850_Client_SM4 = nullptr;
    QCheckBox* CB_IEC61850_Client_En_GAT = nullptr;
    QLineEdit* E_IEC61850_Client_GAT1 = nullptr;
    QLineEdit* E_IEC61850_Client_GAT2 = nullptr;
    QLineEdit* E_IEC61850_Client_GAT3 = nullptr;
    QLineEdit* E_IEC61850_Client_GAT4 = nullptr;
    QLabel* L_IEC61850_Client_VLAN = nullptr;
    QLineEdit* E_IEC61850_Client_VLAN = nullptr;
    QLabel* L_IEC61850_Client_AppID = nullptr;
    QLineEdit* E_IEC61850_Client_AppID = nullptr;

    QLabel* L_BACnet_Slave_Type = nullptr;
    QComboBox* CB_BACnet_Slave_Type = nullptr;
    QLabel* L_BACnet_IP_Slave_IP = nullptr;
    QLineEdit* E_BACnet_IP_Slave_IP1 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_IP2 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_IP3 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_IP4 = nullptr;
    QLabel* L_BACnet_IP_Slave_SM = nullptr;
    QLineEdit* E_BACnet_IP_Slave_SM1 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_SM2 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_SM3 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_SM4 = nullptr;
    QCheckBox* CB_BACnet_IP_Slave_GAT = nullptr;
    QLineEdit* E_BACnet_IP_Slave_GAT1 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_GAT2 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_GAT3 = nullptr;
    QLineEdit* E_BACnet_IP_Slave_GAT4 = nullptr;
    QLabel* L_BACnet_IP_Slave_Port = nullptr;
    QLineEdit* E_BACnet_IP_Slave_Port = nullptr;
    QLabel* L_BACnet_IP_Slave_Device_Name = nullptr;
    QLineEdit* E_BACnet_IP_Slave_Device_Name = nullptr;
    QLabel* L_BACnet_IP_Slave_Device_Identifier = nullptr;
    QLineEdit* E_BACnet_IP_Slave_Device_Identifier = nullptr;

    QLabel* L_BACnet_MSTP_Slave_Baudrate = nullptr;
    QComboBox* CB_BACnet_MSTP_Slave_Baudrate = nullptr;
    QLabel* L_BACnet_MSTP_Slave_Parity = nullptr;
    QComboBox* CB_BACnet_MSTP_Slave_Parity = nullptr;
    QLabel* L_BACnet_MSTP_Slave_Device_Name = nullptr;
    QLineEdit* E_BACnet_MSTP_Slave_Device_Name = nullptr;
    QLabel* L_BACnet_MSTP_Slave_MAC_Address = nullptr;
    QLineEdit* E_BACnet_MSTP_Slave_MAC_Address = nullptr;
    QLabel* L_BACnet_MSTP_Slave_Max_Master = nullptr;
    QLineEdit* E_BACnet_MSTP_Slave_Max_Master = nullptr;
    QLabel* L_BACnet_MSTP_Slave_Max_Info_Frame = nullptr;
    QLineEdit* E_BACnet_MSTP_Slave_Max_Info_Frame = nullptr;
    QLabel* L_BACnet_MSTP_Slave_Device_Instance = nullptr;
    QLineEdit* E_BACnet_MSTP_Slave_Device_Instance = nullptr;
    QLabel* L_BACnet_MSTP_Slave_Network = nullptr;
    QLineEdit* E_BACnet_MSTP_Slave_Network = nullptr;

    QCheckBox* CB_BACnet_Slave_Desc_32_Chars = nullptr;

    // A field's edit is done: a step when its value differs from the one
    // the last step left (Committed).
    void Field_Done(TParGen_Element e);
    // Field_Done for the field that has the focus, if it is one.
    void Commit_Focused_Field();
    int Element_Of(const QObject* widget) const;
    void Update_Title();
    void FormCreate();
    // Creates and binds the fields of both panels from the table of rows.
    void Create_Fields();
    void Order_TAB_Panels();
    void Set_Panel_Headers();
    void On_Change(QObject* sender);
    // The "." key of an address field: focus to the next field of its chain.
    bool KeyPress(QLineEdit* sender, const QString& key_text);
    void Layout_Frame();

    TApp_State& State;
    TStep_Skeleton Step;
    // The window's undo stack: empty and clean at every show.
    QUndoStack* Undo_Stack = nullptr;
    QAction* Act_Undo = nullptr;
    QAction* Act_Redo = nullptr;
    QWidget* P_Title = nullptr;
    QWidget* P_Buttons = nullptr;
    QWidget* Stack = nullptr;                      // the scrolled content holding the panels
    std::array<QWidget*, ParGen_Count> Field_Of{}; // the control of each element
    std::vector<QWidget*> IP_Rows;                 // BACnet/IP labels, fields and dots
    std::vector<QWidget*> MSTP_Rows;               // MS/TP labels and fields, in row order
    std::vector<QLineEdit*> Chains[2];             // the twelve address fields of each panel
    bool Placed = false;                           // centred once, at the first showing
    bool Loading = false;
    TParGen Committed{TParGen_Reader::Window};     // the fields as the last step left them
    std::array<QString, ParGen_Count> Field_Names; // for the names of the steps
    std::unique_ptr<TUndo_Actions> Undo_Actions;
};
