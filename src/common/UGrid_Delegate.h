#pragma once

#include <QStyledItemDelegate>

// The one delegate of every grid. It reads the column description from the
// TGrid_Model behind the index and, only for the cell being edited, creates:
// a QLineEdit (Text: the column's maximum length), a QComboBox over the
// column's shared item list (Drop_Down: no copy per item, so 1500 entries open
// at once), or nothing (Read_Only, Check_Box). Check boxes are painted centred
// and toggled by a click on the box or the space key, without an editor.
// Column backgrounds are painted from Grid_Background_Role. A cell whose text
// is cut by its column's width shows the whole text as its tool tip.
//
// An index whose model is not a TGrid_Model is handled as a text cell.
class TGrid_Delegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TGrid_Delegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tool tip of a cell: its text in full where the cell shows it cut,
    // above the model's own tool tip if it has one; otherwise the model's tool
    // tip alone. Empty when there is none.
    QString Tool_Tip(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Whether the cell shows its text cut (elided) in option.rect.
    bool Text_Cut(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // A tool tip showing text as written: a text that Qt would take for rich
    // text is escaped (and kept on its lines).
    static QString Tip_Of_Plain(const QString& text);

    // Whether a drop-down editor made now opens its list at once: the view
    // sets it for edits begun by the mouse, where a closed list would take
    // another click; an edit begun by a key keeps the list closed, so typing
    // searches it.
    void Set_Open_Lists(bool open) { Open_Lists = open; }

signals:
    // Enter (Return) was pressed in an editor; the editor has been committed
    // and closed already.
    void Enter_Pressed();
    // Ctrl+Tab (next) or Ctrl+Shift+Tab was pressed in an editor, which has
    // been committed and closed already: the focus leaves the grid.
    void Leave_Pressed(bool next);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    QRect Check_Rect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    bool Open_Lists = false;
};
