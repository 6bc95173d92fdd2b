#pragma once

#include "App_State.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The about box: name, software code, version and manual code, with links to
// the maker's home page. Its captions come from the text table (Set_Lang);
// the codes and the version beside them are the same in every language. The
// controls are private; tests find them by their object names. The state
// must outlive the window.
class TFAbout : public QDialog
{
public:
    explicit TFAbout(TApp_State& state, QWidget* parent = nullptr);

    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Label4Click();

    TApp_State& State;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* LbButton1 = nullptr;
};
