/*
 * Shows a modal list of IED names with a filter field above it and returns the row the user chose.
 * Choose builds the dialog, runs it and maps the result to a row or -1. Apply_Filter hides
 * non-matching items rather than removing them, so each row stays equal to its position in names.
 * Chosen accepts only a current item that is visible.
 */
#include "UIED_Choice.h"

#include "Window_Texts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

// Only a title bar and a close box are requested. A preselect outside 0..count-1 leaves no row
// current, so OK does nothing until the user picks one.
TFIED_Choice::TFIED_Choice(const TApp_State& state, const QStringList& names, int preselect, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FIED_Choice"));
    setWindowTitle(state.Text(IED_Choice_Texts.Caption));
    resize(360, 420);

    L_Text = new QLabel(state.Text(IED_Choice_Texts.Prompt), this);
    L_Text->setWordWrap(true);
    E_Filter = new QLineEdit(this);
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setPlaceholderText(state.Text(IED_Choice_Texts.Filter));
    E_Filter->setAccessibleName(state.Text(IED_Choice_Texts.Filter));
    E_Filter->setClearButtonEnabled(true);
    LB_IEDs = new QListWidget(this);
    LB_IEDs->setObjectName(QStringLiteral("LB_IEDs"));
    LB_IEDs->setAccessibleName(state.Text(IED_Choice_Texts.Caption));
    LB_IEDs->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_IEDs->addItems(names);
    Btn_OK = new QPushButton(state.Text(IEC_Access_Texts.OK), this);
    Btn_Cancel = new QPushButton(state.Text(IEC_Access_Texts.Cancel), this);
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_OK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Text);
    layout->addWidget(E_Filter);
    layout->addWidget(LB_IEDs, 1);
    layout->addLayout(buttons);

    connect(E_Filter, &QLineEdit::textChanged, this, &TFIED_Choice::Apply_Filter);
    connect(LB_IEDs, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(Btn_OK, &QPushButton::clicked, this, [this] {
        if (Chosen() >= 0)
            accept();
    });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Up and down in the filter field walk the list, so typing and choosing
    // need no mouse.
    E_Filter->installEventFilter(this);

    if (preselect >= 0 && preselect < LB_IEDs->count())
        LB_IEDs->setCurrentRow(preselect);
    E_Filter->setFocus();
}

int TFIED_Choice::Chosen() const
{
    const QListWidgetItem* item = LB_IEDs->currentItem();
    // Rows count hidden items too. With names {A, B, C} and B current, the result is 1 whatever
    // the filter shows.
    return item && !item->isHidden() ? LB_IEDs->row(item) : -1;
}

void TFIED_Choice::Apply_Filter(const QString& text)
{
    const QString t = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < LB_IEDs->count(); ++i) {
        QListWidgetItem* item = LB_IEDs->item(i);
        // The match is a case-insensitive substring of the trimmed text, and an empty filter shows
        // every name. For example, "ied" keeps both "IED1" and "my_ied".
        const bool shown = t.isEmpty() || item->text().contains(t, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    // The choice stays on a name the user can see.
    if (!LB_IEDs->currentItem() || LB_IEDs->currentItem()->isHidden())
        LB_IEDs->setCurrentItem(first);
    // When nothing matches, first is null and has just been made current, so Chosen gives -1 and
    // OK is disabled.
    Btn_OK->setEnabled(first != nullptr);
}

bool TFIED_Choice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == E_Filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The list handles the key, and the event is consumed so the line edit does not also
            // move its cursor.
            QCoreApplication::sendEvent(LB_IEDs, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TFIED_Choice::Choose(QWidget* parent, const TApp_State& state, const QStringList& names, int preselect)
{
    TFIED_Choice dialog(state, names, preselect, parent);
    // Cancel, Escape and the close box all end in -1.
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : -1;
}
