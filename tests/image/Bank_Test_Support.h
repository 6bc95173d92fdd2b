#pragma once

// Helpers shared by the image compiler tests: expected bytes written out by
// hand as (bank, offset, bytes), and throw-away project folders.

#include "Bank_Compiler.h"
#include "Test_Support.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;

inline TBytes LE16(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8)};
}
inline TBytes LE32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}
inline TBytes Chars(const char* latin1_with_zero, size_t n)
{
    return TBytes(latin1_with_zero, latin1_with_zero + n);
}
// Text followed by its zero byte.
inline TBytes Sz(const std::string& s)
{
    TBytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

struct TByte_Fact
{
    int Bank; // 1..3
    int Offset;
    TBytes Bytes;
    const char* What;
};

inline void Expect_Facts(const TBank_Compiler& c, const std::vector<TByte_Fact>& facts)
{
    for (const TByte_Fact& f : facts) {
        const QByteArray& bank = c.Bank(f.Bank);
        ASSERT_LE(f.Offset + static_cast<qsizetype>(f.Bytes.size()), bank.size())
            << f.What << ": bank " << f.Bank << " too short";
        TBytes actual(bank.begin() + f.Offset, bank.begin() + f.Offset + static_cast<qsizetype>(f.Bytes.size()));
        EXPECT_EQ(actual, f.Bytes) << f.What << " (bank " << f.Bank << ", offset 0x" << std::hex << f.Offset << ")";
    }
}

inline bool All_Zero(const QByteArray& b, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        if (b[i] != 0)
            return false;
    return true;
}

// A project folder of its own, with the files a test writes into it.
struct TTemp_Project
{
    QTemporaryDir Dir;
    QString Path() const { return Dir.path(); }
    QString File(const QString& name) const { return Dir.path() + QLatin1Char('/') + name; }
    void Write(const QString& name, const QByteArray& text) { Write_Test_File(File(name), text); }
    TProject_Files Files() const { return Project_Files_In(Dir.path()); }
};

inline QString Image_Fixture(const QString& name)
{
    return Test_Data(QStringLiteral("image/") + name);
}

// Compiles and returns the error message, or "" when it compiled.
inline QString Compile_Error(TBank_Compiler& c, const TProject_Files& files)
{
    try {
        c.Compile_Image(files);
    } catch (const TTessitor_Error& e) {
        return e.message();
    }
    return QString();
}
