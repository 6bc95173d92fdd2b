#include "Flat_Xml.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Byte classes, as pugixml draws them, so that a name or value the scanner
// takes is one pugixml takes too.
enum : uint8_t {
    Name_Start = 1, // letters, '_', ':', any byte of a multi-byte UTF-8 character
    Name_Char = 2,  // the above, digits, '-', '.'
    Space = 4,      // ' ', tab, CR, LF
    Value_Stop = 8  // what ends the plain run of an attribute value
};

constexpr std::array<uint8_t, 256> Make_Classes()
{
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
        if (start)
            t[c] |= Name_Start | Name_Char;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.')
            t[c] |= Name_Char;
    }
    for (unsigned char c : {' ', '\t', '\r', '\n'})
        t[c] |= Space;
    for (unsigned char c : {'\0', '&', '<', '\t', '\r', '\n', '"', '\''})
        t[c] |= Value_Stop;
    return t;
}

constexpr std::array<uint8_t, 256> Classes = Make_Classes();

inline bool Is(char c, uint8_t cls)
{
    return (Classes[static_cast<unsigned char>(c)] & cls) != 0;
}

template <typename T>
inline T Load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whether the name at p is `known`, a name read before from the same text:
// rows repeat the names of the row above, and one masked compare of two words
// costs less than reading a name byte by byte. Both may be read 16 bytes on,
// which the text's padding allows.
inline bool Is_Known_Name(const char* p, std::string_view known)
{
    const size_t n = known.size();
    if constexpr (std::endian::native != std::endian::little)
        return false; // the masks below assume the first byte lowest
    if (n == 0 || n > 16)
        return false;
    const char* q = known.data();
    const uint64_t m0 = n >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * n)) - 1;
    const uint64_t m1 = n >= 16 ? ~uint64_t(0) : n <= 8 ? 0 : (uint64_t(1) << (8 * (n - 8))) - 1;
    return ((Load<uint64_t>(p) ^ Load<uint64_t>(q)) & m0) == 0 &&
           ((Load<uint64_t>(p + 8) ^ Load<uint64_t>(q + 8)) & m1) == 0 && !Is(p[n], Name_Char);
}

inline bool Starts_With(const char* p, const char* end, std::string_view s)
{
    return static_cast<size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

// Writes code point u as UTF-8 at w.
char* Put_Utf8(char* w, uint32_t u)
{
    if (u < 0x80) {
        *w++ = static_cast<char>(u);
    } else if (u < 0x800) {
        *w++ = static_cast<char>(0xC0 | (u >> 6));
        *w++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (u >> 12));
        *w++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (u & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (u >> 18));
        *w++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (u & 0x3F));
    }
    return w;
}

// Decodes the reference at p ('&') to w. False for anything but the five
// named entities and a character reference to a valid character: pugixml
// keeps such text as it stands, and the scanner leaves those files to it.
// A reference is never shorter than what it stands for, so w stays behind p.
bool Decode_Reference(char*& p, char*& w)
{
    static constexpr struct
    {
        std::string_view Text;
        char Value;
    } Named[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& n : Named)
        if (std::strncmp(p, n.Text.data(), n.Text.size()) == 0) { // stops at the buffer's final zero
            *w++ = n.Value;
            p += n.Text.size();
            return true;
        }
    if (p[1] != '#')
        return false;
    const bool hex = p[2] == 'x';
    const char* q = p + (hex ? 3 : 2);
    uint32_t u = 0;
    int digits = 0;
    for (;; ++q, ++digits) {
        const char c = *q;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        if (digits == 7)
            return false;
        u = u * (hex ? 16 : 10) + static_cast<uint32_t>(d);
    }
    if (*q != ';' || digits == 0 || u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return false;
    w = Put_Utf8(w, u);
    p = const_cast<char*>(q) + 1;
    return true;
}

// Reads a quoted attribute value at p (the quote), decoding it in place and
// ending it with a zero where the closing quote was. Leaves p after the
// closing quote.
// Bytes readable past the end of the file's text, all zero, so that the
// value scan below may load 16 bytes at a time.
constexpr size_t Padding = 32;

// The first byte from p on that may end or change an attribute value (a
// quote, '&', '<', a control character up to CR, the final zero).
[[gnu::always_inline]] inline char* Skip_Plain_Value(char* p)
{
#if defined(__SSE2__)
    const __m128i dq = _mm_set1_epi8('"'), sq = _mm_set1_epi8('\''), amp = _mm_set1_epi8('&'),
                  lt = _mm_set1_epi8('<'), cr = _mm_set1_epi8('\r');
    for (;; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, dq), _mm_cmpeq_epi8(v, sq)),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt)),
                                      _mm_cmpeq_epi8(_mm_min_epu8(v, cr), v)));
        if (const int mask = _mm_movemask_epi8(stop))
            return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#else
    while (!Is(*p, Value_Stop))
        ++p;
    return p;
#endif
}

[[gnu::always_inline]] inline bool Read_Value(char*& p, const char*& value, uint32_t& length)
{
    const char quote = *p;
    if (quote != '"' && quote != '\'')
        return false;
    char* v = ++p;
    // Most values hold nothing to decode: find their end without copying.
    p = Skip_Plain_Value(p);
    char* w = p;
    while (*p != quote) {
        const char c = *p;
        if (!Is(c, Value_Stop)) {
            *w++ = *p++;
        } else if (c == '"' || c == '\'') {
            *w++ = *p++; // the other quote
        } else if (c == '\t' || c == '\n') {
            *w++ = ' ';
            ++p;
        } else if (c == '\r') {
            // A line break CR LF becomes one space.
            *w++ = ' ';
            if (*++p == '\n')
                ++p;
        } else if (c == '&') {
            // Copies, so that p and w may stay in registers: the call takes
            // their addresses.
            char* rp = p;
            char* rw = w;
            if (!Decode_Reference(rp, rw))
                return false;
            p = rp;
            w = rw;
        } else {
            return false; // '<', or the end of the file
        }
    }
    *w = '\0';
    ++p;
    value = v;
    length = static_cast<uint32_t>(w - v);
    return true;
}

[[gnu::always_inline]] inline bool Skip_Space(char*& p)
{
    const char* start = p;
    while (Is(*p, Space))
        ++p;
    return p != start;
}

// Reads the name at p; empty when p does not start one.
[[gnu::always_inline]] inline std::string_view Read_Name(char*& p)
{
    const char* start = p;
    if (!Is(*p, Name_Start))
        return {};
    while (Is(*++p, Name_Char)) {
    }
    return std::string_view(start, static_cast<size_t>(p - start));
}

// The position after the next terminator from p on, or null without one.
char* Skip_Past(char* p, const char* end, std::string_view terminator)
{
    const std::string_view rest(p, static_cast<size_t>(end - p));
    const size_t at = rest.find(terminator);
    return at == std::string_view::npos ? nullptr : p + at + terminator.size();
}

// Reads a regular file whole into text, followed by 1 + Padding zero bytes.
// False for anything else (missing, a folder, unreadable), which pugixml
// then reads and explains. Plain system calls: QFile's set-up cost as much
// as reading a big project file.
bool Read_Regular_File(const QString& path, std::unique_ptr<char[]>& text, size_t& size)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0;
    if (ok)
        size = static_cast<size_t>(st.st_size);
    ok = ok && size <= TFlat_Xml::Max_File_Size;
    if (ok) {
        text.reset(new char[size + 1 + Padding]);
        size_t done = 0;
        while (ok && done < size) {
            const ssize_t n = ::read(fd, text.get() + done, size - done);
            if (n > 0)
                done += static_cast<size_t>(n);
            else if (n == 0 || errno != EINTR)
                ok = false; // shorter than it was, or a read error
        }
        if (ok)
            std::memset(text.get() + size, 0, 1 + Padding);
    }
    ::close(fd);
    return ok;
}

} // namespace

void TFlat_Xml::Clear()
{
    Text.reset();
    Doc.reset();
    Elements.clear();
    Elements.emplace_back(std::string_view(), 0); // the document, in an empty one too
    Attributes.clear();
    Names.clear();
    Name_Index.clear();
    First_Kind = TFirst_Node::None;
    Scanned = false;
}

TXml_Load_Result TFlat_Xml::Load(const QString& path, bool only_pugixml)
{
    Clear();
    size_t size = 0;
    const bool read = !only_pugixml && Read_Regular_File(path, Text, size);
    // Lengths and positions are kept in 32 bits; a bigger file is no project
    // file, and is refused before either reader takes it in.
    if (size > Max_File_Size)
        return {TXml_Status::Malformed,
                QStringLiteral("%1: the file is %2 bytes long; project files of more than %3 bytes are not read.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(static_cast<qulonglong>(size))
                    .arg(static_cast<qulonglong>(Max_File_Size))};
    if (read) {
        if (Scan(Text.get(), Text.get() + size)) {
            Scanned = true;
            return {};
        }
        Clear();
    }
    // Whatever the scanner does not take, and every error with its line.
    Doc = std::make_unique<pugi::xml_document>();
    const TXml_Load_Result r = Try_Load_Xml(path, *Doc);
    if (r.Status != TXml_Status::Ok) {
        Clear();
        return r;
    }
    From_Document(*Doc);
    return r;
}

bool TFlat_Xml::Scan(char* p, char* end)
{
    // A zero byte would end pugixml's reading early; a byte-order mark other
    // than UTF-8's means another encoding. Both go to pugixml.
    if (std::memchr(p, '\0', static_cast<size_t>(end - p)) != nullptr)
        return false;
    if (Starts_With(p, end, "\xEF\xBB\xBF"))
        p += 3;
    else if (Starts_With(p, end, "\xFE\xFF") || Starts_With(p, end, "\xFF\xFE"))
        return false;

    Elements.reserve(static_cast<size_t>(end - p) / 96 + 8);
    Attributes.reserve(static_cast<size_t>(end - p) / 16 + 8);

    if (Starts_With(p, end, "<?xml") && (Is(p[5], Space) || p[5] == '?')) {
        // The declaration is read like an element's attributes; only UTF-8
        // is the scanner's.
        p += 5;
        for (;;) {
            const bool space = Skip_Space(p);
            if (*p == '?')
                break;
            const std::string_view name = Read_Name(p);
            if (!space || name.empty())
                return false;
            Skip_Space(p);
            if (*p++ != '=')
                return false;
            Skip_Space(p);
            const char* value = nullptr;
            uint32_t length = 0;
            if (!Read_Value(p, value, length))
                return false;
            if (name == "encoding" && !(length == 5 && qstrnicmp(value, "utf-8", 5) == 0))
                return false;
        }
        if (p[1] != '>')
            return false;
        p += 2;
        First_Kind = TFirst_Node::Other;
    }

    std::vector<TIndex> open;                   // the elements open around p
    std::vector<TIndex> last_child{Document};   // per level: the last child so far (Document: none)
    bool root_seen = false;
    uint32_t previous_first = 0, previous_count = 0; // the attributes of the last element read
    for (;;) {
        if (open.empty()) {
            Skip_Space(p);
            if (p == end)
                break;
            if (*p != '<')
                return false;
        } else {
            // Text is not kept; it ends at the next tag, which in a file
            // saved without indentation follows at once.
            if (*p != '<') {
                p = static_cast<char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
                if (p == nullptr)
                    return false;
            }
        }
        const char c = p[1];
        if (c == '/') {
            if (open.empty())
                return false;
            const std::string_view name = Elements[open.back()].Name;
            p += 2;
            if (static_cast<size_t>(end - p) < name.size() || std::memcmp(p, name.data(), name.size()) != 0)
                return false;
            p += name.size();
            Skip_Space(p);
            if (*p++ != '>')
                return false;
            open.pop_back();
            last_child.pop_back();
            continue;
        }
        if (c == '!') {
            if (Starts_With(p, end, "<!--")) {
                p += 4;
                p = Skip_Past(p, end, "-->");
                if (p == nullptr)
                    return false;
                if (First_Kind == TFirst_Node::None)
                    First_Kind = TFirst_Node::Other;
                continue;
            }
            if (!open.empty() && Starts_With(p, end, "<![CDATA[")) {
                p += 9;
                p = Skip_Past(p, end, "]]>");
                if (p == nullptr)
                    return false;
                continue;
            }
            return false; // a DOCTYPE, or a fault
        }
        // A start tag; '?' (a processing instruction) is no name start.
        // Mostly it repeats the name of the element before.
        ++p;
        std::string_view name = Elements.back().Name;
        if (Is_Known_Name(p, name)) {
            name = std::string_view(p, name.size());
            p += name.size();
        } else {
            name = Read_Name(p);
            if (name.empty())
                return false;
        }
        if (open.empty()) {
            if (root_seen)
                return false;
            root_seen = true;
            if (First_Kind == TFirst_Node::None)
                First_Kind = TFirst_Node::Element;
        }
        const TIndex e = static_cast<TIndex>(Elements.size());
        const TIndex parent = open.empty() ? Document : open.back();
        // Built in place: a copy from the stack costs a stalled load per element.
        const uint32_t first_attribute = static_cast<uint32_t>(Attributes.size());
        Elements.emplace_back(name, first_attribute);
        if (last_child.back() == None)
            Elements[parent].First_Child = e;
        else
            Elements[last_child.back()].Next_Sibling = e;
        last_child.back() = e;

        bool closed = false;
        for (;;) {
            // Attributes are mostly apart by one blank, with none around '='.
            const bool space = Skip_Space(p);
            if (*p == '/') {
                if (p[1] != '>')
                    return false;
                p += 2;
                closed = true;
                break;
            }
            if (*p == '>') {
                ++p;
                break;
            }
            // Rows repeat the attribute names of the element before them.
            const uint32_t k = static_cast<uint32_t>(Attributes.size()) - first_attribute;
            std::string_view attribute;
            TName_Id id = No_Name;
            if (k < previous_count) {
                const TAttribute& above = Attributes[previous_first + k];
                if (Is_Known_Name(p, above.Name)) {
                    attribute = std::string_view(p, above.Name.size());
                    id = above.Name_Id;
                    p += above.Name.size();
                }
            }
            if (id == No_Name) {
                attribute = Read_Name(p);
                if (attribute.empty())
                    return false;
                id = Intern(attribute);
            }
            if (!space)
                return false;
            if (*p != '=')
                Skip_Space(p);
            if (*p++ != '=')
                return false;
            if (*p != '"')
                Skip_Space(p);
            const char* value = nullptr;
            uint32_t length = 0;
            if (!Read_Value(p, value, length))
                return false;
            Attributes.emplace_back(attribute, value, length, id);
        }
        TElement& el = Elements[e];
        el.Attribute_Count = static_cast<uint32_t>(Attributes.size()) - first_attribute;
        previous_first = first_attribute;
        previous_count = el.Attribute_Count;
        if (!closed) {
            open.push_back(e);
            last_child.push_back(None);
        }
    }
    return root_seen && open.empty();
}

void TFlat_Xml::From_Document(const pugi::xml_document& doc)
{
    const pugi::xml_node first = doc.first_child();
    First_Kind = !first                                 ? TFirst_Node::None
                 : first.type() == pugi::node_element ? TFirst_Node::Element
                                                        : TFirst_Node::Other;
    // Without recursion, so that deep nesting costs no stack.
    std::vector<std::pair<pugi::xml_node, TIndex>> todo{{doc, Document}};
    while (!todo.empty()) {
        const auto [node, flat] = todo.back();
        todo.pop_back();
        TIndex previous = None;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const TIndex e = static_cast<TIndex>(Elements.size());
            Elements.emplace_back(c.name(), static_cast<uint32_t>(Attributes.size()));
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
                Attributes.emplace_back(a.name(), a.value(), static_cast<uint32_t>(std::strlen(a.value())),
                                        Intern(a.name()));
            Elements[e].Attribute_Count = static_cast<uint32_t>(Attributes.size()) - Elements[e].First_Attribute;
            if (previous == None)
                Elements[flat].First_Child = e;
            else
                Elements[previous].Next_Sibling = e;
            previous = e;
            todo.emplace_back(c, e);
        }
    }
}

TFlat_Xml::TIndex TFlat_Xml::Child(TIndex e, std::string_view name) const
{
    for (TIndex c = Elements[e].First_Child; c != None; c = Elements[c].Next_Sibling)
        if (Elements[c].Name == name)
            return c;
    return None;
}

std::vector<TFlat_Xml::TIndex> TFlat_Xml::Children(TIndex e) const
{
    std::vector<TIndex> out;
    for (TIndex c = Elements[e].First_Child; c != None; c = Elements[c].Next_Sibling)
        out.push_back(c);
    return out;
}

TFlat_Xml::TName_Id TFlat_Xml::Find_Name(std::string_view name) const
{
    const auto it = Name_Index.find(name);
    return it == Name_Index.end() ? No_Name : it->second;
}

TFlat_Xml::TName_Id TFlat_Xml::Intern(std::string_view name)
{
    const auto [it, added] = Name_Index.try_emplace(name, static_cast<TName_Id>(Names.size()));
    if (added)
        Names.push_back(name);
    return it->second;
}

const char* TFlat_Xml::Attribute(TIndex e, std::string_view name, bool* present) const
{
    const TElement& el = Elements[e];
    for (uint32_t k = 0; k < el.Attribute_Count; ++k) {
        const TAttribute& a = Attributes[el.First_Attribute + k];
        if (a.Name == name) {
            if (present)
                *present = true;
            return a.Value;
        }
    }
    if (present)
        *present = false;
    return "";
}
