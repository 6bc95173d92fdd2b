// List_IED_Names: the IED names of an SCL file without building its document.
//
// A substation file of tens of megabytes holds dozens of IEDs; offering the
// choice must not cost a full parse. The file is mapped and its tags are
// walked with a small tokenizer that knows comments, CDATA sections,
// processing instructions, the document type declaration (with an internal
// subset) and quoted attribute values, and keeps the names of the open
// elements, to find the IED elements directly under the root "SCL" and to
// see that every end tag matches its start tag. Each IED start tag alone is then
// given to pugixml with the decoder's options, so its name is read exactly
// as the decoder reads it (references expanded, whitespace normalised).
// Files that are not UTF-8 (a UTF-16 byte order, a declared legacy encoding)
// are rare: they take the full parse instead.

#include "IEC_Model.h"
#include "Scl_Decoder.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

class TTag_Scanner
{
public:
    TTag_Scanner(const QString& path, const char* begin, const char* end) : Path(path), Begin(begin), End(end)
    {
    }

    QStringList Run();

private:
    [[noreturn]] void Fail(const char* at, const char* what) const
    {
        const int line = 1 + static_cast<int>(std::count(Begin, at, '\n'));
        throw TTessitor_Error(QStringLiteral("%1: line %2: %3")
                                  .arg(QDir::toNativeSeparators(Path))
                                  .arg(line)
                                  .arg(QLatin1String(what)));
    }

    bool Starts(const char* p, const char* s) const
    {
        const std::size_t n = std::strlen(s);
        return static_cast<std::size_t>(End - p) >= n && std::memcmp(p, s, n) == 0;
    }

    // Position just after the next occurrence of s from p, or Fail.
    const char* Past(const char* p, const char* s, const char* start, const char* what) const
    {
        const std::size_t n = std::strlen(s);
        for (;;) {
            const void* hit = std::memchr(p, s[0], static_cast<std::size_t>(End - p));
            if (!hit)
                Fail(start, what);
            p = static_cast<const char*>(hit);
            if (Starts(p, s))
                return p + n;
            ++p;
        }
    }

    const char* Skip_Doctype(const char* p) const;
    QString Ied_Name(const char* tag_begin, const char* tag_end, bool self_closing) const;

    const QString& Path;
    const char* Begin;
    const char* End;
};

const char* TTag_Scanner::Skip_Doctype(const char* start) const
{
    char quote = 0;
    int subset = 0;
    for (const char* p = start + 9; p < End; ++p) {
        const char c = *p;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (subset && Starts(p, "<!--")) {
            p = Past(p + 4, "-->", p, "unterminated comment") - 1;
        } else if (c == '[') {
            ++subset;
        } else if (c == ']') {
            --subset;
        } else if (c == '>' && subset <= 0) {
            return p + 1;
        }
    }
    Fail(start, "unterminated document type declaration");
}

QString TTag_Scanner::Ied_Name(const char* tag_begin, const char* tag_end, bool self_closing) const
{
    std::string tag(tag_begin, tag_end); // "<IED ...>" or "<IED .../>"
    if (!self_closing)
        tag.insert(tag.size() - 1, 1, '/');
    pugi::xml_document doc;
    if (!doc.load_buffer(tag.data(), tag.size(), Scl_Parse_Options, pugi::encoding_utf8))
        Fail(tag_begin, "malformed IED start tag");
    return QString::fromUtf8(doc.first_child().attribute("name").value());
}

QStringList TTag_Scanner::Run()
{
    QStringList names;
    const char* p = Begin;
    if (Starts(p, "\xEF\xBB\xBF"))
        p += 3;
    // Names of the open elements: end tags must match them.
    std::vector<std::string_view> open;
    bool in_scl = false; // inside the first top-level "SCL"
    bool scl_seen = false;
    bool root_seen = false;
    while (p < End) {
        const void* hit = std::memchr(p, '<', static_cast<std::size_t>(End - p));
        if (!hit)
            break;
        const char* lt = static_cast<const char*>(hit);
        if (lt + 1 >= End)
            Fail(lt, "unterminated tag");
        const char c = lt[1];
        if (c == '!') {
            if (Starts(lt, "<!--"))
                p = Past(lt + 4, "-->", lt, "unterminated comment");
            else if (Starts(lt, "<![CDATA["))
                p = Past(lt + 9, "]]>", lt, "unterminated CDATA section");
            else if (Starts(lt, "<!DOCTYPE"))
                p = Skip_Doctype(lt);
            else
                Fail(lt, "unrecognised markup");
            continue;
        }
        if (c == '?') {
            p = Past(lt + 2, "?>", lt, "unterminated processing instruction");
            continue;
        }
        if (c == '/') {
            p = Past(lt + 2, ">", lt, "unterminated end tag");
            const char* name_end = lt + 2;
            while (name_end < p - 1 && !std::strchr(" \t\r\n>", *name_end))
                ++name_end;
            if (open.empty())
                Fail(lt, "end tag without start tag");
            if (open.back() != std::string_view(lt + 2, static_cast<std::size_t>(name_end - lt - 2)))
                Fail(lt, "end tag does not match start tag");
            open.pop_back();
            if (open.empty() && in_scl)
                break; // the rest of the file cannot hold IEDs of this SCL
            continue;
        }
        // A start tag: its name, then up to the '>' that is not inside a
        // quoted attribute value.
        const char* name_end = lt + 1;
        while (name_end < End && !std::strchr(" \t\r\n/>", *name_end))
            ++name_end;
        char quote = 0;
        const char* gt = name_end;
        for (; gt < End; ++gt) {
            if (quote) {
                if (*gt == quote)
                    quote = 0;
            } else if (*gt == '"' || *gt == '\'') {
                quote = *gt;
            } else if (*gt == '>') {
                break;
            }
        }
        if (gt >= End)
            Fail(lt, "unterminated start tag");
        const bool self_closing = gt[-1] == '/';
        const std::string_view name(lt + 1, static_cast<std::size_t>(name_end - lt - 1));
        if (name.empty())
            Fail(lt, "start tag without a name");
        if (open.empty()) {
            in_scl = !scl_seen && name == "SCL";
            scl_seen = scl_seen || in_scl;
            root_seen = true;
        } else if (open.size() == 1 && in_scl && name == "IED") {
            names << Ied_Name(lt, gt + 1, self_closing);
        }
        if (!self_closing)
            open.push_back(name);
        p = gt + 1;
    }
    if (!root_seen)
        Fail(End, "no document element");
    if (!open.empty())
        Fail(End, "element not closed");
    return names;
}

// Whether the scanner may read the bytes as UTF-8: no UTF-16/32 byte order
// and no declared encoding other than UTF-8 or ASCII.
bool Is_Utf8(const char* p, const char* end)
{
    if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
        p += 3;
    if (end - p >= 2 && (p[0] == '\0' || p[1] == '\0' || static_cast<unsigned char>(p[0]) >= 0xFE))
        return false;
    if (end - p < 5 || std::memcmp(p, "<?xml", 5) != 0)
        return true;
    const char* decl_end = p;
    while (decl_end < end && *decl_end != '>')
        ++decl_end;
    const std::string decl(p, decl_end);
    const std::size_t at = decl.find("encoding");
    if (at == std::string::npos)
        return true;
    const std::size_t open = decl.find_first_of("\"'", at);
    if (open == std::string::npos)
        return true;
    const std::size_t close = decl.find(decl[open], open + 1);
    const QString enc = QString::fromLatin1(decl.substr(open + 1, close - open - 1)).toLower();
    return enc == QLatin1String("utf-8") || enc == QLatin1String("utf8") ||
           enc == QLatin1String("us-ascii") || enc == QLatin1String("ascii");
}

QStringList Names_From_Document(const QString& path)
{
    pugi::xml_document doc;
    Load_Scl_Document(doc, path);
    QStringList names;
    for (pugi::xml_node n = doc.child("SCL").child("IED"); n; n = n.next_sibling("IED"))
        names << QString::fromUtf8(n.attribute("name").value());
    return names;
}

} // namespace

QStringList List_IED_Names(const QString& FileName)
{
    const QFileInfo info(FileName);
    if (!info.exists())
        return {};
    QFile f(FileName);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw TTessitor_Error(QStringLiteral("%1: cannot be read: %2")
                                  .arg(QDir::toNativeSeparators(FileName),
                                       info.isFile() ? f.errorString() : QStringLiteral("not a file")));
    const qint64 size = f.size();
    QByteArray copy;
    const char* data = size > 0 ? reinterpret_cast<const char*>(f.map(0, size)) : nullptr;
    if (!data) {
        copy = f.readAll(); // also for an empty file: constData() is never null
        if (copy.size() != size)
            throw TTessitor_Error(QStringLiteral("%1: cannot be read: %2")
                                      .arg(QDir::toNativeSeparators(FileName), f.errorString()));
        data = copy.constData();
    }
    const char* end = data + size;
    if (!Is_Utf8(data, end))
        return Names_From_Document(FileName);
    return TTag_Scanner(FileName, data, end).Run();
}
