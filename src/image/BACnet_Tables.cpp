/*
 * Fills the BACnet object table of bank 3 from the rows of the access file, then writes it into a
 * bank buffer. Load_BACnet_Tables expects tables already sized by Clear_BACnet_Tables: it
 * classifies every Read and Write row into an image group, checks the counts against the layout,
 * and fills entries and the name area group by group. Put_BACnet_Tables then serializes exactly
 * the layout's entry count, the whole name area and the padding. Rows whose type has no group take
 * no entry but still count in the row numbers.
 */
#include "BACnet_Tables.h"

#include "BACnet_Access_File.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <cstring>

namespace {

using F = TBACnet_Field;

// Names a row for error messages; r is zero-based and shown one-based, so the third Read row reads
// "file, <element> row 3 (<type> "<mnemonic>")".
QString Row_Name(const QString& file, TBACnet_Table t, qsizetype r, const TBACnet_Row& row)
{
    return QStringLiteral("%1, %2 row %3 (%4 \"%5\")")
        .arg(file, QLatin1String(BACnet_Table_Element(t)))
        .arg(r + 1)
        .arg(row[F::Data_Type], row[F::Mnemonic]);
}

// Converts a mandatory numeric field, throwing with the row and the field name when Str_To_Int
// rejects the text.
int Required_Int(const QString& file, TBACnet_Table t, qsizetype r, const TBACnet_Row& row, F field)
{
    int v = 0;
    if (!Str_To_Int(row[field], v))
        throw TTessitor_Error(QStringLiteral("%1: %2 \"%3\" is not an integer.")
                                  .arg(Row_Name(file, t, r, row), QLatin1String(BACnet_Field_Name(field)), row[field]));
    return v;
}

} // namespace

// Entries get all 2048 slots whatever the layout, so Load_BACnet_Tables can index them up to
// either layout's limit.
void Clear_BACnet_Tables(TBACnet_Tables& tables)
{
    tables.Desc_32_Chars = false;
    tables.Entries.assign(BACnet_Table_Entries, TBACnet_Object_Entry());
    tables.Strings.assign(BACnet_Strings_Size, 0);
    tables.Object_Count = 0;
    tables.Counts.fill(0);
}

// Desc_32_Chars is set before anything can fail, so even a run that returns early records the
// layout asked for.
void Load_BACnet_Tables(const QString& path, uint32_t base, bool desc_32, TBACnet_Tables& tables)
{
    tables.Desc_32_Chars = desc_32;
    const int entries = BACnet_Image_Entries(desc_32);
    // Names follow the entries: with 16-character names 2047 × 16 = 32752 bytes of entries, so
    // from base 0xA0000 the name area starts at 0xA7FF0.
    const uint32_t string_base = base + static_cast<uint32_t>(BACnet_Entry_Size * entries);

    TBACnet_Access access;
    // When Load_BACnet_Access reports false the entries stay as the caller left them and no object
    // is added.
    if (!Load_BACnet_Access(path, access))
        return;
    const QString file = QDir::toNativeSeparators(path);

    // Each row's image group, once; -1 for a type the image does not know.
    std::array<std::vector<int>, 2> groups;
    int total = 0;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write})
        for (const TBACnet_Row& row : access.Rows(t)) {
            groups[size_t(t)].push_back(BACnet_Image_Group(row[F::Data_Type]));
            // Only rows of a known type count towards the entry limit checked just below.
            total += groups[size_t(t)].back() >= 0;
        }
    if (total > entries)
        throw TTessitor_Error(QStringLiteral("%1: %2 BACnet objects; the image holds at most %3 with names of up to "
                                             "%4 characters.")
                                  .arg(file)
                                  .arg(total)
                                  .arg(entries)
                                  .arg(BACnet_Name_Chars(desc_32)));
    // Row_Number is a u16 counted over both tables, unmatched rows included.
    const qsizetype read_rows = access.Read.size();
    if (read_rows + access.Write.size() > 65535)
        throw TTessitor_Error(QStringLiteral("%1: %2 rows; the image numbers at most 65535.")
                                  .arg(file)
                                  .arg(read_rows + access.Write.size()));

    // j is the next entry to fill; k is the next free byte of the name area.
    int j = 0;
    qsizetype k = 1; // byte 0 stays the empty name
    const auto fill = [&](TBACnet_Table t, qsizetype r, uint8_t write_flag, qsizetype row_number) {
        const TBACnet_Row& row = access.Rows(t)[r];
        TBACnet_Object_Entry& e = tables.Entries[static_cast<size_t>(j)];
        e.Eng_Unit = static_cast<uint16_t>(Required_Int(file, t, r, row, F::Eng_Unit));
        e.Position = static_cast<uint32_t>(Required_Int(file, t, r, row, F::Position));
        // Unlike the fields read through Required_Int, a Bit that is not an integer is taken as 0.
        e.Bit = static_cast<uint8_t>(Str_To_Int_Def(row[F::Bit], 0));
        e.Length = static_cast<uint8_t>(Required_Int(file, t, r, row, F::Length));
        const std::string name = Image_Text(BACnet_Object_Name(row[F::Mnemonic], desc_32));
        if (name.empty()) {
            // An empty name points at byte 0 of the area, which Clear_BACnet_Tables zeroed and k
            // never reaches.
            e.Mnemonic_Add = string_base;
        } else {
            const qsizetype n = static_cast<qsizetype>(name.size());
            if (k + n + 1 > BACnet_Strings_Size) // cannot happen within the entry limit; never pass the area
                throw TTessitor_Error(QStringLiteral("%1: the object names do not fit the %2-byte name area.")
                                          .arg(Row_Name(file, t, r, row))
                                          .arg(BACnet_Strings_Size));
            // Example: a first name "AI1" takes bytes 1 to 3, its terminator byte 4, gets
            // Mnemonic_Add string_base + 1, and leaves k at 5.
            e.Mnemonic_Add = string_base + static_cast<uint32_t>(k);
            std::memcpy(tables.Strings.data() + k, name.data(), name.size());
            tables.Strings[static_cast<size_t>(k + n)] = 0;
            k += n + 1;
        }
        // A Write row with Swap "Y" gets flags 1 | 2 = 3; a Read row without swap gets 0.
        e.Flags = static_cast<uint8_t>(write_flag | (row[F::Swap] == QLatin1String("Y") ? 2 : 0));
        e.Row_Number = static_cast<uint16_t>(row_number);
        ++j;
    };

    // The image gathers the objects group by group, and within a group the
    // Read rows before the Write rows, each table in its own order. Rows are
    // numbered over both tables, Read first.
    for (int g = 0; g < BACnet_Image_Groups; ++g) {
        for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
            const std::vector<int>& group = groups[size_t(t)];
            const bool write = t == TBACnet_Table::Write;
            for (size_t r = 0; r < group.size(); ++r)
                if (group[r] == g) {
                    // With 3 Read rows, Write row index 1 is numbered 3 + 1 + 1 = 5; rows of
                    // unknown type are skipped here but keep their numbers.
                    fill(t, qsizetype(r), write ? 1 : 0, (write ? read_rows : 0) + qsizetype(r) + 1);
                    ++tables.Counts[size_t(g)];
                }
        }
    }
    tables.Object_Count = j;
}

// The bank must hold position + 67584 bytes, or a write throws through Overrun.
qsizetype Put_BACnet_Tables(const TBACnet_Tables& tables, qsizetype position, TBank_Buffer& bank)
{
    const int entries = BACnet_Image_Entries(tables.Desc_32_Chars);
    qsizetype p = position;
    for (int i = 0; i < entries; ++i) {
        const TBACnet_Object_Entry& e = tables.Entries[static_cast<size_t>(i)];
        using B = TBank_Buffer;
        // Each 16-byte entry is bounds-checked once, then filled at fixed offsets; byte 15 is
        // always zero.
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
    // Pads up to the fixed bank size: 32752 + 34816 = 67568 leaves 16 bytes with 2047 entries, and
    // 16400 bytes with 1023.
    bank.Zero(p, end - p);
    return end;
}
