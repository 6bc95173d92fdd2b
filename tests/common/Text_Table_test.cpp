/*
 * Tests the table of 1500 text slots: the English defaults of Build_Default_Texts, the "STRn =
 * text" line rules of Apply_Language_Text, byte decoding in Decode_Language_Text, loading and its
 * size limit in Load_Language_File, Init_Language's fallback to English, and the generated and
 * shipped language files. Marked_State fills every slot with "#", so any slot a file sets shows up
 * in Changed_Slots. A default slot lies in one of the original blocks or in Added_Text_Slots;
 * every other slot holds a single blank.
 */
#include "Test_Support.h"
#include "Text_Slots.h"
#include "Text_Table.h"
#include "Window_Texts.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

// Slots of the original blocks that carry a text (step 5's included),
// before the added slots.
constexpr int Block_Slots_With_Text = 660;

// Builds QStrings from UTF-8 literals so accented and other non-ASCII test texts keep their
// characters.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Slots whose text differs between two tables, for messages that say which.
QList<int> Changed_Slots(const QStringList& a, const QStringList& b)
{
    QList<int> out;
    // Only indexes present in both tables are compared.
    for (int i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a.at(i) != b.at(i))
            out.append(i);
    return out;
}

// A table of 1500 marker texts, so that any slot a file sets shows up.
TApp_State Marked_State()
{
    // Built first so that the table has all 1500 entries before the marks overwrite them.
    TApp_State s;
    Build_Default_Texts(s);
    for (QString& t : s.Texts)
        t = QStringLiteral("#");
    return s;
}

// A language file shipped with the program, by its language name.
QString Shipped_Language_File(const char* language)
{
    return Test_Data(QStringLiteral("../../resources/LANGUAGE/%1.lng").arg(QLatin1String(language)));
}

// The runs of digits in a text, sorted: the ports, ranges and limits that a
// translation must carry over unchanged.
QStringList Numbers_In(const QString& text)
{
    QStringList out;
    QString run;
    // The appended blank ends a run of digits that sits at the very end of the text.
    for (QChar ch : text + QLatin1Char(' ')) {
        if (ch.isDigit()) {
            run += ch;
        } else if (!run.isEmpty()) {
            out.append(run);
            run.clear();
        }
    }
    // Sorted, so a translation may put the numbers in another order.
    out.sort();
    return out;
}

// A shipped translation sets every default slot and nothing else, keeps the
// blanks by which texts are joined to names and numbers, and keeps the numbers.
void Check_Translation(const char* language)
{
    const QString path = Shipped_Language_File(language);
    const QByteArray bytes = Read_Test_File(path);
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    // A shipped file starts with the UTF-8 byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));

    TApp_State s = Marked_State();
    ASSERT_TRUE(Load_Language_File(s, path));
    for (int n = 0; n < 1500; ++n) {
        const QString& t = s.Texts.at(n);
        // Outside the default slots the mark must survive: a translation sets nothing there.
        if (!Is_Default_Slot(n)) {
            EXPECT_EQ(t, QStringLiteral("#")) << n;
            continue;
        }
        ASSERT_NE(t, QStringLiteral("#")) << "slot " << n << " not translated";
        EXPECT_FALSE(t.trimmed().isEmpty()) << n;
        // Texts that are joined with names and numbers keep their blanks.
        const QString& en = Default_Text(n);
        // A code of 32 or less counts as a blank, so a leading or trailing blank in English must
        // be kept in the translation, and none may be added.
        EXPECT_EQ(t.front().unicode() <= 32, en.front().unicode() <= 32) << n;
        EXPECT_EQ(t.back().unicode() <= 32, en.back().unicode() <= 32) << n;
        EXPECT_EQ(Numbers_In(t), Numbers_In(en)) << n << ": " << t.toStdString();
    }
}

} // namespace

TEST(Text_Table, Default_Table_Has_Every_Block_Filled_And_Nothing_Else)
{
    struct Block
    {
        int first;
        int last;
    };
    // Inclusive ranges whose sizes add up to Block_Slots_With_Text: 31 + 18 + 11 + 8 + 22 + 354 +
    // 38 + 3 + 3 + 71 + 92 + 9 = 660.
    const Block blocks[] = {
        {0, 30},      {70, 87},     {100, 110},   {200, 207},   {300, 321},   {400, 753},
        {1000, 1037}, {1100, 1102}, {1103, 1105}, {1200, 1270}, {1300, 1391}, {1400, 1408},
    };
    const auto in_block = [&](int n) {
        for (const Block& b : blocks)
            if (n >= b.first && n <= b.last)
                return true;
        // Slots outside the blocks count when Added_Text_Slots lists them.
        return std::ranges::find(Added_Text_Slots, n) != std::end(Added_Text_Slots);
    };

    TApp_State s;
    Build_Default_Texts(s);
    ASSERT_EQ(s.Texts.size(), 1500);
    EXPECT_EQ(s.Texts_Count, 1500);
    int with_text = 0;
    for (int n = 0; n < 1500; ++n) {
        const QString& t = s.Texts.at(n);
        EXPECT_EQ(t, Default_Text(n)) << n;
        EXPECT_EQ(Is_Default_Slot(n), in_block(n)) << n;
        if (in_block(n)) {
            ++with_text;
            EXPECT_FALSE(t.trimmed().isEmpty()) << n;
            // The file form cannot carry these; English.lng would lose the text.
            EXPECT_FALSE(t.contains(QChar(0xB6))) << n;
            // In the file form "/#/" starts a note, so a default text holding it would be cut.
            EXPECT_FALSE(t.contains(QStringLiteral("/#/"))) << n;
        } else {
            // Every slot without a text holds exactly one blank.
            EXPECT_EQ(t, QStringLiteral(" ")) << n;
        }
    }
    EXPECT_EQ(with_text, Block_Slots_With_Text + static_cast<int>(std::size(Added_Text_Slots)));
    // Slots out of range give the same single blank, not an error.
    EXPECT_EQ(Default_Text(-1), QStringLiteral(" "));
    EXPECT_EQ(Default_Text(1500), QStringLiteral(" "));
}

// Every slot a window names (Window_Texts.h, straight from the names) has an
// English text of its own: a name on a blank or placeholder slot would put
// nothing, or "(unused)", on a control.
TEST(Text_Table, Every_Named_Window_Slot_Has_An_English_Text)
{
    // Each slot number that a window uses must be a filled default slot below Texts_Slots.
    const std::vector<int> named = Window_Text_Slots();
    ASSERT_FALSE(named.empty());
    for (int n : named) {
        ASSERT_GE(n, 0);
        ASSERT_LT(n, Texts_Slots);
        EXPECT_TRUE(Is_Default_Slot(n)) << n;
        EXPECT_FALSE(Default_Text(n).trimmed().isEmpty()) << n;
        EXPECT_NE(Default_Text(n), QStringLiteral("(unused)")) << n;
    }
    // A block's list is its names, in order: a run of slots stays whole.
    EXPECT_EQ(Slots_Of(Boot_Texts)[4], 1015);
    // Entries 4 and 6 of the list are slots 1015 and 1017, two apart.
    EXPECT_EQ(Slots_Of(Boot_Texts)[6], 1017);
    EXPECT_EQ(Slots_Of(BACnet_Access_Texts).back(), BACnet_Access_Texts.Unreadable_Note);
}

TEST(Text_Table, Default_Texts_Spot_Checks)
{
    struct Case
    {
        int slot;
        const char* text;
    };
    // Texts are compared exactly, blanks at either end included: slots 9 and 11 end in a blank,
    // and 306 and 317 begin with one.
    const Case cases[] = {
        {0, "Begin"},
        {8, "Step 8"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {18, "Error! Project not Valid"},
        {30, "Create the BACnet EDE File for Actual Configuration"},
        {105, "Error! Name project is not valid"},
        {107, "Error! Name Project is not valid"},
        {202, "List of Avaliable Configurations"},
        {306, " / "},
        {317, " to "},
        {318, "?"},
        {321, "Enable Auto Size of Table Columns by Double Click"},
        {401, "Set Communication Setting"},
        {427, "(unused)"},
        {459, "BACnet Slave"},
        {501, "Enable/Disable the Possibility to Increase the Description to 32 characters"},
        {649, "Error IEC61850 Client!! IP Address 1 must be between 0 and 255"},
        {688, "Error BACnet!! PORT must be between 0 and 65535, and different from 10000 and 10001"},
        {696, "Error BACnet!! Network must be between 1 and 65534"},
        {753, "(unused)"},
        {1000, "Update Device by Serial"},
        {1029, "Serch Orvane Device in Network"},
        {1036, "Device Not Found!"},
        {1037, "Error!!! Check the Ip Address"},
        {1100, "Row Already used. Do you want to overwrite the values?"},
        {1102, "Error!!! Copy a valid row before Paste it"},
        {1104, "Error! Please set the Set Communication Parameter before to create the GSD file"},
        {1105, "File already exists. Do you want to overwrite?"},
        {1233, "Molt Fact"},
        {1245, "Insert the Time in milliseconds between the sending of IEC61850 Requests, only if checked the OnTimer "
               "Option"},
        {1252, "Error row "},
        {1256, "!! Position must be between 0 and "},
        {1257, "!! Mult. Factor must be a valid Float"},
        {1332, "Error row "},
        {1335, "!! [BACnet in Read] Length with variable \"Analog Input\" must be between 1 and 4"},
        {1359, "Error!! Too many Requests. Max requests "},
        {1364, "!! [BACnet in Write] Length with variable \"Characterstring Value\" must be between 1 and 50"},
        {1400, "Select the BACnet Engineering Unit"},
        {1408, "Select Engineering Unit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Default_Text(c.slot), U(c.text)) << c.slot;
}

TEST(Text_Table, Line_Rules)
{
    // slot -1: the line sets nothing.
    struct Case
    {
        const char* line;
        int slot;
        const char* text;
    };
    // Traced: "STR5=Text" sets nothing because the digit before "=" is dropped, leaving no number.
    // Only uppercase STR after leading blanks starts a line, and the number must be decimal in
    // 0..1499. Text after the first "=" is trimmed, a blank text is ignored, and "/#/" cuts off a
    // note. The 0xB6 mark keeps blanks: only the text after a first mark, up to the next mark, is
    // taken, and a text of marks alone sets the slot empty.
    const Case cases[] = {
        {"STR12 = Text", 12, "Text"},
        {"STR12=Text", 1, "Text"}, // the character before "=" is not part of the number
        {"STR5=Text", -1, ""},
        {"str5 = Text", -1, ""},
        {" \t STR5 = Text \t ", 5, "Text"},
        {"XSTR5 = Text", -1, ""},
        {"STR0 = First", 0, "First"},
        {"STR1499 = Last", 1499, "Last"},
        {"STR1500 = Text", -1, ""},
        {"STR-1 = Text", -1, ""},
        {"STR99999999999 = Text", -1, ""},
        {"STR0x5 = Text", -1, ""},
        {"STR 5  = Text", 5, "Text"},
        {"STR5 Text", -1, ""},
        {"STR = Text", -1, ""},
        {"STR5 =", -1, ""},
        {"STR5 =   \t", -1, ""},
        {"STR5 = /#/ note", -1, ""},
        {"STR5 = Text /#/ note", 5, "Text"},
        {"STR5 = a = b", 5, "a = b"},
        {"STR5 = \xC2\xB6 to \xC2\xB6", 5, " to "},
        {"STR5 = \xC2\xB6 to", 5, " to"},
        {"STR5 = ab\xC2\xB6"
         "cd",
         5, "ab"},
        {"STR5 = \xC2\xB6", 5, ""},
        {"STR5 = \xC2\xB6\xC2\xB6", 5, ""},
        {"STR5 = \xC2\xB6"
         "Error row \xC2\xB6 /#/ kept blank",
         5, "Error row "},
        {"STR5 = Citt\xC3\xA0 \xE2\x82\xAC", 5, "Citt\xC3\xA0 \xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        TApp_State s;
        Build_Default_Texts(s);
        // Each case starts from fresh defaults, so only the one line can change a slot.
        Apply_Language_Text(s, U(c.line));
        // Compared with Default_Texts(), so the one changed slot is found by its index.
        const QList<int> changed = Changed_Slots(s.Texts, Default_Texts());
        if (c.slot < 0) {
            EXPECT_TRUE(changed.isEmpty()) << c.line;
        } else {
            EXPECT_EQ(changed, QList<int>{c.slot}) << c.line;
            EXPECT_EQ(s.Texts.at(c.slot), U(c.text)) << c.line;
        }
        // No line, valid or not, changes the table's size.
        EXPECT_EQ(s.Texts.size(), 1500) << c.line;
    }
}

TEST(Text_Table, Any_Line_End_And_Later_Line_Wins)
{
    TApp_State s = Marked_State();
    // CR, CR LF and LF all end a line. Lines that are not STR lines and empty lines set nothing,
    // and the second STR1 line overrides the first.
    Apply_Language_Text(s, QStringLiteral("STR1 = a\rSTR2 = b\r\nSTR3 = c\nheading\n\nSTR1 = d\r\n"));
    EXPECT_EQ(Changed_Slots(s.Texts, Marked_State().Texts), (QList<int>{1, 2, 3}));
    EXPECT_EQ(s.Texts.at(1), QStringLiteral("d"));
    EXPECT_EQ(s.Texts.at(2), QStringLiteral("b"));
    EXPECT_EQ(s.Texts.at(3), QStringLiteral("c"));
}

TEST(Text_Table, Decoding)
{
    const QString text = U("STR5 = Citt\xC3\xA0 \xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D");
    // The byte order mark FF FE followed by the string's UTF-16 code units as they lie in memory.
    const QByteArray utf16le =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Big-endian is built byte by byte, high byte first, after the mark FE FF.
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar ch : text) {
        utf16be.append(char(ch.unicode() >> 8));
        utf16be.append(char(ch.unicode() & 0xFF));
    }
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QString expected;
    };
    // Without a byte order mark, text that is valid UTF-8 is read as UTF-8, and anything else is
    // read byte by byte as Windows-1252. One invalid sequence sends the whole buffer to 1252, so
    // even "\xC3" becomes a character of its own. The five bytes 1252 leaves undefined become the
    // code points of the same value.
    const Case cases[] = {
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text},
        {"UTF-8 without BOM", text.toUtf8(), text},
        {"UTF-16 LE", utf16le, text},
        {"UTF-16 BE", utf16be, text},
        {"Windows-1252", QByteArray("STR5 = Citt\xE0 \x80 \x93ok\x94"), text},
        {"broken UTF-8 read as 1252", QByteArray("A\xC3\x28\x9F"), U("A\xC3\x83(\xC5\xB8")},
        {"undefined 1252 bytes keep their value", QByteArray("\x81\x8D\x8F\x90\x9D"),
         QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
        {"empty", QByteArray(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode_Language_Text(c.bytes), c.expected) << c.what;

    // The same text through a file, as a translator's editor would save it.
    TTest_Program p;
    Build_Default_Texts(p.State);
    // A UTF-16 line end is added, as a file saved by an editor would end.
    Write_Test_File(p.Path(QStringLiteral("LANGUAGE/U16.lng")), utf16le + QByteArray("\r\0\n\0", 4));
    EXPECT_TRUE(Load_Language_File(p.State, p.Path(QStringLiteral("LANGUAGE/U16.lng"))));
    EXPECT_EQ(p.State.Texts.at(5), U("Citt\xC3\xA0 \xE2\x82\xAC \xE2\x80\x9Cok\xE2\x80\x9D"));
}

TEST(Text_Table, Junk_Huge_And_Missing_Files)
{
    TTest_Program p;

    // Binary junk with NULs around one valid line: only that line counts.
    std::mt19937 gen(4051);
    // 1 MiB of random bytes from a fixed seed, so every run sees the same junk.
    QByteArray junk(1 << 20, '\0');
    for (char& b : junk)
        b = char(gen() & 0xFF);
    // Lowercase "str" does not start a line, so the junk cannot set a slot by chance.
    junk.replace("STR", "str");
    const QString junk_file = p.Path(QStringLiteral("LANGUAGE/Junk.lng"));
    Write_Test_File(junk_file, junk + "\nSTR7 = ok\n" + junk);
    TApp_State s = Marked_State();
    EXPECT_TRUE(Load_Language_File(s, junk_file));
    EXPECT_EQ(Changed_Slots(s.Texts, Marked_State().Texts), QList<int>{7});
    EXPECT_EQ(s.Texts.at(7), QStringLiteral("ok"));

    // Just under the limit: read in full, the last line included.
    QByteArray big;
    const QByteArray filler = "/#/ a note line that does not set anything at all\n";
    // Stops 64 bytes short of Language_File_Max_Bytes, which leaves room for the 17-byte last
    // line.
    while (big.size() + filler.size() < Language_File_Max_Bytes - 64)
        big += filler;
    big += "STR3 = last line\n";
    const QString big_file = p.Path(QStringLiteral("LANGUAGE/Big.lng"));
    Write_Test_File(big_file, big);
    s = Marked_State();
    EXPECT_TRUE(Load_Language_File(s, big_file));
    EXPECT_EQ(s.Texts.at(3), QStringLiteral("last line"));

    // Over the limit: not read at all.
    const QString huge_file = p.Path(QStringLiteral("LANGUAGE/Huge.lng"));
    // Twice the big file is over the limit: nothing is read, not even the first line.
    Write_Test_File(huge_file, "STR3 = first line\n" + big + big);
    s = Marked_State();
    EXPECT_FALSE(Load_Language_File(s, huge_file));
    EXPECT_TRUE(Changed_Slots(s.Texts, Marked_State().Texts).isEmpty());

    EXPECT_FALSE(Load_Language_File(s, p.Path(QStringLiteral("LANGUAGE/None.lng"))));
    // A directory cannot be loaded either, and failed loads leave the table as it was.
    EXPECT_FALSE(Load_Language_File(s, p.Path(QStringLiteral("LANGUAGE"))));
    EXPECT_TRUE(Changed_Slots(s.Texts, Marked_State().Texts).isEmpty());
}

TEST(Text_Table, A_File_Setting_Only_Slot_18_Leaves_English_Elsewhere)
{
    TTest_Program p;
    QByteArray other;
    // A file that sets all 1500 slots, so the next load can show whether Init_Language clears them
    // first.
    for (int n = 0; n < 1500; ++n)
        other += "STR" + QByteArray::number(n) + " = other\n";
    Write_Test_File(p.Path(QStringLiteral("LANGUAGE/Other.lng")), other);
    Write_Test_File(p.Path(QStringLiteral("LANGUAGE/Only18.lng")), "STR18 = Progetto non valido\n");

    p.State.Language = QStringLiteral("Other");
    // Init_Language loads the file named by State.Language from the LANGUAGE folder.
    Init_Language(p.State);
    EXPECT_EQ(p.State.Text(0), QStringLiteral("other"));

    p.State.Language = QStringLiteral("Only18");
    Init_Language(p.State);
    EXPECT_EQ(p.State.Language, QStringLiteral("Only18"));
    // Before the load the table goes back to English, so the texts of Other.lng do not remain;
    // only slot 18 differs.
    EXPECT_EQ(Changed_Slots(p.State.Texts, Default_Texts()), QList<int>{18});
    EXPECT_EQ(p.State.Text(18), QStringLiteral("Progetto non valido"));
}

TEST(Text_Table, Init_Language_Falls_Back_To_English)
{
    struct Case
    {
        const char* language;
        bool has_english;
    };
    // A missing file, an empty name, a path leading out of the folder and a folder named like a
    // file: each ends with Language set to "English". English.lng is loaded when it exists, and
    // the built-in defaults are kept when it does not.
    const Case cases[] = {
        {"Deleted", false}, {"Deleted", true}, {"", true}, {"../LANGUAGE/Other", true}, {"Folder", true},
    };
    for (const Case& c : cases) {
        TTest_Program p;
        Write_Test_File(p.Path(QStringLiteral("LANGUAGE/Other.lng")), "STR0 = other\n");
        QDir(p.State.Dir_Language).mkdir(QStringLiteral("Folder.lng"));
        if (c.has_english)
            Write_Test_File(p.Path(QStringLiteral("LANGUAGE/English.lng")), "STR0 = Start\n");
        p.State.Language = U(c.language);
        Init_Language(p.State);
        EXPECT_EQ(p.State.Language, QStringLiteral("English")) << c.language;
        EXPECT_EQ(p.State.Text(0), c.has_english ? QStringLiteral("Start") : Default_Text(0)) << c.language;
        EXPECT_EQ(Changed_Slots(p.State.Texts, Default_Texts()).size(), c.has_english ? 1 : 0) << c.language;
    }
}

TEST(Text_Table, English_File_Gives_Back_Every_Default)
{
    // The generated English file: a byte order mark, then UTF-8 text.
    const QByteArray file = English_Language_File();
    ASSERT_TRUE(file.startsWith("\xEF\xBB\xBF"));
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(QByteArrayView(file).sliced(3));
    EXPECT_FALSE(utf8.hasError());

    int str_lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("STR")))
            ++str_lines;
    // One STR line for each slot with a text: 660 from the blocks plus the added slots.
    EXPECT_EQ(str_lines, Block_Slots_With_Text + static_cast<int>(std::size(Added_Text_Slots)));
    // A text with a blank at either end is written between 0xB6 marks, while others are written
    // bare.
    EXPECT_TRUE(text.contains(U("STR9 = \xC2\xB6None Configuration Opened \xC2\xB6\n")));
    EXPECT_TRUE(text.contains(U("STR306 = \xC2\xB6 / \xC2\xB6\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("STR0 = Begin\n")));

    TApp_State s = Marked_State();
    // Read back, the generated file gives every default exactly and sets no other slot.
    Apply_Language_Text(s, Decode_Language_Text(file));
    for (int n = 0; n < 1500; ++n)
        EXPECT_EQ(s.Texts.at(n), Is_Default_Slot(n) ? Default_Text(n) : QStringLiteral("#")) << n;
}

TEST(Text_Table, Shipped_Translations_Set_Exactly_The_Default_Slots)
{
    for (const char* language : {"Italian", "German"}) {
        SCOPED_TRACE(language);
        Check_Translation(language);
    }
}

TEST(Text_Table, Added_Slots_Have_A_Text_In_Every_Language)
{
    // They lie in the free space after the last original block, or in the
    // table operations' block after the row helpers' texts.
    for (int n : Added_Text_Slots)
        EXPECT_TRUE((n > 1408 && n < 1500) || (n >= 1110 && n <= 1139)) << n;

    TApp_State english = Marked_State();
    // English comes from the generated file, since only the other languages are shipped files.
    Apply_Language_Text(english, Decode_Language_Text(English_Language_File()));
    for (const char* language : {"English", "German", "Italian"}) {
        SCOPED_TRACE(language);
        TApp_State s = Marked_State();
        if (QLatin1String(language) == QLatin1String("English")) {
            s = english;
        } else {
            ASSERT_TRUE(Load_Language_File(s, Shipped_Language_File(language)));
        }
        for (int n : Added_Text_Slots) {
            const QString& t = s.Texts.at(n);
            EXPECT_NE(t, QStringLiteral("#")) << "slot " << n << " missing";
            EXPECT_FALSE(t.trimmed().isEmpty()) << n;
            // A value is put in at each mark of the English text.
            for (const char* mark : {"%1", "%2", "%3", "%4"})
                EXPECT_EQ(t.contains(QLatin1String(mark)), Default_Text(n).contains(QLatin1String(mark)))
                    << n << " " << mark << ": " << t.toStdString();
        }
    }
}
