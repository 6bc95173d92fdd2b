#pragma once

#include <QString>
#include <span>

// The BACnet engineering units: the codes 0..236 of the standard's
// engineering-units enumeration, in 23 categories for the unit selector, and
// the name table Desc_Unit from a code to its name. The names are spelt as
// the standard's enumeration spells them (a few proper names capitalised:
// degrees-Celsius, degrees-Kelvin ...); they are not translated. The EDE
// export's units file takes its names from Desc_Unit.

struct TBACnet_Eng_Unit
{
    const char* Name; // as listed in its category
    int Code;
};

struct TBACnet_Unit_Category
{
    const char* Name;
    std::span<const TBACnet_Eng_Unit> Units; // in list order
};

inline constexpr int BACnet_Unit_Category_Count = 23;
inline constexpr int BACnet_Eng_Unit_Count = 237; // codes 0..236, each in one category

// The 23 categories in the selector's order ("Acceleration" .. "Other").
std::span<const TBACnet_Unit_Category> BACnet_Unit_Categories();

// Name of a unit code, as its category lists it; "unknown" for any number
// outside 0..236.
QString Desc_Unit(int Num_Unit);
