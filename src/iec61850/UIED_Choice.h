#pragma once

#include "App_State.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

// Chooses one IED of an SCL file that holds several (substation files hold
// dozens): the names in document order, one preselected, and a filter field
// that narrows a long list as the user types. The state is the caller's and
// must outlive the dialog.
class TFIED_Choice : public QDialog
{
public:
    TFIED_Choice(const TApp_State& state, const QStringList& names, int preselect, QWidget* parent = nullptr);

    // The position in names of the IED chosen, or -1 when none is (the list
    // is filtered empty).
    int Chosen() const;

    // Shows the dialog modally: the position chosen, or -1 when cancelled.
    static int Choose(QWidget* parent, const TApp_State& state, const QStringList& names, int preselect);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply_Filter(const QString& text);

    QLabel* L_Text = nullptr;
    QLineEdit* E_Filter = nullptr;
    QListWidget* LB_IEDs = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};
