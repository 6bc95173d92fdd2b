#include "BACnet_Grid_Model.h"

#include "BACnet_Eng_Units.h"
#include "Number_Text.h"

#include <algorithm>

namespace {

constexpr int Col_Eng_Unit = static_cast<int>(TBACnet_Field::Eng_Unit);
constexpr int Col_Position = static_cast<int>(TBACnet_Field::Position);

// Only these columns place a value in memory.
bool Places_Value(int column)
{
    switch (static_cast<TBACnet_Field>(column)) {
    case TBACnet_Field::Data_Type:
    case TBACnet_Field::Position:
    case TBACnet_Field::Bit:
    case TBACnet_Field::Length:
        return true;
    default:
        return false;
    }
}

} // namespace

TBACnet_Grid_Model::TBACnet_Grid_Model(TBACnet_Table table, QObject* parent) : TGrid_Model(parent), Kind(table)
{
    connect(this, &QAbstractItemModel::modelReset, this, [this] {
        Doc.reset();
        Marks_Stale = true;
    });
    connect(this, &QAbstractItemModel::rowsInserted, this, &TBACnet_Grid_Model::Update_Overlaps);
    connect(this, &QAbstractItemModel::dataChanged, this, &TBACnet_Grid_Model::Cells_Changed);
}

void TBACnet_Grid_Model::Load_Rows(std::shared_ptr<const TBACnet_Access_Document> doc, int min_rows)
{
    const int file_rows = doc ? int(doc->Rows(Kind).size()) : 0;
    const int rows = std::max(file_rows, min_rows);
    if (file_rows == 0) {
        Set_Row_Count(rows);
        return;
    }
    Set_Rows_From(rows, [doc, table = Kind](int row, QString* cells) {
        const auto list = doc->Rows(table);
        if (size_t(row) < list.size())
            BACnet_Row_Texts(list[size_t(row)], cells);
    });
    // The reset dropped the previous document; this one stands for the
    // cells until a value changes.
    Doc = std::move(doc);
}

void TBACnet_Grid_Model::Set_Table_Rows(const QList<TBACnet_Row>& rows, int min_rows)
{
    QList<QStringList> texts;
    texts.reserve(std::max<qsizetype>(rows.size(), min_rows));
    for (const TBACnet_Row& row : rows)
        texts.append(QStringList(row.Cells.begin(), row.Cells.end()));
    while (texts.size() < min_rows)
        texts.append(QStringList());
    Replace_Rows(0, rowCount(), texts);
}

void TBACnet_Grid_Model::Set_Memory_Size(int size)
{
    if (size == Memory_Size)
        return;
    Memory_Size = size;
    Update_Overlaps();
}

TBACnet_Table_View TBACnet_Grid_Model::View() const
{
    if (columnCount() != BACnet_Field_Count)
        return {};
    return TBACnet_Table_View::Row_Major(Row_Major_Cells());
}

void TBACnet_Grid_Model::Make_Marks() const
{
    if (!Marks_Stale)
        return;
    Extents = Doc ? BACnet_Table_Extents(Kind, *Doc, Memory_Size) : BACnet_Table_Extents(Kind, View(), Memory_Size);
    Marks = BACnet_Overlap_Marks(Extents, Memory_Size);
    Marks_Stale = false;
}

const std::vector<bool>& TBACnet_Grid_Model::Overlap_Marks() const
{
    Make_Marks();
    return Marks;
}

QList<int> TBACnet_Grid_Model::Overlapping_Rows(int r) const
{
    Make_Marks();
    return BACnet_Overlapping_Rows(Extents, r);
}

void TBACnet_Grid_Model::Cells_Changed(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                       const QList<int>& roles)
{
    // The marks' own repaint comes through here too: only texts count.
    if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
        return;
    for (int c = top_left.column(); c <= bottom_right.column(); ++c)
        if (Places_Value(c)) {
            Update_Overlaps();
            return;
        }
}

void TBACnet_Grid_Model::Update_Overlaps()
{
    Make_Marks();
    const std::vector<bool> old = Marks;
    // A changed value: the document no longer stands for the cells.
    Doc.reset();
    Marks_Stale = true;
    Make_Marks();
    const size_t n = std::max(old.size(), Marks.size());
    int first = -1, last = -1;
    for (size_t r = 0; r < n; ++r) {
        const bool was = r < old.size() && old[r];
        const bool is = r < Marks.size() && Marks[r];
        if (was != is) {
            if (first < 0)
                first = int(r);
            last = int(r);
        }
    }
    // The hint names the other rows, so marked rows whose partners changed
    // need no repaint: the tool tip is made when it is shown.
    last = std::min(last, rowCount() - 1);
    if (first >= 0 && first <= last)
        emit dataChanged(index(first, Col_Position), index(last, Col_Position),
                         {Grid_Background_Role, Qt::ToolTipRole});
}

QVariant TBACnet_Grid_Model::data(const QModelIndex& index, int role) const
{
    if ((role == Grid_Background_Role || role == Qt::ToolTipRole) && index.isValid() && index.model() == this) {
        const int r = index.row();
        if (index.column() == Col_Position) {
            const std::vector<bool>& marks = Overlap_Marks();
            if (r >= 0 && size_t(r) < marks.size() && marks[size_t(r)]) {
                if (role == Grid_Background_Role)
                    return uint(BACnet_Overlap_Colour);
                return BACnet_Overlap_Hint(Prefix, Overlapping_Rows(r));
            }
        } else if (index.column() == Col_Eng_Unit && role == Qt::ToolTipRole) {
            const QString code = Cell(r, Col_Eng_Unit);
            return code.isEmpty() ? QVariant() : QVariant(Desc_Unit(Str_To_Int_Def(code, -1)));
        }
    }
    return TGrid_Model::data(index, role);
}
