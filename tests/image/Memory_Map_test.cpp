// Where values sit in the two BACnet memories: the rows' extents and the
// pairs that overlap, the IEC 61850 values read from the file, the hints,
// and the lines of "tessitor-cli map".
#include "BACnet_Test_Rows.h"
#include "Memory_Map.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

namespace {

using F = TBACnet_Field;
// Row turns a list of cell texts into a TBACnet_Row. As these tests use it, the cells are the Data
// Type, a second cell, the start byte, the bit and the Length, and in the report test two more
// cells, the last being the name the report quotes. Missing trailing cells are simply left out.
const auto Row = BACnet_Test_Row;
// Short names for the two memories. Every occupancy, extent and IEC value below belongs to one of
// them, and the same type name can be placed differently in each.
const TBACnet_Table R = TBACnet_Table::Read, W = TBACnet_Table::Write;

// An extent or a shared part as "tessitor-cli map" writes it.
std::string Place(const TBACnet_Extent& e)
{
    // A bit extent keeps its byte in First and its bit in Bit; a byte extent covers First..Last
    // inclusive. So a 4-byte value at byte 0 prints "bytes 0-3", and a shared single byte prints
    // "bytes 9-9".
    if (!e.Takes_Memory())
        return "no place";
    if (e.Bit >= 0)
        return "bit " + std::to_string(e.First) + "." + std::to_string(e.Bit);
    return "bytes " + std::to_string(e.First) + "-" + std::to_string(e.Last);
}

// Each case feeds rows to Memory_Occupancy and checks three things against one expected list: the
// extent of each row, the pairs BACnet_Overlap_Pairs reports, and the overlap mark of every row.
TEST(Memory_Map, Rows_Give_Extents_And_Overlapping_Pairs)
{
    struct TCase
    {
        const char* Name;
        TBACnet_Table Table;
        QList<TBACnet_Row> Rows;
        std::vector<std::string> Extents;
        // Pairs use 1-based row numbers with the lower row first, and Place prints the shared
        // part. For example, rows 2 (8 bytes from 2, so 2-9) and 3 (2 bytes from 9, so 9-10) share
        // "bytes 9-9".
        std::vector<std::string> Pairs; // "rows 1,2 bytes 3-4", rows from 1
    };
    // The memory holds 1500 bytes, which makes 1499 its last byte. A value that runs past the end
    // is cut to 1499, but a start of 1500 has no place. "Binary Out" takes a bit only in the Write
    // table; in the Read table it is a plain byte range. A binary row with a blank Length still
    // takes its bit, while a binary row with a blank bit, a bit of 8, a Length of 0 or "x", a
    // start of -1 or " 0" has no place.
    const TCase cases[] = {
        {"adjacent values do not overlap",
         R,
         {Row({"Analog Input", "1", "0", "", "4"}), Row({"Analog Input", "1", "4", "", "4"})},
         {"bytes 0-3", "bytes 4-7"},
         {}},
        {"bytes meeting: the shared bytes",
         R,
         {Row({"Analog Input", "1", "0", "", "4"}), Row({"Large Analog Value", "1", "2", "", "8"}),
          Row({"Analog Input", "1", "9", "", "2"})},
         {"bytes 0-3", "bytes 2-9", "bytes 9-10"},
         {"rows 1,2 bytes 2-3", "rows 2,3 bytes 9-9"}},
        {"the same bit twice; another bit of the byte is apart",
         R,
         {Row({"Binary Input", "1", "10", "3", "1"}), Row({"Binary Input", "1", "10", "4", "1"}),
          Row({"Binary Value", "1", "10", "3", "1"})},
         {"bit 10.3", "bit 10.4", "bit 10.3"},
         {"rows 1,3 bit 10.3"}},
        {"a bit inside a multi-byte value, and one just past it",
         R,
         {Row({"Binary Input", "1", "11", "7", "1"}), Row({"Analog Value", "1", "10", "", "2"}),
          Row({"Binary Input", "1", "12", "0", "1"})},
         {"bit 11.7", "bytes 10-11", "bit 12.0"},
         {"rows 1,2 bit 11.7"}},
        {"a value past the memory's end is cut there",
         R,
         {Row({"Integer Value", "1", "1498", "", "100"}), Row({"Binary Input", "1", "1499", "1", ""})},
         {"bytes 1498-1499", "bit 1499.1"},
         {"rows 1,2 bit 1499.1"}},
        {"rows whose place cannot be told",
         R,
         {Row({"Analog Input", "1", "", "", "4"}), Row({"Analog Input", "1", "0", "", "0"}),
          Row({"Binary Input", "1", "0", "", "1"}), Row({"Analog Input", "1", "1500", "", "4"}),
          Row({"Analog Input", "1", "0", "", "x"}), Row({"Analog Input", "1", "-1", "", "2"}),
          Row({"Binary Input", "1", "0", "8", "1"}), Row({"Analog Input", "1", " 0", "", "4"})},
         {"no place", "no place", "no place", "no place", "no place", "no place", "no place", "no place"},
         {}},
        {"only the table's exact binary names take a bit",
         R,
         {Row({"Binary Out", "1", "5", "0", "2"}), Row({"binary input", "1", "6", "1", "1"}),
          Row({"Binary Input ", "1", "6", "1", "1"})},
         {"bytes 5-6", "bytes 6-6", "bytes 6-6"},
         {"rows 1,2 bytes 6-6", "rows 1,3 bytes 6-6", "rows 2,3 bytes 6-6"}},
        {"a binary type's Length is not used; numbers are decimal",
         W,
         {Row({"Binary Out", "1", "005", "0", "8"}), Row({"Analog Out", "1", "6", "", "1"})},
         {"bit 5.0", "bytes 6-6"},
         {}},
        {"a blank Data Type is no object; the rows after it are",
         R,
         {Row({"Analog Input", "1", "0", "", "4"}), Row({" ", "1", "0", "", "4"}),
          Row({"Analog Input", "1", "0", "", "4"})},
         {"bytes 0-3", "no place", "bytes 0-3"},
         {"rows 1,3 bytes 0-3"}},
    };
    // SCOPED_TRACE puts the case name on every failure inside the loop, so a failing expectation
    // names its case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // With no IEC values (nullptr), only the extents matter here; the hints test below shows
        // that this null side produces no hints.
        const TMemory_Occupancy m = Memory_Occupancy(c.Table, c.Rows, nullptr);
        std::vector<std::string> extents;
        for (const TBACnet_Extent& e : m.Extents)
            extents.push_back(Place(e));
        EXPECT_EQ(extents, c.Extents);
        std::vector<std::string> pairs;
        for (const TBACnet_Overlap& o : BACnet_Overlap_Pairs(m.Extents))
            pairs.push_back("rows " + std::to_string(o.First_Row + 1) + "," + std::to_string(o.Second_Row + 1) + " " +
                            Place(o.Shared));
        EXPECT_EQ(pairs, c.Pairs);
        // The overlap marks of the grids say the same.
        const std::vector<bool> marks = BACnet_Overlap_Marks(m.Extents);
        // A row is expected to be marked exactly when its number appears in some pair string. "
        // r," matches it as the first row and ",r " as the second. The delimiters keep row 1 from
        // matching inside "11" or "21".
        for (size_t r = 0; r < marks.size(); ++r) {
            const bool paired = std::any_of(pairs.begin(), pairs.end(), [&](const std::string& p) {
                return p.find(" " + std::to_string(r + 1) + ",") != std::string::npos ||
                       p.find("," + std::to_string(r + 1) + " ") != std::string::npos;
            });
            EXPECT_EQ(marks[r], paired) << "row " << r + 1;
        }
    }
}

// The pair list, the marks and the shared bytes of the map against a plain
// test of every pair, over random crowded tables.
TEST(Memory_Map, Pairs_And_Marks_Agree_With_Every_Pair_Tested)
{
    // A fixed seed makes every round the same on each run, so a failing round number can be
    // reproduced.
    std::mt19937 random(1234);
    const char* types[] = {"Analog Input", "Binary Input", "Large Analog Value", "Binary Value", "Octet String"};
    for (int round = 0; round < 40; ++round) {
        std::vector<TBACnet_Extent> extents;
        // Sixty extents in a 40-byte memory crowd it on purpose. Starts range over 0-39, bits over
        // 0-8 and lengths over 0-5, so some draws (bit 8, Length 0) give extents with no place.
        for (int i = 0; i < 60; ++i) {
            const char* type = types[random() % 5];
            extents.push_back(BACnet_Row_Extent(R, QString::fromLatin1(type), QString::number(random() % 40),
                                                QString::number(random() % 9), QString::number(random() % 6), 40));
        }
        std::vector<TBACnet_Overlap> expected;
        // The reference is a plain check of every pair a<b, built in the same order the function
        // is expected to return: ascending by first row, then by second.
        for (int a = 0; a < int(extents.size()); ++a)
            for (int b = a + 1; b < int(extents.size()); ++b)
                if (BACnet_Extents_Overlap(extents[size_t(a)], extents[size_t(b)]))
                    expected.push_back({a, b, BACnet_Shared_Extent(extents[size_t(a)], extents[size_t(b)])});
        // ASSERT rather than EXPECT, because the mark and byte checks below use this expected list
        // as their truth.
        ASSERT_EQ(BACnet_Overlap_Pairs(extents), expected) << "round " << round;

        // Here the memory size (40) is given explicitly to both the marks and the byte-use calls,
        // to match the size the extents were built with.
        const std::vector<bool> marks = BACnet_Overlap_Marks(extents, 40);
        const TBACnet_Memory_Use use = BACnet_Memory_Use(extents, 40);
        for (size_t i = 0; i < extents.size(); ++i) {
            const bool paired = std::any_of(expected.begin(), expected.end(), [&](const TBACnet_Overlap& o) {
                return size_t(o.First_Row) == i || size_t(o.Second_Row) == i;
            });
            EXPECT_EQ(marks[i], paired) << "round " << round << " row " << i;
        }
        // A byte is drawn shared exactly where some pair shares memory.
        for (int b = 0; b < 40; ++b) {
            const bool shared = std::any_of(expected.begin(), expected.end(), [&](const TBACnet_Overlap& o) {
                return o.Shared.First <= b && b <= o.Shared.Last;
            });
            EXPECT_EQ(use.Byte_Shared(b), shared) << "round " << round << " byte " << b;
        }
    }
}

// Each DA_Item under List_DA_Selected is a variable (Data_Set -1); each DataSet_DA_Item belongs to
// its DataSet_Item, by order. Every Index attribute is "0", yet the expected Item numbers count 0,
// 1, 2, … by position in the file, so Item comes from order, not from Index. Position "007" reads
// as 7; Position 1500, or StartBit 8, leaves the value unplaced.
const char* const Iec_File =
    "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>"
    "<DA_Item Index=\"0\" bType=\"FLOAT32\" fc=\"MX\" Reference=\"LD0/MMXU1.TotW.mag.f\" IPAddress=\"\" Port=\"\" "
    "OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"12\" StartBit=\"\" ReadWrite=\"Read\" "
    "Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"
    "<DA_Item Index=\"0\" bType=\"BOOLEAN\" fc=\"CO\" Reference=\"LD0/CSWI1.Pos.Oper.ctlVal\" IPAddress=\"\" Port=\"\" "
    "OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"007\" StartBit=\"3\" ReadWrite=\"Write\" "
    "Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"
    "<DA_Item Index=\"0\" bType=\"INT32\" fc=\"ST\" Reference=\"A &quot;quoted&quot; one\" IPAddress=\"\" "
    "Port=\"\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"20\" StartBit=\"0\" "
    "ReadWrite=\"read\" Convertion=\"\" MoltFact=\"\" Mnemonic=\"\"/>"
    "<DA_Item Index=\"0\" bType=\"INT32\" fc=\"ST\" Reference=\"X\" IPAddress=\"\" Port=\"\" OnChange=\"N\" "
    "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"1500\" StartBit=\"\" ReadWrite=\"Read\" Convertion=\"\" "
    "MoltFact=\"\" Mnemonic=\"\"/>"
    "</List_DA_Selected><List_DataSet_Selected>"
    "<DataSet_Item Index=\"0\" Reference=\"LD0/LLN0.DS1\" GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" Port=\"\" "
    "Time=\"\" Mnemonic=\"\"><DataSet_List_DAs>"
    "<DataSet_DA_Item bType=\"BOOLEAN\" Reference=\"LD0/XCBR1.Pos.stVal\" Position=\"30\" StartBit=\"4\"/>"
    "<DataSet_DA_Item bType=\"BOOLEAN\" Reference=\"LD0/XCBR2.Pos.stVal\" Position=\"30\" StartBit=\"8\"/>"
    "<DataSet_DA_Item Reference=\"no type\"/>"
    "</DataSet_List_DAs></DataSet_Item>"
    "<DataSet_Item Index=\"0\" Reference=\"LD0/LLN0.DS2\" GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" Port=\"\" "
    "Time=\"\" Mnemonic=\"\"><DataSet_List_DAs>"
    "<DataSet_DA_Item bType=\"FLOAT32\" Reference=\"LD0/MMXU2.Hz.mag.f\" Position=\"40\" StartBit=\"\"/>"
    "<DataSet_DA_Item bType=\"FLOAT32\" Reference=\"\xEF\xBB\xBFLD0/MMXU2.A\" Position=\"\xEF\xBB\xBF\x34\x31\"/>"
    "</DataSet_List_DAs></DataSet_Item>"
    "</List_DataSet_Selected></IEC_68850_Client><!--SW_VERSION = 1.001-->";

TEST(Memory_Map, IEC_Values_Are_Read_As_The_File_Stores_Them)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IEC_61850_Client.xml"));
    // The vector is filled before the failed load, so checking it is empty afterwards shows that a
    // missing file clears the output as well as returning false.
    std::vector<TIEC_Memory_Value> values{TIEC_Memory_Value{}};
    EXPECT_FALSE(Load_IEC_Memory_Values(path, values));
    EXPECT_TRUE(values.empty());

    Write_Test_File(path, Iec_File);
    ASSERT_TRUE(Load_IEC_Memory_Values(path, values));
    struct TExpected
    {
        TBACnet_Table Memory;
        int Data_Set, Item;
        const char* Reference;
        int Position, Bit;
    };
    const TExpected expected[] = {
        {R, -1, 0, "LD0/MMXU1.TotW.mag.f", 12, 0}, // an empty Start Bit is bit 0
        {W, -1, 1, "LD0/CSWI1.Pos.Oper.ctlVal", 7, 3},
        {W, -1, 2, "A \"quoted\" one", 20, 0}, // only "Read" reads
        {R, -1, 3, "X", -1, 0},                // outside the memory
        {R, 0, 0, "LD0/XCBR1.Pos.stVal", 30, 4},
        {R, 0, 1, "LD0/XCBR2.Pos.stVal", -1, 0}, // no bit 8
        {R, 0, 2, "no type", -1, 0},             // members as stored, attributes or not
        {R, 1, 0, "LD0/MMXU2.Hz.mag.f", 40, 0},
        {R, 1, 1, "LD0/MMXU2.A", -1, 0}, // a leading U+FEFF: not in the name (as in the image), and no number
    };
    ASSERT_EQ(values.size(), std::size(expected));
    for (size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i].Memory, expected[i].Memory);
        EXPECT_EQ(values[i].Data_Set, expected[i].Data_Set);
        EXPECT_EQ(values[i].Item, expected[i].Item);
        EXPECT_EQ(values[i].Reference, QString::fromUtf8(expected[i].Reference));
        EXPECT_EQ(values[i].Position, expected[i].Position);
        // Bit is compared only for placed values; for an unplaced value (Position -1) the test
        // leaves Bit unchecked.
        if (values[i].Placed()) {
            EXPECT_EQ(values[i].Bit, expected[i].Bit);
        }
    }

    // A file that exists but is cut short throws TTessitor_Error. A missing file, above, only
    // returns false.
    Write_Test_File(path, "<IEC_68850_Client><List_ICD_Files/>");
    EXPECT_THROW(Load_IEC_Memory_Values(path, values), TTessitor_Error);
}

// Builds an IEC value with just its memory, byte and bit. Reference, Data_Set and Item keep their
// defaults unless a test sets them afterwards.
TIEC_Memory_Value Value(TBACnet_Table memory, int position, int bit)
{
    TIEC_Memory_Value v;
    v.Memory = memory;
    v.Position = position;
    v.Bit = bit;
    return v;
}

TEST(Memory_Map, Hints_Name_Unfed_Objects_And_Unexposed_Values)
{
    // A row is fed when some IEC value starts inside it: inside its bytes for a byte row, or
    // inside its byte for a bit row. A value starting before the row's first byte does not feed
    // it.
    const QList<TBACnet_Row> rows = {
        Row({"Analog Input", "1", "12", "", "4"}),  // fed by the value at 14.0
        Row({"Analog Input", "1", "20", "", "4"}),  // the value at 19 starts before it: unfed
        Row({"Binary Input", "1", "30", "3", "1"}), // fed by a value starting in its byte
        Row({"Analog Input", "1", "", "", "4"}),    // no place: no hint
    };
    const std::vector<TIEC_Memory_Value> values = {
        Value(R, 14, 0), Value(R, 19, 0), Value(R, 30, 4),
        Value(R, 30, 3), Value(W, 12, 0), // the Write memory's: neither feeds nor is unexposed here
        Value(R, -1, 0),                  // no place: no hint
        Value(R, 40, 7),
    };
    const TMemory_Occupancy read = Memory_Occupancy(R, rows, &values);
    EXPECT_EQ(read.Unfed, std::vector<bool>({false, true, false, false}));
    // Values lists indexes into the input vector, keeping only this memory's values, in input
    // order. Unplaced index 5 is kept, and Write index 4 is dropped.
    EXPECT_EQ(read.Values, std::vector<int>({0, 1, 2, 3, 5, 6}));
    // Unexposed goes along Values. 19.0 and 40.7 lie in no row, and 30.4 sits in row 3's byte but
    // not on its bit 3, so all three are unexposed. 14.0 and 30.3 lie in a row, so they are not;
    // the unplaced value is not flagged.
    EXPECT_EQ(read.Unexposed, std::vector<bool>({false, true, true, false, false, true}));

    // The Write memory has neither hint; an unknown IEC side gives none.
    const TMemory_Occupancy write = Memory_Occupancy(W, rows, &values);
    EXPECT_EQ(write.Values, std::vector<int>({4}));
    EXPECT_EQ(write.Unexposed, std::vector<bool>({false}));
    EXPECT_EQ(write.Unfed, std::vector<bool>(4, false));
    const TMemory_Occupancy unknown = Memory_Occupancy(R, rows, nullptr);
    EXPECT_EQ(unknown.Unfed, std::vector<bool>(4, false));
    EXPECT_TRUE(unknown.Values.empty());
    // A memory with no IEC value at all: every placed object is unfed.
    const std::vector<TIEC_Memory_Value> none;
    // With an empty IEC side, rather than a null one, every row that has a place is unfed, and the
    // unplaced fourth row still gets no hint.
    EXPECT_EQ(Memory_Occupancy(R, rows, &none).Unfed, std::vector<bool>({true, true, true, false}));

    // Rows 1 and 2 take 4 bytes each. The bit row takes its whole byte 30. The unplaced row takes
    // nothing. So the count is 1500 - 9 = 1491.
    EXPECT_EQ(read.Free_Bytes(), 1500 - 8 - 1);
    EXPECT_EQ(read.Overlapping_Rows(), 0);
}

TEST(Memory_Map, Report_Lines)
{
    // Row 2's type has a trailing space and its start is "007", yet as a byte type it is still
    // placed at 7-8. Row 6 at 13 shares byte 13 with row 1 (12-15), and rows 3 and 5 share bit
    // 20.3.
    const QList<TBACnet_Row> read_rows = {
        Row({"Analog Input", "62", "12", "", "4", "N", "Boiler_T"}),
        Row({"Analog Input ", "62", "007", "", "2", "N", "Say \"hi\""}),
        Row({"Binary Input", "95", "20", "3", "1", "N", "Pump_On"}),
        Row({"Analog Input", "62", "x", "", "4", "N", "X"}),
        Row({"Binary Value", "95", "20", "3", "1", "N", ""}),
        Row({"Analog Input", "62", "13", "", "1", "N", "Y"}),
    };
    const QList<TBACnet_Row> write_rows = {Row({"Analog Out", "62", "0", "", "4", "N", "SP"})};
    // The values are placed: read 12.0, write 2.0, read 1400.0 and one unplaced read value. Their
    // fields are set below so the report can number them. Data_Set 1 and Item 4 print as data set
    // 2 member 5, and Item 3 with no data set prints as variable 4.
    std::vector<TIEC_Memory_Value> values = {Value(R, 12, 0), Value(W, 2, 0), Value(R, 1400, 0), Value(R, -1, 0)};
    values[0].Reference = QStringLiteral("LD0/MMXU1.TotW.mag.f");
    values[2].Data_Set = 1;
    values[2].Item = 4;
    values[2].Reference = QStringLiteral("Q\"R");
    values[3].Item = 3;
    values[1].Item = 1;
    const TMemory_Map_Report report =
        Memory_Map_Report(Memory_Occupancy(R, read_rows, &values), Memory_Occupancy(W, write_rows, &values), values);
    // The read section comes first: rows, then overlap pairs, then IEC values, then hints. The
    // write section follows in the same order. Texts are quoted with inner quotes doubled (Say
    // "hi" becomes "Say ""hi"""). Row 1 is fed by the value at 12.0, which starts on its first
    // byte, so it gets no hint; row 4 has no place, so it gets none either.
    const QStringList expected = {
        "read row 1 \"Analog Input\" \"Boiler_T\" bytes 12-15",
        "read row 2 \"Analog Input \" \"Say \"\"hi\"\"\" bytes 7-8",
        "read row 3 \"Binary Input\" \"Pump_On\" bit 20.3",
        "read row 4 \"Analog Input\" \"X\" no place",
        "read row 5 \"Binary Value\" \"\" bit 20.3",
        "read row 6 \"Analog Input\" \"Y\" bytes 13-13",
        "overlap read rows 1,6 bytes 13-13",
        "overlap read rows 3,5 bit 20.3",
        "iec read variable 1 \"LD0/MMXU1.TotW.mag.f\" at 12.0",
        "iec read data set 2 member 5 \"Q\"\"R\" at 1400.0",
        "iec read variable 4 \"\" no place",
        "hint read row 2 unfed",
        "hint read row 3 unfed",
        "hint read row 5 unfed",
        "hint read row 6 unfed", // the value at 12 starts before its byte
        "hint iec read data set 2 member 5 unexposed",
        "write row 1 \"Analog Out\" \"SP\" bytes 0-3",
        "iec write variable 2 \"\" at 2.0",
    };
    EXPECT_EQ(report.Lines, expected);
    // Overlaps is true because the read memory has overlapping pairs; the write side has none.
    EXPECT_TRUE(report.Overlaps);
}

} // namespace
