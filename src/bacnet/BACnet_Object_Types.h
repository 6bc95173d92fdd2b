#pragma once

#include <QString>
#include <QStringList>
#include <span>

// The one list of BACnet object types of the program. The access window takes
// its drop-down lists and length rules from it, the image compiler its group
// order, the EDE export its object type numbers.

// How the access window checks the Length of a row of this type.
enum class TBACnet_Length_Rule {
    Range,     // Length_Min..Length_Max
    Start_Bit, // binary types: one bit, the Start Bit is required, Length unused
    None,      // no rule of its own (only the memory check applies)
};

struct TBACnet_Object_Type
{
    const char* Display_Name; // as offered by the window; empty for "DATETIME VALUE"
    const char* Image_Name;   // upper-case name the compiler matches
    int Read_Item;            // 1-based place in the Read drop-down, 0 when not offered
    int Write_Item;           // 1-based place in the Write drop-down, 0 when not offered
    const char* Write_Length; // Length filled in when chosen in the Write table, "" when none
    TBACnet_Length_Rule Read_Rule;
    TBACnet_Length_Rule Write_Rule;
    int Length_Min;
    int Length_Max;
    int Image_Group; // 0..18: order in which the image gathers objects
    int EDE_Type;    // BACnet standard object type number
};

inline constexpr int BACnet_Image_Groups = 19;
inline constexpr int BACnet_Group_Octet_String = 18;

// All 19 types, in the order of the table of types (not the group order).
std::span<const TBACnet_Object_Type> BACnet_Object_Types();

// The type of image group g (0..18); nullptr outside that range.
const TBACnet_Object_Type* BACnet_Type_Of_Group(int g);

// Image group of a Data_Type text as the compiler reads it: only the letters
// a to z are raised to upper case, nothing is trimmed, and the result must
// equal an image name exactly. -1 when no type matches.
int BACnet_Image_Group(const QString& data_type);

// The type whose display name equals text exactly (the window's comparison);
// nullptr when none.
const TBACnet_Object_Type* BACnet_Type_By_Display_Name(const QString& text);

// Display names offered by the Read and by the Write table, in list order.
QStringList BACnet_Read_Type_Names();
QStringList BACnet_Write_Type_Names();

// The BACnet standard's name of an EDE object type number ("analog-input",
// "multi-state-value", "device" ...), as BACnet tools list them; nullptr for
// a number that is neither one of the table's types nor the device (8).
const char* BACnet_Standard_Type_Name(int ede_type);
inline constexpr int EDE_Type_Device = 8;
