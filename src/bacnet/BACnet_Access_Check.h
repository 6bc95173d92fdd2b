#pragma once

#include "File_Check.h"

#include "BACnet_Access_File.h"
#include "BACnet_Object_Types.h"

#include <QString>
#include <QStringList>
#include <optional>

// The data check of the BACnet access tables (the access window's
// Controllo_dati), over the two tables as their cells stand. It tests the
// Read table, then the Write table, row by row (every row whose Data_Type is
// not blank; a fault names the row by its place, blank rows counted), then the
// object count, and stops at the first fault.
//
// Per row, in this order: Eng. Unit an integer 0..65535; Position an integer
// 0..size - 1; the type's rule (a binary type of the table needs a Start Bit,
// any other type named in the table's rules needs a Length in its range; a
// Length that is no integer counts as 0); the value's last byte inside the
// memory. A text that is no integer (Str_To_Int) counts as -1 for Eng. Unit
// and Position.

// Bytes of each table's memory (NByte_IN, NByte_OUT): positions 0..1499.
inline constexpr int BACnet_Memory_Size = 1500;

// Objects of both tables together, and rows each grid offers: 1000 with the
// description limit on (object names of 32 characters), 2000 without.
inline int BACnet_Object_Limit(bool desc_lenght)
{
    return desc_lenght ? 1000 : 2000;
}

// Text indexes of the check's messages.
inline constexpr int BACnet_Text_Error_Row = 1332;  // "Error row "
inline constexpr int BACnet_Text_Too_Many = 1359;   // followed by the limit
inline constexpr int BACnet_Text_Delete_Row = 1360; // followed by the row number

// The binary types of a table: "Binary Input" and "Binary Value" in Read,
// "Binary Out" and "Binary Value" in Write. A type the table does not offer
// (a hand-edited file) is none of them.
bool BACnet_Is_Binary(TBACnet_Table t, const TBACnet_Object_Type* type);

// The text a type picked in a row's Data Type cell puts into its Length
// cell, or nothing. Write: the type's Write_Length, always. Read: "1" for a
// binary type whose Length is blank: the window neither checks nor uses
// that Length, but the compiler reads it as a number and stops on a blank
// one, so the row would pass OK and then stop the compile.
std::optional<QString> BACnet_Length_On_Pick(TBACnet_Table t, const QString& type, const QString& length);

struct TBACnet_Check_Result
{
    int Text = 0;                              // 0: passed; else the rule's text index
    TBACnet_Table Table = TBACnet_Table::Read; // the table of a row fault
    int Row = 0;                               // N (from 1) of a row fault; 0 for the object count
    int Number = -1;                           // appended after the rule text (size - 1, the limit); -1: none
    // The cell the fault is in (the object count: Data_Type).
    TBACnet_Field Field = TBACnet_Field::Data_Type;
    bool Passed() const { return Text == 0; }
};

// The row tests of Controllo_dati for row r (from 0) of a table, whose
// memory holds size bytes; a fault names the row r + 1. The row must be one
// of the table's (its Data_Type not blank). Never fails.
TBACnet_Check_Result BACnet_Check_Row(TBACnet_Table t, const QList<TBACnet_Row>& rows, qsizetype r, int size);

// Controllo_dati over the two tables. desc_lenght: the description limit is
// on. nbyte_in / nbyte_out: the memory sizes of the Read and Write tables.
// Never fails: any text is checked, none is changed.
TBACnet_Check_Result Controllo_dati(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write, bool desc_lenght,
                                    int nbyte_in = BACnet_Memory_Size, int nbyte_out = BACnet_Memory_Size);

// The message box text of a failed check: a row fault is text 1332, the row
// number and the rule text (then the number, where there is one), joined with
// nothing between them; the object count is text 1359 and the limit. Texts
// come from texts (a state's table, or Default_Texts() for English). Empty
// for a passed check.
QString BACnet_Check_Message(const TBACnet_Check_Result& result, const QStringList& texts);

// The line of "tessitor-cli check" for the BACnet tables of the project in
// project_dir, without a line end: "bacnet: ok", "bacnet: " and the English
// message of the check over every row the file holds (the description limit
// read from ParGen.xml as the access window reads it), or "bacnet: error: "
// and the reader's message when BACnet_Slave_SetAccess.xml cannot be loaded.
// A project without the file has empty tables: "bacnet: ok". Never throws.
QString BACnet_Check_Line(const QString& project_dir);
// The same outcome as a file check, for the project's check lines.
TFile_Check Check_BACnet_File(const QString& project_dir);
