#pragma once

#include "BACnet_Device.h"
#include "BACnet_Object_Types.h"
#include "Bank_Buffer.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Bank 3 of the configuration image, loaded at 0xA0000: the BACnet object
// table (16 bytes per object, gathered by image group), the string area of
// the object names, and zero padding to 67584 bytes. Its layout depends on
// the description length: 1023 entries and names of 32 characters, or 2047
// entries and names of 16.

inline constexpr int BACnet_Table_Entries = 2048;
inline constexpr int BACnet_Entry_Size = 16;
inline constexpr int BACnet_Strings_Size = 0x8800;
inline constexpr int Bank3_Size = 67584;

// Entries carried by bank 3, per layout (the longest object name is
// BACnet_Name_Chars).
inline int BACnet_Image_Entries(bool desc_32)
{
    return desc_32 ? 1023 : 2047;
}

struct TBACnet_Object_Entry
{
    uint32_t Position = 0;
    uint16_t Eng_Unit = 0;
    uint8_t Length = 0;
    uint8_t Flags = 0; // bit 0: written by BACnet clients; bit 1: swap
    uint32_t Mnemonic_Add = 0;
    uint16_t Row_Number = 0;
    uint8_t Bit = 0;
};

struct TBACnet_Tables
{
    bool Desc_32_Chars = false;
    std::vector<TBACnet_Object_Entry> Entries;          // BACnet_Table_Entries, filled from 0
    std::vector<uint8_t> Strings;                       // BACnet_Strings_Size
    int Object_Count = 0;                               // entries filled
    std::array<uint32_t, BACnet_Image_Groups> Counts{}; // objects per image group
};

// Zeroes all 2048 entries and the string area; no objects.
void Clear_BACnet_Tables(TBACnet_Tables& tables);

// Fills the tables from BACnet_Slave_SetAccess.xml at path, for the layout of
// desc_32, with device addresses from base; adds each object to the count of
// its type in counts (indexed by image group). A missing file gives no
// objects. Throws TTessitor_Error naming the file, and the table and row,
// when the file cannot be read or lacks a table, when a row of a known type
// has an Eng_Unit, Position or Length that is not an integer, or when the
// objects are more than the layout's entries.
void Load_BACnet_Tables(const QString& path, uint32_t base, bool desc_32, TBACnet_Tables& tables);

// Writes the entries of the layout, the string area and the padding into
// bank from position; returns position + 67584.
qsizetype Put_BACnet_Tables(const TBACnet_Tables& tables, qsizetype position, TBank_Buffer& bank);
