#pragma once

#include "App_State.h"
#include "File_Check.h"
#include "Grid_Model.h"

#include <QChar>
#include <QString>

// The data check of the IEC 61850 access window (Controllo_dati), run by OK
// before anything is written. Only the variables table is checked; rows
// whose bType cell is empty are skipped. For each row in order, the first
// failing test gives the message:
//   1. IP Address: four integers 0..255 (text 1253)
//   2. Port: integer 0..65535 (text 1254)
//   3. Time (ms), only when On Timer, trimmed, is "Y": integer 1..100000000
//      (text 1255)
//   4. Position: integer 0..1399 (text 1256 followed by 1399)
//   5. Mult Fact: "None" in any case with blanks around, or a decimal number
//      with "," or "." as mark (text 1257)
// A cell that holds no integer fails its range.

struct TIEC_Check_Result
{
    int Row = 0;     // grid row (1 = first) of the fault; 0 = pass
    int Message = 0; // text index of the fault
    int Column = 0;  // model column of the faulty cell
    bool Passed() const { return Row == 0; }
};

// separator: the user's decimal separator (Read_Decimal_Separator()).
TIEC_Check_Result Controllo_dati(const TGrid_Model& variables, QChar separator);

// The same tests for one row of the variables table, its sixteen cells in
// column order; row: its number in messages (from 1). A row whose bType is
// empty passes, as Controllo_dati skips it.
TIEC_Check_Result IEC_Check_DA_Row(const QStringList& cells, int row, QChar separator);

// The message of a failed check: text 1252, the row number, the check's text
// (and 1399 for the position); empty for a pass.
QString IEC_Check_Message(const TApp_State& state, const TIEC_Check_Result& result);

// The window's check over the file at path, without a window: Ok when the
// file is missing or its variables pass, Fault with the message the window
// would show (texts of state), Unreadable when it cannot be loaded (see
// Load_IEC_Access).
TFile_Check Check_IEC_Client_File(const QString& path, const TApp_State& state);
