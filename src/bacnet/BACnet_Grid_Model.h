#pragma once

#include "BACnet_Access_Check.h"
#include "BACnet_Access_File.h"
#include "BACnet_Overlaps.h"
#include "Grid_Model.h"

#include <vector>

// The grid of one BACnet object table: a TGrid_Model over the table's rows,
// which it holds as the one list of TBACnet_Row that the check and the save
// read (Rows()). Its seven data columns are the row fields in file order
// (Data Type, Eng. Unit, Position, Start Bit, Length, Swap, Mnemonic): a
// window describes them with Set_Columns, always seven. Two hints on top of
// the texts:
// - rows whose values share memory with another row of the table (see
//   BACnet_Overlaps.h) get a tinted Position cell whose tool tip names the
//   other rows; the marks follow every change of the cells at once;
// - an Eng. Unit cell holding a code of the unit table shows the unit's name
//   beside it ("48 kilowatts"); the cell's text stays the code ("48"), which
//   is what is edited, checked and saved. Any other text shows as it is, with
//   "unknown" as its tool tip.
class TBACnet_Grid_Model : public TGrid_Model
{
    Q_OBJECT

public:
    explicit TBACnet_Grid_Model(TBACnet_Table table, QObject* parent = nullptr);

    TBACnet_Table Table() const { return Kind; }
    // The text the overlap hint starts with (text 1365).
    void Set_Overlap_Prefix(const QString& prefix) { Prefix = prefix; }
    // Memory size of the table (BACnet_Memory_Size).
    void Set_Memory_Size(int size);

    // Shows rows (every row, also those after a blank Data Type), followed
    // by empty rows up to min_rows.
    void Set_Table_Rows(QList<TBACnet_Row> rows, int min_rows);
    // The rows as they stand, empty ones included.
    const QList<TBACnet_Row>& Rows() const { return Table_Rows; }
    // Shows rows (an import's table), followed by empty rows up to
    // min_rows, as one change of the rows: a table of as many rows as before
    // keeps the view's current cell.
    void Replace_Table_Rows(const QList<TBACnet_Row>& rows, int min_rows);

    // One flag per row up to the table's last (a row with a blank Data Type
    // has none set): the row's value shares memory with another row's.
    const std::vector<bool>& Overlap_Marks() const { return Marks; }
    // Rows (from 0) whose values share memory with row r's; empty when none.
    QList<int> Overlapping_Rows(int r) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

protected:
    int Stored_Rows() const override;
    QString* Row_Cells(int row) override;
    const QString* Row_Cells(int row) const override;
    void Store_Rows(int n) override;
    void Store_Insert(int row, int n) override;
    void Store_Remove(int row) override;

private:
    // Recomputes the marks from the rows; repaint: the Position cells whose
    // mark changed get a dataChanged (a reset repaints them all anyway).
    void Update_Overlaps(bool repaint = true);
    void Cells_Changed(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles);

    TBACnet_Table Kind;
    QList<TBACnet_Row> Table_Rows;
    int Memory_Size = BACnet_Memory_Size;
    QString Prefix;
    std::vector<TBACnet_Extent> Extents;
    std::vector<bool> Marks;
};

// Background of a marked Position cell (0xRRGGBB).
inline constexpr quint32 BACnet_Overlap_Colour = 0xFFD8A0;
