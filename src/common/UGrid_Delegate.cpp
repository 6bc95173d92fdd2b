#include "UGrid_Delegate.h"

#include "Grid_Model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QStringListModel>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

namespace {

TGrid_Editor Editor_Of(const QModelIndex& index)
{
    const QVariant v = index.data(Grid_Editor_Role);
    return v.isValid() ? TGrid_Editor(v.toInt()) : TGrid_Editor::Text;
}

const TGrid_Column* Column_Of(const QModelIndex& index)
{
    const auto* grid = qobject_cast<const TGrid_Model*>(index.model());
    if (!grid || index.column() < 0 || index.column() >= grid->columnCount())
        return nullptr;
    return &grid->Column(index.column());
}

QStyle* Style_Of(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The drop-down editor. Typing on the closed list searches it ("1", "14",
// "149" ...) and the arrow keys step through it; QComboBox reports each step
// as an activation, which must not end the edit after the first key.
class TGrid_Combo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    bool Keying = false; // inside a key press of the closed list

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        Keying = true;
        QComboBox::keyPressEvent(event);
        Keying = false;
    }
};

} // namespace

TGrid_Delegate::TGrid_Delegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* TGrid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const TGrid_Column* col = Column_Of(index);
    switch (Editor_Of(index)) {
    case TGrid_Editor::Read_Only:
    case TGrid_Editor::Check_Box:
        return nullptr;
    case TGrid_Editor::Drop_Down: {
        const QStringList items = col ? col->Items : QStringList();
        auto* combo = new TGrid_Combo(parent);
        // A string-list model shares the column's list instead of building an
        // item per entry; with uniform sizes the popup lays out 1500 rows at once.
        combo->setModel(new QStringListModel(items, combo));
        if (auto* list = qobject_cast<QListView*>(combo->view()))
            list->setUniformItemSizes(true);
        // Without this some styles open the list over the whole screen height.
        combo->setStyleSheet(
            QStringLiteral("QComboBox { combobox-popup: 0; } QComboBox QAbstractItemView::item { min-height: "
                           "20px; padding-left: 4px; }"));
        combo->setMaxVisibleItems(20);
        combo->setItemDelegate(new QStyledItemDelegate(combo)); // item rules of the style sheet need it
        combo->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Wide enough for the longest entry beside the scroll bar; measured
        // from the texts, not by asking the view for 1500 size hints.
        int widest = 0;
        const QFontMetrics fm = combo->fontMetrics();
        for (const QString& item : items)
            widest = qMax(widest, fm.horizontalAdvance(item));
        combo->view()->setMinimumWidth(widest + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16);
        // A pick from the list is the edit: commit it at once, so the window
        // can react to it. Keys on the closed list only move the choice; Enter
        // or leaving the cell commits it.
        auto* self = const_cast<TGrid_Delegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo](int) {
            if (combo->Keying)
                return;
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        // Once the view has placed and shown the editor.
        if (Open_Lists)
            QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        return combo;
    }
    case TGrid_Editor::Text:
        break;
    }
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void TGrid_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A text not in the list (hand-edited file) shows no entry and is kept
        // unless the user picks one.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        const TGrid_Column* col = Column_Of(index);
        const int max = col ? col->Max_Length : 0;
        // Never cut a longer stored text just by opening the editor.
        edit->setMaxLength(max > 0 ? qMax(max, int(text.size())) : 32767);
        edit->setText(text);
        edit->setModified(false);
        edit->selectAll();
    }
}

void TGrid_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->currentIndex() >= 0 && combo->currentText() != index.data(Qt::EditRole).toString())
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (edit->isModified())
            model->setData(index, edit->text(), Qt::EditRole);
    }
}

void TGrid_Delegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

void TGrid_Delegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant bg = index.data(Grid_Background_Role);
    if (bg.isValid())
        option->backgroundBrush = QColor::fromRgb(QRgb(bg.toUInt() | 0xFF000000u));
}

QRect TGrid_Delegate::Check_Rect(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QSize size =
        Style_Of(option)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, option.widget).size();
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

void TGrid_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (Editor_Of(index) != TGrid_Editor::Check_Box) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as any cell, then the box alone in the middle.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Qt::CheckState state = opt.checkState;
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    QStyle* style = Style_Of(option);
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);

    QStyleOptionViewItem box = opt;
    box.rect = Check_Rect(option, index);
    box.state &= ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    box.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
}

bool TGrid_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index)
{
    if (Editor_Of(index) != TGrid_Editor::Check_Box)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !Check_Rect(option, index).contains(me->position().toPoint()))
            return false;
        if (event->type() != QEvent::MouseButtonRelease)
            return true; // the release toggles
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == int(Qt::Checked);
    return model->setData(index, int(checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

bool TGrid_Delegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Commit here rather than through the base class's queued commit,
            // so the view can move on at once and the key never reaches the
            // dialog's default button.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit Enter_Pressed();
            return true;
        }
        const auto modifiers = static_cast<QKeyEvent*>(event)->modifiers();
        if (editor && (key == Qt::Key_Tab || key == Qt::Key_Backtab) && (modifiers & Qt::ControlModifier)) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit Leave_Pressed(key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool TGrid_Delegate::Text_Cut(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (Editor_Of(index) == TGrid_Editor::Check_Box)
        return false;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return false;
    // The room the style gives the text, less the margins it keeps on both
    // sides when it elides (as QCommonStyle draws an item view's text).
    QStyle* style = Style_Of(option);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, option.widget).width() - 2 * margin;
    return opt.fontMetrics.horizontalAdvance(opt.text) > room;
}

QString TGrid_Delegate::Tool_Tip(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString own = index.data(Qt::ToolTipRole).toString();
    if (!Text_Cut(option, index))
        return own;
    const QString text = index.data(Qt::DisplayRole).toString();
    return own.isEmpty() ? text : text + QLatin1Char('\n') + own;
}

QString TGrid_Delegate::Tip_Of_Plain(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>") +
           text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</p>");
}

bool TGrid_Delegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = Tool_Tip(option, index);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), Tip_Of_Plain(tip), view, option.rect);
    return true;
}
