/*
 * Builds the fixed-size new-configuration dialog: title panel, name field and OK and Cancel
 * buttons at absolute positions. Both OK and Enter in the field run Btn_OKClick, which leaves all
 * checking and folder creation to Create_Project and only decides between an error message and
 * accept.
 */
#include "UNew_Project.h"

#include "Project_Store.h"
#include "UMessage.h"
#include "UTitle_Panel.h"
#include "Window_Texts.h"

#include <QFrame>

TFNew_Project::TFNew_Project(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("FNew_Project"));
    setFixedSize(331, 162);

    const TTitle_Panel title = Make_Title_Panel(this, width());
    L_SW_Code = title.Code;
    L_SW_Desc = title.Desc;
    L_SW_Code->setText(State.SW_Code);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(16, 68, 299, 18);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(16, 88, 299, 24);

    // The frame is created before the buttons, which are children of the dialog rather than of the
    // frame, so the buttons stack above it.
    auto* buttons = new QFrame(this);
    buttons->setGeometry(0, 120, 331, 42);
    buttons->setFrameShape(QFrame::NoFrame);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_OK->setGeometry(148, 128, 80, 26);
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setGeometry(235, 128, 80, 26);
    // Enter in the name field is handled by the field alone, so a default
    // button must not run OK a second time.
    for (QPushButton* b : {Btn_OK, Btn_Cancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(State.Text(New_Project_Texts.Caption));
    L_SW_Desc->setText(State.Text(New_Project_Texts.Desc));
    Label1->setText(State.Text(New_Project_Texts.Name_Label));
    Btn_OK->setText(State.Text(New_Project_Texts.OK));
    Btn_Cancel->setText(State.Text(New_Project_Texts.Cancel));
    E_New_Proj->setToolTip(State.Text(New_Project_Texts.Name_Hint));
    Btn_OK->setToolTip(State.Text(New_Project_Texts.OK_Hint));
    Btn_Cancel->setToolTip(State.Text(New_Project_Texts.Cancel_Hint));
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    L_SW_Code->setText(State.SW_Code);
    // Each showing starts with an empty field, so a name refused last time is not offered again.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    // Create_Project returns either 0 or a text index, and a nonzero index goes straight to
    // State.Text for the message.
    const int fault = Create_Project(State, E_New_Proj->text());
    if (fault != 0) {
        Show_Message(this, TMessage_Kind::Error, State.Text(fault));
        // Focus returns to the field so the name can be corrected at once.
        E_New_Proj->setFocus();
        return;
    }
    accept();
}
