// Bank 3, the BACnet object table: group order, entries, names, counts in
// bank 1, both layouts, and the rows that must stop the compilation.
#include "Bank_Test_Support.h"

namespace {

// Entry i of bank 3 as its 16 bytes.
TBytes Entry(uint32_t position, uint16_t unit, uint8_t length, uint8_t flags, uint32_t name, uint16_t row, uint8_t bit)
{
    // Little-endian fields in order: position (4 bytes), unit (2), length, flags, name address
    // (4), row (2), bit, then a zero byte, 16 bytes in all; the name address sits at offset 8.
    TBytes e = LE32(position);
    for (uint8_t b : LE16(unit))
        e.push_back(b);
    e.push_back(length);
    e.push_back(flags);
    for (uint8_t b : LE32(name))
        e.push_back(b);
    for (uint8_t b : LE16(row))
        e.push_back(b);
    e.push_back(bit);
    e.push_back(0);
    return e;
}

// ip_16, 16-character names: Read rows 1 AI, 2 BI, 3 "Analog Input " (no
// type), 4 octet string, 5 DateTime Value; Write rows 6 Analog Out, 7 analog input.
TEST(Bank_BACnet_Tables, Short_Names_Layout)
{
    TBank_Compiler c;
    const TCompile_Summary s = c.Compile_Image(Project_Files_In(Image_Fixture(QStringLiteral("ip_16"))));
    EXPECT_FALSE(s.Desc_32_Chars);
    // Seven rows give six objects, since row 3 has no type and gets no entry.
    EXPECT_EQ(s.Object_Count, 6);
    ASSERT_EQ(c.Bank(3).size(), 67584);
    // Entries are grouped by type, not by file row: the Write row 7 analog input sits second.
    // Flags are 1 for the unswapped Write rows and 2 or 3 where swap is set; the lower-case y of
    // row 7 leaves it at 1. A name address is 0xA0000 plus the name's offset in bank 3. After 2047
    // entries (0x7FF0 bytes) one zero byte serves every empty name, then names follow packed, each
    // its cut text plus a zero: 0x7FF0 + 1, + 17 = 18, + 16 = 34, + 9 = 43, + 5 = 48, + 8 = 56.
    // Characters keep only their low byte.
    Expect_Facts(c,
                 {
                     {3, 0x00, Entry(100, 62, 4, 0, 0xA7FF1, 1, 0), "analog input, first name"},
                     {3, 0x10, Entry(4, 0, 2, 1, 0xA8002, 7, 0), "lower-case analog input of Write, Swap y"},
                     {3, 0x20, Entry(0xFFFFFFFF, 4464, 4, 3, 0xA8012, 6, 0), "analog out, Swap Y: flags 3"},
                     {3, 0x30, Entry(7, 95, 1, 0, 0xA801B, 2, 5), "binary input, bit 5"},
                     {3, 0x40, Entry(200, 95, 8, 0, 0xA8020, 5, 9), "date-time value"},
                     {3, 0x50, Entry(1499, 95, 1, 2, 0xA7FF0, 4, 0), "octet string, empty name, swap"},
                     {3, 0x60, TBytes(16, 0), "no seventh entry"},
                     {3, 0x7FF0, {0}, "string byte 0"},
                     {3, 0x7FF1, Sz("Temperature of t"), "name cut to 16"},
                     {3, 0x7FF0 + 18, Sz("lower case type"), "next name at byte 18"},
                     {3, 0x7FF0 + 34, Sz("Setpoint"), "name"},
                     {3, 0x7FF0 + 43, Sz("Pump"), "name"},
                     {3, 0x7FF0 + 48, {'Z', 'e', 'i', 't', ' ', 0xA9, 0xB0, 0}, "low 8 bits of \"Zeit \u03A9\u00B0\""},
                     {1, 0x138, LE32(2), "ANALOG INPUT count"},
                     {1, 0x13C, LE32(1), "ANALOG OUT count"},
                     {1, 0x144, LE32(1), "BINARY INPUT count"},
                     {1, 0x154, LE32(1), "DATETIME VALUE count"},
                     {1, 0x140, LE32(0), "ANALOG VALUE count"},
                     {1, 0x700, LE32(1), "Count_Octet_String"},
                 });
    // The six entries end at 0x60, and the last name's zero ends at 0x7FF0 + 56; everything
    // outside those must be zero.
    EXPECT_TRUE(All_Zero(c.Bank(3), 0x60, 0x7FF0));
    EXPECT_TRUE(All_Zero(c.Bank(3), 0x7FF0 + 56, 67584));
}

// mstp_32, 32-character names: Read 1 Multi State Value (40-character name),
// 2 CharacterString Value (no name), 3 Binary Value "über"; Write 4 Access Door.
TEST(Bank_BACnet_Tables, Long_Names_Layout)
{
    TBank_Compiler c;
    const TCompile_Summary s = c.Compile_Image(Project_Files_In(Image_Fixture(QStringLiteral("mstp_32"))));
    EXPECT_TRUE(s.Desc_32_Chars);
    // With 32-character names the entry area holds 1023 entries, 0x3FF0 bytes, yet bank 3 keeps
    // its 67584 bytes.
    ASSERT_EQ(c.Bank(3).size(), 67584);
    // The same packing from 0x3FF0: the 40-character name cut to 32 plus its zero ends at 34,
    // "über" with ü as the single byte 0xFC ends at 39, "Door" at 44.
    Expect_Facts(c, {
                        {3, 0x00, Entry(10, 95, 50, 0, 0xA3FF0, 2, 0), "characterstring value, empty name"},
                        {3, 0x10, Entry(0, 95, 2, 0, 0xA3FF1, 1, 0), "multi state value"},
                        {3, 0x20, Entry(3, 95, 1, 0, 0xA4012, 3, 5), "binary value"},
                        {3, 0x30, Entry(9, 95, 1, 3, 0xA4017, 4, 0), "access door, write + swap"},
                        {3, 0x3FF1, Sz("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef"), "name cut to 32"},
                        {3, 0x3FF0 + 34, {0xFC, 'b', 'e', 'r', 0}, "\u00FCber"},
                        {3, 0x3FF0 + 39, Sz("Door"), "name"},
                        {1, 0x15C, LE32(1), "CHARACTERSTRING VALUE count"},
                        {1, 0x16C, LE32(1), "MULTI STATE VALUE count"},
                        {1, 0x14C, LE32(1), "BINARY VALUE count"},
                        {1, 0x178, LE32(1), "ACCESS DOOR count"},
                    });
    EXPECT_TRUE(All_Zero(c.Bank(3), 0x40, 0x3FF0));       // entries 4..1022
    EXPECT_TRUE(All_Zero(c.Bank(3), 0x3FF0 + 44, 67584)); // rest of the names, then 16400 bytes of padding
}

TEST(Bank_BACnet_Tables, No_File_Gives_67584_Zero_Bytes_In_Both_Layouts)
{
    // Limit "0" gives the 16-character layout and "1" the 32-character one, as the other tests
    // pair them.
    for (const char* limit : {"0", "1"}) {
        SCOPED_TRACE(limit);
        TTemp_Project p;
        p.Write(QStringLiteral("ParGen.xml"),
                QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>") + limit + "</BACnet_Desc_Chars_Limit></Par_Gen>");
        TBank_Compiler c;
        c.Compile_Image(p.Files());
        ASSERT_EQ(c.Bank(3).size(), 67584);
        // With no BACnet_Slave_SetAccess.xml, bank 3 is all zero whichever layout applies.
        EXPECT_TRUE(All_Zero(c.Bank(3), 0, 67584));
    }
}

// The layout follows the project being compiled, never the one before it.
TEST(Bank_BACnet_Tables, Layout_Of_A_Project_Without_Par_Gen_Is_The_Short_One)
{
    TBank_Compiler c;
    // The same compiler first compiles the 32-character project, so a layout kept from it would
    // show in the next compilation.
    c.Compile_Image(Project_Files_In(Image_Fixture(QStringLiteral("mstp_32"))));
    TTemp_Project p;
    QFile::copy(Image_Fixture(QStringLiteral("mstp_32/BACnet_Slave_SetAccess.xml")),
                p.File(QStringLiteral("BACnet_Slave_SetAccess.xml")));
    const TCompile_Summary s = c.Compile_Image(p.Files());
    EXPECT_FALSE(s.Desc_32_Chars);
    Expect_Facts(c, {{3, 0x10, Entry(0, 95, 2, 0, 0xA7FF1, 1, 0), "multi state value"},
                     {3, 0x7FF1, Sz("ABCDEFGHIJKLMNOP"), "name cut to 16"}});
}

// Wraps the raw row text of the Read and Write tables into a slave file; either may be empty.
QByteArray Rows(const char* read, const char* write)
{
    return QByteArray("<BACnet_to_Modbus><BACnet_in_Read>") + read + "</BACnet_in_Read><BACnet_in_Write>" + write +
           "</BACnet_in_Write></BACnet_to_Modbus>";
}

// n identical Analog Value rows, all in the Write table, each with a 33-character name that both
// layouts must cut.
QByteArray Many_Objects(int n)
{
    QByteArray rows;
    for (int i = 0; i < n; ++i)
        rows += "<row Data_Type=\"Analog Value\" Eng_Unit=\"95\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" "
                "Mnemonic=\"Object name long enough to be cut\"/>";
    return Rows("", rows.constData());
}

TEST(Bank_BACnet_Tables, Full_Table_Fits_And_Its_Names_Too)
{
    struct TFull
    {
        const char* Limit;
        int Objects;
        int Name_Chars;
    };
    // The largest counts each layout accepts: 2047 objects with 16-character names, 1023 with 32.
    for (const TFull& f : {TFull{"0", 2047, 16}, TFull{"1", 1023, 32}}) {
        SCOPED_TRACE(f.Limit);
        TTemp_Project p;
        p.Write(QStringLiteral("ParGen.xml"),
                QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>") + f.Limit + "</BACnet_Desc_Chars_Limit></Par_Gen>");
        p.Write(QStringLiteral("BACnet_Slave_SetAccess.xml"), Many_Objects(f.Objects));
        TBank_Compiler c;
        const QString error = Compile_Error(c, p.Files());
        ASSERT_EQ(error, QString()) << error.toStdString();
        const int strings = 16 * f.Objects;
        // With every name cut to full length, names start one byte past the entry area and each
        // takes Name_Chars + 1. For 2047 × 16: 0xA0000 + 32752 + 1 + 2046 × 17 = 0xA0000 + 67535,
        // whose 17 bytes end at 67552, inside bank 3; for 1023 × 32 the last name ends at 50128.
        const uint32_t last_name = 0xA0000 + strings + 1 + (f.Objects - 1) * (f.Name_Chars + 1);
        // strings − 16 is the last entry's offset, and + 8 its name address field.
        Expect_Facts(c, {{1, 0x140, LE32(f.Objects), "ANALOG VALUE count"},
                         {3, strings - 16 + 8, LE32(last_name), "last entry's name address"},
                         {3, static_cast<int>(last_name - 0xA0000),
                          Sz(std::string("Object name long enough to be cut", f.Name_Chars)), "last name"}});
    }
}

// Limit goes into ParGen.xml, File becomes the slave file, and each text in Message_Parts must
// appear in the error.
struct TBACnet_Refusal
{
    const char* What;
    const char* Limit;
    QByteArray File;
    std::vector<const char*> Message_Parts;
};

TEST(Bank_BACnet_Tables, Refusals_Name_The_File_And_The_Row)
{
    // The XML declaration case expects both a missing BACnet_in_Read and a node that is not an
    // element. The last two cases go one object past the full tables above.
    const TBACnet_Refusal cases[] = {
        {"binary input with an empty Length",
         "0",
         Rows("<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Position=\"1\" Bit=\"\" Length=\"1\" Swap=\"\" "
              "Mnemonic=\"a\"/><row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Position=\"0\" Bit=\"5\" "
              "Length=\"\" "
              "Swap=\"N\" Mnemonic=\"Alarm\"/>",
              ""),
         {"BACnet_Slave_SetAccess.xml", "BACnet_in_Read row 2", "Alarm", "Length \"\" is not an integer"}},
        {"Eng_Unit not an integer",
         "0",
         Rows("", "<row Data_Type=\"Analog Out\" Eng_Unit=\"kW\" Position=\"1\" Bit=\"\" Length=\"4\" Swap=\"\" "
                  "Mnemonic=\"P\"/>"),
         {"BACnet_in_Write row 1", "Eng_Unit \"kW\""}},
        {"Position missing",
         "0",
         Rows("<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" Bit=\"\" Length=\"1\" Swap=\"\" "
              "Mnemonic=\"a\"/>",
              ""),
         {"BACnet_in_Read row 1", "Position"}},
        {"no write table",
         "0",
         "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>",
         {"BACnet_Slave_SetAccess.xml", "\"BACnet_in_Write\" is missing"}},
        {"declaration before the root",
         "0",
         "<?xml version=\"1.0\"?><BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write/></BACnet_to_Modbus>",
         {"\"BACnet_in_Read\" is missing", "not an element"}},
        {"not well-formed", "0", "<BACnet_to_Modbus><BACnet_in_Read>", {"BACnet_Slave_SetAccess.xml", "line 1"}},
        {"2048 objects with 16-character names", "0", Many_Objects(2048), {"2048 BACnet objects", "at most 2047"}},
        {"1024 objects with 32-character names", "1", Many_Objects(1024), {"1024 BACnet objects", "at most 1023"}},
    };
    for (const TBACnet_Refusal& rc : cases) {
        SCOPED_TRACE(rc.What);
        TTemp_Project p;
        p.Write(QStringLiteral("ParGen.xml"),
                QByteArray("<Par_Gen><BACnet_Desc_Chars_Limit>") + rc.Limit + "</BACnet_Desc_Chars_Limit></Par_Gen>");
        p.Write(QStringLiteral("BACnet_Slave_SetAccess.xml"), rc.File);
        TBank_Compiler c;
        const QString message = Compile_Error(c, p.Files());
        // Compile_Error gives an empty string when the project compiles, so an empty message here
        // means the project was accepted.
        ASSERT_FALSE(message.isEmpty());
        for (const char* part : rc.Message_Parts)
            EXPECT_TRUE(message.contains(QLatin1String(part))) << message.toStdString() << "\n lacks: " << part;
    }
}

// A row of no known type is skipped unread, but still counts for Row_Number.
TEST(Bank_BACnet_Tables, Unknown_Type_Is_Skipped_Unread)
{
    // No ParGen.xml is written, so the short layout applies.
    TTemp_Project p;
    p.Write(QStringLiteral("BACnet_Slave_SetAccess.xml"),
            Rows("<row Data_Type=\"Thermostat\" Eng_Unit=\"\" Position=\"x\" Length=\"\"/>"
                 "<row Data_Type=\"Accumulator\" Eng_Unit=\"7\" Position=\"8\" Bit=\"\" Length=\"4\" "
                 "Mnemonic=\"\"/>",
                 ""));
    TBank_Compiler c;
    ASSERT_EQ(Compile_Error(c, p.Files()), QString());
    // The Thermostat row's Position "x" and empty Length are never read, yet it takes row 1. The
    // accumulator is row 2; without a Swap attribute its flags are 0, and its empty name points at
    // the shared zero byte.
    Expect_Facts(c, {{3, 0, Entry(8, 7, 4, 0, 0xA7FF0, 2, 0), "accumulator, row 2, Swap missing: no swap"},
                     {1, 0x17C, LE32(1), "ACCUMULATOR count"}});
}

} // namespace
