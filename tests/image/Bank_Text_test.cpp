// Numbers and texts as the image takes them: the multiplication factor
// against the compiler's former reader on UTF-8, and the bytes of a text.
#include "Bank_Buffer.h"
#include "IEC_Tables.h"
#include "Number_Text.h"

#include <QString>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The compiler's reader of "MoltFact" before it read the file's cells as
// QString, kept as it stood: the images it made are the reference.
float Mult_Factor_Before(const char* utf8)
{
    const char* p = utf8;
    if (*p == '-')
        ++p;
    const char* int_start = p;
    while (*p >= '0' && *p <= '9')
        ++p;
    bool plain = p > int_start;
    bool mark = false;
    if (plain && (*p == '.' || *p == ',')) {
        mark = true;
        const char* frac_start = ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        plain = p > frac_start;
    }
    plain = plain && *p == '\0';
    const size_t n = static_cast<size_t>(p - utf8);
    if (plain && n - (utf8[0] == '-') - mark <= 15) {
        static constexpr double Pow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        uint64_t m = 0;
        int fraction = -1;
        for (const char* q = utf8 + (utf8[0] == '-'); q < p; ++q) {
            if (*q == '.' || *q == ',') {
                fraction = 0;
                continue;
            }
            m = m * 10 + static_cast<uint64_t>(*q - '0');
            if (fraction >= 0)
                ++fraction;
        }
        const double v = static_cast<double>(m) / Pow10[fraction < 0 ? 0 : fraction];
        return static_cast<float>(utf8[0] == '-' ? -v : v);
    }
    if (!plain && (std::strcmp(utf8, "None") == 0 || std::strpbrk(utf8, "0123456789") == nullptr))
        return 1.0f;
    if (plain && n < 64) {
        char buf[64];
        std::memcpy(buf, utf8, n);
        for (size_t i = 0; i < n; ++i)
            if (buf[i] == ',')
                buf[i] = '.';
        double v = 0;
        const auto r = std::from_chars(buf, buf + n, v);
        if (r.ec == std::errc() && r.ptr == buf + n) {
            if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38)
                return 1.0f;
            return static_cast<float>(v);
        }
    }
    float v = 1.0f;
    Str_To_Single(QString::fromUtf8(utf8), QLatin1Char('.'), v);
    return v;
}

// Numbers of every shape the former reader took apart: signs, 1 to 70
// digits (around its 15-digit exact way and its 64-byte buffer), either
// mark at any place, leading zeros, and a stray character.
std::vector<std::string> Generated_Numbers()
{
    std::mt19937 rng(20261213);
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::string> out;
    for (int i = 0; i < 20000; ++i) {
        std::string t;
        const int sign = pick(6);
        if (sign == 0)
            t += '-';
        else if (sign == 1)
            t += '+';
        const int digits = 1 + (i % 3 == 0 ? pick(70) : pick(20));
        const int leading_zeros = pick(4) == 0 ? pick(digits) : 0;
        const int mark_at = pick(3) == 0 ? -1 : pick(digits + 1);
        for (int k = 0; k < digits; ++k) {
            if (k == mark_at)
                t += pick(2) == 0 ? ',' : '.';
            t += k < leading_zeros ? '0' : static_cast<char>('0' + pick(10));
        }
        if (mark_at == digits)
            t += pick(2) == 0 ? ',' : '.';
        if (pick(20) == 0)
            t.insert(static_cast<size_t>(pick(static_cast<int>(t.size()) + 1)), 1, "e- x,.\xC2"[pick(7)]);
        out.push_back(t);
    }
    return out;
}

// The reader decodes each cell on its own, keeping a leading U+FEFF.
QString Cell(const std::string& utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

TEST(Bank_Text, Mult_Factor_Gives_The_Bits_The_Former_Reader_Gave)
{
    std::vector<std::string> texts = {
        "0,5", "0.5", "1", "-2.25", "123456789012345678901234567890", "0.1", "3,4028235e38", "3.4028235e38",
        "3.4028236e38", "340282356779733661637539395458142568448", "340282356779733661637539395458142568447", "1e39",
        "None", "none", "NONE", "", " 2 ", "\t2", "2\n", "1.", ".5", ",5", "-.5", "1,2,3", "1.2.3", "+1.5", "-0", "+0",
        "-0,0", "0,000000000000000000000000000000000001", "1e-50", "1e-45", "1.4e-45", "abc", "e5", "1e", "1e+", "--1",
        "+-1", "-+1", "- 1", "1 000", "1,000.5", "1.000,5", "0x10", "0x1p3", "inf", "-inf", "Infinity", "nan", "NaN",
        "-nan", "1d", "1f", "1_0",
        // around the exact short way: 15 digits, then 16, and a 64-byte buffer
        "123456789012345", "1234567890123456", "-123456789012345", "12345678901234,5", "0,33333333333333",
        "0.000000000000001", "0.0000000000000001", "16777217", "16777216,5", "-9999999,9999999", "00000000000000000001",
        std::string(63, '9'), std::string(64, '9'), "0," + std::string(61, '1'), "0," + std::string(62, '1'),
        std::string(39, '9'), "9" + std::string(38, '0'),
        // not ASCII: other digits, a leading U+FEFF, bytes that are not UTF-8
        "\xD9\xA3", "\xEF\xBC\x91", "\xF0\x9D\x9F\x8F", "1\xC2\xB2", "\xEF\xBB\xBF",
        "\xEF\xBB\xBF"
        "0,5",
        "\xEF\xBB\xBF"
        "None",
        "\xEF\xBB\xBF\xEF\xBB\xBF"
        "1",
        "\xEF\xBB\xBF"
        "-2.25",
        "0,5\xEF\xBB\xBF",
        "\xFF"
        "1",
        "1\xFF", "\xC3",
        "\xED\xA0\x80"
        "1",
        "\xC2\xA0"
        "1",
        "1\xC2\xA0",
        "\xE2\x80\x89"
        "1",
        "\xE3\x80\x80"
        "1"};
    const std::vector<std::string> generated = Generated_Numbers();
    texts.insert(texts.end(), generated.begin(), generated.end());
    int differ = 0;
    for (const std::string& t : texts) {
        const uint32_t before = Bits(Mult_Factor_Before(t.c_str()));
        const uint32_t now = Bits(IEC_Mult_Factor(Cell(t)));
        if (before != now && ++differ <= 20) {
            ADD_FAILURE() << "\"" << t << "\": before 0x" << std::hex << before << ", now 0x" << now;
        }
    }
    EXPECT_EQ(differ, 0);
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
        {"\xF0\x9F\x98\x80", 1, std::string("\x3D", 1)},      // cut between its two units
        {"", -1, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Image_Text(QString::fromUtf8(c.Utf8), c.Max), c.Bytes) << c.Utf8;
}

} // namespace
