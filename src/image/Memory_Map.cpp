/*
 * Builds the text map of the gateway's Read and Write memories. Load_IEC_Memory_Values turns the
 * IEC 61850 client file into a flat list of values: variables first, then data-set members.
 * Memory_Occupancy combines one memory's BACnet rows with the values on that memory, giving
 * extents, byte use, markers and the unfed and unexposed flags. Memory_Map_Report prints both
 * occupancies, Read before Write, through Add_Memory_Lines. The project overload loads both files
 * and runs the same path, so the access window and the command line share these rules.
 */
#include "Memory_Map.h"

#include "BACnet_Access_File.h"
#include "Bank_Compiler.h"
#include "IEC_Client_File.h"
#include "Number_Text.h"

#include <algorithm>

namespace {

// The place of an IEC value from its two texts; Position -1 when it has none.
void Place_Value(const QString& position, const QString& start_bit, int size, TIEC_Memory_Value& v)
{
    // A value stays unplaced (Position -1) unless both texts pass. "12" with "" gives 12.0 and
    // "12" with "3" gives 12.3. "12" with "9", a negative Position, or a Position equal to size
    // all leave it untouched.
    int p = 0, b = 0;
    if (!Str_To_Int(position, p) || p < 0 || p >= size)
        return;
    if (!start_bit.isEmpty() && (!Str_To_Int(start_bit, b) || b < 0 || b > 7))
        return;
    v.Position = p;
    v.Bit = b;
}

QString Memory_Word(TBACnet_Table t)
{
    return t == TBACnet_Table::Read ? QStringLiteral("read") : QStringLiteral("write");
}

// A row with a bit names one bit; otherwise it names the byte range First..Last, both ends
// included.
QString Place_Text(const TBACnet_Extent& e)
{
    if (!e.Takes_Memory())
        return QStringLiteral("no place");
    if (e.Bit >= 0)
        return QStringLiteral("bit %1.%2").arg(e.First).arg(e.Bit);
    return QStringLiteral("bytes %1-%2").arg(e.First).arg(e.Last);
}

// "variable 4" or "data set 2 member 5", numbered from 1.
QString Value_Name(const TIEC_Memory_Value& v)
{
    if (v.Data_Set < 0)
        return QStringLiteral("variable %1").arg(v.Item + 1);
    return QStringLiteral("data set %1 member %2").arg(v.Data_Set + 1).arg(v.Item + 1);
}

// Per memory the lines come in a fixed order: one per row with a non-blank type, one per
// overlapping pair, one per IEC value, then the unfed rows, then the unexposed values. Rows and
// values are printed numbered from 1. Overlaps is only ever raised, so after the Write call it
// tells whether either memory had a pair.
void Add_Memory_Lines(const TMemory_Occupancy& m, const std::vector<TIEC_Memory_Value>& iec, TMemory_Map_Report& out)
{
    const QString word = Memory_Word(m.Memory);
    for (int r = 0; r < m.Rows(); ++r)
        if (!BACnet_Is_Blank(m.Types.at(r))) // a blank type is no object: nothing to place
            out.Lines << word + QStringLiteral(" row ") + QString::number(r + 1) + QLatin1Char(' ') +
                             Memory_Map_Quoted(m.Types.at(r)) + QLatin1Char(' ') + Memory_Map_Quoted(m.Names.at(r)) +
                             QLatin1Char(' ') + Place_Text(m.Extents[size_t(r)]);
    const std::vector<TBACnet_Overlap> pairs = BACnet_Overlap_Pairs(m.Extents);
    out.Overlaps = out.Overlaps || !pairs.empty();
    for (const TBACnet_Overlap& o : pairs)
        out.Lines << QStringLiteral("overlap %1 rows %2,%3 ").arg(word).arg(o.First_Row + 1).arg(o.Second_Row + 1) +
                         Place_Text(o.Shared);
    for (const int i : m.Values) {
        const TIEC_Memory_Value& v = iec[size_t(i)];
        const QString at =
            v.Placed() ? QStringLiteral("at %1.%2").arg(v.Position).arg(v.Bit) : QStringLiteral("no place");
        out.Lines << QStringLiteral("iec ") + word + QLatin1Char(' ') + Value_Name(v) + QLatin1Char(' ') +
                         Memory_Map_Quoted(v.Reference) + QLatin1Char(' ') + at;
    }
    // Unfed and Unexposed are only set for the Read memory, so the Write call adds no hint lines.
    for (int r = 0; r < m.Rows(); ++r)
        if (m.Unfed[size_t(r)])
            out.Lines << QStringLiteral("hint %1 row %2 unfed").arg(word).arg(r + 1);
    for (size_t k = 0; k < m.Values.size(); ++k)
        if (m.Unexposed[k])
            out.Lines << QStringLiteral("hint iec %1 ").arg(word) + Value_Name(iec[size_t(m.Values[k])]) +
                             QStringLiteral(" unexposed");
}

} // namespace

// Item counts variables across the whole file, and members from 0 within each data set. Data_Set
// counts every data set from 0, including one with no members. Every member goes to the Read
// memory, whatever its attributes.
bool Load_IEC_Memory_Values(const QString& path, std::vector<TIEC_Memory_Value>& values, int size)
{
    values.clear();
    TIEC_Client_File file;
    if (!Load_IEC_Client_File(path, file))
        return false;
    using A = TIEC_DA_Attr;
    using M = TIEC_Member_Attr;
    int item = 0;
    for (const TIEC_Variable_Row& row : file.Variables) {
        TIEC_Memory_Value v;
        // Only the exact text "Read" chooses the Read memory; "read", "R" or an empty cell all
        // give Write.
        v.Memory = row[A::ReadWrite] == QLatin1String("Read") ? TBACnet_Table::Read : TBACnet_Table::Write;
        v.Item = item++;
        v.Reference = IEC_Cell_Text(row[A::Reference]);
        Place_Value(row[A::Position], row[A::StartBit], size, v);
        values.push_back(std::move(v));
    }
    int data_set = 0;
    for (const TIEC_DataSet_Row& d : file.DataSets) {
        int k = 0;
        for (const TIEC_Member_Row& member : d.Members) {
            TIEC_Memory_Value v;
            v.Memory = TBACnet_Table::Read;
            v.Data_Set = data_set;
            v.Item = k++;
            v.Reference = IEC_Cell_Text(member[M::Reference]);
            Place_Value(member[M::Position], member[M::StartBit], size, v);
            values.push_back(std::move(v));
        }
        ++data_set;
    }
    return true;
}

int TMemory_Occupancy::Free_Bytes() const
{
    int n = 0;
    for (int b = 0; b < Use.Size; ++b)
        n += Use.Free(b);
    return n;
}

int TMemory_Occupancy::Overlapping_Rows() const
{
    const std::vector<bool> marks = BACnet_Overlap_Marks(Extents, Size);
    return int(std::count(marks.begin(), marks.end(), true));
}

TMemory_Occupancy Memory_Occupancy(TBACnet_Table t, const QList<TBACnet_Row>& rows,
                                   const std::vector<TIEC_Memory_Value>* iec, int size)
{
    TMemory_Occupancy m;
    m.Memory = t;
    // A negative size is taken as 0, so the tables below never get a negative length.
    m.Size = std::max(size, 0);
    m.Extents = BACnet_Table_Extents(t, rows, m.Size);
    const qsizetype n = qsizetype(m.Extents.size());
    m.Types.reserve(n);
    m.Names.reserve(n);
    for (qsizetype r = 0; r < n; ++r) {
        m.Types << rows[r][TBACnet_Field::Data_Type];
        m.Names << rows[r][TBACnet_Field::Mnemonic];
    }
    m.Use = BACnet_Memory_Use(m.Extents, m.Size);
    m.Unfed.assign(m.Extents.size(), false);
    if (!iec)
        return m;

    // Values starting before each byte, for the rows' look at their bytes.
    std::vector<int> starts_before(size_t(m.Size) + 1, 0);
    // For each value on this memory, starts_before[p + 1] is raised for a value placed at byte p.
    // The running sum below then turns each entry into the count of values starting before that
    // byte. Values with a Position at or past Size are listed, but they are neither counted nor
    // marked unexposed.
    for (size_t i = 0; i < iec->size(); ++i) {
        const TIEC_Memory_Value& v = (*iec)[i];
        if (v.Memory != t)
            continue;
        m.Values.push_back(int(i));
        m.Unexposed.push_back(t == TBACnet_Table::Read && v.Placed() && v.Position < m.Size &&
                              !m.Use.Covers(v.Position, v.Bit));
        if (v.Placed() && v.Position < m.Size)
            ++starts_before[size_t(v.Position) + 1];
    }
    if (t != TBACnet_Table::Read)
        return m;
    for (size_t b = 0; b < size_t(m.Size); ++b)
        starts_before[b + 1] += starts_before[b];
    // A row is unfed when no value starts in First..Last. With values at bytes 3 and 7, a row on
    // bytes 4-6 has starts_before[7] = 1 and starts_before[4] = 1, so it is unfed. A row on bytes
    // 3-4 has 1 against 0 and is fed. Rows reaching past Size are never flagged.
    for (size_t r = 0; r < m.Extents.size(); ++r) {
        const TBACnet_Extent& e = m.Extents[r];
        m.Unfed[r] =
            e.Takes_Memory() && e.Last < m.Size && starts_before[size_t(e.Last) + 1] == starts_before[size_t(e.First)];
    }
    return m;
}

// For example, a"b becomes "a""b" with the outer quotes added.
QString Memory_Map_Quoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

TMemory_Map_Report Memory_Map_Report(const TMemory_Occupancy& read, const TMemory_Occupancy& write,
                                     const std::vector<TIEC_Memory_Value>& iec)
{
    TMemory_Map_Report out;
    Add_Memory_Lines(read, iec, out);
    Add_Memory_Lines(write, iec, out);
    return out;
}

// The IEC list is passed even when its file is missing, so the hints are still worked out, against
// an empty list of values.
TMemory_Map_Report Memory_Map_Report(const QString& project_dir)
{
    const TProject_Files files = Project_Files_In(project_dir);
    TBACnet_Access tables;
    Load_BACnet_Access(files.BACnet_Slave_SetAccess, tables);
    std::vector<TIEC_Memory_Value> iec;
    Load_IEC_Memory_Values(files.IEC_61850_Client, iec);
    return Memory_Map_Report(Memory_Occupancy(TBACnet_Table::Read, tables.Read, &iec),
                             Memory_Occupancy(TBACnet_Table::Write, tables.Write, &iec), iec);
}
