// The flat reader must give exactly what pugixml gives for every file, and
// refuse exactly what pugixml refuses: its scanner is only a faster way to
// the same document. Every case is read both ways and the two compared.
#include "Flat_Xml.h"
#include "Test_Support.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The whole document as text: the first node's kind, then every element
// with its attributes in order, children indented under their parent.
std::string Dump(const TFlat_Xml& x)
{
    std::string out = "first " + std::to_string(static_cast<int>(x.First_Node_Kind()));
    std::vector<std::pair<TFlat_Xml::TIndex, size_t>> todo;
    const auto push_children = [&](TFlat_Xml::TIndex e, size_t depth) {
        const std::vector<TFlat_Xml::TIndex> c = x.Children(e);
        for (auto it = c.rbegin(); it != c.rend(); ++it)
            todo.emplace_back(*it, depth);
    };
    push_children(TFlat_Xml::Document, 0);
    while (!todo.empty()) {
        const auto [e, depth] = todo.back();
        todo.pop_back();
        out += "\n" + std::string(depth, ' ') + "<" + std::string(x.Name(e)) + ">";
        for (const TFlat_Xml::TAttribute& a : x.Attributes_Of(e)) {
            out += " " + std::string(a.Name) + "=[" + a.Value + "]";
            if (std::strlen(a.Value) != a.Value_Length)
                out += "(length " + std::to_string(a.Value_Length) + ")";
        }
        push_children(e, depth + 1);
    }
    return out;
}

class Flat_Xml : public ::testing::Test
{
protected:
    QTemporaryDir Dir;
    TFlat_Xml Scanned, Parsed;
    TXml_Load_Result Scanned_Result, Parsed_Result;

    // Reads data with the scanner (falling back to pugixml as it must) and
    // with pugixml alone.
    void Read_Both(const QByteArray& data)
    {
        const QString path = Dir.filePath(QStringLiteral("x.xml"));
        Write_Test_File(path, data);
        Scanned_Result = Scanned.Load(path);
        Parsed_Result = Parsed.Load(path, true);
    }

    void Expect_Same(const QByteArray& data)
    {
        Read_Both(data);
        SCOPED_TRACE(data.toStdString());
        ASSERT_EQ(Scanned_Result.Status, Parsed_Result.Status) << Scanned_Result.Message.toStdString();
        EXPECT_EQ(Scanned_Result.Message, Parsed_Result.Message);
        if (Parsed_Result.Status == TXml_Status::Ok) {
            EXPECT_EQ(Dump(Scanned), Dump(Parsed));
        }
    }
};

struct TCase
{
    const char* Name;
    QByteArray Data;
};

// Files the scanner reads itself: the project files as this program writes
// them, and what a hand edit may add to them.
const TCase Scanner_Cases[] = {
    {"one element", "<a/>"},
    {"access file as saved",
     "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"10\" "
     "Bit=\"\" Length=\"4\" Swap=\"N\" Mnemonic=\"Room 1\"/></BACnet_in_Read><BACnet_in_Write/>"
     "</BACnet_to_Modbus><!--SW_VERSION = 1.001-->"},
    {"indented, CR LF", "<r>\r\n\t<a x=\"1\">\r\n\t\t<b/>\r\n\t</a>\r\n\t<c y=\"2\"></c>\r\n</r>\r\n"},
    {"entities", "<a v=\"&lt;&gt;&amp;&quot;&apos;&#65;&#x42;&#xe9;&#x1F600;&#233;\" w=\"a&amp;b\"/>"},
    {"line breaks and tabs in values", "<a v=\"x\ty\nz\r\nw\rq\" e=\"\r\n\"/>"},
    {"the other quote", "<a v='say \"hi\"' w=\"it's\"/>"},
    {"blanks around the equals sign", "<a v = \"1\"\n w\t=\t'2' />"},
    {"UTF-8 declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"1\"/>"},
    {"lower-case encoding", "<?xml version='1.0' encoding='utf-8' standalone='yes'?><a/>"},
    {"byte-order mark", "\xEF\xBB\xBF<a x=\"\xC3\xA9\"/>"},
    {"comment first", "<!-- made by hand --><a/><!-- -- -->"},
    {"text, CDATA and comments inside", "<a>text &unknown; <![CDATA[<b>]]> <!--<c/>--><b x=\"1\"/>tail &amp;</a>"},
    {"non-ASCII names", "<\xC3\xA4 \xC3\xB6=\"\xC3\xBC\"/>"},
    {"a repeated attribute", "<a x=\"1\" x=\"2\"/>"},
    {"empty values and names with - . :", "<a-b.c:d e_f=\"\" g-h.i=''/>"},
    {"a byte that is not UTF-8", "<a v=\"\xE9\"/>"},
    {"names that extend or cut the one above",
     "<r><ab a=\"1\" ab=\"2\"/><abc ab=\"3\" a=\"4\"/><ab abc=\"5\" a=\"6\"/><abc/><ab/>"
     "<Name_Of_16_Chars Attr_Of_Eight=\"1\"/><Name_Of_16_Chars Attr_Of_Eighty=\"2\"/>"
     "<Name_Of_17_Chars_ Attr_Of_Eight=\"3\"/><Name_Of_17_Chars_ Attr_Of_Eigh=\"4\"/></r>"},
    {"rows of changing shape", "<r><x a=\"1\" b=\"2\"/><x b=\"3\" a=\"4\"/><x c=\"5\"/><y a=\"6\" b=\"7\" c=\"8\"/></r>"},
};

// Files the scanner leaves to pugixml, which takes or refuses them.
const TCase Pugixml_Cases[] = {
    {"unknown entity", "<a v=\"&foo; &\"/>"},
    {"'<' in a value", "<a v=\"<\"/>"},
    {"character reference to zero", "<a v=\"&#0;\"/>"},
    {"character reference to a surrogate", "<a v=\"&#xD800;\"/>"},
    {"character reference without digits", "<a v=\"&#; &#x;\"/>"},
    {"character reference without ';'", "<a v=\"&#65\"/>"},
    {"DOCTYPE", "<!DOCTYPE a><a/>"},
    {"processing instruction", "<?pi x?><a/>"},
    {"Latin-1 declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"\xE9\"/>"},
    {"UTF-16 with byte-order mark", QByteArray("\xFF\xFE<\0a\0/\0>\0", 10)},
    {"two root elements", "<a/><b/>"},
    {"text before the root", "junk<a/>"},
    {"a zero byte", QByteArray("<a v=\"1\0\"/>", 11)},
    {"unclosed element", "<a><b></b>"},
    {"wrong end tag", "<a></b>"},
    {"unquoted value", "<a v=1/>"},
    {"no blank between attributes", "<a v=\"1\"w=\"2\"/>"},
    {"attribute without value", "<a v/>"},
    {"empty file", ""},
    {"only a comment", "<!-- nothing -->"},
    {"unclosed comment", "<a/><!-- "},
};

} // namespace

TEST_F(Flat_Xml, The_Scanner_Reads_Plain_Files_As_Pugixml_Does)
{
    for (const TCase& c : Scanner_Cases) {
        SCOPED_TRACE(c.Name);
        Expect_Same(c.Data);
        EXPECT_EQ(Scanned_Result.Status, TXml_Status::Ok);
        EXPECT_TRUE(Scanned.Read_By_Scanner());
    }
}

TEST_F(Flat_Xml, Anything_Else_Goes_To_Pugixml)
{
    for (const TCase& c : Pugixml_Cases) {
        SCOPED_TRACE(c.Name);
        Expect_Same(c.Data);
        EXPECT_FALSE(Scanned.Read_By_Scanner());
    }
}

TEST_F(Flat_Xml, Decodes_Values_And_Looks_Attributes_Up)
{
    Read_Both("<r><row Data_Type=\"A &amp; B\" Mnemonic=\"x\ty\r\nz\"/><row Mnemonic=\"&#x1F600;\"/></r>");
    ASSERT_TRUE(Scanned.Read_By_Scanner());
    const std::vector<TFlat_Xml::TIndex> rows = Scanned.Children(Scanned.First_Child(TFlat_Xml::Document));
    ASSERT_EQ(rows.size(), 2u);
    const std::array<std::string_view, 3> names = {"Data_Type", "Mnemonic", "Swap"};
    const auto ids = Scanned.Name_Ids(names);
    EXPECT_EQ(ids[2], TFlat_Xml::No_Name);
    std::array<std::string_view, 3> v;
    std::array<bool, 3> present;
    Scanned.Values(rows[0], ids, v, &present);
    EXPECT_EQ(v[0], "A & B");
    EXPECT_EQ(v[1], "x y z");
    EXPECT_EQ(v[2], "");
    EXPECT_EQ(present, (std::array<bool, 3>{true, true, false}));
    for (std::string_view x : v)
        EXPECT_EQ(x.data()[x.size()], '\0'); // readers take data() as a C string
    Scanned.Values(rows[1], ids, v, &present);
    EXPECT_EQ(v[0], "");
    EXPECT_EQ(v[1], "\xF0\x9F\x98\x80");
    EXPECT_EQ(present, (std::array<bool, 3>{false, true, false}));
    bool found = false;
    EXPECT_STREQ(Scanned.Attribute(rows[1], "Mnemonic", &found), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(found);
    EXPECT_STREQ(Scanned.Attribute(rows[1], "Data_Type", &found), "");
    EXPECT_FALSE(found);
}

TEST_F(Flat_Xml, A_Missing_File_Is_Reported_As_Missing)
{
    const TXml_Load_Result r = Scanned.Load(Dir.filePath(QStringLiteral("none.xml")));
    EXPECT_EQ(r.Status, TXml_Status::Missing);
    EXPECT_EQ(Scanned.Children(TFlat_Xml::Document).size(), 0u);
}

// Lengths are kept in 32 bits: a bigger file is refused, and not read (the
// file is sparse, so the test writes nothing).
TEST_F(Flat_Xml, A_File_Beyond_Four_Gigabytes_Is_Refused_Unread)
{
    const QString path = Dir.filePath(QStringLiteral("huge.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<r/>");
    if (!f.resize(qint64(TFlat_Xml::Max_File_Size) + 1))
        GTEST_SKIP() << "this file system cannot hold a sparse file of 4 GB";
    f.close();
    const TXml_Load_Result r = Scanned.Load(path);
    EXPECT_EQ(r.Status, TXml_Status::Malformed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("huge.xml"))) << r.Message.toStdString();
    EXPECT_TRUE(r.Message.contains(QStringLiteral("4294967232"))) << r.Message.toStdString();
    EXPECT_EQ(Scanned.Children(TFlat_Xml::Document).size(), 0u);
}

// Damaged copies of a file that uses most of what the scanner handles: any
// damage must be refused by both readers alike, or read to the same document.
TEST_F(Flat_Xml, Damaged_Files_Are_Read_Or_Refused_As_Pugixml_Does)
{
    const QByteArray base =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- c --><r a=\"1\" b='&lt;x&#65;'>\r\n"
        "\t<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Mnemonic=\"A&amp;B\tC\"/>\r\n"
        "\t<row Data_Type=\"Binary Out\" Eng_Unit=\"95\" Mnemonic=\"\xC3\xA9\"></row>\r\n"
        "\ttext<![CDATA[ <x> ]]><e/>\r\n</r><!--SW_VERSION = 1.001-->";
    const char alphabet[] = "<>/=\"'&;#x!?-[] \t\r\na1\xC3\xA9";
    std::mt19937 random(12345);
    int scanned = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = base;
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int c = 0; c < changes; ++c) {
            const int at = static_cast<int>(random() % static_cast<unsigned>(data.size()));
            const char ch = alphabet[random() % (sizeof alphabet - 1)];
            switch (random() % 3) {
            case 0: data[at] = ch; break;
            case 1: data.insert(at, ch); break;
            default: data.remove(at, 1); break;
            }
        }
        Expect_Same(data);
        scanned += Scanned.Read_By_Scanner();
        if (HasFailure())
            break;
    }
    // Many damaged copies stay well-formed; those must have gone through the scanner.
    EXPECT_GT(scanned, 300);
}
