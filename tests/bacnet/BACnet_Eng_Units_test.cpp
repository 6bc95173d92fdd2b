// The engineering-unit table: categories and their lists as the selector
// offers them, and the name table Desc_Unit.
#include "BACnet_Eng_Units.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

const TBACnet_Unit_Category* Category(const char* name)
{
    for (const TBACnet_Unit_Category& c : BACnet_Unit_Categories())
        if (std::strcmp(c.Name, name) == 0)
            return &c;
    return nullptr;
}

TEST(BACnet_Eng_Units, Every_Code_Once_In_23_Categories)
{
    const char* const order[] = {"Acceleration", "Area",      "Currency",  "Electrical",      "Energy",      "Enthalpy",
                                 "Entropy",      "Force",     "Frequency", "Humidity",        "Length",      "Light",
                                 "Mass",         "Mass Flow", "Power",     "Pressure",        "Temperature", "Time",
                                 "Torque",       "Velocity",  "Volume",    "Volumetric Flow", "Other"};
    const int sizes[] = {1, 4, 10, 35, 15, 5, 4, 1, 6, 2, 7, 7, 5, 9, 8, 12, 9, 9, 1, 9, 6, 13, 59};
    const auto cats = BACnet_Unit_Categories();
    ASSERT_EQ(cats.size(), std::size(order));
    std::array<int, BACnet_Eng_Unit_Count> seen{};
    for (size_t i = 0; i < cats.size(); ++i) {
        EXPECT_STREQ(cats[i].Name, order[i]);
        EXPECT_EQ(cats[i].Units.size(), size_t(sizes[i])) << order[i];
        for (const TBACnet_Eng_Unit& u : cats[i].Units) {
            ASSERT_TRUE(u.Code >= 0 && u.Code < BACnet_Eng_Unit_Count) << u.Name;
            ++seen[u.Code];
        }
    }
    for (int code = 0; code < BACnet_Eng_Unit_Count; ++code)
        EXPECT_EQ(seen[code], 1) << code;
}

TEST(BACnet_Eng_Units, Picking_A_Unit_Gives_Its_Code)
{
    struct TCase
    {
        const char* Category;
        size_t Place;
        const char* Name;
        int Code;
    };
    const TCase cases[] = {
        {"Acceleration", 0, "meters-per-second-per-second", 166},
        {"Electrical", 11, "ohms-meters", 172},
        {"Other", 29, "per-mille", 207},
        {"Velocity", 7, "feet-per-meters", 77},
        {"Power", 6, "housepower", 51},
        {"Other", 23, "radiants", 103},
        {"Other", 11, "no-units", 95},
        {"Other", 58, "minutes-per-degree-kelvin", 236},
        {"Temperature", 0, "degrees-Celsius", 62},
        {"Volumetric Flow", 12, "us-gallons-per-hour", 192},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBACnet_Unit_Category* cat = Category(c.Category);
        ASSERT_NE(cat, nullptr);
        ASSERT_LT(c.Place, cat->Units.size());
        EXPECT_STREQ(cat->Units[c.Place].Name, c.Name);
        EXPECT_EQ(cat->Units[c.Place].Code, c.Code);
    }
}

TEST(BACnet_Eng_Units, Desc_Unit_Names_Codes)
{
    const std::pair<int, const char*> cases[] = {
        {62, "degrees-Celsius"},
        {172, "ohm-meters"},
        {139, "megajoules-hours-per-square-meter"},
        {140, "megajoules-hours-per-square-foot"},
        {207, "per-mille"},
        {77, "feet-per-meters"},
        {51, "housepower"},
        {103, "radiants"},
        {234, "pH"},
        {0, "square-meters"},
        {236, "minutes-per-degree-kelvin"},
        {237, "unknown"},
        {300, "unknown"},
        {-1, "unknown"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(Desc_Unit(code).toStdString(), name) << code;

    // Apart from the three exceptions, the name table is the lists' name.
    for (const TBACnet_Unit_Category& c : BACnet_Unit_Categories()) {
        for (const TBACnet_Eng_Unit& u : c.Units) {
            if (u.Code != 139 && u.Code != 140 && u.Code != 172) {
                EXPECT_EQ(Desc_Unit(u.Code).toStdString(), u.Name);
            }
        }
    }
}

} // namespace
