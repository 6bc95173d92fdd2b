// The CSV reader and writer: quoting, separators, line ends, BOM, keys and
// the faults of a file, each named by its line and column.
#include "Csv_Table.h"
#include "Test_Support.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// A literal's bytes, zeros included.
template <size_t N>
QByteArray Bytes(const char (&text)[N])
{
    // N counts the terminating zero of the literal, so N - 1 keeps every byte before it, embedded
    // zeros included. For example, Bytes("a\0b") gives 3 bytes.
    return QByteArray(text, qsizetype(N - 1));
}

// The table's columns. The reader matches the file's key line to these names in any order and
// case.
constexpr std::array<std::string_view, 3> Keys = {"Name", "Value", "Note"};

// Each error is formatted as the user would see it, with the file named f.csv, and the lines are
// joined by newlines. A whole case's errors can then be compared as one string.
QString Error_Lines(const TCsv_Read& read)
{
    QStringList lines;
    for (const TCsv_Error& e : read.Errors)
        lines << Csv_Error_Text(QStringLiteral("f.csv"), e);
    return lines.join(QLatin1Char('\n'));
}

// Only the cells are kept, so rows can be compared without their line numbers.
std::vector<QStringList> Cells(const TCsv_Read& read)
{
    std::vector<QStringList> rows;
    for (const TCsv_Row& r : read.Rows)
        rows.push_back(r.Cells);
    return rows;
}

TEST(Csv_Writer, Quotes_Only_Where_A_Reader_Would_Misread_The_Field)
{
    struct TCase
    {
        const char16_t* Text;
        char16_t Separator;
        const char16_t* Written;
    };
    // A field is quoted for the separator in use, a quote, a CR or LF, or a blank or tab at either
    // end. A space inside the text, a decimal comma with ';', or non-ASCII text stays bare. A
    // quote inside is doubled: a lone quote becomes four.
    const TCase cases[] = {
        {u"plain", u';', u"plain"},
        {u"", u';', u""},
        {u"a;b", u';', u"\"a;b\""},
        {u"a;b", u',', u"a;b"}, // only the separator in use is quoted
        {u"a,b", u',', u"\"a,b\""},
        {u"a\tb", u'\t', u"\"a\tb\""},
        {u"say \"hi\"", u';', u"\"say \"\"hi\"\"\""},
        {u"\"", u';', u"\"\"\"\""},
        {u"two\r\nlines", u';', u"\"two\r\nlines\""},
        {u"lf\nonly", u';', u"\"lf\nonly\""},
        {u"cr\ronly", u';', u"\"cr\ronly\""},
        {u" lead", u';', u"\" lead\""},
        {u"trail ", u';', u"\"trail \""},
        {u"in side", u';', u"in side"},
        {u"\ttab", u';', u"\"\ttab\""},
        {u"0,5", u';', u"0,5"},
        {u"Zeit \u00e9\u00b0", u';', u"Zeit \u00e9\u00b0"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Text).toStdString());
        EXPECT_EQ(Csv_Field(QString::fromUtf16(c.Text), QChar(c.Separator)), QString::fromUtf16(c.Written));
    }
}

TEST(Csv_Writer, Writes_A_Bom_Then_Records_Ended_By_Cr_Lf)
{
    TCsv_Writer w(u';');
    // The key line is added from std::string_view names; data rows are added from a QStringList.
    w.Add(std::span<const std::string_view>(Keys));
    w.Add(QStringList{QStringLiteral("a"), QString(), QStringLiteral("x;y")});
    // The UTF-8 BOM comes first, and every record ends with CR LF. The empty QString becomes
    // nothing between two separators, and "x;y" is quoted.
    EXPECT_EQ(w.Bytes(), QByteArray("\xEF\xBB\xBFName;Value;Note\r\na;;\"x;y\"\r\n"));
    // A writer given no record still yields the BOM.
    EXPECT_EQ(TCsv_Writer(u',').Bytes(), QByteArray("\xEF\xBB\xBF"));
}

// Every tricky field survives writing and reading, with each separator.
TEST(Csv_Reader, Reads_Back_What_The_Writer_Wrote)
{
    // Fifteen values. These include the separators themselves, line breaks, a BOM inside a field,
    // a null QString and a value made only of quotes.
    const QStringList tricky = {
        QStringLiteral("a;b"),
        QStringLiteral("a,b"),
        QStringLiteral("a\tb"),
        QStringLiteral("say \"hi\""),
        QStringLiteral("\""),
        QStringLiteral("two\r\nlines"),
        QStringLiteral("lf\nonly"),
        QStringLiteral("cr\ronly"),
        QStringLiteral(" both "),
        QString(),
        QStringLiteral("\r\n"),
        QString::fromUtf8("\xEF\xBB\xBF"
                          "after a BOM"),
        QString::fromUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80"),
        QStringLiteral("\"\""),
        QStringLiteral(";"),
    };
    for (const QChar separator : {QChar(u';'), QChar(u','), QChar(u'\t')}) {
        SCOPED_TRACE(int(separator.unicode()));
        TCsv_Writer w(separator);
        w.Add(std::span<const std::string_view>(Keys));
        std::vector<QStringList> rows;
        for (qsizetype i = 0; i < tricky.size(); ++i)
            rows.push_back({tricky[i], tricky[(i + 1) % tricky.size()], tricky[(i + 5) % tricky.size()]});
        for (const QStringList& r : rows)
            w.Add(r);
        // No separator is given to the reader; it must find it from the key line, as checked next.
        const TCsv_Read read = Read_Csv(w.Bytes(), Keys);
        ASSERT_TRUE(read.Ok()) << Error_Lines(read).toStdString();
        EXPECT_EQ(read.Separator, separator);
        EXPECT_EQ(Cells(read), rows);
    }
}

TEST(Csv_Reader, Table_Of_Files_That_Read)
{
    struct TCase
    {
        const char* Name;
        QByteArray Text;
        std::vector<QStringList> Rows;
        std::vector<int> Lines;
    };
    // Builds one expected record from three UTF-8 literals.
    const auto row = [](const char* a, const char* b, const char* c) {
        return QStringList{QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)};
    };
    // Lines is the file line on which each record starts. Empty lines are skipped but still
    // counted, and a quoted CR LF moves the next record two lines on. A missing column or a short
    // record yields empty cells.
    const TCase cases[] = {
        {"no BOM, LF line ends", "Name;Value;Note\na;1;x\nb;2;y\n", {row("a", "1", "x"), row("b", "2", "y")}, {2, 3}},
        {"BOM, CR LF, no line end at the end",
         "\xEF\xBB\xBFName;Value;Note\r\na;1;x\r\nb;2;y",
         {row("a", "1", "x"), row("b", "2", "y")},
         {2, 3}},
        {"empty last lines", "Name;Value;Note\r\na;1;x\r\n\r\n\r\n", {row("a", "1", "x")}, {2}},
        {"an empty line between records",
         "Name;Value;Note\r\na;1;x\r\n\r\nb;2;y\r\n",
         {row("a", "1", "x"), row("b", "2", "y")},
         {2, 4}},
        {"a lone CR ends a line", "Name;Value;Note\ra;1;x\rb;2;y\r", {row("a", "1", "x"), row("b", "2", "y")}, {2, 3}},
        {"CR LF inside quotes: the next record starts two lines on",
         "Name;Value;Note\r\n\"two\r\nlines\";1;x\r\nb;2;y\r\n",
         {row("two\r\nlines", "1", "x"), row("b", "2", "y")},
         {2, 4}},
        {"tab separator", "Name\tValue\tNote\r\na;b\t1,5\tx y\r\n", {row("a;b", "1,5", "x y")}, {2}},
        {"comma separator", "Name,Value,Note\r\n\"a,b\",1;5,\r\n", {row("a,b", "1;5", "")}, {2}},
        {"quoted keys; the separator is the first found",
         "\"Name\",\"Value\",Note\r\nx;y,z\r\n",
         {row("x;y", "z", "")},
         {2}},
        {"blanks at the ends are kept", "Name;Value;Note\r\n a ;\" b \";\r\n", {row(" a ", " b ", "")}, {2}},
        {"keys in any order and case", "note;NAME;value\r\nx;a;1\r\n", {row("a", "1", "x")}, {2}},
        {"missing column and short record",
         "Value;Name\r\n1;a\r\n2\r\n",
         {row("a", "1", ""), row("", "2", "")},
         {2, 3}},
        {"a quote inside an unquoted field is text",
         "Name;Value;Note\r\n12\" pipe;1;x\r\n",
         {row("12\" pipe", "1", "x")},
         {2}},
        {"an empty last field at the end of the file", "Name;Value;Note\r\na;1;", {row("a", "1", "")}, {2}},
        {"key line alone", "\xEF\xBB\xBFName;Value;Note\r\n", {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCsv_Read read = Read_Csv(c.Text, Keys);
        // ASSERT ends the whole test at the first case that does not read, so later cases are then
        // not checked.
        ASSERT_TRUE(read.Ok()) << Error_Lines(read).toStdString();
        EXPECT_EQ(Cells(read), c.Rows);
        std::vector<int> lines;
        for (const TCsv_Row& r : read.Rows)
            lines.push_back(r.Line);
        EXPECT_EQ(lines, c.Lines);
    }
}

TEST(Csv_Reader, Table_Of_Faults_Each_With_Its_Line_And_Column)
{
    struct TCase
    {
        const char* Name;
        QByteArray Text;
        const char* Errors;
        int Rows; // records still read
    };
    // A fault in the key line yields no rows. Once the keys are read, a field is named by its key,
    // and by "field N" past the last key. An unterminated quote is reported where its record
    // starts and swallows the rest of the file.
    const TCase cases[] = {
        {"empty file", "", "f.csv:1: keys: the file holds no key line", 0},
        {"BOM alone", "\xEF\xBB\xBF", "f.csv:1: keys: the file holds no key line", 0},
        {"unknown key: no row at all", "Name;Valeu\r\na;1\r\n",
         "f.csv:1: Valeu: no column of this table has this key (the keys are Name, Value, Note)", 0},
        {"repeated key", "Name;value;VALUE\r\n",
         "f.csv:1: VALUE: the key stands twice on the key line (fields 2 and 3)", 0},
        {"empty key", "Name;;Note\r\n", "f.csv:1: field 2: the key is empty", 0},
        {"more fields than keys: every such line", "Name;Value\r\na;1;x\r\nb;2\r\n\"c\r\n\";3;y;z\r\n",
         "f.csv:2: field 3: the line has 3 fields, the key line 2\n"
         "f.csv:4: field 3: the line has 4 fields, the key line 2",
         1},
        {"unterminated quote at the line its record starts", "Name;Value;Note\r\na;1;x\r\nb;\"2;x\r\nc;3;y\r\n",
         "f.csv:3: Value: the quote that opens this field is never closed", 1},
        {"unterminated quote on the key line", "Name;\"Value\r\n",
         "f.csv:1: field 2: the quote that opens this field is never closed", 0},
        {"characters after a closing quote", "Name;Value;Note\r\n\"a\"b;1;x\r\nc;2;y\r\n",
         "f.csv:2: Name: characters follow the closing quote", 1},
        {"invalid UTF-8 in each field named",
         "Name;Value;Note\r\na;\xC3\x28;x\r\nb;2;\xFF\r\nc;\xE2\x82;y\r\nd;\xED\xA0\x80;\r\n\xC0\xAF;5;\r\nok;6;\r\n",
         "f.csv:2: Value: the text is not valid UTF-8 (save the file as CSV in UTF-8)\n"
         "f.csv:3: Note: the text is not valid UTF-8 (save the file as CSV in UTF-8)\n"
         "f.csv:4: Value: the text is not valid UTF-8 (save the file as CSV in UTF-8)\n"
         "f.csv:5: Value: the text is not valid UTF-8 (save the file as CSV in UTF-8)\n"
         "f.csv:6: Name: the text is not valid UTF-8 (save the file as CSV in UTF-8)",
         1},
        {"UTF-16 file", Bytes("\xFF\xFEN\0a\0"),
         "f.csv:1: field 1: the text is not valid UTF-8 (save the file as CSV in UTF-8)", 0},
        {"NUL character", Bytes("Name;Value;Note\r\na;\0;x\r\n"), "f.csv:2: Value: the text holds a NUL character", 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCsv_Read read = Read_Csv(c.Text, Keys);
        // The whole text is compared, so the order and wording of every error count.
        EXPECT_EQ(Error_Lines(read), QString::fromUtf8(c.Errors));
        EXPECT_EQ(int(read.Rows.size()), c.Rows);
    }
}

TEST(Csv_Errors, Text_Is_File_Line_Column_Message_Taken_Literally)
{
    // The file name, column and message are copied as they are: their %1-style markers are not
    // filled in. The result has the form name:line: column: message.
    EXPECT_EQ(Csv_Error_Text(QStringLiteral("in %1.csv"), {7, QStringLiteral("%2"), QStringLiteral("%3 is %4")}),
              QStringLiteral("in %1.csv:7: %2: %3 is %4"));
}

TEST(Csv_Errors, Sort_By_Line_Keeping_The_Order_Within_A_Line)
{
    std::vector<TCsv_Error> errors = {{5, QStringLiteral("A"), QStringLiteral("1")},
                                      {2, QStringLiteral("B"), QStringLiteral("2")},
                                      {5, QStringLiteral("C"), QStringLiteral("3")},
                                      {3, QStringLiteral("D"), QStringLiteral("4")}};
    Sort_Csv_Errors(errors);
    QStringList order;
    for (const TCsv_Error& e : errors)
        order << e.Column;
    EXPECT_EQ(order, QStringList({QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("A"), QStringLiteral("C")}));
}

} // namespace

// What spreadsheet programs put on the clipboard: tab-separated, CR LF
// after each row (the last too, or not), quotes where a cell needs them; an
// empty line is a row of one empty cell.
TEST(Csv_Block, Table_Of_Clipboard_Texts)
{
    struct Case
    {
        const char* Name;
        QString Text;
        QList<QStringList> Rows;
    };
    // A trailing CR LF adds no row. An empty line between rows becomes a row of one empty cell.
    // Only the given separator splits cells, so ';' and ',' stay text.
    const Case cases[] = {
        {"one cell", "x", {{"x"}}},
        {"one cell with its line end", "x\r\n", {{"x"}}},
        {"rows and columns", "a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},
        {"empty cells", "\tb\t\r\n", {{"", "b", ""}}},
        {"an empty row between", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"LF alone", "a\nb", {{"a"}, {"b"}}},
        {"quoted tab, line break and quote",
         "\"1\t2\"\t\"l1\r\nl2\"\t\"say \"\"x\"\"\"\r\n",
         {{"1\t2", "l1\r\nl2", "say \"x\""}}},
        {"semicolons and commas are text", "a;b,c\r\n", {{"a;b,c"}}},
        {"not Latin-1", u"Ä€\t✓"_qs, {{u"Ä€"_qs, u"✓"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Unlike Read_Csv, the separator is passed in and no key line is read.
        const TCsv_Block block = Read_Csv_Block(c.Text, u'\t');
        EXPECT_TRUE(block.Ok()) << block.Fault.Message.toStdString();
        EXPECT_EQ(block.Rows, c.Rows);
    }
}

TEST(Csv_Block, Faults_Leave_No_Rows_And_Name_Line_And_Field)
{
    TCsv_Block block = Read_Csv_Block(QStringLiteral("a\tb\r\nc\t\"open"), u'\t');
    EXPECT_FALSE(block.Ok());
    EXPECT_TRUE(block.Rows.isEmpty());
    EXPECT_EQ(block.Fault.Line, 2);
    EXPECT_EQ(block.Fault.Column, QStringLiteral("field 2"));

    block = Read_Csv_Block(QStringLiteral("\"a\"b\tc"), u'\t');
    EXPECT_FALSE(block.Ok());
    EXPECT_EQ(block.Fault.Line, 1);
    EXPECT_EQ(block.Fault.Column, QStringLiteral("field 1"));
}

TEST(Csv_Block, Reads_Back_What_It_Wrote)
{
    // The last row, one empty cell, is written as an empty line and must read back as that row.
    const QList<QStringList> rows = {{"plain", " blank ends ", "tab\there"}, {"", "\"q\"", "line\r\nbreak"}, {""}};
    const QString text = Csv_Block_Text(rows, u'\t');
    // The last row is also ended by CR LF.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    const TCsv_Block block = Read_Csv_Block(text, u'\t');
    ASSERT_TRUE(block.Ok());
    EXPECT_EQ(block.Rows, rows);
}
