#pragma once

#include "App_State.h"
#include "Csv_Table.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The windows' side of CSV point lists: the file dialogs, reading and
// writing the file, the question an import into a table with rows asks and
// the list of an import's faults. The rules of each table are in its
// subsystem (BACnet_Points.h, IEC_Points.h).

// Asks for a CSV file to write (save, proposing the name proposal) or to
// read, starting in the folder last used; empty when the user stops.
QString Choose_Points_File(QWidget* parent, const TApp_State& state, bool save, const QString& proposal = QString());

// Reads path through the guarded reader; false, with the error shown, when
// it cannot be read.
bool Read_Points_File(QWidget* parent, const QString& path, QByteArray& csv);
// Import...: the file choose names (unset or empty: the user stopped), then
// read as Read_Points_File does; false when there is nothing to import.
bool Choose_And_Read_Points_File(QWidget* parent, const std::function<QString()>& choose, QString& path,
                                 QByteArray& csv);

// Writes an exported table to path through the one save path; false, with
// the error shown, when it fails (the old file is then whole).
bool Write_Points_File(QWidget* parent, const QString& path, const QByteArray& csv);

// An import into a table that has rows: whether it adds the file's rows
// after them (No) or replaces them (Yes), text 1133; nothing on Cancel. A
// table without rows is replaced without asking.
std::optional<bool> Ask_Import_Append(QWidget* parent, const TApp_State& state, bool table_has_rows);

// Every fault of an import of path, one line each (FILE:LINE: COLUMN:
// message), in a list under text 1134.
void Show_Import_Faults(QWidget* parent, const TApp_State& state, const QString& path,
                        const std::vector<TCsv_Error>& errors);
