#include "BACnet_Overlaps.h"

#include "BACnet_Access_Check.h"
#include "Number_Text.h"

#include <algorithm>
#include <vector>

TBACnet_Extent BACnet_Row_Extent(TBACnet_Table t, const QString& data_type, const QString& position, const QString& bit,
                                 const QString& length, int size)
{
    int p = 0, b = 0, n = 0;
    if (!Str_To_Int(position, p) || p < 0 || p >= size)
        return {};
    if (BACnet_Is_Binary(t, BACnet_Type_By_Display_Name(data_type))) {
        if (!Str_To_Int(bit, b) || b < 0 || b > 7)
            return {};
        return {p, p, b};
    }
    if (!Str_To_Int(length, n) || n < 1)
        return {};
    return {p, int(std::min<qint64>(qint64(p) + n - 1, size - 1)), -1};
}

std::vector<TBACnet_Extent> BACnet_Table_Extents(TBACnet_Table t, const QList<TBACnet_Row>& rows, int size)
{
    using F = TBACnet_Field;
    std::vector<TBACnet_Extent> out(static_cast<size_t>(BACnet_Table_End(rows)));
    for (size_t r = 0; r < out.size(); ++r) {
        const TBACnet_Row& row = rows[qsizetype(r)];
        if (BACnet_In_Table(row))
            out[r] = BACnet_Row_Extent(t, row[F::Data_Type], row[F::Position], row[F::Bit], row[F::Length], size);
    }
    return out;
}

bool BACnet_Extents_Overlap(const TBACnet_Extent& a, const TBACnet_Extent& b)
{
    if (!a.Takes_Memory() || !b.Takes_Memory() || a.Last < b.First || b.Last < a.First)
        return false;
    // Bytes meet: two bits of one byte overlap only when they are the same bit.
    return a.Bit < 0 || b.Bit < 0 || a.Bit == b.Bit;
}

std::vector<bool> BACnet_Overlap_Marks(std::span<const TBACnet_Extent> extents, int size)
{
    // Per byte: how many byte values cover it (by a running sum of starts and
    // ends) and how many bits of it are taken; per bit: how many values take
    // it. Each row then looks at its own bytes through prefix sums.
    const size_t m = static_cast<size_t>(std::max(size, 0));
    std::vector<int> delta(m + 1, 0);
    std::vector<int> bits_in_byte(m, 0);
    std::vector<unsigned char> bit_count(m * 8, 0);
    for (const TBACnet_Extent& e : extents) {
        if (!e.Takes_Memory() || e.Last >= size)
            continue;
        if (e.Bit >= 0) {
            ++bits_in_byte[size_t(e.First)];
            unsigned char& c = bit_count[size_t(e.First) * 8 + size_t(e.Bit)];
            c = static_cast<unsigned char>(std::min(c + 1, 2));
        } else {
            ++delta[size_t(e.First)];
            --delta[size_t(e.Last) + 1];
        }
    }
    // cover[b]: byte values on byte b. shared_before[b]: bytes before b with
    // two or more byte values; bits_before[b]: bits taken before byte b.
    std::vector<int> cover(m, 0), shared_before(m + 1, 0), bits_before(m + 1, 0);
    int running = 0;
    for (size_t b = 0; b < m; ++b) {
        running += delta[b];
        cover[b] = running;
        shared_before[b + 1] = shared_before[b] + (running >= 2);
        bits_before[b + 1] = bits_before[b] + bits_in_byte[b];
    }

    std::vector<bool> marks(extents.size(), false);
    for (size_t i = 0; i < extents.size(); ++i) {
        const TBACnet_Extent& e = extents[i];
        if (!e.Takes_Memory() || e.Last >= size)
            continue;
        const size_t first = size_t(e.First), last = size_t(e.Last);
        if (e.Bit >= 0)
            marks[i] = cover[first] >= 1 || bit_count[first * 8 + size_t(e.Bit)] >= 2;
        else
            marks[i] = shared_before[last + 1] > shared_before[first] || bits_before[last + 1] > bits_before[first];
    }
    return marks;
}

QList<int> BACnet_Overlapping_Rows(std::span<const TBACnet_Extent> extents, int i)
{
    QList<int> rows;
    if (i < 0 || size_t(i) >= extents.size())
        return rows;
    for (size_t j = 0; j < extents.size(); ++j)
        if (j != size_t(i) && BACnet_Extents_Overlap(extents[size_t(i)], extents[j]))
            rows << int(j);
    return rows;
}

QString BACnet_Overlap_Hint(const QString& prefix, const QList<int>& rows)
{
    constexpr int Shown = 20;
    QStringList numbers;
    for (int k = 0; k < rows.size() && k < Shown; ++k)
        numbers << QString::number(rows.at(k) + 1);
    QString hint = prefix + numbers.join(QStringLiteral(", "));
    if (rows.size() > Shown)
        hint += QStringLiteral(", ... (%1)").arg(rows.size());
    return hint;
}
