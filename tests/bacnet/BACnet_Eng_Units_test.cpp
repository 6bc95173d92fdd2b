// The engineering-unit table: categories and their lists as the selector
// offers them, and the name table Desc_Unit.
#include "BACnet_Eng_Units.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Finds a category by exact, case-sensitive name, or returns nullptr when none matches. The case
// tests check for nullptr before using the result.
const TBACnet_Unit_Category* Category(const char* name)
{
    for (const TBACnet_Unit_Category& c : BACnet_Unit_Categories())
        if (std::strcmp(c.Name, name) == 0)
            return &c;
    return nullptr;
}

TEST(BACnet_Eng_Units, Every_Code_Once_In_23_Categories)
{
    // The categories in the order the selector lists them, with "Other" last.
    const char* const order[] = {"Acceleration", "Area",      "Currency",  "Electrical",      "Energy",      "Enthalpy",
                                 "Entropy",      "Force",     "Frequency", "Humidity",        "Length",      "Light",
                                 "Mass",         "Mass Flow", "Power",     "Pressure",        "Temperature", "Time",
                                 "Torque",       "Velocity",  "Volume",    "Volumetric Flow", "Other"};
    // These sizes add up to 237, the unit count (codes 0..236). Together with the count check
    // below, this makes every code appear exactly once.
    const int sizes[] = {1, 4, 10, 35, 15, 5, 4, 1, 6, 2, 7, 7, 5, 9, 8, 12, 9, 9, 1, 9, 6, 13, 59};
    const auto cats = BACnet_Unit_Categories();
    ASSERT_EQ(cats.size(), std::size(order));
    // One zero-initialised counter per code.
    std::array<int, BACnet_Eng_Unit_Count> seen{};
    for (size_t i = 0; i < cats.size(); ++i) {
        EXPECT_STREQ(cats[i].Name, order[i]);
        EXPECT_EQ(cats[i].Units.size(), size_t(sizes[i])) << order[i];
        for (const TBACnet_Eng_Unit& u : cats[i].Units) {
            // ASSERT stops the test before an out-of-range code could index past the counter
            // array.
            ASSERT_TRUE(u.Code >= 0 && u.Code < BACnet_Eng_Unit_Count) << u.Name;
            ++seen[u.Code];
        }
    }
    // A code seen 0 or 2 times is reported with that code.
    for (int code = 0; code < BACnet_Eng_Unit_Count; ++code)
        EXPECT_EQ(seen[code], 1) << code;
}

TEST(BACnet_Eng_Units, Picking_A_Unit_Gives_Its_Code)
{
    struct TCase
    {
        const char* Category;
        // Place is the zero-based position of the unit inside its category's list.
        size_t Place;
        const char* Name;
        int Code;
    };
    // Picks spread over several categories, including first, middle and last places (Other at 58
    // is its 59th and last unit).
    const TCase cases[] = {
        {"Acceleration", 0, "meters-per-second-per-second", 166},
        {"Electrical", 11, "ohm-meters", 172},
        {"Other", 29, "per-mille", 207},
        {"Velocity", 7, "feet-per-minute", 77},
        {"Power", 6, "horsepower", 51},
        {"Other", 23, "radians", 103},
        {"Other", 11, "no-units", 95},
        {"Entropy", 3, "joules-per-kilogram-degree-Kelvin", 128},
        {"Other", 58, "minutes-per-degree-kelvin", 236},
        {"Temperature", 0, "degrees-Celsius", 62},
        {"Volumetric Flow", 12, "us-gallons-per-hour", 192},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBACnet_Unit_Category* cat = Category(c.Category);
        ASSERT_NE(cat, nullptr);
        // The place is checked against the list size before indexing, so a shorter list fails
        // instead of reading past its end.
        ASSERT_LT(c.Place, cat->Units.size());
        EXPECT_STREQ(cat->Units[c.Place].Name, c.Name);
        EXPECT_EQ(cat->Units[c.Place].Code, c.Code);
    }
}

TEST(BACnet_Eng_Units, Desc_Unit_Names_Codes)
{
    // Codes 0 and 236 are the ends of the table. 237, 300 and -1 fall outside it and all give
    // "unknown".
    const std::pair<int, const char*> cases[] = {
        {62, "degrees-Celsius"},
        {172, "ohm-meters"},
        {139, "megajoules-per-square-meter"},
        {140, "megajoules-per-square-foot"},
        {207, "per-mille"},
        {77, "feet-per-minute"},
        {51, "horsepower"},
        {103, "radians"},
        {234, "pH"},
        {0, "square-meters"},
        {236, "minutes-per-degree-kelvin"},
        {237, "unknown"},
        {300, "unknown"},
        {-1, "unknown"},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(Desc_Unit(code).toStdString(), name) << code;

    // One name per code: the selector's list and the name table agree.
    for (const TBACnet_Unit_Category& c : BACnet_Unit_Categories())
        for (const TBACnet_Eng_Unit& u : c.Units)
            EXPECT_EQ(Desc_Unit(u.Code).toStdString(), u.Name);
}

TEST(BACnet_Eng_Units, Names_Are_Spelt_As_The_Standard_Spells_Them)
{
    // The identifiers of the BACnet standard's engineering-units enumeration,
    // by code. The table may capitalise a proper name (degrees-Celsius); any
    // other difference is a misspelling a BACnet tool would not recognise.
    const QStringList standard =
        QStringLiteral(
            "square-meters square-feet milliamperes amperes ohms volts kilovolts megavolts volt-amperes "
            "kilovolt-amperes megavolt-amperes volt-amperes-reactive kilovolt-amperes-reactive "
            "megavolt-amperes-reactive degrees-phase power-factor joules kilojoules watt-hours "
            "kilowatt-hours btus therms ton-hours joules-per-kilogram-dry-air btus-per-pound-dry-air "
            "cycles-per-hour cycles-per-minute hertz grams-of-water-per-kilogram-dry-air "
            "percent-relative-humidity millimeters meters inches feet watts-per-square-foot "
            "watts-per-square-meter lumens luxes foot-candles kilograms pounds-mass tons "
            "kilograms-per-second kilograms-per-minute kilograms-per-hour pounds-mass-per-minute "
            "pounds-mass-per-hour watts kilowatts megawatts btus-per-hour horsepower tons-refrigeration "
            "pascals kilopascals bars pounds-force-per-square-inch centimeters-of-water inches-of-water "
            "millimeters-of-mercury centimeters-of-mercury inches-of-mercury degrees-celsius degrees-kelvin "
            "degrees-fahrenheit degree-days-celsius degree-days-fahrenheit years months weeks days hours "
            "minutes seconds meters-per-second kilometers-per-hour feet-per-second feet-per-minute "
            "miles-per-hour cubic-feet cubic-meters imperial-gallons liters us-gallons cubic-feet-per-minute "
            "cubic-meters-per-second imperial-gallons-per-minute liters-per-second liters-per-minute "
            "us-gallons-per-minute degrees-angular degrees-celsius-per-hour degrees-celsius-per-minute "
            "degrees-fahrenheit-per-hour degrees-fahrenheit-per-minute no-units parts-per-million "
            "parts-per-billion percent percent-per-second per-minute per-second psi-per-degree-fahrenheit "
            "radians revolutions-per-minute currency1 currency2 currency3 currency4 currency5 currency6 "
            "currency7 currency8 currency9 currency10 square-inches square-centimeters btus-per-pound "
            "centimeters pounds-mass-per-second delta-degrees-fahrenheit delta-degrees-kelvin kilohms "
            "megohms millivolts kilojoules-per-kilogram megajoules joules-per-degree-kelvin "
            "joules-per-kilogram-degree-kelvin kilohertz megahertz per-hour milliwatts hectopascals "
            "millibars cubic-meters-per-hour liters-per-hour kilowatt-hours-per-square-meter "
            "kilowatt-hours-per-square-foot megajoules-per-square-meter megajoules-per-square-foot "
            "watts-per-square-meter-degree-kelvin cubic-feet-per-second percent-obscuration-per-foot "
            "percent-obscuration-per-meter milliohms megawatt-hours kilo-btus mega-btus "
            "kilojoules-per-kilogram-dry-air megajoules-per-kilogram-dry-air kilojoules-per-degree-kelvin "
            "megajoules-per-degree-kelvin newton grams-per-second grams-per-minute tons-per-hour "
            "kilo-btus-per-hour hundredths-seconds milliseconds newton-meters millimeters-per-second "
            "millimeters-per-minute meters-per-minute meters-per-hour cubic-meters-per-minute "
            "meters-per-second-per-second amperes-per-meter amperes-per-square-meter ampere-square-meters "
            "farads henrys ohm-meters siemens siemens-per-meter teslas volts-per-degree-kelvin "
            "volts-per-meter webers candelas candelas-per-square-meter degrees-kelvin-per-hour "
            "degrees-kelvin-per-minute joule-seconds radians-per-second square-meters-per-newton "
            "kilograms-per-cubic-meter newton-seconds newtons-per-meter watts-per-meter-per-degree-kelvin "
            "microsiemens cubic-feet-per-hour us-gallons-per-hour kilometers micrometers grams milligrams "
            "milliliters milliliters-per-second decibels decibels-millivolt decibels-volt millisiemens "
            "watt-hours-reactive kilowatt-hours-reactive megawatt-hours-reactive millimeters-of-water "
            "per-mille grams-per-gram kilograms-per-kilogram grams-per-kilogram milligrams-per-gram "
            "milligrams-per-kilogram grams-per-milliliter grams-per-liter milligrams-per-liter "
            "micrograms-per-liter grams-per-cubic-meter milligrams-per-cubic-meter "
            "micrograms-per-cubic-meter nanograms-per-cubic-meter grams-per-cubic-centimeter becquerels "
            "kilobecquerels megabecquerels gray milligray microgray sieverts millisieverts microsieverts "
            "microsieverts-per-hour decibels-a nephelometric-turbidity-unit pH grams-per-square-meter "
            "minutes-per-degree-kelvin")
            .split(QLatin1Char(' '));
    // The list length must equal the unit count before codes are compared by position.
    ASSERT_EQ(standard.size(), BACnet_Eng_Unit_Count);
    // Lower-casing both sides allows only capitalisation differences such as "degrees-Celsius";
    // any other spelling difference fails.
    for (int code = 0; code < BACnet_Eng_Unit_Count; ++code)
        EXPECT_EQ(Desc_Unit(code).toLower().toStdString(), standard[code].toLower().toStdString()) << code;
}

} // namespace
