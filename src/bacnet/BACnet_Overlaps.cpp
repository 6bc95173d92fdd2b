/*
 * Turns table rows into memory extents and finds where they share memory. BACnet_Row_Extent parses
 * one row into a byte range or a single bit, and BACnet_Table_Extents applies it to every row up
 * to the table's end; the later functions work only on those extents. BACnet_Memory_Use counts the
 * values on each byte and bit with a difference array, and BACnet_Overlap_Marks flags overlapping
 * extents from those counts. BACnet_Overlap_Pairs and BACnet_Overlapping_Rows list the partners,
 * and BACnet_Overlap_Hint formats them.
 */
#include "BACnet_Overlaps.h"

#include "BACnet_Access_Check.h"
#include "Number_Text.h"

#include <algorithm>
#include <vector>

TBACnet_Extent BACnet_Row_Extent(TBACnet_Table t, const QString& data_type, const QString& position, const QString& bit,
                                 const QString& length, int size)
{
    int p = 0, b = 0, n = 0;
    // Position is checked against the memory before the type is looked at, so a row outside
    // 0..size-1 takes no memory whatever its type.
    if (!Str_To_Int(position, p) || p < 0 || p >= size)
        return {};
    // Binary rows ignore Length: Position 10 with Start Bit 3 gives First 10, Last 10, Bit 3.
    if (BACnet_Is_Binary(t, BACnet_Type_By_Display_Name(data_type))) {
        if (!Str_To_Int(bit, b) || b < 0 || b > 7)
            return {};
        return {p, p, b};
    }
    if (!Str_To_Int(length, n) || n < 1)
        return {};
    // The sum is taken in 64 bits so a huge Length cannot overflow, then cut at the last byte:
    // Position 100 with Length 4 gives 100..103, or 100..101 when size is 102.
    return {p, int(std::min<qint64>(qint64(p) + n - 1, size - 1)), -1};
}

std::vector<TBACnet_Extent> BACnet_Table_Extents(TBACnet_Table t, const QList<TBACnet_Row>& rows, int size)
{
    using F = TBACnet_Field;
    // One extent per row up to BACnet_Table_End, so indexes match rows; rows that are not
    // BACnet_In_Table keep the no-memory default.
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
    // Disjoint byte ranges never overlap, and neither does an extent that takes no memory.
    if (!a.Takes_Memory() || !b.Takes_Memory() || a.Last < b.First || b.Last < a.First)
        return false;
    // Bytes meet: two bits of one byte overlap only when they are the same bit.
    return a.Bit < 0 || b.Bit < 0 || a.Bit == b.Bit;
}

TBACnet_Extent BACnet_Shared_Extent(const TBACnet_Extent& a, const TBACnet_Extent& b)
{
    if (!BACnet_Extents_Overlap(a, b))
        return {};
    // A bit that meets any extent shares only that bit, whether it lies inside a byte range or is
    // the same bit twice.
    if (a.Bit >= 0)
        return a;
    if (b.Bit >= 0)
        return b;
    // Two byte ranges share their intersection: 4..7 and 6..9 share 6..7.
    return {std::max(a.First, b.First), std::min(a.Last, b.Last), -1};
}

bool TBACnet_Memory_Use::Byte_Shared(int b) const
{
    const size_t i = size_t(b);
    // The byte is shared when two byte values cover it, or a byte value and any bit value sit on
    // it.
    if (Byte_Values[i] >= 2 || (Byte_Values[i] >= 1 && Bits_Taken[i] >= 1))
        return true;
    // Two bit values on the same bit also share the byte.
    for (size_t k = 0; k < 8; ++k)
        if (Bit_Values[i * 8 + k] >= 2)
            return true;
    return false;
}

bool TBACnet_Memory_Use::Bit_Shared(int b, int k) const
{
    const int on_bit = Bit_Values[size_t(b) * 8 + size_t(k)];
    // A bit is shared when two bit values name it or a byte value covers its byte.
    return on_bit >= 2 || (on_bit >= 1 && Byte_Values[size_t(b)] >= 1);
}

TBACnet_Memory_Use BACnet_Memory_Use(std::span<const TBACnet_Extent> extents, int size)
{
    // Byte values by a running sum of their starts and ends.
    TBACnet_Memory_Use use;
    // A negative size counts as 0, which gives empty tables and no marks.
    use.Size = std::max(size, 0);
    const size_t m = size_t(use.Size);
    std::vector<int> delta(m + 1, 0);
    use.Bits_Taken.assign(m, 0);
    use.Bit_Values.assign(m * 8, 0);
    for (const TBACnet_Extent& e : extents) {
        // Extents that reach past this size were cut for another size; skipping them keeps every
        // index within the tables.
        if (!e.Takes_Memory() || e.Last >= use.Size)
            continue;
        if (e.Bit >= 0) {
            ++use.Bits_Taken[size_t(e.First)];
            ++use.Bit_Values[size_t(e.First) * 8 + size_t(e.Bit)];
        } else {
            // Difference array: +1 at the first byte and -1 after the last, with m+1 slots so Last
            // = m-1 fits. Extents 2..4 and 3..5 give the counts 1, 2, 2, 1 on bytes 2..5.
            ++delta[size_t(e.First)];
            --delta[size_t(e.Last) + 1];
        }
    }
    use.Byte_Values.assign(m, 0);
    int running = 0;
    for (size_t b = 0; b < m; ++b) {
        running += delta[b];
        use.Byte_Values[b] = running;
    }
    return use;
}

std::vector<bool> BACnet_Overlap_Marks(std::span<const TBACnet_Extent> extents, int size)
{
    // Each byte value looks at its own bytes through a prefix sum of the
    // shared bytes; a bit looks at its own bit.
    const TBACnet_Memory_Use use = BACnet_Memory_Use(extents, size);
    const size_t m = size_t(use.Size);
    std::vector<int> shared_before(m + 1, 0);
    for (size_t b = 0; b < m; ++b)
        shared_before[b + 1] = shared_before[b] + use.Byte_Shared(int(b));

    std::vector<bool> marks(extents.size(), false);
    for (size_t i = 0; i < extents.size(); ++i) {
        const TBACnet_Extent& e = extents[i];
        if (!e.Takes_Memory() || e.Last >= use.Size)
            continue;
        if (e.Bit >= 0)
            marks[i] = use.Bit_Shared(e.First, e.Bit);
        else
            marks[i] = shared_before[size_t(e.Last) + 1] > shared_before[size_t(e.First)];
    }
    return marks;
}

std::vector<TBACnet_Overlap> BACnet_Overlap_Pairs(std::span<const TBACnet_Extent> extents)
{
    // Sorted by first byte, each extent meets only those that start within
    // its bytes.
    std::vector<int> order;
    order.reserve(extents.size());
    for (size_t i = 0; i < extents.size(); ++i)
        if (extents[i].Takes_Memory())
            order.push_back(int(i));
    // The stable sort keeps equal starts in row order; the pairs are sorted again by row at the
    // end.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return extents[size_t(a)].First < extents[size_t(b)].First; });
    std::vector<TBACnet_Overlap> pairs;
    for (size_t x = 0; x < order.size(); ++x) {
        const TBACnet_Extent& a = extents[size_t(order[x])];
        // The inner loop stops at the first extent that starts past a.Last, since all later ones
        // start further on; a bit extent has Last == First, so it only meets extents that start in
        // its byte.
        for (size_t y = x + 1; y < order.size() && extents[size_t(order[y])].First <= a.Last; ++y) {
            const TBACnet_Extent& b = extents[size_t(order[y])];
            if (BACnet_Extents_Overlap(a, b))
                pairs.push_back(
                    {std::min(order[x], order[y]), std::max(order[x], order[y]), BACnet_Shared_Extent(a, b)});
        }
    }
    // The final order is by row pair, not by memory position.
    std::sort(pairs.begin(), pairs.end(), [](const TBACnet_Overlap& a, const TBACnet_Overlap& b) {
        return std::pair(a.First_Row, a.Second_Row) < std::pair(b.First_Row, b.Second_Row);
    });
    return pairs;
}

QList<int> BACnet_Overlapping_Rows(std::span<const TBACnet_Extent> extents, int i)
{
    QList<int> rows;
    if (i < 0 || size_t(i) >= extents.size())
        return rows;
    // Each call scans every other extent in index order, which keeps the result ascending.
    for (size_t j = 0; j < extents.size(); ++j)
        if (j != size_t(i) && BACnet_Extents_Overlap(extents[size_t(i)], extents[j]))
            rows << int(j);
    return rows;
}

QString BACnet_Overlap_Hint(const QString& prefix, const QList<int>& rows)
{
    constexpr int Shown = 20;
    QStringList numbers;
    // Row numbers are shown from 1: rows {0, 4} with prefix P give "P1, 5".
    for (int k = 0; k < rows.size() && k < Shown; ++k)
        numbers << QString::number(rows.at(k) + 1);
    QString hint = prefix + numbers.join(QStringLiteral(", "));
    // With more than 20 partners the first 20 are listed, then ", ... (25)" for 25 rows, giving
    // the full count.
    if (rows.size() > Shown)
        hint += QStringLiteral(", ... (%1)").arg(rows.size());
    return hint;
}
