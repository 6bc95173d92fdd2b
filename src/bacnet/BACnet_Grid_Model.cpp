/*
 * Keeps the rows of one BACnet object table for the grid and recomputes the memory overlap marks
 * whenever a value-placing cell, the set of rows or the memory size changes. The row storage hooks
 * hand TGrid_Model the cells of Table_Rows. The constructor wires the reset, insert, remove and
 * dataChanged signals to Update_Overlaps, which rebuilds Extents and Marks and repaints only the
 * Position cells whose mark flipped. data() lays the overlap tint and hint on Position, and the
 * unit name on Eng. Unit, over the base model's values.
 */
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
    // Data Type counts because it decides whether Start Bit or Length places the value; edits to
    // the other columns leave the marks alone.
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
    // Always BACnet_Field_Count columns, so a column number equals its TBACnet_Field value, as
    // Col_Eng_Unit and Col_Position assume.
    Set_Columns(QList<TGrid_Column>(BACnet_Field_Count));
    // A reset repaints every cell on its own, so only the marks are rebuilt; inserts and removes
    // shift rows, so the flipped marks must be repainted.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { Update_Overlaps(false); });
    connect(this, &QAbstractItemModel::rowsInserted, this, [this] { Update_Overlaps(); });
    connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { Update_Overlaps(); });
    connect(this, &QAbstractItemModel::dataChanged, this, &TBACnet_Grid_Model::Cells_Changed);
}

int TBACnet_Grid_Model::Stored_Rows() const
{
    return int(Table_Rows.size());
}

QString* TBACnet_Grid_Model::Row_Cells(int row)
{
    return Table_Rows[row].Cells.data();
}

const QString* TBACnet_Grid_Model::Row_Cells(int row) const
{
    return Table_Rows[row].Cells.data();
}

void TBACnet_Grid_Model::Store_Rows(int n)
{
    Table_Rows = QList<TBACnet_Row>(n);
}

void TBACnet_Grid_Model::Store_Insert(int row, int n)
{
    Table_Rows.insert(row, n, TBACnet_Row());
}

void TBACnet_Grid_Model::Store_Remove(int row)
{
    Table_Rows.remove(row);
}

void TBACnet_Grid_Model::Set_Table_Rows(QList<TBACnet_Row> rows, int min_rows)
{
    // Running inside Reset_Rows gives views one reset; the modelReset connection then rebuilds the
    // marks without an extra repaint.
    Reset_Rows([&] {
        Table_Rows = std::move(rows);
        // Pads with empty rows: 3 rows with min_rows 50 give 50 rows, while a longer list is kept
        // whole.
        if (Table_Rows.size() < min_rows)
            Table_Rows.resize(min_rows);
    });
}

void TBACnet_Grid_Model::Replace_Table_Rows(const QList<TBACnet_Row>& rows, int min_rows)
{
    // Rows become plain string lists for Replace_Rows, padded with empty lists up to min_rows;
    // rows 0..rowCount() are replaced in a single change.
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
    // An unchanged size skips the recompute; a new size cuts every extent again at the memory's
    // end and so may change marks.
    if (size == Memory_Size)
        return;
    Memory_Size = size;
    Update_Overlaps();
}

QList<int> TBACnet_Grid_Model::Overlapping_Rows(int r) const
{
    return BACnet_Overlapping_Rows(Extents, r);
}

void TBACnet_Grid_Model::Cells_Changed(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                       const QList<int>& roles)
{
    // The marks' own repaint comes through here too: only texts count.
    if (!roles.isEmpty() && !roles.contains(Qt::EditRole) && !roles.contains(Qt::DisplayRole))
        return;
    // The first changed column that places a value triggers one full recompute, however many such
    // columns the range holds.
    for (int c = top_left.column(); c <= bottom_right.column(); ++c)
        if (Places_Value(c)) {
            Update_Overlaps();
            return;
        }
}

void TBACnet_Grid_Model::Update_Overlaps(bool repaint)
{
    // The old marks are kept for the diff below, so only rows whose flag flipped get repainted.
    const std::vector<bool> old = std::move(Marks);
    Extents = BACnet_Table_Extents(Kind, Table_Rows, Memory_Size);
    Marks = BACnet_Overlap_Marks(Extents, Memory_Size);
    if (!repaint)
        return;
    // Scans the longer of both lists, treating missing entries as unmarked: old marks on rows 2
    // and 5 and new ones on 5 and 7 give the range 2..7.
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
    // Marks can outlive rows just removed, so the range is cut to the view; a range emptied by
    // that cut sends no signal.
    if (first >= 0 && first <= last)
        emit dataChanged(index(first, Col_Position), index(last, Col_Position),
                         {Grid_Background_Role, Qt::ToolTipRole});
}

QVariant TBACnet_Grid_Model::data(const QModelIndex& index, int role) const
{
    // The Eng. Unit display text adds the unit name only for codes 0..BACnet_Eng_Unit_Count-1;
    // text that does not parse (read as -1) or is out of range shows as typed.
    if (role == Qt::DisplayRole && index.isValid() && index.model() == this && index.column() == Col_Eng_Unit) {
        // "48 kilowatts": the name beside a code of the table; the cell (what
        // is edited, checked and saved) stays the code alone.
        const QString code = Cell(index.row(), Col_Eng_Unit);
        const int n = Str_To_Int_Def(code, -1);
        return n >= 0 && n < BACnet_Eng_Unit_Count ? QVariant(code + QLatin1Char(' ') + Desc_Unit(n)) : QVariant(code);
    }
    if ((role == Grid_Background_Role || role == Qt::ToolTipRole) && index.isValid() && index.model() == this) {
        const int r = index.row();
        if (index.column() == Col_Position) {
            // Only marked rows get the tint and hint; rows past the marks (after the table's last
            // row) fall through to the base model.
            if (r >= 0 && size_t(r) < Marks.size() && Marks[size_t(r)]) {
                if (role == Grid_Background_Role)
                    return uint(BACnet_Overlap_Colour);
                // Partners are looked up at each request, so the hint stays current even though a
                // partner's change sends no repaint.
                return BACnet_Overlap_Hint(Prefix, Overlapping_Rows(r));
            }
        } else if (index.column() == Col_Eng_Unit && role == Qt::ToolTipRole) {
            // A known code shows its name in the cell; any other text is
            // named "unknown" here.
            const QString code = Cell(r, Col_Eng_Unit);
            const int n = Str_To_Int_Def(code, -1);
            // Empty cells and known codes get no tool tip; anything else, such as "abc" (read as
            // -1) or "300", gets the "unknown" that Desc_Unit gives outside its range.
            return code.isEmpty() || (n >= 0 && n < BACnet_Eng_Unit_Count) ? QVariant() : QVariant(Desc_Unit(n));
        }
    }
    // Every other role and column, the Eng. Unit edit text included, comes from the base model
    // unchanged.
    return TGrid_Model::data(index, role);
}
