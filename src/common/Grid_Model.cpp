/*
 * Holds a table of texts as a Qt table model, with column descriptions in Cols and the texts
 * stored row-major through the Row_Cells and Store_* hooks, which by default use the model's own
 * Cells list. Replacing every row or every column goes through a model reset. Single-row
 * insertions and removals go through begin/endInsertRows and begin/endRemoveRows. Each cell write
 * goes through Touch, which emits dataChanged at once or, between Begin_Update and End_Update,
 * widens a dirty rectangle that End_Update sends as one signal; Shift_Dirty widens it when rows
 * move, and resets drop it. setData is the user edit path and adds Cell_Edited and Row_Edited,
 * while Set_Cell and Replace_Rows write from the program without them.
 */
#include "Grid_Model.h"

#include <algorithm>

TGrid_Model::TGrid_Model(QObject* parent) : QAbstractTableModel(parent) {}

// checkIndex() would warn on the invalid indexes that views legitimately ask about.
bool TGrid_Model::Is_Cell(const QModelIndex& index) const
{
    // A valid QModelIndex has a non-negative row and column, so these checks together keep the
    // index inside this model's current rows and columns.
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < Cols.size();
}

int TGrid_Model::Stored_Rows() const
{
    return Own_Rows;
}

QString* TGrid_Model::Row_Cells(int row)
{
    // Row r starts at r * column count, so with 3 columns row 2 starts at cell 6; the product is
    // taken in qsizetype, not int.
    return Cells.data() + qsizetype(row) * Cols.size();
}

const QString* TGrid_Model::Row_Cells(int row) const
{
    return Cells.constData() + qsizetype(row) * Cols.size();
}

void TGrid_Model::Store_Rows(int n)
{
    Own_Rows = n;
    // Every cell of the new store is an empty QString, and its size comes from Cols, so Cols must
    // already hold the new columns when this runs.
    Cells = QList<QString>(qsizetype(n) * Cols.size());
}

void TGrid_Model::Store_Insert(int row, int n)
{
    // The new rows are empty texts inserted at the row's offset: with 3 columns, row 2 and n 2,
    // six empty texts go in at index 6.
    Cells.insert(qsizetype(row) * Cols.size(), qsizetype(n) * Cols.size(), QString());
    Own_Rows += n;
}

void TGrid_Model::Store_Remove(int row)
{
    // Drops the row's column-count texts starting at its offset, so the rows below move up one.
    Cells.remove(qsizetype(row) * Cols.size(), Cols.size());
    --Own_Rows;
}

void TGrid_Model::Reset_Rows(const std::function<void()>& replace)
{
    beginResetModel();
    replace();
    // Inside the reset the view repaints everything, and the marked rows may no longer exist after
    // replace, so any open dirty rectangle is dropped.
    Clear_Dirty();
    endResetModel();
}

void TGrid_Model::Set_Columns(const QList<TGrid_Column>& columns)
{
    beginResetModel();
    // A different column count changes every row's offset, so the texts are read out row by row
    // while Cols still matches the store, and then written back. With an equal count the layout is
    // unchanged and the cells stay in place.
    if (columns.size() != Cols.size()) {
        // The texts by column position, cut or padded.
        const int rows = rowCount();
        QList<QStringList> texts;
        texts.reserve(rows);
        for (int r = 0; r < rows; ++r)
            texts << Row_Texts(r);
        Cols = columns;
        Store_Rows(rows);
        const int n = Cols.size();
        // At most n texts per row are copied back: a row of 4 texts kept under 2 columns keeps its
        // first 2, and columns beyond a row's old texts stay empty from Store_Rows.
        for (int r = 0; r < rows; ++r)
            std::copy_n(texts.at(r).cbegin(), std::min<qsizetype>(texts.at(r).size(), n), Row_Cells(r));
    } else {
        Cols = columns;
    }
    Clear_Dirty();
    endResetModel();
    // Sent after the reset so that the view re-applies the widths and hidden flags of the new
    // columns.
    emit Columns_Changed();
}

void TGrid_Model::Set_Header(int c, const QString& text)
{
    // An unchanged header emits nothing. Set_Hint, by contrast, emits headerDataChanged even for
    // the same hint.
    if (c < 0 || c >= Cols.size() || Cols[c].Header == text)
        return;
    Cols[c].Header = text;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void TGrid_Model::Set_Hint(int c, const QString& hint)
{
    if (c < 0 || c >= Cols.size())
        return;
    Cols[c].Hint = hint;
    emit headerDataChanged(Qt::Horizontal, c, c);
}

void TGrid_Model::Set_Items(int c, const QStringList& items)
{
    if (c < 0 || c >= Cols.size())
        return;
    // No signal is sent: neither data() nor headerData() returns Items.
    Cols[c].Items = items;
}

void TGrid_Model::Set_Hidden(int c, bool hidden)
{
    if (c < 0 || c >= Cols.size() || Cols[c].Hidden == hidden)
        return;
    Cols[c].Hidden = hidden;
    emit Columns_Changed();
}

void TGrid_Model::Set_Row_Number_Column(const QString& header, int width)
{
    Row_Header = header;
    Row_Width = width;
    // headerData does not serve the corner text or the width, so the view learns of them through
    // Columns_Changed.
    emit Columns_Changed();
}

void TGrid_Model::Set_Rows(const QList<QStringList>& rows)
{
    Reset_Rows([&] {
        // Rows longer than n are cut; shorter ones keep the empty texts Store_Rows left in their
        // remaining columns.
        const int n = Cols.size();
        Store_Rows(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList& src = rows.at(r);
            std::copy_n(src.cbegin(), std::min<qsizetype>(src.size(), n), Row_Cells(r));
        }
    });
}

void TGrid_Model::Set_Row_Count(int n)
{
    // A negative n becomes 0, which leaves an empty table.
    Reset_Rows([&] { Store_Rows(qMax(0, n)); });
}

void TGrid_Model::Append_Rows(int n)
{
    if (n <= 0)
        return;
    const int rows = rowCount();
    // The new rows are numbered from the old count: with 5 rows and n 3, they are rows 5 to 7.
    beginInsertRows(QModelIndex(), rows, rows + n - 1);
    Store_Insert(rows, n);
    endInsertRows();
}

void TGrid_Model::Insert_Row(int row, const QStringList& texts)
{
    if (row < 0 || row > rowCount())
        return;
    beginInsertRows(QModelIndex(), row, row);
    Store_Insert(row, 1);
    // The row exists only after Store_Insert, so the texts are copied afterwards; at most one text
    // per column is taken.
    std::copy_n(texts.cbegin(), std::min<qsizetype>(texts.size(), Cols.size()), Row_Cells(row));
    // Called after the store has changed, so that rowCount() already counts the new row when the
    // marked rows are widened.
    Shift_Dirty(row);
    endInsertRows();
}

void TGrid_Model::Remove_Row(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    Store_Remove(row);
    // Marked cells below the removed row have moved up one, so the rectangle is widened from this
    // row down.
    Shift_Dirty(row);
    endRemoveRows();
}

void TGrid_Model::Replace_Rows(int row, int count, const QList<QStringList>& rows)
{
    const int total = rowCount();
    // Clamping keeps the span inside the table: with 10 rows, row 8 and count 5 give count 2.
    row = qBound(0, row, total);
    count = qBound(0, count, total - row);
    const int n = Cols.size();
    const auto put = [&](int at, const QStringList& src) {
        QString* cells = Row_Cells(at);
        for (int c = 0; c < n; ++c)
            cells[c] = c < src.size() ? src.at(c) : QString();
    };
    // With as many new rows as old, the rows are rewritten in place and only the cells whose text
    // differs are touched. Under one TGrid_Update they give a single dataChanged when the scope
    // returns. Zero rows replaced by zero rows does nothing.
    if (count == rows.size()) {
        if (count == 0)
            return;
        TGrid_Update batch(*this);
        for (int i = 0; i < count; ++i) {
            const QStringList& src = rows.at(i);
            for (int c = 0; c < n; ++c) {
                const QString text = c < src.size() ? src.at(c) : QString();
                if (At(row + i, c) != text) {
                    At(row + i, c) = text;
                    Touch(row + i, c);
                }
            }
        }
        return;
    }
    // Otherwise the old rows are removed and the new ones inserted at the same place; replacing 2
    // rows by 3, for example, removes 2 and inserts 3. Row `row` is removed count times because
    // each removal moves the next row up into it.
    if (count > 0) {
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        for (int i = 0; i < count; ++i)
            Store_Remove(row);
        Shift_Dirty(row);
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows(QModelIndex(), row, row + int(rows.size()) - 1);
        Store_Insert(row, int(rows.size()));
        // put writes every column, so a short source row leaves empty texts in the columns it
        // lacks.
        for (int i = 0; i < rows.size(); ++i)
            put(row + i, rows.at(i));
        Shift_Dirty(row);
        endInsertRows();
    }
}

QList<QStringList> TGrid_Model::Rows_Texts(int first, int count) const
{
    const int total = rowCount();
    first = qBound(0, first, total);
    // A negative count reads down to the last row: with 10 rows, first 7 and count 5, last is 10
    // and three rows are returned.
    const int last = count < 0 ? total : qMin(total, first + count);
    QList<QStringList> rows;
    rows.reserve(qMax(0, last - first));
    for (int r = first; r < last; ++r)
        rows.append(Row_Texts(r));
    return rows;
}

QString TGrid_Model::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= Cols.size())
        return QString();
    return At(row, column);
}

void TGrid_Model::Set_Cell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= Cols.size())
        return;
    QString& cell = At(row, column);
    // Writing the same text emits nothing, so repeated writes of an unchanged value cause no
    // repaint.
    if (cell == text)
        return;
    cell = text;
    Touch(row, column);
}

QStringList TGrid_Model::Row_Texts(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const QString* cells = Row_Cells(row);
    // The row's texts are copied into the list, one per column.
    return QStringList(cells, cells + Cols.size());
}

void TGrid_Model::Begin_Update()
{
    ++Update_Depth;
}

void TGrid_Model::End_Update()
{
    // An End_Update without a matching Begin_Update is ignored, and only the outermost End_Update
    // of nested pairs goes on.
    if (Update_Depth == 0 || --Update_Depth > 0)
        return;
    // Nothing was changed during the update, so no signal is sent.
    if (Dirty_Top < 0)
        return;
    const QModelIndex tl = index(Dirty_Top, Dirty_Left);
    const QModelIndex br = index(Dirty_Bottom, Dirty_Right);
    // The rectangle is cleared before the emit, so a slot that starts a new update begins with no
    // marked cells.
    Clear_Dirty();
    emit dataChanged(tl, br);
}

// A reset inside an update already repaints everything: forget what was marked.
void TGrid_Model::Clear_Dirty()
{
    Dirty_Top = Dirty_Bottom = Dirty_Left = Dirty_Right = -1;
}

// Rows moved under cells marked inside an update: mark everything from the
// first row concerned down, so no changed cell misses its repaint.
void TGrid_Model::Shift_Dirty(int row)
{
    if (Dirty_Top < 0)
        return;
    const int rows = rowCount();
    // With no rows left there is nothing to repaint, so the marks are dropped.
    if (rows == 0) {
        Clear_Dirty();
        return;
    }
    // For example, with rows 5 to 6 marked and a row inserted at 2 in a 10-row table, rows 2 to 9
    // are marked. The bound rows - 1 keeps the top inside the table after removals.
    Dirty_Top = qMin(qMin(Dirty_Top, row), rows - 1);
    Dirty_Bottom = rows - 1;
}

void TGrid_Model::Touch(int row, int column)
{
    // Outside an update each change is signalled at once, for the single cell.
    if (Update_Depth == 0) {
        const QModelIndex i = index(row, column);
        emit dataChanged(i, i);
        return;
    }
    if (Dirty_Top < 0) {
        Dirty_Top = Dirty_Bottom = row;
        Dirty_Left = Dirty_Right = column;
        return;
    }
    // The rectangle grows to cover every touched cell: marks at (2,3) and (5,1) give rows 2 to 5
    // and columns 1 to 3, so the untouched cells in between are repainted too.
    Dirty_Top = qMin(Dirty_Top, row);
    Dirty_Bottom = qMax(Dirty_Bottom, row);
    Dirty_Left = qMin(Dirty_Left, column);
    Dirty_Right = qMax(Dirty_Right, column);
}

int TGrid_Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Stored_Rows();
}

int TGrid_Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Cols.size());
}

QVariant TGrid_Model::data(const QModelIndex& index, int role) const
{
    if (!Is_Cell(index))
        return {};
    const TGrid_Column& col = Cols.at(index.column());
    const QString& text = At(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell shows its box only, not "Y"/"N".
        return col.Editor == TGrid_Editor::Check_Box ? QVariant() : QVariant(text);
    case Qt::EditRole:
        return text;
    case Qt::CheckStateRole:
        if (col.Editor != TGrid_Editor::Check_Box)
            return {};
        // Only exactly "Y" is ticked; "N", an empty text or any other text shows unchecked.
        return int(text == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked);
    case Qt::TextAlignmentRole:
        return col.Alignment.toInt();
    case Grid_Background_Role:
        // The colour is returned as uint, or an invalid QVariant when the column has none, which
        // the view reads as the window colour.
        return col.Background ? QVariant(uint(*col.Background)) : QVariant();
    case Grid_Editor_Role:
        return int(col.Editor);
    default:
        return {};
    }
}

bool TGrid_Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!Is_Cell(index))
        return false;
    const TGrid_Column& col = Cols.at(index.column());
    QString text;
    // The column's editor decides which role it accepts: a check box takes only CheckStateRole,
    // and text and drop-down columns take only EditRole.
    switch (col.Editor) {
    case TGrid_Editor::Read_Only:
        return false;
    case TGrid_Editor::Check_Box:
        if (role != Qt::CheckStateRole)
            return false;
        // Any state other than Qt::Checked, partially checked included, stores "N".
        text = value.toInt() == int(Qt::Checked) ? QStringLiteral("Y") : QStringLiteral("N");
        break;
    case TGrid_Editor::Text:
    case TGrid_Editor::Drop_Down:
        if (role != Qt::EditRole)
            return false;
        text = value.toString();
        break;
    }
    const int row = index.row();
    const int column = index.column();
    // An unchanged text is still accepted, but it sends neither the change nor the edit signals.
    if (At(row, column) == text)
        return true;
    // The row is read before the write, so Row_Edited carries its texts as they were before this
    // edit.
    const QStringList before = Row_Texts(row);
    At(row, column) = text;
    Touch(row, column);
    // Cell_Edited is emitted before Row_Edited, in this order.
    emit Cell_Edited(row, column);
    emit Row_Edited(row, column, before);
    return true;
}

Qt::ItemFlags TGrid_Model::flags(const QModelIndex& index) const
{
    if (!Is_Cell(index))
        return Qt::NoItemFlags;
    // Every cell can be selected. A check box is user-checkable rather than editable, so it
    // toggles without an editor; read-only cells get no extra flag.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    switch (Cols.at(index.column()).Editor) {
    case TGrid_Editor::Read_Only:
        break;
    case TGrid_Editor::Check_Box:
        f |= Qt::ItemIsUserCheckable;
        break;
    case TGrid_Editor::Text:
    case TGrid_Editor::Drop_Down:
        f |= Qt::ItemIsEditable;
        break;
    }
    return f;
}

QVariant TGrid_Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount())
            return {};
        // Rows are numbered from 1, so model row 0 shows "1", matching grid row 1.
        if (role == Qt::DisplayRole)
            return QString::number(section + 1);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    if (section < 0 || section >= Cols.size())
        return {};
    const TGrid_Column& col = Cols.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return col.Header;
    case Qt::ToolTipRole:
        // An empty hint gives an invalid QVariant, so the header shows no tool tip.
        return col.Hint.isEmpty() ? QVariant() : QVariant(col.Hint);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}
