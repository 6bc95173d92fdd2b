/*
 * Packs text into image bytes and reports writes past a bank's end.
 */
#include "Bank_Buffer.h"

#include <limits>

std::string Image_Text(const QString& text, qsizetype max_chars)
{
    // A negative or oversized max_chars keeps the whole text.
    const qsizetype n = (max_chars < 0 || max_chars > text.size()) ? text.size() : max_chars;
    std::string out(static_cast<size_t>(n), '\0');
    for (qsizetype i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>(text[i].unicode() & 0xFF);
    return out;
}

void TBank_Buffer::Overrun(qsizetype pos, qsizetype n, qsizetype size)
{
    throw TTessitor_Error(QStringLiteral("Internal error: a write at offset %1 (%2 bytes) would pass the end of a "
                                         "%3-byte bank; nothing was written.")
                              .arg(pos)
                              .arg(n)
                              .arg(size));
}
