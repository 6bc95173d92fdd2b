#include "Bank_Buffer.h"

#include <limits>

std::string Image_Text(const QString& text, qsizetype max_chars)
{
    const qsizetype n = (max_chars < 0 || max_chars > text.size()) ? text.size() : max_chars;
    std::string out(static_cast<size_t>(n), '\0');
    for (qsizetype i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(text[i].unicode() & 0xFF);
    return out;
}

std::string_view TImage_Text_Store::View(const char* utf8, qsizetype max_chars)
{
    // One test per byte in the common case: c - 1 wraps for the zero, so
    // only the end and a non-ASCII byte leave the fast path.
    const qsizetype limit = max_chars < 0 ? std::numeric_limits<qsizetype>::max() : max_chars;
    qsizetype n = 0;
    for (; n < limit; ++n) {
        const unsigned c = static_cast<unsigned char>(utf8[n]);
        if (c - 1u >= 0x7Fu) [[unlikely]] {
            if (c == 0)
                break;
            Converted.push_back(Image_Text(QString::fromUtf8(utf8), max_chars));
            return Converted.back();
        }
    }
    return std::string_view(utf8, static_cast<size_t>(n));
}

std::string Image_Text(const char* utf8, qsizetype max_chars)
{
    qsizetype n = 0;
    for (; utf8[n] != '\0'; ++n)
        if (static_cast<unsigned char>(utf8[n]) >= 0x80)
            return Image_Text(QString::fromUtf8(utf8), max_chars);
    if (max_chars >= 0 && max_chars < n)
        n = max_chars;
    return std::string(utf8, static_cast<size_t>(n));
}

void TBank_Buffer::Overrun(qsizetype pos, qsizetype n, qsizetype size)
{
    throw TTessitor_Error(
        QStringLiteral("Internal error: a write at offset %1 (%2 bytes) would pass the end of a "
                       "%3-byte bank; nothing was written.")
            .arg(pos)
            .arg(n)
            .arg(size));
}
