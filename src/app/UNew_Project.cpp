#include "UNew_Project.h"

#include "Project_Store.h"
#include "UMessage.h"

#include <QFrame>

TTitle_Panel Make_Title_Panel(QWidget* parent, int width)
{
    TTitle_Panel t;
    parent->setAutoFillBackground(true);
    QPalette window = parent->palette();
    window.setColor(QPalette::Window, QColor(248, 247, 237));
    parent->setPalette(window);

    t.Panel = new QFrame(parent);
    t.Panel->setAutoFillBackground(true);
    QPalette pal = t.Panel->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    pal.setColor(QPalette::WindowText, QColor(110, 110, 110));
    t.Panel->setPalette(pal);

    t.Code = new QLabel(t.Panel);
    QFont big = parent->font();
    big.setPointSize(18);
    big.setBold(true);
    t.Code->setFont(big);

    t.Desc = new QLabel(t.Panel);
    t.Code->setTextFormat(Qt::PlainText);
    t.Desc->setTextFormat(Qt::PlainText);
    QFont bold = parent->font();
    bold.setBold(true);
    t.Desc->setFont(bold);

    t.Line = new QFrame(parent);
    t.Line->setFrameShape(QFrame::HLine);
    t.Line->setFrameShadow(QFrame::Plain);
    t.Set_Width(width);
    return t;
}

void TTitle_Panel::Set_Width(int width)
{
    Panel->setGeometry(0, 0, width, 58);
    Code->setGeometry(12, 4, width - 24, 30);
    Desc->setGeometry(12, 35, width - 24, 18);
    Line->setGeometry(0, 58, width, 1);
}

TFNew_Project::TFNew_Project(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("FNew_Project"));
    setFixedSize(331, 162);

    const TTitle_Panel title = Make_Title_Panel(this, width());
    L_SW_Code = title.Code;
    L_SW_Desc = title.Desc;
    L_SW_Code->setText(State.SW_Code);

    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(16, 68, 299, 18);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setGeometry(16, 88, 299, 24);

    auto* buttons = new QFrame(this);
    buttons->setGeometry(0, 120, 331, 42);
    buttons->setFrameShape(QFrame::NoFrame);
    Btn_OK = new QPushButton(this);
    Btn_OK->setGeometry(148, 128, 80, 26);
    Btn_Cancel = new QPushButton(this);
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
    setWindowTitle(State.Text(100));
    L_SW_Desc->setText(State.Text(101));
    Label1->setText(State.Text(102));
    Btn_OK->setText(State.Text(103));
    Btn_Cancel->setText(State.Text(104));
    E_New_Proj->setToolTip(State.Text(108));
    Btn_OK->setToolTip(State.Text(109));
    Btn_Cancel->setToolTip(State.Text(110));
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    L_SW_Code->setText(State.SW_Code);
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const int fault = Create_Project(State, E_New_Proj->text());
    if (fault != 0) {
        Show_Message(this, TMessage_Kind::Error, State.Text(fault));
        E_New_Proj->setFocus();
        return;
    }
    accept();
}
