#pragma once

#include <QString>
#include <span>

// The BACnet engineering units: the codes 0..236 of the standard's
// engineering-units enumeration, in 23 categories for the unit selector, and
// the name table Desc_Unit from a code to its name. The names are the
// program's own and are not translated.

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

// Name of a unit code: the category list's name, except 139
// "megajoules-hours-per-square-meter", 140 "megajoules-hours-per-square-foot"
// and 172 "ohm-meters"; "unknown" for any number outside 0..236.
QString Desc_Unit(int Num_Unit);
