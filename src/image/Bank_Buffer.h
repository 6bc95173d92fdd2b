#pragma once

#include "Tessitor_Error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A bank of the configuration image under construction: a zero-filled byte
// buffer of fixed size, written field by field. Every integer is written
// little-endian byte by byte, whatever the machine's order. A write that would
// reach past the end throws TTessitor_Error instead of touching memory: the
// compile steps size their banks beforehand, so this is the last guard
// against a wrong image, never a normal outcome.
class TBank_Buffer
{
public:
    explicit TBank_Buffer(qsizetype size = 0) : Data(size, '\0'), Ptr(reinterpret_cast<uint8_t*>(Data.data())) {}
    TBank_Buffer(const TBank_Buffer&) = delete;
    TBank_Buffer& operator=(const TBank_Buffer&) = delete;

    qsizetype Size() const { return Data.size(); }
    const QByteArray& Bytes() const { return Data; }
    QByteArray Take()
    {
        Ptr = nullptr;
        return std::move(Data);
    }

    void U8(qsizetype pos, uint32_t v) { Put_U8(Record(pos, 1), v); }
    void U16(qsizetype pos, uint32_t v) { Put_U16(Record(pos, 2), v); }
    void U32(qsizetype pos, uint32_t v) { Put_U32(Record(pos, 4), v); }
    // IEEE 754 single precision, as its bit pattern in a little-endian u32.
    void F32(qsizetype pos, float v) { Put_F32(Record(pos, 4), v); }
    // The bytes as they stand, then one zero byte; returns the position after it.
    qsizetype Text(qsizetype pos, std::string_view bytes)
    {
        const qsizetype n = static_cast<qsizetype>(bytes.size());
        Check(pos, n + 1);
        if (n > 0)
            std::memcpy(Ptr + pos, bytes.data(), static_cast<size_t>(n));
        Ptr[pos + n] = 0;
        return pos + n + 1;
    }
    void Zero(qsizetype pos, qsizetype n)
    {
        Check(pos, n);
        if (n > 0)
            std::memset(Ptr + pos, 0, static_cast<size_t>(n));
    }
    // The n bytes from pos, checked once, for a table entry written field by
    // field with the functions below.
    uint8_t* Record(qsizetype pos, qsizetype n)
    {
        Check(pos, n);
        return Ptr + pos;
    }
    static void Put_U8(uint8_t* at, uint32_t v) { at[0] = static_cast<uint8_t>(v & 0xFF); }
    static void Put_U16(uint8_t* at, uint32_t v)
    {
        at[0] = static_cast<uint8_t>(v & 0xFF);
        at[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    static void Put_U32(uint8_t* at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    }
    static void Put_F32(uint8_t* at, float v)
    {
        uint32_t bits = 0;
        static_assert(sizeof bits == sizeof v);
        std::memcpy(&bits, &v, sizeof bits);
        Put_U32(at, bits);
    }

    void Copy(qsizetype pos, const void* src, qsizetype n)
    {
        Check(pos, n);
        if (n > 0)
            std::memcpy(Ptr + pos, src, static_cast<size_t>(n));
    }

private:
    void Check(qsizetype pos, qsizetype n) const
    {
        if (pos < 0 || n < 0 || pos > Data.size() - n || !Ptr) [[unlikely]]
            Overrun(pos, n, Data.size());
    }
    [[noreturn]] static void Overrun(qsizetype pos, qsizetype n, qsizetype size);

    QByteArray Data;
    uint8_t* Ptr; // Data's bytes, detached once at construction
};

// Text as the image holds it: one byte per character (UTF-16 unit), its low
// 8 bits, at most max_chars characters (-1: all).
std::string Image_Text(const QString& text, qsizetype max_chars = -1);
