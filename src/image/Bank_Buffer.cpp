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

std::string_view TImage_Text_Store::View(std::string_view utf8, qsizetype max_chars)
{
    // An ASCII text is its own image, cut to max_chars; eight bytes are
    // tested at a time for one that is not ASCII.
    const size_t n = utf8.size();
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, utf8.data() + i, 8);
        high |= w;
    }
    for (; i < n; ++i)
        high |= static_cast<unsigned char>(utf8[i]);
    if ((high & 0x8080808080808080u) == 0) {
        if (max_chars >= 0 && static_cast<size_t>(max_chars) < n)
            return utf8.substr(0, static_cast<size_t>(max_chars));
        return utf8;
    }
    Converted.push_back(Image_Text(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(n)), max_chars));
    return Converted.back();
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
    throw TTessitor_Error(QStringLiteral("Internal error: a write at offset %1 (%2 bytes) would pass the end of a "
                                         "%3-byte bank; nothing was written.")
                              .arg(pos)
                              .arg(n)
                              .arg(size));
}
