#pragma once

#include "BACnet_Access_Check.h"
#include "BACnet_Access_File.h"

#include <QList>
#include <QString>
#include <span>
#include <vector>

// Rows of one table whose values share memory. A value of Length bytes takes
// the bytes Position .. Position + Length - 1; a value of a binary type of the
// table takes the bit Start Bit of the byte at Position. Two values overlap
// when their bytes meet, when they are the same bit, or when a bit lies in the
// bytes of a multi-byte value.
//
// This is no fault: reading a value as a number and its bits as binary objects
// is legitimate. The access window only marks such rows, so the user sees
// them; nothing is refused.

// The memory a row's value takes: the one rule of the overlap marks, the
// memory map and "tessitor-cli map". A row whose place cannot be told
// (Position outside the memory or no integer, a binary type without a Start
// Bit 0..7, a Length below 1 or no integer) takes none.
struct TBACnet_Extent
{
    int First = -1; // first byte; -1: no memory
    int Last = -1;  // last byte, cut at the memory's end
    int Bit = -1;   // 0..7 for a binary value (First == Last); -1 for whole bytes

    bool Takes_Memory() const { return First >= 0; }
    friend bool operator==(const TBACnet_Extent&, const TBACnet_Extent&) = default;
};

TBACnet_Extent BACnet_Row_Extent(TBACnet_Table t, const QString& data_type, const QString& position, const QString& bit,
                                 const QString& length, int size = BACnet_Memory_Size);

// The extents of the rows up to the table's last (BACnet_Table_End); a row
// with a blank Data_Type takes no memory.
std::vector<TBACnet_Extent> BACnet_Table_Extents(TBACnet_Table t, const QList<TBACnet_Row>& rows,
                                                 int size = BACnet_Memory_Size);

bool BACnet_Extents_Overlap(const TBACnet_Extent& a, const TBACnet_Extent& b);

// The memory two overlapping extents share: the bytes where two byte values
// meet, or the bit (a bit taken twice, or a bit inside a byte value). No
// memory when they do not overlap.
TBACnet_Extent BACnet_Shared_Extent(const TBACnet_Extent& a, const TBACnet_Extent& b);

// How the values of a table use each byte and bit of its memory. Extents
// that reach past size (made for another size) are left out.
struct TBACnet_Memory_Use
{
    int Size = 0;
    std::vector<int> Byte_Values; // per byte: byte values (not bits) that take it
    std::vector<int> Bits_Taken;  // per byte: bit values in it
    std::vector<int> Bit_Values;  // per bit (byte * 8 + bit): bit values on it

    // Two values share memory in byte b: two byte values, a byte value and a
    // bit, or one bit twice.
    bool Byte_Shared(int b) const;
    // Bit k of byte b is taken twice, or lies inside a byte value.
    bool Bit_Shared(int b, int k) const;
    // Some value takes bit k of byte b.
    bool Covers(int b, int k) const { return Byte_Values[size_t(b)] > 0 || Bit_Values[size_t(b) * 8 + size_t(k)] > 0; }
    // No value takes any part of byte b.
    bool Free(int b) const { return Byte_Values[size_t(b)] == 0 && Bits_Taken[size_t(b)] == 0; }
};

// Linear in the number of extents plus the memory size.
TBACnet_Memory_Use BACnet_Memory_Use(std::span<const TBACnet_Extent> extents, int size = BACnet_Memory_Size);

// One pair of rows whose values overlap (indexes from 0, First_Row <
// Second_Row) and the memory they share.
struct TBACnet_Overlap
{
    int First_Row = 0;
    int Second_Row = 0;
    TBACnet_Extent Shared;
    friend bool operator==(const TBACnet_Overlap&, const TBACnet_Overlap&) = default;
};

// Every overlapping pair, ordered by the first row, then the second. Sorts
// the extents once; beyond that the time follows the pairs found.
std::vector<TBACnet_Overlap> BACnet_Overlap_Pairs(std::span<const TBACnet_Extent> extents);

// One flag per extent: true when it overlaps another. Linear in the number of
// rows plus the memory size, whatever the rows.
std::vector<bool> BACnet_Overlap_Marks(std::span<const TBACnet_Extent> extents, int size = BACnet_Memory_Size);

// The indexes of the other extents that overlap extent i, ascending.
QList<int> BACnet_Overlapping_Rows(std::span<const TBACnet_Extent> extents, int i);

// The hint of a marked row: prefix (text 1365) and the rows (indexes from 0,
// shown as row numbers from 1), at most 20 of them, then ", ... (n)" with the
// number of rows in all.
QString BACnet_Overlap_Hint(const QString& prefix, const QList<int>& rows);
