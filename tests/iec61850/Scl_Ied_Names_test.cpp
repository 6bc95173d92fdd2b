// List_IED_Names must see exactly the IEDs the decoder would, whatever markup
// surrounds them; TScl_File offers the names and then decodes the chosen IED
// from the same parse, with the same result as decoding the file by name.
#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Scl_Json.h"
#include "Tessitor_Error.h"
#include "Test_Support.h"

#include <QFileInfo>
#include <QStringConverter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes the bytes to a file named f.scd in a temporary folder and lists its IEDs. The folder and
// file are removed when Scan returns, and the broken-markup test matches its error messages
// against the name f.scd.
QStringList Scan(const QByteArray& content)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f.scd"));
    Write_Test_File(file, content);
    return List_IED_Names(file);
}

} // namespace

TEST(List_IED_Names, Finds_The_Ieds_Under_The_Root_And_Nothing_Else)
{
    struct TCase
    {
        const char* What;
        QByteArray Xml;
        QStringList Expected;
    };
    // Only IED elements that are direct children of an SCL root count, either unprefixed or in the
    // SCL namespace. IEDs inside a DOCTYPE, comment, processing instruction, attribute value,
    // CDATA, Private or another IED do not count, and neither does IEDX. Entity references in a
    // name are resolved and a tab becomes a space. An IED without a name still takes its place in
    // the list as an empty string.
    const TCase cases[] = {
        {"plain", "<SCL><IED name=\"A\"></IED><IED name=\"B\"/></SCL>", {"A", "B"}},
        {"byte-order mark, declaration, namespace",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCL "
         "xmlns=\"http://www.iec.ch/61850/2003/SCL\">"
         "<IED\n\tname='A'\n/></SCL>",
         {"A"}},
        {"markup that only looks like an IED",
         "<!DOCTYPE SCL [ <!ENTITY x \"<IED name='D'>\"> <!-- ] <IED name='C'> --> ]>"
         "<SCL><!-- <IED name=\"C\"/> --><?pi <IED name=\"P\"/> ?><Header id=\"a>b\" t='<IED name=\"Q\">'/>"
         "<Text><![CDATA[ <IED name=\"X\"> ]]></Text><IED name=\"A\"/></SCL>",
         {"A"}},
        {"nested elements of the same name",
         "<SCL><Private><IED name=\"N\"/></Private><IED name=\"A\"><IED name=\"Inner\"/></IED><IEDX "
         "name=\"Y\"/>"
         "</SCL>",
         {"A"}},
        {"references and whitespace in the name",
         "<SCL><IED name=\"A&amp;B&#x20AC;\tC\"/></SCL>",
         {QString::fromUtf8("A&B\xE2\x82\xAC C")}},
        {"no name", "<SCL><IED/><IED name=\"B\"/></SCL>", {"", "B"}},
        {"root not SCL", "<Other><IED name=\"A\"/></Other>", {}},
        {"prefixed SCL namespace",
         "<s:SCL xmlns:s=\"http://www.iec.ch/61850/2003/SCL\"><s:IED name=\"A\"/><IED name=\"N\"/></s:SCL>",
         {"A"}},
        {"prefix of another namespace", "<s:SCL xmlns:s=\"urn:other\"><s:IED name=\"A\"/></s:SCL>", {}},
    };
    // The What text is printed with a failure so the failing case can be told apart.
    for (const TCase& c : cases)
        EXPECT_EQ(Scan(c.Xml), c.Expected) << c.What;
}

TEST(List_IED_Names, Other_Encodings_Go_Through_The_Document)
{
    // The same names are checked in two other encodings: UTF-16LE with a byte-order mark, and
    // ISO-8859-1 named only in the declaration. In the second, one byte must decode to the
    // character that the two-byte UTF-8 expectation holds.
    const QString xml = QString::fromUtf8("<SCL><IED name=\"\xC3\xA9t\xC3\xA9\"/><IED name=\"B\"/></SCL>");
    auto utf16 = QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    EXPECT_EQ(Scan(utf16(xml)), QStringList({QString::fromUtf8("\xC3\xA9t\xC3\xA9"), "B"}));
    EXPECT_EQ(Scan("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SCL><IED name=\"\xE9\"/></SCL>"),
              QStringList({QString::fromUtf8("\xC3\xA9")}));
}

TEST(List_IED_Names, Missing_File_Is_Empty_And_Unfinished_Markup_An_Error)
{
    // A file that cannot be opened gives an empty list rather than an error.
    EXPECT_TRUE(List_IED_Names(QStringLiteral("/nonexistent/x.scd")).isEmpty());
    const QByteArray broken[] = {
        "<SCL><!-- never closed <IED name=\"A\"/></SCL>",
        "<SCL><IED name=\"A\"",
        "<SCL><![CDATA[ open",
        "<SCL><IED name=\"A></SCL>",
        "<SCL><IED name=A/></SCL>",
        "<SCL><IED name=\"A\"><AccessPoint></IED></SCL>",
        "<SCL><IED name=\"A\"/>",
        "",
        "SCL without markup",
    };
    for (const QByteArray& xml : broken) {
        try {
            Scan(xml);
            // This is reached only when Scan returned without throwing.
            ADD_FAILURE() << "no error for " << xml.constData();
        } catch (const TTessitor_Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("f.scd: line 1: "))) << e.message().toStdString();
        }
    }
}

// Every name the scan lists must decode by name to a device carrying that same name.
TEST(List_IED_Names, Agrees_With_The_Decoder_On_The_Rules_Fixture)
{
    const QString file = Test_Data(QStringLiteral("scl/rules.icd"));
    const QStringList names = List_IED_Names(file);
    EXPECT_EQ(names, QStringList({"E1", "E2"}));
    for (const QString& name : names)
        EXPECT_EQ(Decode_IEC_Device(file, name).Name(), name);
}

TEST(TScl_File, Decodes_Each_Ied_From_One_Parse_As_The_File_Decoder_Does)
{
    std::vector<QString> files = {Test_Data(QStringLiteral("scl/rules.icd"))};
    // An empty corpus path means the optional corpus files are skipped and only the fixture is
    // checked.
    const QString corpus = Scl_Corpus_Dir();
    if (!corpus.isEmpty()) {
        // A few files with several IEDs, where the choice matters.
        for (const char* name : {"oscd-subscriber-later-binding/SMV-2007B4-LSVS.scd"})
            if (QFileInfo::exists(corpus + QLatin1Char('/') + QLatin1String(name)))
                files.push_back(corpus + QLatin1Char('/') + QLatin1String(name));
    }
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TScl_File scl;
        // If the load fails, the rest of this file's checks are stopped, since there would be no
        // parse to decode from.
        ASSERT_TRUE(scl.Load(file));
        const QStringList names = scl.IED_Names();
        EXPECT_EQ(names, List_IED_Names(file));
        // At least one name is needed, because names.last() and names.first() are used below.
        ASSERT_FALSE(names.isEmpty());
        // Twice the same IED, then the others: decoding leaves the document as it was.
        for (const QString& name : QStringList{names.last()} + names) {
            TIEC_Device from_one_parse;
            scl.Decode(from_one_parse, name);
            EXPECT_EQ(from_one_parse.Name(), name);
            // Comparing the whole JSON form checks the full decoded model, not just its name,
            // against a fresh decode of the file.
            EXPECT_EQ(Scl_Json(from_one_parse), Scl_Json(Decode_IEC_Device(file, name)));
        }
        TIEC_Device unknown;
        scl.Decode(unknown, QStringLiteral("no such IED"));
        // A name that matches no IED decodes the first IED in the file.
        EXPECT_EQ(unknown.Name(), names.first());
    }
    // A failed load returns false and leaves no names to offer.
    TScl_File missing;
    EXPECT_FALSE(missing.Load(QStringLiteral("/nonexistent/x.scd")));
    EXPECT_TRUE(missing.IED_Names().isEmpty());
}
