/*
 * Builds a resizable dialog listing the configuration folders, whose selection is tracked in the
 * public Name_Conf. Each show rereads the folder through Load_Existing_Configuration; selection
 * changes and double clicks go through ListBox1Click, the double click also accepting.
 * Place_Controls lays the controls out by hand from the current size, both at construction and on
 * every resize.
 */
#include "UOpenConf.h"

#include "Project_Store.h"
#include "Window_Texts.h"

TFOpenConf::TFOpenConf(TApp_State& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      State(state)
{
    setObjectName(QStringLiteral("FOpenConf"));
    resize(377, 351);
    setMinimumSize(300, 250);

    Title = Make_Title_Panel(this, width());
    L_SW_Code = Title.Code;
    L_SW_Desc = Title.Desc;
    L_SW_Code->setText(State.SW_Code);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_OK->setDefault(true);

    // currentItemChanged also fires for keyboard moves, so Name_Conf follows the highlighted row
    // and not just clicks.
    connect(ListBox1, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) { ListBox1Click(item); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        ListBox1Click(item);
        accept();
    });
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Called directly because a widget not yet shown receives its resize event only later.
    Place_Controls();
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(State.Text(Open_Conf_Texts.Caption));
    L_SW_Desc->setText(State.Text(Open_Conf_Texts.Desc));
    Label1->setText(State.Text(Open_Conf_Texts.List_Label));
    Btn_OK->setText(State.Text(Open_Conf_Texts.OK));
    Btn_Cancel->setText(State.Text(Open_Conf_Texts.Cancel));
    ListBox1->setToolTip(State.Text(Open_Conf_Texts.List_Hint));
    Btn_OK->setToolTip(State.Text(Open_Conf_Texts.OK_Hint));
    Btn_Cancel->setToolTip(State.Text(Open_Conf_Texts.Cancel_Hint));
}

void TFOpenConf::Place_Controls()
{
    // The list takes whatever the window grows by.
    const int w = width();
    const int h = height();
    Title.Set_Width(w);
    Label1->setGeometry(16, 68, w - 32, 18);
    // At the starting 377x351 the list is 345 wide and 217 high, OK sits at x 193 and Cancel at x
    // 281, both at y 315.
    ListBox1->setGeometry(16, 88, w - 32, h - 88 - 46);
    Btn_OK->setGeometry(w - 16 - 80 - 8 - 80, h - 36, 80, 26);
    Btn_Cancel->setGeometry(w - 16 - 80, h - 36, 80, 26);
}

void TFOpenConf::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Place_Controls();
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    L_SW_Code->setText(State.SW_Code);
    Load_Existing_Configuration();
    ListBox1->setFocus();
}

void TFOpenConf::Load_Existing_Configuration()
{
    Names = List_Configurations(State.Dir_Projects);
    // Signals are off while the list is rebuilt, so clearing and refilling it does not run
    // ListBox1Click.
    ListBox1->blockSignals(true);
    ListBox1->clear();
    ListBox1->addItems(Names);
    ListBox1->blockSignals(false);

    Name_Conf.clear();
    int row = Search_Open_Conf(Names, Active_Project_Name(State));
    // A remembered name absent from the list falls back to the first row; an empty list keeps -1
    // and Name_Conf stays empty.
    if (row < 0 && !Names.isEmpty())
        row = 0;
    if (row >= 0) {
        ListBox1->setCurrentRow(row);
        Name_Conf = Names.at(row);
    }
}

void TFOpenConf::ListBox1Click(QListWidgetItem* item)
{
    // A null item, as when the current row is lost, keeps the last name.
    if (item)
        Name_Conf = item->text();
}
