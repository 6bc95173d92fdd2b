// The compiler reads numbers and texts straight from the XML document's
// UTF-8; these must agree with the program's own readers on QString.
#include "Bank_Buffer.h"
#include "IEC_Tables.h"
#include "Number_Text.h"

#include <QString>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Bank_Text, Integer_Reading_Agrees_With_The_Program_Reader)
{
    const char* const texts[] = {"0",
                                 "007",
                                 "-0",
                                 "+5",
                                 "-2147483648",
                                 "2147483647",
                                 "2147483648",
                                 "-2147483649",
                                 "99999999999",
                                 "",
                                 "+",
                                 "-",
                                 " 1",
                                 "1 ",
                                 "1.0",
                                 "0x10",
                                 "1e3",
                                 "\xD9\xA3",
                                 "12\xC2\xB3",
                                 "--1",
                                 "+-1",
                                 "00000000000000000001",
                                 "-000000000000002147483648"};
    for (const char* t : texts) {
        int a = 12345, b = 12345;
        const bool ok_utf8 = Str_To_Int_Utf8(t, a);
        const bool ok_qstring = Str_To_Int(QString::fromUtf8(t), b);
        EXPECT_EQ(ok_utf8, ok_qstring) << t;
        if (ok_utf8 && ok_qstring) {
            EXPECT_EQ(a, b) << t;
        }
    }
}

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST(Bank_Text, Mult_Factor_Agrees_With_The_Decimal_Reader)
{
    const char* const texts[] = {"0,5", "0.5", "1", "-2.25", "123456789012345678901234567890", "0.1", "3,4028235e38",
                                 "1e39", "None", "none", "", " 2 ", "1.", ".5", "1,2,3", "+1.5", "-0",
                                 "0,000000000000000000000000000000000001", "abc", "1e-50", "\xD9\xA3",
                                 // around the exact short way: 15 digits, then 16
                                 "123456789012345", "1234567890123456", "0,33333333333333", "0.000000000000001",
                                 "16777217", "-9999999,9999999", "00000000000000000001"};
    for (const char* t : texts) {
        float expected = 1.0f;
        Str_To_Single(QString::fromUtf8(t), QLatin1Char('.'), expected);
        EXPECT_EQ(Bits(IEC_Mult_Factor(t)), Bits(expected)) << t;
    }
}

TEST(Bank_Text, Image_Text_Keeps_The_Low_8_Bits_Of_Each_Character)
{
    struct TCase
    {
        const char* Utf8;
        qsizetype Max;
        std::string Bytes;
    };
    const TCase cases[] = {
        {"plain", -1, "plain"},
        {"plain", 3, "pla"},
        {"\xC3\xBC"
         "ber",
         -1,
         "\xFC"
         "ber"}, // ü
        {"ab\xE2\x82\xAC"
         "cd",
         3, "ab\xAC"},                                        // € cut after it
        {"\xF0\x9F\x98\x80", -1, std::string("\x3D\x00", 2)}, // one character outside the BMP is two units
        {"", -1, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(Image_Text(c.Utf8, c.Max), c.Bytes) << c.Utf8;
        EXPECT_EQ(Image_Text(QString::fromUtf8(c.Utf8), c.Max), c.Bytes) << c.Utf8;
        TImage_Text_Store store;
        EXPECT_EQ(std::string(store.View(c.Utf8, c.Max)), c.Bytes) << c.Utf8;
    }
}

} // namespace
