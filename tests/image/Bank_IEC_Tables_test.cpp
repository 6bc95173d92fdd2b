// Bank 2, the IEC 61850 tables: header, entries, addresses and strings at
// their offsets, and the inputs that must stop the compilation.
#include "Bank_Test_Support.h"

#include <QDir>
#include <QFile>

namespace {

// With an empty project, bank 2 holds only its 24-byte header: four zero words for the two counts,
// vLan and appID, then both table addresses. Bank 2 addresses are its offset plus 0x80000, so
// 0x80018 is offset 24, the first byte past the header, where both empty tables begin.
TEST(Bank_IEC_Tables, No_File_Gives_The_24_Byte_Header)
{
    TTemp_Project p;
    TBank_Compiler c;
    c.Compile_Image(p.Files());
    // The size is asserted first so the facts below, which cover offsets 0 to 23, are only checked
    // on a bank of the expected length.
    ASSERT_EQ(c.Bank(2).size(), 24);
    Expect_Facts(c, {{2, 0, TBytes(16, 0), "counts, vLan, appID"},
                     {2, 16, LE32(0x80018), "Variable_Add"},
                     {2, 20, LE32(0x80018), "DataSet_Add"}});
}

// One variable FLOAT32 / 192.168.1.10 / empty reference: 24 + 32 + 8 + 13 + 1.
TEST(Bank_IEC_Tables, One_Variable_Layout)
{
    TBank_Compiler c;
    c.Compile_Image(Project_Files_In(Image_Fixture(QStringLiteral("ip_16"))));
    ASSERT_EQ(c.Bank(2).size(), 78);
    // The single 32-byte entry starts at 24, so the data set table would start at 56 (0x80038),
    // where the strings begin too: bType at 56, hostname at 56 + 8 = 64 (0x80040), reference at 64
    // + 13 = 77 (0x8004D). Words and floats are little-endian; the decimal comma in "0,5" is read
    // as 0.5 (0x3F000000), and an empty Time falls back to 1000 (0x3E8).
    Expect_Facts(c, {
                        {2, 0, LE32(1), "nVariable"},
                        {2, 4, LE32(0), "nDataSet"},
                        {2, 8, LE32(7), "vLan"},
                        {2, 12, LE32(300), "appID"},
                        {2, 16, LE32(0x80018), "Variable_Add"},
                        {2, 20, LE32(0x80038), "DataSet_Add just past the variables"},
                        {2, 24, {'M', 'X'}, "fc"},
                        {2, 26, {1}, "rw: \"write\" is not \"Read\""},
                        {2, 27, {3}, "bit_address"},
                        {2, 28, {5}, "options: OnChange + OnTimer"},
                        {2, 29, {1}, "conversion ItoF/FtoI"},
                        {2, 30, {0, 0}, "spare"},
                        {2, 32, LE16(1399), "position"},
                        {2, 34, LE16(102), "tcpPort"},
                        {2, 36, {0xE8, 0x03, 0x00, 0x00}, "empty Time gives 1000"},
                        {2, 40, {0x00, 0x00, 0x00, 0x3F}, "MoltFact 0,5"},
                        {2, 44, LE32(0x80038), "bType_Add"},
                        {2, 48, LE32(0x80040), "hostname_Add"},
                        {2, 52, LE32(0x8004D), "reference_Add"},
                        {2, 56, Sz("FLOAT32"), "bType"},
                        {2, 64, Sz("192.168.1.10"), "hostname"},
                        {2, 77, {0}, "empty reference"},
                    });
}

// mstp_32: one variable, data set DS1 with three members, DS2 with none.
TEST(Bank_IEC_Tables, Data_Sets_Layout)
{
    TBank_Compiler c;
    // Member_Count adds the members of every data set: three from DS1 and none from DS2.
    const TCompile_Summary s = c.Compile_Image(Project_Files_In(Image_Fixture(QStringLiteral("mstp_32"))));
    EXPECT_EQ(s.Variable_Count, 1);
    EXPECT_EQ(s.DataSet_Count, 2);
    EXPECT_EQ(s.Member_Count, 3);
    // 299 = 24 header + 32 for the variable + 2 × 28 for the data sets + 3 × 16 for the members +
    // 139 string bytes from offset 160.
    ASSERT_EQ(c.Bank(2).size(), 299);
    // The tables come in order: variables, data sets, members. Then all strings follow in the same
    // order: the variable's three; each data set's goose name, reference and hostname; each
    // member's bType and reference. DS1's member list starts at 112 (0x80070). DS2 has none, so
    // its list address is the next free spot, 112 + 3 × 16 = 160, where the strings also begin.
    // Member positions are 16-bit and bits 8-bit, so 70000 becomes 0x1170 and 260 becomes 4, while
    // "x" and empty values give 0.
    Expect_Facts(c, {
                        {2, 0, LE32(1), "nVariable"},
                        {2, 4, LE32(2), "nDataSet"},
                        {2, 20, LE32(0x80038), "DataSet_Add"},
                        // variable at 24
                        {2, 24, {'S', 'T', 0, 2, 3, 0, 0, 0}, "fc, rw Read, bit, options 3, no conversion"},
                        {2, 32, LE16(10), "position"},
                        {2, 36, LE32(500), "time"},
                        {2, 40, {0x00, 0x00, 0x80, 0x3F}, "MoltFact None gives 1.0"},
                        {2, 44, LE32(0x800A0), "bType_Add"},
                        {2, 48, LE32(0x800A8), "hostname_Add"},
                        {2, 52, LE32(0x800B1), "reference_Add"},
                        // DS1 at 56
                        {2, 56, {3, 4}, "DS1 member count, options 4"},
                        {2, 58, LE16(102), "DS1 port"},
                        {2, 60, {1, 0, 0, 0}, "DS1 enGoose, spare"},
                        {2, 64, LE32(1000), "DS1 time \"abc\" gives 1000"},
                        {2, 68, LE32(0x800C9), "DS1 goose_name_Add"},
                        {2, 72, LE32(0x800CE), "DS1 reference_Add"},
                        {2, 76, LE32(0x800DF), "DS1 hostname_Add"},
                        {2, 80, LE32(0x80070), "DS1 VariableList_Add"},
                        // DS2 at 84
                        {2, 84, {0, 4}, "DS2 no members"},
                        {2, 86, LE16(0), "DS2 empty port"},
                        {2, 88, {0, 0, 0, 0}, "DS2 enGoose N"},
                        {2, 92, LE32(250), "DS2 time"},
                        {2, 96, LE32(0x800E8), "DS2 goose_name_Add (empty)"},
                        {2, 100, LE32(0x800E9), "DS2 reference_Add"},
                        {2, 104, LE32(0x800FA), "DS2 hostname_Add"},
                        {2, 108, LE32(0x800A0), "DS2 VariableList_Add = DS1's + 48"},
                        // members at 112
                        {2, 112, {20, 0, 0, 1}, "m1 position, empty bit, conversion"},
                        {2, 116, {0x00, 0x00, 0x20, 0x40}, "m1 MoltFact 2,5"},
                        {2, 120, LE32(0x80103), "m1 bType_Add"},
                        {2, 124, LE32(0x8010B), "m1 reference_Add"},
                        {2, 128, {0, 0, 7, 0}, "m2 position \"x\" gives 0, bit 7"},
                        {2, 132, {0x00, 0x00, 0x00, 0x3F}, "m2 MoltFact 0.5"},
                        {2, 136, LE32(0x80120), "m2 bType_Add"},
                        {2, 140, LE32(0x80126), "m2 reference_Add"},
                        {2, 144, {0x70, 0x11, 4, 0}, "m3 position 70000 and bit 260 keep their low bits"},
                        {2, 148, {0x00, 0x00, 0x80, 0x3F}, "m3 empty MoltFact gives 1.0"},
                        {2, 152, LE32(0x80129), "m3 bType_Add"},
                        {2, 156, LE32(0x8012A), "m3 reference_Add"},
                        // strings at 160
                        {2, 160, Sz("BOOLEAN"), "variable bType"},
                        {2, 168, Sz("10.0.0.2"), "variable hostname"},
                        {2, 177, Sz("IED1LD0/XCBR1.Pos.stVal"), "variable reference"},
                        {2, 201, Sz("GCB1"), "DS1 goose_name"},
                        {2, 206, Sz("IED1LD0/LLN0.DS1"), "DS1 reference"},
                        {2, 223, Sz("10.0.0.2"), "DS1 hostname"},
                        {2, 232, Sz(""), "DS2 goose_name"},
                        {2, 233, Sz("IED1LD0/LLN0.DS2"), "DS2 reference"},
                        {2, 250, Sz("10.0.0.3"), "DS2 hostname"},
                        {2, 259, Sz("FLOAT32"), "m1 bType"},
                        {2, 267, Sz("IED1LD0/MMXU1.A.phsA"), "m1 reference"},
                        {2, 288, Sz("INT32"), "m2 bType"},
                        {2, 294, Sz("R2"), "m2 reference"},
                        {2, 297, {0, 0}, "m3 empty texts"},
                    });
}

// Builds a one-variable IEC_61850_Client.xml with some attributes replaced.
QByteArray One_Variable(const QByteArray& attributes_override, const QByteArray& extra = QByteArray())
{
    // The defaults name every attribute and compile without error, which Variable_Fields asserts,
    // so a case that changes one attribute sees only that change in the image.
    QByteArray attrs = "Index=\"0\" bType=\"INT32\" fc=\"MX\" Reference=\"R\" IPAddress=\"1.2.3.4\" "
                       "Port=\"102\" OnChange=\"N\" "
                       "OnCMD=\"N\" OnTimer=\"N\" Time=\"100\" Position=\"0\" StartBit=\"0\" "
                       "ReadWrite=\"Read\" Convertion=\"None\" "
                       "MoltFact=\"None\" Mnemonic=\"\"";
    // A non-empty override replaces the whole attribute list, not single attributes, so it must
    // carry every attribute its case relies on; the refusal cases use this to leave one out.
    if (!attributes_override.isEmpty())
        attrs = attributes_override;
    // The root is spelled IEC_68850_Client, the only spelling the compiler accepts, as the refusal
    // for IEC_61850_Client shows; extra lands after List_DA_Selected inside the root, where the
    // data set list goes.
    return "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected><DA_Item " + attrs + "/></List_DA_Selected>" + extra +
           "</IEC_68850_Client>";
}

// Replaces the value of one attribute of the default file: With("fc", "S") turns fc="MX" into
// fc="S". The key carries a leading blank and the opening quote, so a name cannot match the tail
// of a longer one. The value is pasted as raw bytes, which lets cases put bytes that are not
// UTF-8, or a U+FEFF, into the XML.
QByteArray With(const char* name, const char* value)
{
    QByteArray base = One_Variable({});
    const QByteArray key = QByteArray(" ") + name + "=\"";
    const qsizetype at = base.indexOf(key);
    // end is the closing quote of the old value; mid(end) keeps that quote and everything after
    // it.
    const qsizetype end = base.indexOf('"', at + key.size());
    return base.left(at + key.size()) + value + base.mid(end);
}

// One case of Variable_Fields: a trace label, the IEC file to compile and the bytes bank 2 must
// then hold.
struct TVariable_Case
{
    const char* What;
    QByteArray File;
    std::vector<TByte_Fact> Facts;
};

TEST(Bank_IEC_Tables, Variable_Fields)
{
    // fc takes two bytes, padded with zero or cut. rw is 0 only for exact "Read". Options add
    // OnChange 1, OnCMD 2 and OnTimer 4, each only for upper-case Y. Integers must be plain
    // decimal within 32 bits or they take the field default, and are then cut to the field width.
    // MoltFact is trimmed, takes a comma or exponent, rounds to single, and gives 1.0 for "none"
    // in any case or for a value beyond single range. Strings keep the low 8 bits of each UTF-16
    // unit, so U+00E4 gives 0xE4 and U+20AC gives 0xAC.
    const TVariable_Case cases[] = {
        {"one-character fc gets a zero second byte", With("fc", "S"), {{2, 24, {'S', 0}, "fc"}}},
        {"longer fc keeps its first two characters", With("fc", "STX"), {{2, 24, {'S', 'T'}, "fc"}}},
        {"ReadWrite Write", With("ReadWrite", "Write"), {{2, 26, {1}, "rw"}}},
        {"ReadWrite read (lower case) is not Read", With("ReadWrite", "read"), {{2, 26, {1}, "rw"}}},
        {"OnCMD only", With("OnCMD", "Y"), {{2, 28, {2}, "options"}}},
        {"OnChange y (lower case) is not set", With("OnChange", "y"), {{2, 28, {0}, "options"}}},
        {"MoltFact none (any case) gives 1.0", With("MoltFact", "none"), {{2, 40, LE32(0x3F800000), "1.0"}}},
        {"MoltFact -2.25", With("MoltFact", "-2.25"), {{2, 40, LE32(0xC0100000), "-2.25"}}},
        {"MoltFact 1e3 read by the decimal reader", With("MoltFact", "1e3"), {{2, 40, LE32(0x447A0000), "1000"}}},
        {"MoltFact with blanks around", With("MoltFact", " 0,5 "), {{2, 40, LE32(0x3F000000), "0.5"}}},
        {"MoltFact 0.1 rounds as a single", With("MoltFact", "0.1"), {{2, 40, LE32(0x3DCCCCCD), "0.1f"}}},
        {"MoltFact beyond the single range gives 1.0", With("MoltFact", "1e39"), {{2, 40, LE32(0x3F800000), "1.0"}}},
        {"Port 65536 keeps its low 16 bits", With("Port", "65536"), {{2, 34, LE16(0), "port"}}},
        {"Port with a blank is not an integer", With("Port", " 102"), {{2, 34, LE16(0), "port"}}},
        {"negative Time", With("Time", "-1"), {{2, 36, LE32(0xFFFFFFFF), "time"}}},
        {"Time beyond 32 bits is not an integer", With("Time", "4294967296"), {{2, 36, LE32(1000), "time"}}},
        {"non-ASCII reference keeps low 8 bits",
         With("Reference", "\xC3\xA4\xE2\x82\xAC"), // "ä€"
         {{2, 56 + 6 + 8, {0xE4, 0xAC, 0}, "reference"}}},
        // The strings at 56: bType 6 bytes, hostname 8, reference from 70.
        {"a leading U+FEFF is not in the image",
         With("Reference", "\xEF\xBB\xBFR"),
         {{2, 70, Sz("R"), "reference"}, {2, 52, LE32(0x80046), "reference_Add"}}},
        {"a U+FEFF further on is", With("Reference", "R\xEF\xBB\xBF"), {{2, 70, {'R', 0xFF, 0}, "reference"}}},
        {"nor in fc", With("fc", "\xEF\xBB\xBFMX"), {{2, 24, {'M', 'X'}, "fc"}}},
        {"a character outside the BMP is two units, fc takes both",
         With("fc", "\xF0\x9F\x98\x80"),
         {{2, 24, {0x3D, 0x00}, "fc"}}},
        {"a byte that is not UTF-8 reads as U+FFFD",
         With("Reference", "a\xFF"
                           "b"),
         {{2, 70, {'a', 0xFD, 'b', 0}, "reference"}}},
        {"a surrogate written in UTF-8 is not UTF-8",
         With("Reference", "\xED\xA0\x80"),
         {{2, 70, {0xFD, 0xFD, 0xFD, 0}, "reference"}}},
        {"MoltFact after a leading U+FEFF still reads",
         With("MoltFact", "\xEF\xBB\xBF"
                          "0,5"),
         {{2, 40, LE32(0x3F000000), "0.5"}}},
        {"a Port after a leading U+FEFF is no integer",
         With("Port", "\xEF\xBB\xBF"
                      "102"),
         {{2, 34, LE16(0), "port"}}},
        {"an OnCMD after a leading U+FEFF is not Y", With("OnCMD", "\xEF\xBB\xBFY"), {{2, 28, {0}, "options"}}},
    };
    // Each case compiles in its own temporary project holding only IEC_61850_Client.xml. The
    // ASSERT on the error ends the whole test at the first case that fails to compile, so later
    // cases go unreported.
    for (const TVariable_Case& vc : cases) {
        SCOPED_TRACE(vc.What);
        TTemp_Project p;
        p.Write(QStringLiteral("IEC_61850_Client.xml"), vc.File);
        TBank_Compiler c;
        const QString error = Compile_Error(c, p.Files());
        ASSERT_EQ(error, QString()) << error.toStdString();
        Expect_Facts(c, vc.Facts);
    }
}

// Builds one data set with the given number of members, each with its own reference, to probe the
// one-byte member count.
QByteArray Data_Set_With_Members(int members)
{
    QByteArray ds = "<List_DataSet_Selected><DataSet_Item Index=\"0\" Reference=\"LD/LLN0.Big\" GooseName=\"G\" "
                    "EnGoose=\"Y\" IPAddress=\"1.2.3.4\" Port=\"102\" Time=\"1\" Mnemonic=\"\"><DataSet_List_DAs>";
    for (int m = 0; m < members; ++m)
        ds += "<DataSet_DA_Item bType=\"BOOLEAN\" Reference=\"LD/GGIO1.Ind" + QByteArray::number(m) +
              ".stVal\" Position=\"1\" StartBit=\"0\" Convertion=\"None\" MoltFact=\"None\" Mnemonic=\"\"/>";
    return ds + "</DataSet_List_DAs></DataSet_Item></List_DataSet_Selected>";
}

// 255, the largest value of the count byte, compiles; the count sits at 56, right after the single
// variable entry, and 256 members are refused in Refusals_Name_The_File_And_The_Row.
TEST(Bank_IEC_Tables, Data_Set_Of_255_Members_Fits_In_Its_Count_Byte)
{
    TTemp_Project p;
    p.Write(QStringLiteral("IEC_61850_Client.xml"), One_Variable({}, Data_Set_With_Members(255)));
    TBank_Compiler c;
    ASSERT_EQ(Compile_Error(c, p.Files()), QString());
    Expect_Facts(c, {{2, 24 + 32, {255, 4}, "member count"}});
}

// Bank 2 may reach up to, not into, bank 3's load address: 24 + 32 + "INT32" +
// "1.2.3.4" + a reference of 131001 characters is exactly 131072 bytes.
TEST(Bank_IEC_Tables, Bank2_Ends_At_Most_Where_Bank3_Begins)
{
    // The two lengths straddle the limit. 131001 fills bank 2 to exactly 0x80000 + 131072 =
    // 0xA0000, the value bank 1 holds at 0x0F8. 131002 is one byte over and must be refused with
    // its size in the message.
    for (const int length : {131001, 131002}) {
        SCOPED_TRACE(length);
        TTemp_Project p;
        // constData() of the temporary stays valid until the end of the full expression, and With
        // copies the value into the new array before that.
        p.Write(QStringLiteral("IEC_61850_Client.xml"), With("Reference", QByteArray(length, 'r').constData()));
        TBank_Compiler c;
        const QString error = Compile_Error(c, p.Files());
        if (length == 131001) {
            ASSERT_EQ(error, QString());
            EXPECT_EQ(c.Bank(2).size(), 131072);
            // The reference still starts at 70 (0x80046), and the last byte of the full bank is
            // its terminating zero.
            Expect_Facts(c, {{2, 52, LE32(0x80046), "reference_Add"}, {2, 131071, {0}, "last byte"}});
        } else {
            EXPECT_TRUE(error.contains(QStringLiteral("131073 bytes"))) << error.toStdString();
        }
    }
}

// Many variables with long references: more than fits between 0x80000 and 0xA0000.
QByteArray Too_Big_For_Bank2()
{
    QByteArray items;
    const QByteArray ref(200, 'R');
    for (int i = 0; i < 600; ++i)
        items += "<DA_Item Index=\"0\" bType=\"INT32\" fc=\"MX\" Reference=\"" + ref +
                 "\" IPAddress=\"1.2.3.4\" Port=\"102\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"1\" "
                 "Position=\"0\" StartBit=\"0\" ReadWrite=\"Read\" Convertion=\"None\" MoltFact=\"None\" "
                 "Mnemonic=\"\"/>";
    return "<IEC_68850_Client><List_ICD_Files/><List_DA_Selected>" + items + "</List_DA_Selected></IEC_68850_Client>";
}

// One refusal: a trace label, the IEC file and texts that the error message must each contain.
struct TIEC_Refusal
{
    const char* What;
    QByteArray File;
    std::vector<const char*> Message_Parts;
};

TEST(Bank_IEC_Tables, Refusals_Name_The_File_And_The_Row)
{
    // Rows are numbered from 1 and named by kind: variable, data set or member. Where a row has a
    // Reference, it is quoted with any leading U+FEFF dropped. Also refused: a data set without
    // DataSet_List_DAs, the missing attributes shown, an empty fc, more than 255 members and a
    // bank 2 over 131072 bytes. A file that is not well-formed is reported by line.
    const TIEC_Refusal cases[] = {
        {"not well-formed", "<IEC_68850_Client><List_DA_Selected>", {"IEC_61850_Client.xml", "line 1"}},
        {"root spelled as the standard",
         "<IEC_61850_Client><List_DA_Selected/></IEC_61850_Client>",
         {"IEC_61850_Client.xml", "\"IEC_68850_Client\" is missing"}},
        {"no variable list",
         "<IEC_68850_Client><List_ICD_Files/></IEC_68850_Client>",
         {"\"List_DA_Selected\" is missing"}},
        {"data set without its member list",
         One_Variable({}, "<List_DataSet_Selected><DataSet_Item Index=\"0\" Reference=\"LD/LLN0.A\" GooseName=\"\" "
                          "EnGoose=\"N\" IPAddress=\"\" Port=\"\" Time=\"\" Mnemonic=\"\"/></List_DataSet_Selected>"),
         {"data set 1", "LD/LLN0.A", "DataSet_List_DAs"}},
        {"data set without its member list, its Reference after a U+FEFF",
         One_Variable({}, "<List_DataSet_Selected><DataSet_Item Index=\"0\" Reference=\"\xEF\xBB\xBFLD/LLN0.A\" "
                          "GooseName=\"\" EnGoose=\"N\" IPAddress=\"\" Port=\"\" Time=\"\" "
                          "Mnemonic=\"\"/></List_DataSet_Selected>"),
         {"data set 1 (Reference \"LD/LLN0.A\")", "DataSet_List_DAs"}},
        {"empty fc", With("fc", ""), {"variable 1", "Reference \"R\"", "\"fc\" is empty"}},
        {"a leading U+FEFF of fc and Reference is no fc and no part of the name",
         One_Variable("Index=\"0\" bType=\"INT32\" fc=\"\xEF\xBB\xBF\" Reference=\"\xEF\xBB\xBFR\" IPAddress=\"\" "
                      "Port=\"\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"\" StartBit=\"\" "
                      "ReadWrite=\"\" Convertion=\"\" MoltFact=\"\""),
         {"variable 1 (Reference \"R\")", "\"fc\" is empty"}},
        {"missing fc",
         One_Variable("Index=\"0\" bType=\"INT32\" Reference=\"R\" IPAddress=\"\" Port=\"\" OnChange=\"N\" "
                      "OnCMD=\"N\" "
                      "OnTimer=\"N\" Time=\"\" Position=\"\" StartBit=\"\" ReadWrite=\"\" Convertion=\"\" "
                      "MoltFact=\"\""),
         {"variable 1", "\"fc\" is missing"}},
        {"missing ReadWrite",
         One_Variable("Index=\"0\" bType=\"INT32\" fc=\"MX\" Reference=\"R\" IPAddress=\"\" Port=\"\" OnChange=\"N\" "
                      "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Position=\"\" StartBit=\"\" Convertion=\"\" MoltFact=\"\""),
         {"variable 1", "\"ReadWrite\" is missing"}},
        {"data set missing EnGoose",
         One_Variable({},
                      "<List_DataSet_Selected><DataSet_Item Index=\"0\" Reference=\"LD/LLN0.A\" GooseName=\"\" "
                      "IPAddress=\"\" Port=\"\" Time=\"\"><DataSet_List_DAs/></DataSet_Item></List_DataSet_Selected>"),
         {"data set 1", "\"EnGoose\" is missing"}},
        {"member without Reference",
         One_Variable({}, "<List_DataSet_Selected><DataSet_Item Index=\"0\" Reference=\"LD/LLN0.A\" GooseName=\"\" "
                          "EnGoose=\"N\" IPAddress=\"\" Port=\"\" Time=\"\"><DataSet_List_DAs><DataSet_DA_Item "
                          "bType=\"INT32\"/></DataSet_List_DAs></DataSet_Item></List_DataSet_Selected>"),
         {"data set 1", "member 1", "\"Reference\" is missing"}},
        {"256 members",
         One_Variable({}, Data_Set_With_Members(256)),
         {"data set 1", "LD/LLN0.Big", "256 members", "at most 255"}},
        {"bank 2 beyond the space before bank 3",
         Too_Big_For_Bank2(),
         {"IEC_61850_Client.xml", "600 variables", "131072"}},
    };
    // Besides a non-empty message holding every part, a refusal must leave no image, so Has_Image
    // is false.
    for (const TIEC_Refusal& rc : cases) {
        SCOPED_TRACE(rc.What);
        TTemp_Project p;
        p.Write(QStringLiteral("IEC_61850_Client.xml"), rc.File);
        TBank_Compiler c;
        const QString message = Compile_Error(c, p.Files());
        ASSERT_FALSE(message.isEmpty());
        for (const char* part : rc.Message_Parts)
            EXPECT_TRUE(message.contains(QLatin1String(part))) << message.toStdString() << "\n lacks: " << part;
        EXPECT_FALSE(c.Has_Image());
    }
}

// A missing List_DataSet_Selected, unlike a missing List_DA_Selected, is no error. An empty
// variable list leaves bank 2 at its 24-byte header, and List_ICD_Files may also be absent.
TEST(Bank_IEC_Tables, Without_Data_Set_List_There_Are_No_Data_Sets)
{
    TTemp_Project p;
    p.Write(QStringLiteral("IEC_61850_Client.xml"), "<IEC_68850_Client><List_DA_Selected/></IEC_68850_Client>");
    TBank_Compiler c;
    ASSERT_EQ(Compile_Error(c, p.Files()), QString());
    EXPECT_EQ(c.Bank(2).size(), 24);
}

} // namespace
