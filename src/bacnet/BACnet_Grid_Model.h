#pragma once

#include "BACnet_Access_File.h"
#include "BACnet_Overlaps.h"
#include "Grid_Model.h"

#include <memory>
#include <vector>

// The grid of one BACnet object table: a TGrid_Model whose seven data columns
// are the row fields in file order (Data Type, Eng. Unit, Position, Start Bit,
// Length, Swap, Mnemonic), with two hints on top of the texts:
// - rows whose values share memory with another row of the table (see
//   BACnet_Overlaps.h) get a tinted Position cell whose tool tip names the
//   other rows; the marks follow every change of the cells at once;
// - an Eng. Unit cell's tool tip is the name of its unit code.
class TBACnet_Grid_Model : public TGrid_Model
{
    Q_OBJECT

public:
    explicit TBACnet_Grid_Model(TBACnet_Table table, QObject* parent = nullptr);

    TBACnet_Table Table() const { return Kind; }
    // The text the overlap hint starts with (text 1365).
    void Set_Overlap_Prefix(const QString& prefix) { Prefix = prefix; }
    // Memory size of the table (1500).
    void Set_Memory_Size(int size);

    // Shows the rows of this table of doc (every row, also those after a
    // blank Data Type), followed by empty rows up to min_rows. A row's texts
    // are made when it is first read (painted, checked, saved), so showing a
    // big file converts only the rows on screen; the model keeps doc until
    // then. A null doc gives min_rows empty rows.
    void Load_Rows(std::shared_ptr<const TBACnet_Access_Document> doc, int min_rows);

    // Shows rows (an import's table), followed by empty rows up to
    // min_rows, as one change of the rows: a table of as many rows as before
    // keeps the view's current cell.
    void Set_Table_Rows(const QList<TBACnet_Row>& rows, int min_rows);

    // The cells as a table view (valid until the cells change).
    TBACnet_Table_View View() const;

    // One flag per row up to the table's last (a row with a blank Data Type
    // has none set): the row's value shares memory with another row's.
    const std::vector<bool>& Overlap_Marks() const;
    // Rows (from 0) whose values share memory with row r's; empty when none.
    QList<int> Overlapping_Rows(int r) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    // Recomputes the marks from the cells and repaints the Position cells
    // whose mark changed.
    void Update_Overlaps();
    // Marks after a load are made when first asked for (the first paint),
    // from the document's texts while no value was changed.
    void Make_Marks() const;
    void Cells_Changed(const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles);

    TBACnet_Table Kind;
    int Memory_Size = 1500;
    QString Prefix;
    std::shared_ptr<const TBACnet_Access_Document> Doc; // the loaded rows, while they are the cells
    mutable bool Marks_Stale = true;
    mutable std::vector<TBACnet_Extent> Extents;
    mutable std::vector<bool> Marks;
};

// Background of a marked Position cell (0xRRGGBB).
inline constexpr quint32 BACnet_Overlap_Colour = 0xFFD8A0;
