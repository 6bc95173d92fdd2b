/*
 * Holds the fixed table of 19 BACnet object types and answers lookups on it: by image group, by
 * the compiler's upper-case name, by display name, and the drop-down lists in item order. A
 * constexpr inverse index maps each image group to its row, and static_asserts check at compile
 * time that the groups are a permutation of 0..18. A separate table maps EDE type numbers to the
 * standard's hyphenated names.
 */
#include "BACnet_Object_Types.h"

#include <array>

namespace {

using R = TBACnet_Length_Rule;

// Field order: display name, image name, Read item, Write item, Write length, Read rule, Write
// rule, Length min and max, image group, EDE type; an item of 0 keeps the type out of that
// drop-down.
constexpr std::array<TBACnet_Object_Type, BACnet_Image_Groups> Types = {{
    {"Analog Input", "ANALOG INPUT", 1, 0, "", R::Range, R::Range, 1, 4, 0, 0},
    {"Analog Out", "ANALOG OUT", 0, 1, "4", R::Range, R::Range, 1, 4, 1, 1},
    {"Analog Value", "ANALOG VALUE", 2, 2, "4", R::Range, R::Range, 1, 4, 12, 2},
    {"Binary Input", "BINARY INPUT", 3, 0, "", R::Start_Bit, R::Start_Bit, 0, 0, 2, 3},
    {"Binary Out", "BINARY OUT", 0, 3, "1", R::Start_Bit, R::Start_Bit, 0, 0, 3, 4},
    {"Binary Value", "BINARY VALUE", 4, 4, "1", R::Start_Bit, R::Start_Bit, 0, 0, 13, 5},
    {"Positive Integer Value", "POSITIVE INTEGER VALUE", 5, 5, "4", R::Range, R::Range, 1, 4, 6, 48},
    {"Large Analog Value", "LARGE ANALOG VALUE", 6, 6, "8", R::Range, R::Range, 1, 8, 4, 46},
    {"Integer Value", "INTEGER VALUE", 7, 7, "4", R::None, R::Range, 1, 4, 8, 45},
    {"Multi State Input", "MULTI STATE INPUT", 8, 0, "", R::Range, R::Range, 1, 4, 9, 13},
    {"Multi State Output", "MULTI STATE OUTPUT", 0, 8, "4", R::Range, R::Range, 1, 4, 10, 14},
    {"Multi State Value", "MULTI STATE VALUE", 9, 9, "4", R::Range, R::Range, 1, 4, 11, 19},
    {"Life Safety Point", "LIFE SAFETY POINT", 10, 0, "", R::Range, R::Range, 1, 2, 14, 21},
    {"Life Safety Zone", "LIFE SAFETY ZONE", 11, 0, "", R::Range, R::Range, 1, 2, 15, 22},
    {"Access Door", "ACCESS DOOR", 12, 10, "1", R::Range, R::Range, 1, 1, 16, 30},
    {"Accumulator", "ACCUMULATOR", 13, 0, "", R::Range, R::Range, 1, 4, 17, 23},
    {"Octet String", "OCTET STRING", 14, 11, "1", R::Range, R::Range, 1, 50, 18, 47},
    {"CharacterString Value", "CHARACTERSTRING VALUE", 15, 12, "1", R::Range, R::Range, 1, 50, 7, 40},
    // Offered by neither table; recognised when a hand-edited file names it.
    {"", "DATETIME VALUE", 0, 0, "", R::None, R::None, 0, 0, 5, 44},
}};

constexpr std::array<int, BACnet_Image_Groups> Build_Group_Index()
{
    std::array<int, BACnet_Image_Groups> index{};
    // Inverts Image_Group: Analog Value has group 12, so index[12] is 2, its row in Types; the
    // permutation check ensures no slot keeps its zero default.
    for (int i = 0; i < BACnet_Image_Groups; ++i)
        index[Types[i].Image_Group] = i;
    return index;
}
constexpr std::array<int, BACnet_Image_Groups> Group_Index = Build_Group_Index();

constexpr bool Groups_Are_A_Permutation()
{
    std::array<int, BACnet_Image_Groups> seen{};
    for (const auto& t : Types) {
        if (t.Image_Group < 0 || t.Image_Group >= BACnet_Image_Groups)
            return false;
        ++seen[t.Image_Group];
    }
    for (int n : seen)
        if (n != 1)
            return false;
    return true;
}
// A duplicate or out-of-range group fails the build instead of leaving Group_Index pointing at the
// wrong rows.
static_assert(Groups_Are_A_Permutation(), "every image group must belong to exactly one type");
// Ties the Octet String row (index 16) to the named group constant.
static_assert(Types[16].Image_Group == BACnet_Group_Octet_String);

QStringList Names_In_Item_Order(int TBACnet_Object_Type::*item)
{
    QStringList names;
    // Collects display names for items 1, 2, 3 ... and stops at the first number no type holds, so
    // the Read items 1..15 and Write items 1..12 must have no gaps; when two types share a number,
    // the later row wins.
    for (int n = 1;; ++n) {
        const TBACnet_Object_Type* found = nullptr;
        for (const auto& t : Types)
            if (t.*item == n)
                found = &t;
        if (!found)
            return names;
        names << QString::fromLatin1(found->Display_Name);
    }
}

} // namespace

std::span<const TBACnet_Object_Type> BACnet_Object_Types()
{
    return Types;
}

const TBACnet_Object_Type* BACnet_Type_Of_Group(int g)
{
    if (g < 0 || g >= BACnet_Image_Groups)
        return nullptr;
    return &Types[Group_Index[g]];
}

int BACnet_Image_Group(const QString& data_type)
{
    // Only a..z are raised: any other character (a blank, a non-ASCII
    // letter) must match as it stands, which no image name allows.
    QString upper = data_type;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    // Every type is compared, DATETIME VALUE included, so a file that names it still gets group 5.
    for (const TBACnet_Object_Type& t : Types)
        if (upper == QLatin1String(t.Image_Name))
            return t.Image_Group;
    return -1;
}

const TBACnet_Object_Type* BACnet_Type_By_Display_Name(const QString& text)
{
    for (const auto& t : Types)
        if (t.Display_Name[0] != '\0' && text == QLatin1String(t.Display_Name))
            return &t;
    return nullptr;
}

QStringList BACnet_Read_Type_Names()
{
    return Names_In_Item_Order(&TBACnet_Object_Type::Read_Item);
}

QStringList BACnet_Write_Type_Names()
{
    return Names_In_Item_Order(&TBACnet_Object_Type::Write_Item);
}

const char* BACnet_Standard_Type_Name(int ede_type)
{
    struct TStandard_Name
    {
        int Type;
        const char* Name;
    };
    // Covers the EDE_Type of each of the 19 types plus the device: 19 gives "multi-state-value",
    // while 6 is absent and gives nullptr.
    static constexpr TStandard_Name Names[] = {
        {0, "analog-input"},           {1, "analog-output"},
        {2, "analog-value"},           {3, "binary-input"},
        {4, "binary-output"},          {5, "binary-value"},
        {EDE_Type_Device, "device"},   {13, "multi-state-input"},
        {14, "multi-state-output"},    {19, "multi-state-value"},
        {21, "life-safety-point"},     {22, "life-safety-zone"},
        {23, "accumulator"},           {30, "access-door"},
        {40, "characterstring-value"}, {44, "datetime-value"},
        {45, "integer-value"},         {46, "large-analog-value"},
        {47, "octetstring-value"},     {48, "positive-integer-value"},
    };
    for (const TStandard_Name& n : Names)
        if (n.Type == ede_type)
            return n.Name;
    return nullptr;
}
