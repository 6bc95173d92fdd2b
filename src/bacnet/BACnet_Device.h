#pragma once

#include "ParGen_File.h"

#include <QString>
#include <cstdint>

// The gateway's BACnet device as the image compiler makes it: the identity it
// writes into the parameter block and the length of the object names it
// writes into the object table. The EDE export lists the same device, so both
// take these rules from here.

// Longest object name the image holds: 32 characters with the description
// limit (BACnet_Desc_Chars_Limit "1"), 16 without.
inline int BACnet_Name_Chars(bool desc_32)
{
    return desc_32 ? 32 : 16;
}

// The object name of a row: its Mnemonic cut to BACnet_Name_Chars
// characters (UTF-16 units), the whole Mnemonic when it is shorter.
inline QString BACnet_Object_Name(const QString& mnemonic, bool desc_32)
{
    return mnemonic.left(BACnet_Name_Chars(desc_32));
}

struct TBACnet_Device_Identity
{
    // Device instance as the image holds it (a u32): the element's integer,
    // or the compiler's default when the element is missing or no integer.
    uint32_t Instance = 0;
    // Device name as the compiler takes it (its length is checked where the
    // name is written).
    QString Name;
    // The elements they come from.
    TParGen_Element Instance_Element = TParGen_Element::BACnet_DEV_IDE;
    TParGen_Element Name_Element = TParGen_Element::BACnet_NAME_STA;
    // The instance is the element's own integer, not a default.
    bool Instance_From_File = false;
};

// The identity the image gives the device, from values read with the
// compiler's defaults (TParGen_Reader::Compiler): BACnet_DEV_IDE and
// BACnet_NAME_STA for BACnet/IP, BACnet_Ser_DEV_IDE and BACnet_Ser_NAME_STA
// for MS/TP. With another BACnet_Type the image carries neither, and without
// a ParGen.xml it keeps its defaults: both are what a default-constructed
// identity holds (instance 0, no name, not from the file).
TBACnet_Device_Identity BACnet_Device_Identity(const TParGen& values);
