/*
 * Builds the text table from the English defaults and overlays a language file.
 * Decode_Language_Text picks the encoding, Apply_Language_Text cuts the text into lines and
 * Apply_Line sets the slots; Init_Language runs these after resetting the defaults.
 * English_Language_File writes the defaults in the same STR form, with pilcrows where trimming
 * would change a text, so loading it restores them.
 */
#include "Text_Table.h"

#include "File_Guard.h"

#include "Number_Text.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringView>
#include <iterator>

namespace {

constexpr char16_t Pilcrow = u'\u00B6';

// Files written by an old Windows editor are in Windows-1252, which Qt
// decodes through ICU; the five bytes the code page leaves undefined keep
// their own value, as the Windows conversion does.
QString Decode_Cp1252(const QByteArray& data)
{
    QStringDecoder decoder("windows-1252");
    // Without this codec the bytes are read as Latin-1, which differs from Windows-1252 in bytes
    // 0x80..0x9F: they become control characters.
    if (!decoder.isValid())
        return QString::fromLatin1(data);
    return decoder.decode(data);
}

QString Decode_With(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Default);
    return decoder.decode(bytes);
}

QStringView Trim_View(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// One line of a language file; sets its slot when the line is a valid STR line.
void Apply_Line(QStringList& texts, int texts_count, QStringView raw)
{
    const QStringView line = Trim_View(raw);
    if (!line.startsWith(u"STR", Qt::CaseSensitive))
        return;

    // The number runs from the 4th character to two before the "=": the form
    // expects one blank before the "=", and that character is never read.
    const qsizetype eq = line.indexOf(u'=');
    int slot = -1;
    if (eq >= 0) {
        // Example: "STR12 = Open" has "=" at 6, so len is 2 and mid(3, 2) reads "12". "STR = x"
        // gives len 0 and leaves slot at -1, as does a line without "=".
        const qsizetype len = eq - 4;
        if (len > 0)
            slot = Str_To_Int_Def(Trim_View(line.mid(3, len)).toString(), -1);
    }
    // Checking the list size as well keeps a list shorter than texts_count from being indexed past
    // its end.
    if (slot < 0 || slot >= texts_count || slot >= texts.size())
        return;

    QStringView text = Trim_View(line.mid(eq + 1));
    // An empty text leaves the slot's earlier text in place; only a pilcrow pair such as "¶¶" sets
    // an empty text.
    if (text.isEmpty())
        return;
    const qsizetype comment = text.indexOf(u"/#/");
    if (comment >= 0) {
        text = Trim_View(text.left(comment));
        if (text.isEmpty())
            return;
    }
    // Example: "¶  x ¶ /#/ note" is cut to "¶  x ¶" by the comment step, then loses its leading
    // pilcrow and ends at the next one, giving "  x ". Trimming ran before this, so the inner
    // blanks stay.
    if (text.front() == QChar(Pilcrow))
        text = text.mid(1);
    const qsizetype end = text.indexOf(QChar(Pilcrow));
    if (end >= 0)
        text = text.left(end);
    texts[slot] = text.toString();
}

// A text is bounded by pilcrows in the file when the loader would otherwise
// trim something off it, or take its first character for a pilcrow.
bool Needs_Pilcrows(const QString& text)
{
    // An empty text needs them too: written bare, it would be skipped on loading, while "¶¶" reads
    // back as empty.
    return text.isEmpty() || text.front().unicode() <= 32 || text.back().unicode() <= 32;
}

struct TText_Block
{
    int First;
    const char* Title;
};

// Sorted by First: English_Language_File writes each title just before the first default slot at
// or above its First.
constexpr TText_Block Text_Blocks[] = {
    {0, "Main window"},
    {100, "New configuration dialog"},
    {200, "Open configuration dialog"},
    {300, "Software options dialog"},
    {400, "Communication parameters window (texts \"(unused)\" are never shown)"},
    {1000, "Update window"},
    {1100, "Table rows: copy and paste"},
    {1103, "Texts that no window shows"},
    {1200, "IEC 61850 access window"},
    {1300, "BACnet access window"},
    {1400, "Engineering unit selector"},
    {1410, "Message boxes and the wait for a started program"},
    {1420, "Communication parameters window: further texts"},
    {1430, "Update window: further texts"},
    {1440, "IEC 61850 access window: further texts"},
    {1490, "IEC 61850 access window: addresses from the SCL files"},
};

} // namespace

void Build_Default_Texts(TApp_State& state)
{
    state.Texts = Default_Texts();
    state.Texts_Count = Texts_Slots;
}

QString Decode_Language_Text(const QByteArray& data)
{
    const auto bytes = [&](qsizetype skip) { return QByteArrayView(data).sliced(skip); };
    if (data.startsWith("\xEF\xBB\xBF"))
        return Decode_With(QStringConverter::Utf8, bytes(3));
    if (data.startsWith("\xFF\xFE"))
        return Decode_With(QStringConverter::Utf16LE, bytes(2));
    if (data.startsWith("\xFE\xFF"))
        return Decode_With(QStringConverter::Utf16BE, bytes(2));

    // Stateless makes a UTF-8 sequence cut off at the end count as an error, so such a file is
    // read as Windows-1252 as a whole.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return Decode_Cp1252(data);
}

void Apply_Language_Text(TApp_State& state, const QString& text)
{
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    // "<= n" lets a text that is empty or ends in a line end run one last, empty line, which
    // Apply_Line ignores; the loop stops once a line reaches the end.
    while (start <= n) {
        qsizetype end = start;
        while (end < n && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        Apply_Line(state.Texts, state.Texts_Count, all.mid(start, end - start));
        if (end >= n)
            break;
        // CR LF is one line end.
        start = (all[end] == u'\r' && end + 1 < n && all[end + 1] == u'\n') ? end + 2 : end + 1;
    }
}

bool Load_Language_File(TApp_State& state, const QString& path)
{
    QByteArray data;
    if (Read_Guarded_File(path, TFile_Kind::Language, data).Status != TFile_Status::Ok)
        return false;
    Apply_Language_Text(state, Decode_Language_Text(data));
    return true;
}

void Init_Language(TApp_State& state)
{
    // Defaults come first, so slots a file leaves out, or a file that fails to load, keep their
    // English text.
    Build_Default_Texts(state);
    // The name comes from the settings file: one that would lead out of the
    // language folder is treated as a missing language.
    const QString& name = state.Language;
    const bool plain_name = !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
    const QString path = state.Dir_Language + QLatin1Char('/') + name + QStringLiteral(".lng");
    if (plain_name && QFileInfo(path).isFile()) {
        // The load's result is ignored: a file that exists but is refused leaves the defaults and
        // keeps state.Language, with no English fallback.
        Load_Language_File(state, path);
        return;
    }
    state.Language = QStringLiteral("English");
    const QString english = state.Dir_Language + QStringLiteral("/English.lng");
    if (QFileInfo(english).isFile())
        Load_Language_File(state, english);
}

QByteArray English_Language_File()
{
    QString out;
    out.reserve(64 * 1024);
    const auto line = [&](const QString& s) {
        out += s;
        out += QLatin1Char('\n');
    };
    line(QStringLiteral("/#/ Tessitor language file: English, the program's built-in texts."));
    line(QStringLiteral("/#/ To make another language: copy this file and name the copy after the language"));
    line(QStringLiteral("/#/ (for example Italian.lng), then translate the text after \"= \" on every STR line."));
    line(QStringLiteral("/#/ Keep each STR number and the \" = \" as they are. A text between two \u00B6 keeps its"));
    line(QStringLiteral("/#/ leading and trailing blanks: keep both \u00B6 and the blanks inside them."));
    line(QStringLiteral(
        "/#/ \"/#/\" starts a comment up to the end of the line; lines not starting with STR are ignored."));
    line(QStringLiteral("/#/ A slot missing from a file keeps its English text. Save as UTF-8; a 48x48 picture"));
    line(QStringLiteral("/#/ NAME.bmp beside the file is shown as the language's flag in the options."));

    const QStringList& texts = Default_Texts();
    const TText_Block* next_block = std::begin(Text_Blocks);
    // Only slots with a default are written; the others hold " " and stay out of the file.
    for (int n = 0; n < Texts_Slots; ++n) {
        if (!Is_Default_Slot(n))
            continue;
        if (next_block != std::end(Text_Blocks) && n >= next_block->First) {
            line(QString());
            line(QStringLiteral("/#/ ") + QString::fromUtf8(next_block->Title));
            ++next_block;
        }
        const QString& text = texts.at(n);
        const QString shown = Needs_Pilcrows(text) ? QChar(Pilcrow) + text + QChar(Pilcrow) : text;
        // "STR%1 = " gives the one blank before "=" that Apply_Line's number reading passes over.
        line(QStringLiteral("STR%1 = ").arg(n) + shown);
    }
    // The UTF-8 BOM makes Decode_Language_Text choose UTF-8 without testing the bytes.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}
