// The data check of the BACnet access tables, its messages, and the line of
// "tessitor-cli check".
#include "BACnet_Access_Check.h"
#include "BACnet_Test_Rows.h"
#include "ParGen_File.h"
#include "Test_Support.h"
#include "Text_Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Alias for the shared test helper that builds a row from its cells, in this order: Data_Type,
// Eng_Unit, Position, Bit, Length, Swap, Mnemonic; the file test shows the same order against the
// XML attributes.
const auto Row = BACnet_Test_Row;

// Builds n identical rows of the given type that pass the check on their own: Eng. Unit 95,
// Position 0, Length 4, Mnemonic "x". The tests use them to fill tables up to the object limits.
// All rows share Position 0, and the tests still expect "pass", so overlapping rows are not
// reported.
QList<TBACnet_Row> Rows(int n, const char* type = "Analog Value")
{
    QList<TBACnet_Row> rows;
    // With n of 0 or less the loop never runs and the list stays empty.
    for (int i = 0; i < n; ++i)
        rows << Row({type, "95", "0", "", "4", "", "x"});
    return rows;
}

// Runs Controllo_dati and folds its result into one string, "pass" or the message built with the
// default texts, so each case compares a single value. desc_lenght is passed through unchanged;
// the tests below show that true lowers the object limit from 2000 to 1000.
QString Message(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write, bool desc_lenght = false)
{
    const TBACnet_Check_Result r = Controllo_dati(read, write, desc_lenght);
    // BACnet_Check_Message is only called on a failed result; a passed result is mapped to the
    // literal "pass" here.
    return r.Passed() ? QStringLiteral("pass") : BACnet_Check_Message(r, Default_Texts());
}

// Each case fixes one message, and so the order in which the check tests a row. Eng. Unit comes
// first, then Position (0..1499), then the type's own Length or Bit rule and the end of the
// 1500-byte memory. Rows are numbered from 1 within their table.
TEST(BACnet_Access_Check, Rows_Give_The_Stated_Messages)
{
    // One case: a label for the failure trace, the Read and Write tables, and the expected message
    // or "pass".
    struct TCase
    {
        const char* Name;
        QList<TBACnet_Row> Read;
        QList<TBACnet_Row> Write;
        const char* Message;
    };
    // Worked bounds from the cases below: 1492 + 8 = 1500 ends exactly after byte 1499 and passes,
    // while 1495 + 8 = 1503 fails. " 1" with a leading space is not read as an integer. 2 +
    // 2147483647 goes past the 32-bit range and is still reported as running past the end.
    const TCase cases[] = {
        {"empty tables", {}, {}, "pass"},
        {"empty Eng. Unit, whatever the type",
         {Row({"Binary Input", "", "0", "1", "", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
        {"Eng. Unit above 65535",
         {Row({"Analog Input", "65536", "0", "", "4", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
        {"Eng. Unit 65535 and a unit outside the unit table pass",
         {Row({"Analog Input", "65535", "0", "", "4", "", ""}), Row({"Analog Input", "300", "4", "", "4", "", ""})},
         {},
         "pass"},
        {"Position is no integer",
         {Row({"Analog Input", "62", " 1", "", "4", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Position must be between 0 and 1499"},
        {"Position 1500 in Write, second row",
         {},
         {Row({"Analog Out", "62", "0", "", "4", "", ""}), Row({"Analog Out", "62", "1500", "", "4", "", ""})},
         "Error row 2!! [BACnet in Write] Position must be between 0 and 1499"},
        {"Large Analog Value at 1495 / 8 runs past the end",
         {Row({"Large Analog Value", "1", "1495", "", "8", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"Large Analog Value at 1492 / 8 ends on the last byte",
         {Row({"Large Analog Value", "1", "1492", "", "8", "", ""})},
         {},
         "pass"},
        {"Binary Input with empty Start Bit",
         {Row({"Binary Input", "95", "3", "", "", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Bit must be between 0 and 7"},
        {"Binary Input with a Start Bit ignores an empty Length, also on the last byte",
         {Row({"Binary Input", "95", "1499", "0", "", "", ""})},
         {},
         "pass"},
        {"Binary Out is no binary type of the Read table: its Length counts",
         {Row({"Binary Out", "95", "1499", "", "2", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"Read Integer Value with Length 0 and 9 has no rule of its own",
         {Row({"Integer Value", "95", "0", "", "0", "", ""}), Row({"Integer Value", "95", "10", "", "9", "", ""})},
         {},
         "pass"},
        {"Read Integer Value running past the end",
         {Row({"Integer Value", "95", "1492", "", "9", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"a Length so large that Position + Length wraps in 32 bits",
         {Row({"Integer Value", "95", "2", "", "2147483647", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"Write Integer Value with Length 9",
         {},
         {Row({"Integer Value", "95", "0", "", "9", "", ""})},
         "Error row 1!! [BACnet in Write] Length with variable \"Integer Value\" must be between 1 and 4"},
        {"Write CharacterString Value of Length 51",
         {},
         {Row({"CharacterString Value", "0", "0", "", "51", "", ""})},
         "Error row 1!! [BACnet in Write] Length with variable \"Characterstring Value\" must be between 1 and 50"},
        {"Read Octet String with a Length that is no integer counts 0",
         {Row({"Octet String", "0", "0", "", "ten", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Length with variable \"Octet String\" must be between 1 and 50"},
        {"Life Safety Zone of 3",
         {Row({"Life Safety Zone", "0", "0", "", "3", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Length with variable \"Life Safety Zone\" must be 1 or 2"},
        {"Access Door of 2 in Write",
         {},
         {Row({"Access Door", "0", "0", "", "2", "", ""})},
         "Error row 1!! [BACnet in Write] Length with variable \"Access Door\" must be equal to 1"},
        {"Write Binary Value without Start Bit",
         {},
         {Row({"Binary Value", "0", "0", "", "1", "", ""})},
         "Error row 1!! [BACnet in Write] Bit must be between 0 and 7"},
        {"a type of neither table (hand-edited) only meets the memory end",
         {Row({"Analog Out", "0", "1490", "", "40", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Too many bytes to save starting from the Position indicate"},
        {"types are compared exactly: lower case gets no length rule",
         {Row({"analog input", "0", "0", "", "7", "", ""})},
         {},
         "pass"},
        {"the Read table is checked before the Write table",
         {Row({"Analog Input", "0", "0", "", "5", "", ""})},
         {Row({"Analog Out", "", "0", "", "4", "", ""})},
         "Error row 1!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"},
        {"Eng. Unit is tested before Position, Position before the type rule",
         {Row({"Analog Input", "x", "x", "", "9", "", ""})},
         {},
         "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535"},
    };
    // Every case runs even after one fails, because EXPECT_EQ does not stop the loop.
    for (const TCase& c : cases) {
        // Names the failing case in gtest's output, since all cases share one EXPECT line.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Message(c.Read, c.Write), QString::fromUtf8(c.Message));
    }
}

// What a picked type writes into the row's Length: the Write table's
// defaults, and in the Read table "1" into a blank Length of a binary type,
// which the compiler would otherwise stop on.
TEST(BACnet_Access_Check, A_Picked_Type_Fills_The_Length)
{
    // Filled is the Length expected after picking Type in a row whose Length is Length.
    struct TCase
    {
        TBACnet_Table Table;
        const char* Type;
        const char* Length;
        // The function returns no value when the cell is to stay unchanged, and a filled string
        // when it is overwritten.
        const char* Filled; // nullptr: left as it is
    };
    // Short names that keep the case table one line per case.
    const auto R = TBACnet_Table::Read;
    const auto W = TBACnet_Table::Write;
    // Write defaults replace any Length, as "2" becoming "8" shows. In Read, only a blank Length
    // of a Read binary type is filled, and " " counts as blank. A Write-only type picked in Read
    // gets nothing.
    const TCase cases[] = {
        {W, "Large Analog Value", "2", "8"},
        {W, "Binary Out", "", "1"},
        {W, "Analog Out", "", "4"},
        {W, "Pump", "", nullptr},
        {R, "Binary Input", "", "1"},
        {R, "Binary Value", " ", "1"},
        {R, "Binary Input", "3", nullptr},
        {R, "Analog Input", "", nullptr},
        {R, "Large Analog Value", "", nullptr},
        {R, "Binary Out", "", nullptr}, // not a Read type
    };
    for (const TCase& c : cases) {
        // The pick is judged from table, type and current Length alone; no other cell of the row
        // is passed.
        const std::optional<QString> got =
            BACnet_Length_On_Pick(c.Table, QString::fromLatin1(c.Type), QString::fromLatin1(c.Length));
        // Labels the case with its table, because the same type appears in both tables with
        // different results.
        SCOPED_TRACE(std::string(c.Table == R ? "Read " : "Write ") + c.Type);
        if (c.Filled) {
            // ASSERT stops this case before dereferencing an empty optional.
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, QString::fromLatin1(c.Filled));
        } else {
            EXPECT_FALSE(got.has_value());
        }
    }
}

TEST(BACnet_Access_Check, A_Blank_Type_Is_Left_Out_And_The_Rows_After_It_Checked)
{
    // A blank type in row 10 is neither checked nor counted; row 11 is, and
    // its fault carries its own place in the grid.
    QList<TBACnet_Row> read = Rows(9);
    // Row 10 has a type of only whitespace, so it is blank even though its Eng. Unit is "x". Row
    // 11 has an empty Eng. Unit, and the message must name it 11, not 10.
    read << Row({" \t", "x", "", "", "", "", ""}) << Row({"Analog Input", "", "", "", "", "", ""});
    EXPECT_EQ(Message(read, {}),
              QStringLiteral("Error row 11!! [BACnet in Read] Eng. Unit must be between 0 and 65535"));
    // Replacing row 11 with a passing row shows that the blank row 10 produces no error of its
    // own.
    read.last() = Rows(1).first();
    EXPECT_EQ(Message(read, {}), QStringLiteral("pass"));
    // Counted rows are now 9 + 990 + the passing row 11 = 1000. The whitespace row 10 and the
    // trailing empty row are not counted.
    read << Rows(990) << Row({"", "", "", "", "", "", ""});
    // 1000 Read + 1000 Write = 2000 is still allowed, so the limit is inclusive.
    EXPECT_EQ(Message(read, Rows(1000), false), QStringLiteral("pass")); // 1000 + 1000 counted
    // One more Write row makes 2001 and gives the count message, which carries no row number.
    EXPECT_EQ(Message(read, Rows(1001), false), QStringLiteral("Error!! Too many Requests. Max requests 2000"));
}

TEST(BACnet_Access_Check, The_Object_Count_Follows_The_Description_Limit)
{
    // 1200 + 900 = 2100 objects exceed the 2000 allowed when desc_lenght is false.
    EXPECT_EQ(Message(Rows(1200), Rows(900, "Analog Out"), false),
              QStringLiteral("Error!! Too many Requests. Max requests 2000"));
    // With desc_lenght true the limit is 1000, so 600 + 401 = 1001 fails.
    EXPECT_EQ(Message(Rows(600), Rows(401, "Analog Out"), true),
              QStringLiteral("Error!! Too many Requests. Max requests 1000"));
    // Exactly 1000 passes at the lower limit, and 2000 at the higher one on the next line.
    EXPECT_EQ(Message(Rows(600), Rows(400, "Analog Out"), true), QStringLiteral("pass"));
    EXPECT_EQ(Message(Rows(1000), Rows(1000, "Analog Out"), false), QStringLiteral("pass"));
    // The count comes last: a bad row in an oversized table is reported first.
    QList<TBACnet_Row> read = Rows(2500);
    // Index 2400 is reported as row 2401, since messages count rows from 1.
    read[2400][TBACnet_Field::Eng_Unit] = QStringLiteral("-1");
    EXPECT_EQ(Message(read, {}, false),
              QStringLiteral("Error row 2401!! [BACnet in Read] Eng. Unit must be between 0 and 65535"));
}

TEST(BACnet_Access_Check, Messages_Take_The_Texts_Of_The_Language)
{
    // A state whose text table is filled with the defaults, then two entries are replaced. This
    // shows the message is assembled from the texts passed in, not from fixed strings.
    TApp_State s;
    Build_Default_Texts(s);
    s.Texts[1332] = QStringLiteral("Fehler Zeile ");
    s.Texts[1348] = QStringLiteral(" Position 0..");
    // Position -1 is below the range, in the Write table.
    const QList<TBACnet_Row> write = {Row({"Analog Out", "1", "-1", "", "4", "", ""})};
    // Calls the check directly so the result's table and row can be inspected as well as its
    // message.
    const TBACnet_Check_Result r = Controllo_dati({}, write, false);
    EXPECT_EQ(r.Table, TBACnet_Table::Write);
    EXPECT_EQ(r.Row, 1);
    // The replaced texts surround the row number, and the upper bound 1499 is appended by the
    // code, not taken from the texts.
    EXPECT_EQ(BACnet_Check_Message(r, s.Texts), QStringLiteral("Fehler Zeile 1 Position 0..1499"));
    // A default-constructed result gives an empty message.
    EXPECT_EQ(BACnet_Check_Message(TBACnet_Check_Result(), s.Texts), QString());
}

// A project folder with the given files.
struct TProject
{
    // The folder and its files are removed when the TProject is destroyed, so each block below
    // starts from an empty folder.
    QTemporaryDir Dir;
    // Joins the folder and a file name with '/', the separator Qt accepts on every platform.
    QString Path(const char* name) const { return Dir.path() + QLatin1Char('/') + QLatin1String(name); }
    // Writes the two tables to BACnet_Slave_SetAccess.xml through the same save the application
    // uses.
    void Access(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write)
    {
        TBACnet_Access t;
        t.Read = read;
        t.Write = write;
        Save_BACnet_Access(Path("BACnet_Slave_SetAccess.xml"), t);
    }
    // Writes ParGen.xml with only the description limit element set to text, which lets the tests
    // try values other than "1".
    void Limit(const char* text)
    {
        TParGen p(TParGen_Reader::Window);
        p[TParGen_Element::BACnet_Desc_Chars_Limit] = QString::fromLatin1(text);
        Save_ParGen(Path("ParGen.xml"), p);
    }
};

TEST(BACnet_Access_Check, Check_Line_Of_A_Project)
{
    {
        TProject p;
        // A folder without an access file checks as "ok": a missing file loads as empty tables.
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()), QStringLiteral("bacnet: ok"));
    }
    {
        TProject p;
        // The Read row is valid, so the Write fault is the first one and the line reports it.
        p.Access({Row({"Analog Input", "62", "0", "", "4", "", "T"})},
                 {Row({"CharacterString Value", "0", "0", "", "51", "", ""})});
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()),
                  QStringLiteral("bacnet: Error row 1!! [BACnet in Write] Length with variable "
                                 "\"Characterstring Value\" must be between 1 and 50"));
    }
    {
        // 1001 objects: over the limit only when ParGen.xml sets it to "1";
        // a malformed ParGen.xml leaves it off, as in the window.
        TProject p;
        // 600 + 401 = 1001 objects, over 1000 but under 2000.
        p.Access(Rows(600), Rows(401, "Analog Out"));
        // Without ParGen.xml the limit is off and 2000 applies.
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()), QStringLiteral("bacnet: ok"));
        p.Limit("1");
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()),
                  QStringLiteral("bacnet: Error!! Too many Requests. Max requests 1000"));
        // Only the text "1" turns the limit on; "true" does not.
        p.Limit("true");
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()), QStringLiteral("bacnet: ok"));
        // The root element is never closed. The check line treats this unreadable ParGen.xml as
        // the limit being off instead of failing.
        Write_Test_File(p.Path("ParGen.xml"), "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit>");
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()), QStringLiteral("bacnet: ok"));
    }
    {
        // Every row the file holds counts, beyond what a grid offers.
        TProject p;
        // 2001 rows go straight into the file, so the limit is applied to the file's rows, not to
        // a grid's size.
        p.Access(Rows(2001), {});
        EXPECT_EQ(BACnet_Check_Line(p.Dir.path()),
                  QStringLiteral("bacnet: Error!! Too many Requests. Max requests 2000"));
    }
    {
        TProject p;
        // The file lacks BACnet_in_Write. The load throws, and the check line turns that into an
        // "error:" line instead of passing the exception on.
        Write_Test_File(p.Path("BACnet_Slave_SetAccess.xml"), "<BACnet_to_Modbus><BACnet_in_Read/></BACnet_to_Modbus>");
        const QString line = BACnet_Check_Line(p.Dir.path());
        EXPECT_TRUE(line.startsWith(QStringLiteral("bacnet: error: "))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("BACnet_in_Write"))) << line.toStdString();
        // The message stays on one line, so the command's output remains one line per check.
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
}

} // namespace
