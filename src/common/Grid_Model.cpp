#include "Grid_Model.h"

TGrid_Model::TGrid_Model(QObject* parent) : QAbstractTableModel(parent) {}

// checkIndex() would warn on the invalid indexes that views legitimately ask about.
bool TGrid_Model::Is_Cell(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < Rows && index.column() < Cols.size();
}

void TGrid_Model::Make_Unmade_Row(int row) const
{
    Unmade[size_t(row)] = false;
    --Unmade_Rows;
    Maker(row, Cells.data() + qsizetype(row) * Cols.size());
    if (Unmade_Rows == 0)
        const_cast<TGrid_Model*>(this)->Drop_Maker();
}

void TGrid_Model::Make_All_Rows() const
{
    for (size_t r = 0; Unmade_Rows > 0 && r < Unmade.size(); ++r)
        if (Unmade[r])
            Make_Unmade_Row(int(r));
}

void TGrid_Model::Drop_Maker()
{
    Maker = nullptr;
    Unmade.clear();
    Unmade_Rows = 0;
}

void TGrid_Model::Set_Columns(const QList<TGrid_Column>& columns)
{
    Make_All_Rows();
    beginResetModel();
    const int old_n = Cols.size();
    const int new_n = columns.size();
    if (old_n != new_n) {
        QList<QString> cells(qsizetype(Rows) * new_n);
        const int keep = qMin(old_n, new_n);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < keep; ++c)
                cells[r * new_n + c] = Cells[r * old_n + c];
        Cells = std::move(cells);
    }
    Cols = columns;
    Clear_Dirty();
    endResetModel();
    emit Columns_Changed();
}

void TGrid_Model::Set_Header(int c, const QString& text)
{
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
    emit Columns_Changed();
}

void TGrid_Model::Set_Rows(const QList<QStringList>& rows)
{
    beginResetModel();
    Drop_Maker();
    const int n = Cols.size();
    Rows = rows.size();
    Cells = QList<QString>(qsizetype(Rows) * n);
    for (int r = 0; r < Rows; ++r) {
        const QStringList& src = rows.at(r);
        const int m = qMin<int>(src.size(), n);
        for (int c = 0; c < m; ++c)
            Cells[r * n + c] = src.at(c);
    }
    Clear_Dirty();
    endResetModel();
}

void TGrid_Model::Set_Row_Count(int n)
{
    beginResetModel();
    Drop_Maker();
    Rows = qMax(0, n);
    Cells = QList<QString>(qsizetype(Rows) * Cols.size());
    Clear_Dirty();
    endResetModel();
}

void TGrid_Model::Set_Cells(int rows, QList<QString> cells)
{
    beginResetModel();
    Drop_Maker();
    Rows = qMax(0, rows);
    if (cells.size() != qsizetype(Rows) * Cols.size())
        cells.resize(qsizetype(Rows) * Cols.size());
    Cells = std::move(cells);
    Clear_Dirty();
    endResetModel();
}

void TGrid_Model::Set_Rows_From(int rows, TGrid_Row_Maker make)
{
    beginResetModel();
    Drop_Maker();
    Rows = qMax(0, rows);
    Cells = QList<QString>(qsizetype(Rows) * Cols.size());
    if (make && Rows > 0 && !Cols.isEmpty()) {
        Maker = std::move(make);
        Unmade.assign(size_t(Rows), true);
        Unmade_Rows = Rows;
    }
    Clear_Dirty();
    endResetModel();
}

void TGrid_Model::Append_Rows(int n)
{
    if (n <= 0)
        return;
    beginInsertRows(QModelIndex(), Rows, Rows + n - 1);
    Rows += n;
    Cells.resize(qsizetype(Rows) * Cols.size());
    endInsertRows();
}

void TGrid_Model::Insert_Row(int row, const QStringList& texts)
{
    if (row < 0 || row > Rows)
        return;
    // Rows still to be made shift with the insertion: make them all first.
    Make_All_Rows();
    const int n = Cols.size();
    beginInsertRows(QModelIndex(), row, row);
    const qsizetype at = qsizetype(row) * n;
    Cells.insert(at, n, QString());
    for (int c = 0; c < qMin<int>(texts.size(), n); ++c)
        Cells[at + c] = texts.at(c);
    ++Rows;
    Shift_Dirty(row);
    endInsertRows();
}

void TGrid_Model::Remove_Row(int row)
{
    if (row < 0 || row >= Rows)
        return;
    Make_All_Rows();
    const int n = Cols.size();
    beginRemoveRows(QModelIndex(), row, row);
    Cells.remove(qsizetype(row) * n, n);
    --Rows;
    Shift_Dirty(row);
    endRemoveRows();
}

void TGrid_Model::Replace_Rows(int row, int count, const QList<QStringList>& rows)
{
    row = qBound(0, row, Rows);
    count = qBound(0, count, Rows - row);
    const int n = Cols.size();
    const auto put = [&](int at, const QStringList& src) {
        const int m = qMin<int>(src.size(), n);
        for (int c = 0; c < n; ++c)
            Cells[qsizetype(at) * n + c] = c < m ? src.at(c) : QString();
    };
    if (count == rows.size()) {
        if (count == 0)
            return;
        for (int r = row; r < row + count; ++r)
            Make_Row(r);
        TGrid_Update batch(*this);
        for (int i = 0; i < count; ++i) {
            const QStringList& src = rows.at(i);
            for (int c = 0; c < n; ++c) {
                const QString text = c < src.size() ? src.at(c) : QString();
                if (Cells.at(qsizetype(row + i) * n + c) != text) {
                    Cells[qsizetype(row + i) * n + c] = text;
                    Touch(row + i, c);
                }
            }
        }
        return;
    }
    // Rows still to be made shift: make them all first.
    Make_All_Rows();
    if (count > 0) {
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        Cells.remove(qsizetype(row) * n, qsizetype(count) * n);
        Rows -= count;
        Shift_Dirty(row);
        endRemoveRows();
    }
    if (!rows.isEmpty()) {
        beginInsertRows(QModelIndex(), row, row + int(rows.size()) - 1);
        Cells.insert(qsizetype(row) * n, rows.size() * n, QString());
        Rows += int(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            put(row + i, rows.at(i));
        Shift_Dirty(row);
        endInsertRows();
    }
}

QList<QStringList> TGrid_Model::Rows_Texts(int first, int count) const
{
    first = qBound(0, first, Rows);
    const int last = count < 0 ? Rows : qMin(Rows, first + count);
    QList<QStringList> rows;
    rows.reserve(qMax(0, last - first));
    for (int r = first; r < last; ++r)
        rows.append(Row_Texts(r));
    return rows;
}

QString TGrid_Model::Cell(int row, int column) const
{
    if (row < 0 || row >= Rows || column < 0 || column >= Cols.size())
        return QString();
    return At(row, column);
}

void TGrid_Model::Set_Cell(int row, int column, const QString& text)
{
    if (row < 0 || row >= Rows || column < 0 || column >= Cols.size())
        return;
    QString& cell = At(row, column);
    if (cell == text)
        return;
    cell = text;
    Touch(row, column);
}

QStringList TGrid_Model::Row_Texts(int row) const
{
    if (row < 0 || row >= Rows)
        return {};
    Make_Row(row);
    const int n = Cols.size();
    return QStringList(Cells.cbegin() + row * n, Cells.cbegin() + (row + 1) * n);
}

void TGrid_Model::Begin_Update()
{
    ++Update_Depth;
}

void TGrid_Model::End_Update()
{
    if (Update_Depth == 0 || --Update_Depth > 0)
        return;
    if (Dirty_Top < 0)
        return;
    const QModelIndex tl = index(Dirty_Top, Dirty_Left);
    const QModelIndex br = index(Dirty_Bottom, Dirty_Right);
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
    if (Rows == 0) {
        Clear_Dirty();
        return;
    }
    Dirty_Top = qMin(qMin(Dirty_Top, row), Rows - 1);
    Dirty_Bottom = Rows - 1;
}

void TGrid_Model::Touch(int row, int column)
{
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
    Dirty_Top = qMin(Dirty_Top, row);
    Dirty_Bottom = qMax(Dirty_Bottom, row);
    Dirty_Left = qMin(Dirty_Left, column);
    Dirty_Right = qMax(Dirty_Right, column);
}

int TGrid_Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Rows;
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
        return int(text == QLatin1String("Y") ? Qt::Checked : Qt::Unchecked);
    case Qt::TextAlignmentRole:
        return col.Alignment.toInt();
    case Grid_Background_Role:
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
    switch (col.Editor) {
    case TGrid_Editor::Read_Only:
        return false;
    case TGrid_Editor::Check_Box:
        if (role != Qt::CheckStateRole)
            return false;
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
    if (At(row, column) == text)
        return true;
    const QStringList before = Row_Texts(row);
    At(row, column) = text;
    Touch(row, column);
    emit Cell_Edited(row, column);
    emit Row_Edited(row, column, before);
    return true;
}

Qt::ItemFlags TGrid_Model::flags(const QModelIndex& index) const
{
    if (!Is_Cell(index))
        return Qt::NoItemFlags;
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
        if (section < 0 || section >= Rows)
            return {};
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
        return col.Hint.isEmpty() ? QVariant() : QVariant(col.Hint);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}
