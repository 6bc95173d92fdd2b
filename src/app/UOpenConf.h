#pragma once

#include "App_State.h"
#include "UTitle_Panel.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

// Chooses an existing configuration. On Accepted, Name_Conf holds the chosen
// name (empty when there was none); the main window opens it. The list is
// read again at every show. The controls are private; tests find them by
// their object names. The state is the caller's and must outlive the dialog.
class TFOpenConf : public QDialog
{
public:
    explicit TFOpenConf(TApp_State& state, QWidget* parent = nullptr);
    void Set_Lang();

    QString Name_Conf;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Lists the configurations and preselects the open one (ignoring letter
    // case), else the first; Name_Conf empty for an empty list.
    void Load_Existing_Configuration();
    void ListBox1Click(QListWidgetItem* item);
    void Place_Controls();

    TApp_State& State;
    TTitle_Panel Title;
    QStringList Names;

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
