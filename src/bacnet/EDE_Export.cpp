#include "EDE_Export.h"

#include "BACnet_Device.h"
#include "BACnet_Eng_Units.h"
#include "BACnet_Object_Types.h"
#include "File_Guard.h"
#include "File_Save.h"
#include "Number_Text.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <array>
#include <bitset>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <set>
#include <string_view>

// The export runs on the UTF-8 texts of the access file's document, without a
// QString per cell: the lines are put together as UTF-8 bytes, which for the
// stated layout are already its Windows-1252 bytes while they are ASCII. Only
// rows with other characters take the way through QString.

namespace {

using std::string_view;

constexpr int Standard_Fields = 16;
constexpr int Max_EDE_Type = 48;

struct TEDE_Device
{
    TBACnet_Device_Identity Identity; // as the image compiler makes it
    bool Desc_32 = false;
    bool Name_Not_Utf8 = false; // the device name holds U+FFFD read from bytes that are not UTF-8
};

// One object of the file. Its texts are in the file's UTF-8 bytes; the
// object keeps where its line, keyname and object name stand, for the
// warnings and the encoding.
struct TBACnet_EDE_Obj
{
    size_t Slot = 0; // its row over both tables, Read first
    size_t Line_At = 0, Line_Size = 0;
    size_t Key_At = 0, Key_Size = 0;
    size_t Name_At = 0, Name_Size = 0;
};

// Whether a file holds bytes that are not UTF-8 (an unreadable file counts
// as not).
bool File_Not_Utf8(const QString& path)
{
    QByteArray bytes;
    return Read_Guarded_File(path, TFile_Kind::Project, bytes).Status == TFile_Status::Ok && !bytes.isValidUtf8();
}

TEDE_Device Read_EDE_Device(const QString& file_pargen)
{
    TEDE_Device d;
    const TParGen_Load load = Load_ParGen(file_pargen, TParGen_Reader::Compiler);
    if (load.Status == TXml_Status::Missing)
        return d;
    // A file that is there but cannot be read stops the export: an EDE file
    // without its device would not match the gateway.
    if (load.Status != TXml_Status::Ok)
        throw TTessitor_Error(load.Message);
    d.Identity = BACnet_Device_Identity(load.Values);
    d.Desc_32 = load.Values.Flag(TParGen_Element::BACnet_Desc_Chars_Limit);
    // The reader took each byte that is not UTF-8 as U+FFFD; a U+FFFD typed
    // as such is no fault of the file.
    d.Name_Not_Utf8 = d.Identity.Name.contains(QChar::ReplacementCharacter) && File_Not_Utf8(file_pargen);
    return d;
}

bool Is_Binary(int ede_type)
{
    return ede_type == 3 || ede_type == 4 || ede_type == 5;
}

bool Is_Ascii(string_view s)
{
    // Eight bytes at a time: the whole file passes through here.
    size_t i = 0;
    uint64_t high = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        high |= w;
    }
    for (; i < s.size(); ++i)
        high |= static_cast<unsigned char>(s[i]);
    return (high & 0x8080808080808080ULL) == 0;
}

string_view View(const QByteArray& b)
{
    return string_view(b.constData(), static_cast<size_t>(b.size()));
}

QString Utf8_To_QString(string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A cell as valid UTF-8: the cell itself, or, when it holds bytes that are
// not UTF-8, its text with each of them read as U+FFFD, kept in store.
string_view Valid_Utf8(string_view cell, QByteArray& store, bool& not_utf8)
{
    if (Is_Ascii(cell) || QByteArrayView(cell.data(), static_cast<qsizetype>(cell.size())).isValidUtf8())
        return cell;
    not_utf8 = true;
    store = Utf8_To_QString(cell).toUtf8();
    return View(store);
}

void Append(std::string& out, int n)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

QString Two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// hh:mm:ss dd/mm/yyyy; a year below 10 gets a leading zero.
QString Stated_Time_Stamp(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    const int year = d.year();
    return Two(h.hour()) + QLatin1Char(':') + Two(h.minute()) + QLatin1Char(':') + Two(h.second()) + QLatin1Char(' ') +
           Two(d.day()) + QLatin1Char('/') + Two(d.month()) + QLatin1Char('/') +
           (year >= 0 && year < 10 ? Two(year) : QString::number(year));
}

// ---- Windows-1252 --------------------------------------------------------

// The code page as Qt reaches it on Debian (Qt's own converters know no
// Windows-1252; ICU's does): the byte of each character above ASCII that it
// holds, found by decoding each byte once. A character has a byte only when
// that byte decodes back to it, so neither a best fit nor a character the
// converter would skip can stand for another.
class TCp1252
{
public:
    TCp1252()
    {
        QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            throw TTessitor_Error(
                QStringLiteral("The EDE file cannot be written: this Qt has no Windows-1252 converter (ICU)."));
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            if (c.size() == 1 && c[0].unicode() >= 0x80 && c[0] != QChar::ReplacementCharacter)
                Bytes.insert(c[0].unicode(), byte);
        }
    }

    // One byte per character (a surrogate pair is one character); a
    // character the code page cannot hold becomes "?" and sets lost.
    QByteArray Encode(string_view utf8, bool& lost) const
    {
        const QString text = Utf8_To_QString(utf8);
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80) {
                out += static_cast<char>(c);
                continue;
            }
            const auto b = Bytes.constFind(c);
            if (b != Bytes.constEnd()) {
                out += *b;
                continue;
            }
            out += '?';
            lost = true;
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
        return out;
    }

private:
    QHash<char16_t, char> Bytes;
};

// ---- Rows --------------------------------------------------------------------

struct TRow_Text
{
    string_view Type, Unit, Position, Bit, Mnemonic;
};

// The rows of both tables in export order: Read then Write, each in file
// order. The views live as long as doc.
template <class F>
void For_Each_Row(const TBACnet_Access_Document& doc, F f)
{
    std::array<string_view, BACnet_Field_Count> cells;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        int n = 0;
        for (const TBACnet_Access_Document::TRow row : doc.Rows(t)) {
            doc.Cells(row, cells);
            const auto cell = [&](TBACnet_Field c) { return cells[static_cast<int>(c)]; };
            f(t, ++n,
              TRow_Text{cell(TBACnet_Field::Data_Type), cell(TBACnet_Field::Eng_Unit), cell(TBACnet_Field::Position),
                        cell(TBACnet_Field::Bit), cell(TBACnet_Field::Mnemonic)});
        }
    }
}

// The first chars UTF-16 code units of a UTF-8 mnemonic, as UTF-8: a view of
// it while it is ASCII, otherwise put into scratch. A cut that would split a
// surrogate pair falls before the pair, which half a character cannot name.
string_view Cut_Name(string_view mnemonic, size_t chars, QByteArray& scratch)
{
    if (Is_Ascii(mnemonic))
        return mnemonic.substr(0, chars);
    QString name = Utf8_To_QString(mnemonic);
    if (name.size() > static_cast<qsizetype>(chars)) {
        name.truncate(static_cast<qsizetype>(chars));
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    scratch = name.toUtf8();
    return View(scratch);
}

bool Breaks_Line(string_view s)
{
    for (const char c : s)
        if (c == ';' || c == '\r' || c == '\n')
            return true;
    return false;
}

// A text field of the standard layout: ";" would start a new field, a quote
// a quoted one, a line break a new row. Sets changed when it alters text.
void Append_Field(std::string& out, string_view s, bool& changed)
{
    size_t plain = 0;
    while (plain < s.size() && s[plain] != ';' && s[plain] != '"' && s[plain] != '\r' && s[plain] != '\n')
        ++plain;
    out += s.substr(0, plain);
    if (plain == s.size())
        return;
    changed = true;
    for (const char c : s.substr(plain)) {
        switch (c) {
        case ';':
            out += ',';
            break;
        case '"':
            break;
        case '\r':
        case '\n':
            out += ' ';
            break;
        default:
            out += c;
        }
    }
}

// ---- Warnings --------------------------------------------------------------

// A bit per problem for every row of the two tables and for the two names of
// the whole file, listed at the end in a fixed order.
struct TWarning_Set
{
    std::vector<unsigned> Flags; // per row, Read first
    size_t Read_Rows = 0;
    bool No_Device_Instance = false;
    QStringList Not_Utf8_Files;
    unsigned Project_Name = 0, Device_Name = 0;

    static unsigned Bit(TEDE_Problem p) { return 1u << static_cast<int>(p); }
    void Set(size_t slot, TEDE_Problem p) { Flags[slot] |= Bit(p); }
};

// Marks every object whose text (a slice of the file) is that of another
// object, leaving empty texts to their own warning.
void Mark_Repeated(const std::string& file, const std::vector<TBACnet_EDE_Obj>& objs, bool key, TEDE_Problem p,
                   TWarning_Set& w)
{
    // 1 + index of the first object with each text; one look-up per object.
    QHash<QByteArrayView, size_t> first;
    first.reserve(static_cast<qsizetype>(objs.size()));
    for (size_t i = 0; i < objs.size(); ++i) {
        const TBACnet_EDE_Obj& o = objs[i];
        const QByteArrayView t(file.data() + (key ? o.Key_At : o.Name_At),
                               static_cast<qsizetype>(key ? o.Key_Size : o.Name_Size));
        if (t.isEmpty())
            continue;
        size_t& at = first[t];
        if (at == 0) {
            at = i + 1;
        } else {
            w.Set(objs[at - 1].Slot, p);
            w.Set(o.Slot, p);
        }
    }
}

std::vector<TEDE_Warning> Warning_List(const TWarning_Set& w)
{
    constexpr int Problems = static_cast<int>(TEDE_Problem::Not_Utf8) + 1;
    std::vector<TEDE_Warning> list;
    const auto file_wide = [&list](TEDE_Problem p, TEDE_Field field, const QString& file) {
        list.push_back({p, TBACnet_Table::Read, 0, field, file});
    };
    if (w.No_Device_Instance)
        file_wide(TEDE_Problem::No_Device_Instance, TEDE_Field::None, QString());
    for (const QString& f : w.Not_Utf8_Files)
        file_wide(TEDE_Problem::Not_Utf8, TEDE_Field::None, f);
    for (const auto& [field, flags] :
         {std::pair{TEDE_Field::Project_Name, w.Project_Name}, std::pair{TEDE_Field::Device_Name, w.Device_Name}})
        for (int p = 0; p < Problems; ++p)
            if (flags & (1u << p))
                file_wide(static_cast<TEDE_Problem>(p), field, QString());
    for (size_t i = 0; i < w.Flags.size(); ++i) {
        const bool read = i < w.Read_Rows;
        const int row = static_cast<int>(read ? i + 1 : i - w.Read_Rows + 1);
        for (int p = 0; p < Problems; ++p)
            if (w.Flags[i] & (1u << p))
                list.push_back({static_cast<TEDE_Problem>(p), read ? TBACnet_Table::Read : TBACnet_Table::Write, row,
                                TEDE_Field::None, QString()});
    }
    return list;
}

// ---- The files -------------------------------------------------------------

struct TBuilt
{
    std::string Text; // UTF-8
    size_t Header_Size = 0;
    std::vector<TBACnet_EDE_Obj> Objs;
    TWarning_Set Warnings;
    std::bitset<Max_EDE_Type + 1> Types;
    QSet<QByteArrayView> Units; // distinct unit texts, views into the document
};

void Add_Header(std::string& out, const TEDE_Options& o, TWarning_Set& w)
{
    const QByteArray project = o.Project_Name.toUtf8();
    if (o.Layout == TEDE_Layout::Stated) {
        const QString end = QStringLiteral(";;;;;;\r\n");
        QString h = QStringLiteral("PROJECT_NAME; Orvane-KD40417-") + o.Project_Name + end;
        h += QStringLiteral("VERSION_OF_REFERENCEFILE;1.0") + end;
        h += QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;") + Stated_Time_Stamp(o.Time_Stamp) + end;
        h += QStringLiteral("AUTHOR_OF_LAST_CHANGE;Orvane") + end;
        h += QStringLiteral("VERSION_OF_LAYOUT;2") + end;
        h += QStringLiteral("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n");
        h += QStringLiteral("# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
                            "unit-code;\r\n");
        out += View(h.toUtf8());
        if (Breaks_Line(View(project)))
            w.Project_Name |= TWarning_Set::Bit(TEDE_Problem::Column_Shift);
        return;
    }
    const auto line = [&out](std::initializer_list<string_view> fields) {
        int n = 0;
        for (string_view f : fields) {
            if (n++)
                out += ';';
            out += f;
        }
        for (; n < Standard_Fields; ++n)
            out += ';';
        out += "\r\n";
    };
    std::string name;
    bool changed = false;
    Append_Field(name, View(project), changed);
    if (changed)
        w.Project_Name |= TWarning_Set::Bit(TEDE_Problem::Text_Changed);
    line({"# Proposal_Engineering-Data-Exchange - B.I.G.-EU"});
    line({"PROJECT_NAME", name});
    line({"VERSION_OF_REFERENCEFILE", "1"});
    line({"TIMESTAMP_OF_LAST_CHANGE", View(o.Time_Stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8())});
    line({"AUTHOR_OF_LAST_CHANGE", "Orvane"});
    line({"VERSION_OF_LAYOUT", View(o.Layout_Version.toUtf8())});
    out += "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
           "optional;optional;optional;optional;optional;optional;optional\r\n";
    out += "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
           "present-value-default;min-present-value;max-present-value;settable;supports COV;"
           "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address\r\n";
}

// The header and one line per object of the device, in UTF-8.
TBuilt Build_Text(const TEDE_Options& o, const TEDE_Device& device, const TBACnet_Access_Document& doc,
                  bool& access_not_utf8)
{
    const bool standard = o.Layout == TEDE_Layout::Standard;
    TBuilt b;
    TWarning_Set& w = b.Warnings;
    w.Read_Rows = doc.Rows(TBACnet_Table::Read).size();
    const size_t rows = w.Read_Rows + doc.Rows(TBACnet_Table::Write).size();
    b.Objs.reserve(rows);
    w.Flags.assign(rows, 0);
    std::string& out = b.Text;
    out.reserve(1024 + rows * (standard ? 140 : 110));
    Add_Header(out, o, w);
    b.Header_Size = out.size();

    // The instance as the image holds it: digits only, nothing to replace.
    const std::string dev = std::to_string(device.Identity.Instance);
    if (standard) {
        std::string name;
        bool changed = false;
        Append_Field(name, View(device.Identity.Name.toUtf8()), changed);
        if (changed)
            w.Device_Name |= TWarning_Set::Bit(TEDE_Problem::Text_Changed);
        out += dev + '_' + name + '_' + dev + ';' + dev + ';' + name + ';';
        Append(out, EDE_Type_Device);
        out += ';' + dev + ';' + name + ";;;;N;N;;;;;\r\n";
        b.Types.set(EDE_Type_Device);
    }

    const size_t name_chars = static_cast<size_t>(BACnet_Name_Chars(device.Desc_32));
    std::array<QByteArray, 5> scratch;           // texts of a row that had to be converted
    std::array<int, Max_EDE_Type + 1> counter{}; // one instance counter per EDE object type
    size_t slot = 0;
    For_Each_Row(doc, [&](TBACnet_Table table, int, const TRow_Text& r) {
        const size_t i = slot++;
        // The device has an object only for a type name the compiler knows as
        // written; any other row is left out and takes no instance, so the
        // instances stay those of the device.
        const TBACnet_Object_Type* type = BACnet_Type_Of_Group(BACnet_Image_Group_Utf8(r.Type));
        if (!type) {
            w.Set(i, TEDE_Problem::No_Device_Object);
            return;
        }
        const int ede_type = type->EDE_Type;
        const int instance = counter[ede_type]++;
        TBACnet_EDE_Obj obj;
        obj.Slot = i;
        b.Types.set(ede_type);
        const string_view mnemonic = Valid_Utf8(r.Mnemonic, scratch[0], access_not_utf8);
        const string_view unit = Valid_Utf8(r.Unit, scratch[1], access_not_utf8);
        const string_view name = Cut_Name(mnemonic, name_chars, scratch[2]);
        bool changed = false;
        const auto field = [&](string_view s) {
            if (standard)
                Append_Field(out, s, changed);
            else
                out += s;
        };

        obj.Line_At = obj.Key_At = out.size();
        out += dev;
        out += '_';
        field(mnemonic);
        out += '_';
        Append(out, instance);
        obj.Key_Size = out.size() - obj.Key_At;
        out += ';';
        out += dev;
        out += ';';
        obj.Name_At = out.size();
        field(name);
        obj.Name_Size = out.size() - obj.Name_At;
        out += ';';
        Append(out, ede_type);
        out += ';';
        Append(out, instance);
        out += ';';
        out.append(out, obj.Name_At, obj.Name_Size); // description
        out += ';';
        if (!standard) {
            out += unit;
            out += ";\r\n";
            if (Breaks_Line(mnemonic) || Breaks_Line(unit))
                w.Set(i, TEDE_Problem::Column_Shift);
        } else {
            out += table == TBACnet_Table::Write ? ";;;Y;N;;;;" : ";;;N;N;;;;";
            field(unit);
            out += table == TBACnet_Table::Write ? ";W:" : ";R:";
            field(Valid_Utf8(r.Position, scratch[3], access_not_utf8));
            if (Is_Binary(ede_type)) {
                out += '.';
                field(Valid_Utf8(r.Bit, scratch[4], access_not_utf8));
            }
            out += "\r\n";
            if (changed)
                w.Set(i, TEDE_Problem::Text_Changed);
            b.Units.insert(QByteArrayView(r.Unit.data(), static_cast<qsizetype>(r.Unit.size())));
        }
        obj.Line_Size = out.size() - obj.Line_At;
        if (obj.Name_Size == 0)
            w.Set(i, TEDE_Problem::Empty_Name);
        b.Objs.push_back(obj);
    });
    return b;
}

QByteArray Object_Types_Bytes(const std::bitset<Max_EDE_Type + 1>& types)
{
    QByteArray out = "# code;object-type\r\n";
    for (int t = 0; t <= Max_EDE_Type; ++t)
        if (types.test(static_cast<size_t>(t)))
            out += QByteArray::number(t) + ';' + BACnet_Standard_Type_Name(t) + "\r\n";
    return out;
}

QByteArray Units_Bytes(const QSet<QByteArrayView>& units)
{
    std::set<int> codes;
    for (const QByteArrayView u : units) {
        const int code = Str_To_Int_Def(Trim_Ctl(QString::fromUtf8(u)), -1);
        if (code >= 0)
            codes.insert(code);
    }
    QByteArray out = "# code;unit\r\n";
    for (int c : codes)
        out += QByteArray::number(c) + ';' + Desc_Unit(c).toLatin1() + "\r\n";
    return out;
}

QString File_Base(const QString& file_name)
{
    return file_name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? file_name.left(file_name.size() - 4)
                                                                          : file_name;
}

QString Row_Text(const TApp_State& state, const TEDE_Warning& w)
{
    int text = Text_EDE_Problem_First + static_cast<int>(w.Problem);
    if (w.Problem == TEDE_Problem::No_Device_Object)
        text = Text_EDE_No_Device_Object;
    else if (w.Problem == TEDE_Problem::Not_Utf8)
        text = Text_EDE_Not_Utf8;
    const QString problem = state.Text(text);
    if (w.Row > 0)
        return state.Text(w.Table == TBACnet_Table::Read ? Text_EDE_Read_Row : Text_EDE_Write_Row) +
               QString::number(w.Row) + QStringLiteral(": ") + problem;
    if (!w.File.isEmpty())
        return QDir::toNativeSeparators(w.File) + QStringLiteral(": ") + problem;
    switch (w.Field) {
    case TEDE_Field::Project_Name:
        return state.Text(Text_EDE_Project_Name) + problem;
    case TEDE_Field::Device_Name:
        return state.Text(Text_EDE_Device_Name) + problem;
    case TEDE_Field::None:
        break;
    }
    return problem;
}

} // namespace

const QStringList& EDE_Layout_Versions()
{
    static const QStringList versions{QStringLiteral("2.3"), QStringLiteral("2")};
    return versions;
}

QString EDE_File_Name(const QString& chosen)
{
    return chosen.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".csv");
}

QStringList EDE_Output_Paths(const QString& file_name, TEDE_Layout layout)
{
    if (layout == TEDE_Layout::Stated)
        return {file_name};
    const QString base = File_Base(file_name);
    return {file_name, base + QStringLiteral("_ObjTypes.csv"), base + QStringLiteral("_Units.csv")};
}

QStringList Existing_EDE_Files(const QString& file_name, TEDE_Layout layout)
{
    QStringList existing;
    for (const QString& p : EDE_Output_Paths(file_name, layout))
        if (QFileInfo::exists(p))
            existing << p;
    return existing;
}

TEDE_Export Build_EDE_File(const QString& file_name, const QString& file_pargen, const QString& file_access,
                           const TEDE_Options& options)
{
    TEDE_Options o = options;
    if (!o.Time_Stamp.isValid())
        o.Time_Stamp = QDateTime::currentDateTime();
    if (o.Layout == TEDE_Layout::Standard && !EDE_Layout_Versions().contains(o.Layout_Version))
        throw TTessitor_Error(QStringLiteral("EDE layout version \"%1\" is not one of %2.")
                                  .arg(o.Layout_Version, EDE_Layout_Versions().join(QStringLiteral(", "))));

    const TEDE_Device device = Read_EDE_Device(file_pargen);
    TBACnet_Access_Document doc;
    doc.Load(file_access); // a missing file gives no rows
    bool access_not_utf8 = false;
    TBuilt b = Build_Text(o, device, doc, access_not_utf8);
    TWarning_Set& w = b.Warnings;
    Mark_Repeated(b.Text, b.Objs, true, TEDE_Problem::Repeated_Keyname, w);
    Mark_Repeated(b.Text, b.Objs, false, TEDE_Problem::Repeated_Name, w);
    w.No_Device_Instance = !device.Identity.Instance_From_File;
    // The device name is written by the standard layout only.
    if (device.Name_Not_Utf8 && o.Layout == TEDE_Layout::Standard)
        w.Not_Utf8_Files << file_pargen;
    if (access_not_utf8)
        w.Not_Utf8_Files << file_access;

    TEDE_Export ede;
    ede.Object_Count = static_cast<int>(b.Objs.size());
    const QStringList paths = EDE_Output_Paths(file_name, o.Layout);
    if (o.Layout == TEDE_Layout::Stated) {
        QByteArray bytes(b.Text.data(), static_cast<qsizetype>(b.Text.size()));
        // ASCII is already Windows-1252; otherwise the header (the project
        // name) and each object's line (its keyname holds the whole mnemonic)
        // are encoded on their own, to tell where a character was lost.
        if (!Is_Ascii(b.Text)) {
            const TCp1252 cp1252;
            const string_view text(b.Text);
            bool lost = false;
            bytes = cp1252.Encode(text.substr(0, b.Header_Size), lost);
            if (lost)
                w.Project_Name |= TWarning_Set::Bit(TEDE_Problem::Lost_Character);
            for (const TBACnet_EDE_Obj& obj : b.Objs) {
                lost = false;
                bytes += cp1252.Encode(text.substr(obj.Line_At, obj.Line_Size), lost);
                if (lost)
                    w.Set(obj.Slot, TEDE_Problem::Lost_Character);
            }
        }
        ede.Files.push_back({paths[0], bytes});
    } else {
        ede.Files.push_back({paths[0], QByteArray(b.Text.data(), static_cast<qsizetype>(b.Text.size()))});
        ede.Files.push_back({paths[1], Object_Types_Bytes(b.Types)});
        ede.Files.push_back({paths[2], Units_Bytes(b.Units)});
    }
    ede.Warnings = Warning_List(w);
    return ede;
}

void Write_EDE_Files(const TEDE_Export& ede)
{
    // The EDE file and its companions are read together: swapped as a set.
    std::vector<TFile_Part> parts;
    for (const TEDE_File& f : ede.Files)
        parts.push_back({f.Path, f.Bytes});
    Write_File_Set_Atomic(parts);
}

TEDE_Export Create_EDE_File(const QString& file_name, const QString& file_pargen, const QString& file_access,
                            const TEDE_Options& options)
{
    TEDE_Export ede = Build_EDE_File(file_name, file_pargen, file_access, options);
    Write_EDE_Files(ede);
    return ede;
}

QString EDE_Replace_Question(const TApp_State& state, const QStringList& existing)
{
    QStringList names;
    for (const QString& f : existing)
        names << QDir::toNativeSeparators(f);
    return state.Text(Text_EDE_Replace) + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
}

QString EDE_Warning_Text(const TApp_State& state, const std::vector<TEDE_Warning>& warnings, int max_lines)
{
    if (warnings.empty())
        return QString();
    QString text = state.Text(Text_EDE_Warnings);
    const size_t shown = max_lines > 0 ? std::min(warnings.size(), static_cast<size_t>(max_lines)) : warnings.size();
    for (size_t i = 0; i < shown; ++i)
        text += QLatin1Char('\n') + Row_Text(state, warnings[i]);
    if (shown < warnings.size())
        text += QLatin1Char('\n') + state.Text(Text_EDE_Not_Listed) + QString::number(warnings.size() - shown);
    return text;
}

QString EDE_Done_Text(const TApp_State& state, const TEDE_Export& ede, int max_lines)
{
    QString text = state.Text(Text_EDE_Written);
    for (const TEDE_File& f : ede.Files)
        text += QLatin1Char('\n') + QDir::toNativeSeparators(f.Path);
    if (!ede.Warnings.empty())
        text += QStringLiteral("\n\n") + EDE_Warning_Text(state, ede.Warnings, max_lines);
    return text;
}
