#pragma once

#include "BACnet_Access_File.h"
#include "Csv_Table.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringList>
#include <span>
#include <string_view>
#include <vector>

// CSV point lists of the two BACnet tables: one record per row of the table,
// the columns keyed by the project file's attribute names in the file's
// order, Data_Type;Eng_Unit;Position;Bit;Length;Swap;Mnemonic.

// The keys, in the file's order.
std::span<const std::string_view> BACnet_Point_Keys();

// The CSV text of a table: the key line, then every row the project file
// would hold of it, each cell exactly as it stands. An empty table gives the
// key line alone.
QByteArray Export_BACnet_Points(const QList<TBACnet_Row>& rows, QChar separator);

struct TBACnet_Points_Import
{
    // The table after the import (empty when there are errors).
    QList<TBACnet_Row> Rows;
    // Every fault, in line order; empty on success.
    std::vector<TCsv_Error> Errors;
    bool Ok() const { return Errors.empty(); }
};

// Reads csv (see Read_Csv) as rows of table t, one of the two tables read
// and write (a window's grids or loaded rows, left unchanged): they replace
// the table's rows or, with append, follow its last row. Every imported row must have a type (a row with a blank
// Data_Type is no object and would not be saved) and pass the row tests of the access window's check
// (BACnet_Check_Row), and both tables together must stay within the object limit (desc_lenght: the description limit is
// on). A failed test gives the window's message, its texts from texts (a state's table, or Default_Texts()), at the
// line of the row and the column of the cell at fault. Never throws but std::bad_alloc.
TBACnet_Points_Import Import_BACnet_Points(const QByteArray& csv, TBACnet_Table t, const QList<TBACnet_Row>& read,
                                           const QList<TBACnet_Row>& write, bool append, bool desc_lenght,
                                           const QStringList& texts);
