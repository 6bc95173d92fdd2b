/*
 * Exports a BACnet table as CSV and imports CSV as the rows of one table. Export writes the key
 * line, then every row that passes BACnet_In_Table up to BACnet_Table_End. Import builds the kept
 * rows (with append), then the parsed rows. It tests only the imported rows, for a blank type and
 * with BACnet_Check_Row, then checks the object count against the other table. Errors come out
 * sorted by line, and any error leaves the result without rows.
 */
#include "BACnet_Points.h"

#include "BACnet_Access_Check.h"

#include <array>

namespace {

using F = TBACnet_Field;

QString Key(TBACnet_Field f)
{
    return QLatin1String(BACnet_Field_Name(f));
}

} // namespace

std::span<const std::string_view> BACnet_Point_Keys()
{
    // Built once on the first call; the static array outlives every span returned from it.
    static const std::array<std::string_view, BACnet_Field_Count> keys = [] {
        std::array<std::string_view, BACnet_Field_Count> k;
        for (int f = 0; f < BACnet_Field_Count; ++f)
            k[size_t(f)] = BACnet_Field_Name(static_cast<TBACnet_Field>(f));
        return k;
    }();
    return keys;
}

QByteArray Export_BACnet_Points(const QList<TBACnet_Row>& rows, QChar separator)
{
    TCsv_Writer csv(separator);
    csv.Add(BACnet_Point_Keys());
    // Reused for every row; each field is overwritten before the row is added.
    std::array<QString, BACnet_Field_Count> cells;
    const qsizetype n = BACnet_Table_End(rows);
    for (qsizetype r = 0; r < n; ++r) {
        if (!BACnet_In_Table(rows[r]))
            continue;
        for (int f = 0; f < BACnet_Field_Count; ++f)
            cells[size_t(f)] = rows[r][static_cast<TBACnet_Field>(f)];
        csv.Add(cells);
    }
    return csv.Bytes();
}

TBACnet_Points_Import Import_BACnet_Points(const QByteArray& csv, TBACnet_Table t, const QList<TBACnet_Row>& read,
                                           const QList<TBACnet_Row>& write, bool append, bool desc_lenght,
                                           const QStringList& texts)
{
    const QList<TBACnet_Row>& table = t == TBACnet_Table::Read ? read : write;
    const QList<TBACnet_Row>& other = t == TBACnet_Table::Read ? write : read;
    TBACnet_Points_Import result;
    TCsv_Read parsed = Read_Csv(csv, BACnet_Point_Keys());
    std::vector<TCsv_Error>& errors = result.Errors;
    // Parse errors are kept, yet the parsed rows still run through the row tests, so one import
    // reports every fault at once.
    errors = std::move(parsed.Errors);

    // The rows the table keeps, then the imported ones.
    QList<TBACnet_Row>& rows = result.Rows;
    if (append) {
        // Blank rows between the table's are not saved, so not kept either.
        const qsizetype end = BACnet_Table_End(table);
        for (qsizetype r = 0; r < end; ++r) {
            if (!BACnet_In_Table(table[r]))
                continue;
            TBACnet_Row& kept = rows.emplace_back();
            for (int f = 0; f < BACnet_Field_Count; ++f)
                kept.Cells[size_t(f)] = table[r][static_cast<TBACnet_Field>(f)];
        }
    }
    // Imported rows start at index first, so parsed.Rows[i - first] gives each row's CSV line.
    const qsizetype first = rows.size();
    rows.reserve(first + qsizetype(parsed.Rows.size()));
    for (const TCsv_Row& r : parsed.Rows) {
        TBACnet_Row row;
        for (int f = 0; f < BACnet_Field_Count; ++f)
            row.Cells[size_t(f)] = r.Cells[f];
        rows.append(std::move(row));
    }

    const QList<TBACnet_Row>& view = rows;
    for (qsizetype i = first; i < rows.size(); ++i) {
        const int line = parsed.Rows[size_t(i - first)].Line;
        if (BACnet_Is_Blank(view[i][F::Data_Type])) {
            errors.push_back({line, Key(F::Data_Type),
                              QStringLiteral("the type is empty: a row without a type is no object and is not saved")});
            continue;
        }
        // The check sees the whole new table, kept rows included, so tests across rows see both
        // old and imported rows.
        const TBACnet_Check_Result check = BACnet_Check_Row(t, view, i, BACnet_Memory_Size);
        if (!check.Passed())
            errors.push_back({line, Key(check.Field), BACnet_Check_Message(check, texts)});
    }

    // The object count over both tables, at the first imported row beyond it.
    qsizetype others = 0;
    for (qsizetype r = 0; r < BACnet_Table_End(other); ++r)
        others += BACnet_In_Table(other[r]) ? 1 : 0;
    const int limit = BACnet_Object_Limit(desc_lenght);
    if (rows.size() > first && others + rows.size() > limit) {
        // This is the first row that pushes the count past the limit. With limit 10, others 4,
        // first 3 and 8 imported, over = max(3, 6) = 6, the eleventh object. When kept rows
        // already exceed the limit, max picks the first imported row.
        const qsizetype over = std::max(first, limit - others);
        TBACnet_Check_Result count;
        count.Text = BACnet_Text_Too_Many;
        count.Number = limit;
        errors.push_back(
            {parsed.Rows[size_t(over - first)].Line, Key(F::Data_Type), BACnet_Check_Message(count, texts)});
    }

    Sort_Csv_Errors(errors);
    // Rows are cleared so a caller cannot apply a partly valid import.
    if (!errors.empty())
        rows.clear();
    return result;
}
