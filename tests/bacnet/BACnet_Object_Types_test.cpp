// The object type table: the image's group order, the window's lists, the
// compiler's name matching.
#include "BACnet_Object_Types.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// BACnet_Type_Of_Group and BACnet_Image_Group are checked against each other for every index from
// 0 to BACnet_Image_Groups - 1. The first maps an index to its entry's Image_Name, the second maps
// that name back to the index. The list fixes the group order, so inserting or moving one entry
// shifts every later index and fails here.
TEST(BACnet_Object_Types, Image_Groups_In_Their_Order)
{
    const char* const order[] = {"ANALOG INPUT",
                                 "ANALOG OUT",
                                 "BINARY INPUT",
                                 "BINARY OUT",
                                 "LARGE ANALOG VALUE",
                                 "DATETIME VALUE",
                                 "POSITIVE INTEGER VALUE",
                                 "CHARACTERSTRING VALUE",
                                 "INTEGER VALUE",
                                 "MULTI STATE INPUT",
                                 "MULTI STATE OUTPUT",
                                 "MULTI STATE VALUE",
                                 "ANALOG VALUE",
                                 "BINARY VALUE",
                                 "LIFE SAFETY POINT",
                                 "LIFE SAFETY ZONE",
                                 "ACCESS DOOR",
                                 "ACCUMULATOR",
                                 "OCTET STRING"};
    // The count is asserted first. A table that grew or shrank fails at this line instead of
    // letting the loop read past the end of order[].
    ASSERT_EQ(std::size(order), size_t(BACnet_Image_Groups));
    for (int g = 0; g < BACnet_Image_Groups; ++g) {
        ASSERT_NE(BACnet_Type_Of_Group(g), nullptr);
        EXPECT_STREQ(BACnet_Type_Of_Group(g)->Image_Name, order[g]) << g;
        EXPECT_EQ(BACnet_Image_Group(QString::fromLatin1(order[g])), g);
    }
    // Indexes on either side of the range give nullptr. With 19 groups listed, 19 is the first
    // index past the end.
    EXPECT_EQ(BACnet_Type_Of_Group(-1), nullptr);
    EXPECT_EQ(BACnet_Type_Of_Group(19), nullptr);
}

TEST(BACnet_Object_Types, Compiler_Matching)
{
    struct TCase
    {
        const char* Text;
        int Group;
    };
    // Only ASCII letters are compared without regard to case, so "aNaLoG iNpUt" finds group 0.
    // Blanks are compared as they stand: a trailing, leading or doubled blank gives -1. The whole
    // text must match, so a known name followed by more words gives -1. "Analog Output" differs
    // from the image name "ANALOG OUT", so it matches nothing.
    const TCase cases[] = {
        {"Analog Input", 0},
        {"analog input", 0},
        {"aNaLoG iNpUt", 0},
        {"Analog Input ", -1}, // no trimming
        {" Analog Input", -1},
        {"Analog  Input", -1},
        {"DateTime Value", 5}, // offered by no table, still recognised
        {"CharacterString Value", 7},
        {"Octet String", 18},
        {"Analog Output", -1},
        {"", -1},
        {"POSITIVE INTEGER VALUE and more", -1},
        {"\xC3\xA1nalog input", -1}, // only a..z are raised
    };
    // fromUtf8 turns the two-byte sequence of the last case into one non-ASCII character, which
    // the matcher does not raise to upper case.
    for (const TCase& c : cases)
        EXPECT_EQ(BACnet_Image_Group(QString::fromUtf8(c.Text)), c.Group) << c.Text;
}

TEST(BACnet_Object_Types, Window_Lists_And_EDE_Numbers)
{
    // Both lists keep the window's own order, which is not the image group order. DateTime Value
    // appears in neither list, yet BACnet_Image_Group still finds it as group 5.
    EXPECT_EQ(BACnet_Read_Type_Names(),
              (QStringList{"Analog Input", "Analog Value", "Binary Input", "Binary Value", "Positive Integer Value",
                           "Large Analog Value", "Integer Value", "Multi State Input", "Multi State Value",
                           "Life Safety Point", "Life Safety Zone", "Access Door", "Accumulator", "Octet String",
                           "CharacterString Value"}));
    // The Write list offers the Out types in place of the inputs, and leaves out the life safety
    // types and Accumulator.
    EXPECT_EQ(BACnet_Write_Type_Names(),
              (QStringList{"Analog Out", "Analog Value", "Binary Out", "Binary Value", "Positive Integer Value",
                           "Large Analog Value", "Integer Value", "Multi State Output", "Multi State Value",
                           "Access Door", "Octet String", "CharacterString Value"}));

    const auto* t = BACnet_Type_By_Display_Name(QStringLiteral("Large Analog Value"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->EDE_Type, 46);
    EXPECT_STREQ(t->Write_Length, "8");
    EXPECT_EQ(t->Length_Max, 8);
    // Lookup by display name, unlike BACnet_Image_Group, compares exactly: a lower-case spelling
    // or an empty QString gives nullptr.
    EXPECT_EQ(BACnet_Type_By_Display_Name(QStringLiteral("large analog value")),
              nullptr); // the window compares exactly
    EXPECT_EQ(BACnet_Type_By_Display_Name(QString()), nullptr);

    // A set of EDE_Type values as large as the group count shows that no two table entries share
    // an EDE number, since a duplicate would make the set smaller.
    QSet<int> ede;
    for (const TBACnet_Object_Type& type : BACnet_Object_Types())
        ede.insert(type.EDE_Type);
    EXPECT_EQ(ede.size(), BACnet_Image_Groups);
    EXPECT_EQ(BACnet_Type_Of_Group(5)->EDE_Type, 44);
    // One type can follow different rules per table: Integer Value has no length rule when read
    // but a Range rule when written.
    EXPECT_EQ(BACnet_Type_By_Display_Name(QStringLiteral("Integer Value"))->Read_Rule, TBACnet_Length_Rule::None);
    EXPECT_EQ(BACnet_Type_By_Display_Name(QStringLiteral("Integer Value"))->Write_Rule, TBACnet_Length_Rule::Range);
}

// Each EDE_Type in the table must map to a standard hyphenated name. 19 and 48 pin two of them,
// and 6 is a code with no name, which gives nullptr.
TEST(BACnet_Object_Types, Every_EDE_Type_Has_Its_Standard_Name)
{
    for (const TBACnet_Object_Type& t : BACnet_Object_Types())
        EXPECT_NE(BACnet_Standard_Type_Name(t.EDE_Type), nullptr) << t.Image_Name;
    EXPECT_STREQ(BACnet_Standard_Type_Name(19), "multi-state-value");
    EXPECT_STREQ(BACnet_Standard_Type_Name(48), "positive-integer-value");
    EXPECT_STREQ(BACnet_Standard_Type_Name(EDE_Type_Device), "device");
    EXPECT_EQ(BACnet_Standard_Type_Name(6), nullptr);
}

} // namespace
