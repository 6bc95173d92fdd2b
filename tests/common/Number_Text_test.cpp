/*
 * Tests the number and address helpers: Str_To_Int and its default form Str_To_Int_Def,
 * Split_IP_Address, and Str_To_Single with Read_Decimal_Separator. Each test runs a table of
 * inputs and checks both the returned flag and what lands in the out parameters.
 */
#include "Number_Text.h"

#include <gtest/gtest.h>

TEST(Str_To_Int, Accepts_Only_Sign_And_Digits_In_Range)
{
    struct Case
    {
        const char* text;
        bool ok;
        int value;
    };
    // Only an optional sign followed by digits is accepted, with no blanks, within the 32-bit int
    // range. The lowest value is written as -2147483647 - 1 because the literal 2147483648 does
    // not fit an int.
    const Case cases[] = {
        {"0", true, 0},
        {"-12", true, -12},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"0x10", false, 0},
        {"1.0", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(Str_To_Int(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    // On a failed parse the given default comes back.
    EXPECT_EQ(Str_To_Int_Def(QStringLiteral("x"), -1), -1);
}

TEST(Split_IP_Address, Cases)
{
    struct Case
    {
        const char* text;
        bool valid;
        const char* a;
        const char* b;
        const char* c;
        const char* d;
    };
    // Parts are trimmed of blanks and split at the first three dots, so "1.2.3.4.5" leaves "4.5"
    // in the last part. The parts are written even when the result is false, and each must be a
    // number from 0 to 255.
    const Case cases[] = {
        {"  192.168.2.205 ", true, "192", "168", "2", "205"},
        {"10 . 0 . 0 . 1", true, "10", "0", "0", "1"},
        {"192.168.2.256", false, "192", "168", "2", "256"},
        {"1.2.3.4.5", false, "1", "2", "3", "4.5"},
        {"a.b.c.d", false, "a", "b", "c", "d"},
        {"0.0.0.0", true, "0", "0", "0", "0"},
        {"1.2.3.", false, "1", "2", "3", ""},
    };
    for (const Case& c : cases) {
        QString a, b, cc, d;
        EXPECT_EQ(Split_IP_Address(QString::fromUtf8(c.text), a, b, cc, d), c.valid) << c.text;
        EXPECT_EQ(a, QString::fromUtf8(c.a)) << c.text;
        EXPECT_EQ(b, QString::fromUtf8(c.b)) << c.text;
        EXPECT_EQ(cc, QString::fromUtf8(c.c)) << c.text;
        EXPECT_EQ(d, QString::fromUtf8(c.d)) << c.text;
    }
    QString a, b, c, d;
    // Fewer than four parts, or no text, fail; the out parameters are not checked here.
    EXPECT_FALSE(Split_IP_Address(QStringLiteral("192.168.2"), a, b, c, d));
    EXPECT_FALSE(Split_IP_Address(QString(), a, b, c, d));
}

TEST(Str_To_Single, Reads_Either_Separator)
{
    struct Case
    {
        const char* text;
        char sep;
        bool ok;
        float value;
    };
    // Either separator is read whatever sep says. On failure the out value is 1.0, since v is
    // checked in every case. Out-of-range values ("1e50") and grouped digits ("1.000,5") fail.
    const Case cases[] = {
        {"1.5", ',', true, 1.5f}, {"1,5", ',', true, 1.5f},     {"1.5", '.', true, 1.5f},
        {"1,5", '.', true, 1.5f}, {"-0.25", '.', true, -0.25f}, {"abc", ',', false, 1.0f},
        {"", '.', false, 1.0f},   {"1e50", '.', false, 1.0f},   {"1.000,5", ',', false, 1.0f},
    };
    for (const Case& c : cases) {
        float v = 0;
        EXPECT_EQ(Str_To_Single(QString::fromUtf8(c.text), QChar::fromLatin1(c.sep), v), c.ok) << c.text;
        EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
    const QChar sep = Read_Decimal_Separator();
    EXPECT_TRUE(sep == QLatin1Char(',') || sep == QLatin1Char('.'));
}
