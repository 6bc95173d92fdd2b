#pragma once

#include "BACnet_Overlaps.h"

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

// Where the values sit in the gateway's two BACnet memories (Read and Write,
// BACnet_Memory_Size bytes each): every BACnet row's extent by the rule of the
// overlap marks (BACnet_Row_Extent), and the IEC 61850 side's values as
// markers at their Position and Start Bit. The access window draws it from
// the rows being edited; "tessitor-cli map" prints it from the files.
//
// The hints assume that the IEC 61850 side writes each value at its
// Position, on the memory its R/W names: an object of the Read memory in
// whose bytes no IEC value starts is "unfed" (nothing writes there); an IEC
// value of the Read memory whose place no object takes is "unexposed" (no
// BACnet object shows it).

// One value of IEC_61850_Client.xml: a variable, or a member of a data set.
struct TIEC_Memory_Value
{
    // Read: variables whose R/W is exactly "Read", and every data-set
    // member; Write: the other variables (as the compiler reads R/W).
    TBACnet_Table Memory = TBACnet_Table::Read;
    int Data_Set = -1; // -1: a variable; else the data set (from 0)
    int Item = 0;      // the variable (from 0), or the member in its data set (from 0)
    QString Reference; // the "Reference" attribute as the compiler takes it (IEC_Cell_Text)
    int Position = -1; // -1: no place (see IEC_Memory_Values)
    int Bit = 0;       // 0..7

    bool Placed() const { return Position >= 0; }
};

// Every variable, then every data set's members as the file stores them, in
// file order. A value has a place when its "Position" is an integer in
// 0..size - 1 and its "StartBit" is empty (bit 0) or an integer 0..7.
// Returns false, with no values, when the file does not exist. Throws
// TTessitor_Error as Load_IEC_Client_File when it cannot be read.
bool Load_IEC_Memory_Values(const QString& path, std::vector<TIEC_Memory_Value>& values, int size = BACnet_Memory_Size);

// One memory as a table's rows place values in it.
struct TMemory_Occupancy
{
    TBACnet_Table Memory = TBACnet_Table::Read;
    int Size = BACnet_Memory_Size;

    // One entry per row up to the table's last (a row with a blank Data_Type
    // between them takes no memory).
    std::vector<TBACnet_Extent> Extents;
    QStringList Types; // the Data_Type cells as they stand
    QStringList Names; // the Mnemonic cells as they stand
    // Read memory, IEC side known: the row takes memory and no IEC value of
    // this memory starts in its bytes.
    std::vector<bool> Unfed;

    TBACnet_Memory_Use Use;

    // The IEC values of this memory: indexes into the list given, in list
    // order; and per entry whether it is unexposed (Read memory, placed,
    // and no row's value takes its bit).
    std::vector<int> Values;
    std::vector<bool> Unexposed;

    int Rows() const { return int(Extents.size()); }
    int Free_Bytes() const;
    // Rows that overlap another row.
    int Overlapping_Rows() const;
};

// The occupancy of memory t by rows (a table view) and by the IEC values of
// iec that lie on it. iec null: the IEC side is not known (its file could
// not be read): no markers and no hints.
TMemory_Occupancy Memory_Occupancy(TBACnet_Table t, const QList<TBACnet_Row>& rows,
                                   const std::vector<TIEC_Memory_Value>* iec, int size = BACnet_Memory_Size);

// The text of "tessitor-cli map" for a project: per memory, Read then Write,
// a line per row, a line per overlapping pair, a line per IEC value, then
// (Read only) the hints. Lines without line ends.
struct TMemory_Map_Report
{
    QStringList Lines;
    bool Overlaps = false;
};
TMemory_Map_Report Memory_Map_Report(const TMemory_Occupancy& read, const TMemory_Occupancy& write,
                                     const std::vector<TIEC_Memory_Value>& iec);

// The same from the project's BACnet_Slave_SetAccess.xml and
// IEC_61850_Client.xml (a missing file: no rows, no values). Throws
// TTessitor_Error naming a file that cannot be read.
TMemory_Map_Report Memory_Map_Report(const QString& project_dir);

// A text in double quotes with each '"' doubled.
QString Memory_Map_Quoted(const QString& text);
