#include "BACnet_Tables.h"

#include "BACnet_Access_File.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>

namespace {

using F = TBACnet_Field;

using TCells = std::array<std::string_view, BACnet_Field_Count>;

QString Q(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Row_Name(const QString& file, TBACnet_Table t, size_t r, const TCells& cells)
{
    return QStringLiteral("%1, %2 row %3 (%4 \"%5\")")
        .arg(file, QLatin1String(BACnet_Table_Element(t)))
        .arg(r + 1)
        .arg(Q(cells[static_cast<size_t>(F::Data_Type)]), Q(cells[static_cast<size_t>(F::Mnemonic)]));
}

int Required_Int(const QString& file, TBACnet_Table t, size_t r, const TCells& cells, F field)
{
    int v = 0;
    const std::string_view text = cells[static_cast<size_t>(field)];
    if (!Str_To_Int_Utf8(text.data(), v))
        throw TTessitor_Error(QStringLiteral("%1: %2 \"%3\" is not an integer.")
                                  .arg(Row_Name(file, t, r, cells), QLatin1String(BACnet_Field_Name(field)), Q(text)));
    return v;
}

} // namespace

void Clear_BACnet_Tables(TBACnet_Tables& tables)
{
    tables.Desc_32_Chars = false;
    tables.Entries.assign(BACnet_Table_Entries, TBACnet_Object_Entry());
    tables.Strings.assign(BACnet_Strings_Size, 0);
    tables.Object_Count = 0;
    tables.Counts.fill(0);
}

void Load_BACnet_Tables(const QString& path, uint32_t base, bool desc_32, TBACnet_Tables& tables)
{
    tables.Desc_32_Chars = desc_32;
    const int entries = BACnet_Image_Entries(desc_32);
    const int name_chars = BACnet_Name_Chars(desc_32);
    const uint32_t string_base = base + static_cast<uint32_t>(BACnet_Entry_Size * entries);

    TBACnet_Access_Document doc;
    if (!doc.Load(path))
        return;
    const QString file = QDir::toNativeSeparators(path);
    const auto read_rows = doc.Rows(TBACnet_Table::Read);
    const auto write_rows = doc.Rows(TBACnet_Table::Write);

    // Each row's cells and group once, instead of looking its type up for
    // all 19 groups.
    std::vector<TCells> read_cells(read_rows.size()), write_cells(write_rows.size());
    std::vector<int> read_group(read_rows.size()), write_group(write_rows.size());
    int total = 0;
    for (size_t r = 0; r < read_rows.size(); ++r) {
        doc.Cells(read_rows[r], read_cells[r]);
        read_group[r] = BACnet_Image_Group_Utf8(read_cells[r][static_cast<size_t>(F::Data_Type)]);
        total += read_group[r] >= 0;
    }
    for (size_t w = 0; w < write_rows.size(); ++w) {
        doc.Cells(write_rows[w], write_cells[w]);
        write_group[w] = BACnet_Image_Group_Utf8(write_cells[w][static_cast<size_t>(F::Data_Type)]);
        total += write_group[w] >= 0;
    }
    if (total > entries)
        throw TTessitor_Error(QStringLiteral("%1: %2 BACnet objects; the image holds at most %3 with names of up to "
                                             "%4 characters.")
                                  .arg(file)
                                  .arg(total)
                                  .arg(entries)
                                  .arg(name_chars));
    // Row_Number is a u16 counted over both tables, unmatched rows included.
    if (read_rows.size() + write_rows.size() > 65535)
        throw TTessitor_Error(QStringLiteral("%1: %2 rows; the image numbers at most 65535.")
                                  .arg(file)
                                  .arg(read_rows.size() + write_rows.size()));

    const uint32_t R = static_cast<uint32_t>(read_rows.size());
    TImage_Text_Store names;
    int j = 0;
    qsizetype k = 1; // byte 0 stays the empty name
    auto fill = [&](TBACnet_Table t, size_t r, const TCells& cells, uint8_t write_flag, uint32_t row_number) {
        const auto cell = [&cells](F f) { return cells[static_cast<size_t>(f)]; };
        TBACnet_Object_Entry& e = tables.Entries[static_cast<size_t>(j)];
        e.Eng_Unit = static_cast<uint16_t>(Required_Int(file, t, r, cells, F::Eng_Unit));
        e.Position = static_cast<uint32_t>(Required_Int(file, t, r, cells, F::Position));
        int bit = 0;
        if (!Str_To_Int_Utf8(cell(F::Bit).data(), bit))
            bit = 0;
        e.Bit = static_cast<uint8_t>(bit);
        e.Length = static_cast<uint8_t>(Required_Int(file, t, r, cells, F::Length));
        const std::string_view name = names.View(cell(F::Mnemonic), name_chars);
        if (name.empty()) {
            e.Mnemonic_Add = string_base;
        } else {
            const qsizetype n = static_cast<qsizetype>(name.size());
            if (k + n + 1 > BACnet_Strings_Size) // cannot happen within the entry limit; never pass the area
                throw TTessitor_Error(QStringLiteral("%1: the object names do not fit the %2-byte name area.")
                                          .arg(Row_Name(file, t, r, cells))
                                          .arg(BACnet_Strings_Size));
            e.Mnemonic_Add = string_base + static_cast<uint32_t>(k);
            std::memcpy(tables.Strings.data() + k, name.data(), name.size());
            tables.Strings[static_cast<size_t>(k + n)] = 0;
            k += n + 1;
        }
        e.Flags = static_cast<uint8_t>(write_flag | (cell(F::Swap) == "Y" ? 2 : 0));
        e.Row_Number = static_cast<uint16_t>(row_number);
        ++j;
    };

    // The image gathers the objects group by group, and within a group the
    // Read rows before the Write rows, each table in its own order. One
    // counting pass puts the rows in that order instead of scanning both
    // tables once per group. A row is numbered r (Read) or R + w (Write).
    std::array<int, BACnet_Image_Groups + 1> start{};
    for (int g : read_group)
        if (g >= 0)
            ++start[static_cast<size_t>(g) + 1];
    for (int g : write_group)
        if (g >= 0)
            ++start[static_cast<size_t>(g) + 1];
    for (int g = 0; g < BACnet_Image_Groups; ++g)
        start[static_cast<size_t>(g) + 1] += start[static_cast<size_t>(g)];
    std::vector<uint32_t> order(static_cast<size_t>(total));
    std::array<int, BACnet_Image_Groups + 1> next = start;
    for (size_t r = 0; r < read_rows.size(); ++r)
        if (read_group[r] >= 0)
            order[static_cast<size_t>(next[static_cast<size_t>(read_group[r])]++)] = static_cast<uint32_t>(r);
    for (size_t w = 0; w < write_rows.size(); ++w)
        if (write_group[w] >= 0)
            order[static_cast<size_t>(next[static_cast<size_t>(write_group[w])]++)] = R + static_cast<uint32_t>(w);

    for (int g = 0; g < BACnet_Image_Groups; ++g)
        for (int i = start[static_cast<size_t>(g)]; i < start[static_cast<size_t>(g) + 1]; ++i) {
            const uint32_t x = order[static_cast<size_t>(i)];
            if (x < R)
                fill(TBACnet_Table::Read, x, read_cells[x], 0, x + 1);
            else
                fill(TBACnet_Table::Write, x - R, write_cells[x - R], 1, x + 1);
            ++tables.Counts[g];
        }
    tables.Object_Count = j;
}

qsizetype Put_BACnet_Tables(const TBACnet_Tables& tables, qsizetype position, TBank_Buffer& bank)
{
    const int entries = BACnet_Image_Entries(tables.Desc_32_Chars);
    qsizetype p = position;
    for (int i = 0; i < entries; ++i) {
        const TBACnet_Object_Entry& e = tables.Entries[static_cast<size_t>(i)];
        using B = TBank_Buffer;
        uint8_t* r = bank.Record(p, BACnet_Entry_Size);
        B::Put_U32(r + 0, e.Position);
        B::Put_U16(r + 4, e.Eng_Unit);
        B::Put_U8(r + 6, e.Length);
        B::Put_U8(r + 7, e.Flags);
        B::Put_U32(r + 8, e.Mnemonic_Add);
        B::Put_U16(r + 12, e.Row_Number);
        B::Put_U8(r + 14, e.Bit);
        B::Put_U8(r + 15, 0);
        p += BACnet_Entry_Size;
    }
    bank.Copy(p, tables.Strings.data(), BACnet_Strings_Size);
    p += BACnet_Strings_Size;
    const qsizetype end = position + Bank3_Size;
    bank.Zero(p, end - p);
    return end;
}
