#include "EDE_Export.h"

#include "BACnet_Eng_Units.h"
#include "BACnet_Object_Types.h"
#include "File_Save.h"
#include "Number_Text.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringEncoder>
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
    QString Instance; // text of ParGen.xml, unchanged; empty when missing
    QString Name;     // device name for the BACnet type in use; empty when missing
    bool Desc_32 = false;
};

// One object of the file. Its texts are in the file's UTF-8 bytes; the
// object keeps where its keyname and object name stand, for the warnings.
struct TBACnet_EDE_Obj
{
    TBACnet_Table Table = TBACnet_Table::Read;
    int Row = 0; // 1-based
    int EDE_Type = 0;
    size_t Line_At = 0, Line_Size = 0;
    size_t Key_At = 0, Key_Size = 0;
    size_t Name_At = 0, Name_Size = 0;
};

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
    const TParGen& p = load.Values;
    const bool mstp = p.Int(TParGen_Element::BACnet_Type) == BACnet_Type_MSTP;
    const TParGen_Element instance = mstp ? TParGen_Element::BACnet_Ser_DEV_IDE : TParGen_Element::BACnet_DEV_IDE;
    const TParGen_Element name = mstp ? TParGen_Element::BACnet_Ser_NAME_STA : TParGen_Element::BACnet_NAME_STA;
    if (p.Found(instance))
        d.Instance = p.Text(instance);
    if (p.Found(name))
        d.Name = p.Text(name);
    d.Desc_32 = p.Flag(TParGen_Element::BACnet_Desc_Chars_Limit);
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

// Blanks and control characters off both ends, as Trim_Ctl does.
string_view Trim(string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.remove_suffix(1);
    return s;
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

// Qt's own converters know no Windows-1252; Qt on Debian reaches ICU's
// converter by name.
std::unique_ptr<QStringEncoder> Cp1252_Encoder()
{
    auto e = std::make_unique<QStringEncoder>("windows-1252", QStringConverter::Flag::Stateless);
    if (!e->isValid())
        throw TTessitor_Error(
            QStringLiteral("The EDE file cannot be written: this Qt has no Windows-1252 converter (ICU)."));
    return e;
}

// Encodes text; a character the code page cannot hold becomes "?" and sets
// *lost. ICU writes its substitute byte 0x1A for such a character, one byte
// per character (code point), so the bytes are matched with the characters.
QByteArray Encode_Cp1252(QStringView text, QStringEncoder& enc, bool* lost = nullptr)
{
    QByteArray out = enc.encode(text);
    if (!out.contains('\x1A') && out.size() == text.size())
        return out;
    QByteArray fixed;
    fixed.reserve(text.size());
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const bool substitute = k < out.size() && out[k] == '\x1A' && text[i].unicode() != 0x1A;
        fixed.append(k < out.size() && !substitute ? out[k] : '?');
        if ((substitute || k >= out.size()) && lost)
            *lost = true;
        ++k;
        i += pair ? 2 : 1;
    }
    return fixed;
}

// Whether every character of UTF-8 text has a Windows-1252 byte.
bool Fits_Cp1252(string_view utf8, QStringEncoder& enc)
{
    if (Is_Ascii(utf8))
        return true;
    bool lost = false;
    Encode_Cp1252(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), enc, &lost);
    return !lost;
}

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
// it while it is ASCII, otherwise put into scratch.
string_view Cut_Name(string_view mnemonic, size_t chars, QByteArray& scratch)
{
    if (Is_Ascii(mnemonic))
        return mnemonic.substr(0, chars);
    scratch = QString::fromUtf8(mnemonic.data(), static_cast<qsizetype>(mnemonic.size()))
                  .left(static_cast<qsizetype>(chars))
                  .toUtf8();
    return string_view(scratch.constData(), static_cast<size_t>(scratch.size()));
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

string_view View(const QByteArray& b)
{
    return string_view(b.constData(), static_cast<size_t>(b.size()));
}

// A text of the whole file (project, device) as a standard-layout field.
std::string Field_Text(const QString& text)
{
    std::string out;
    bool changed = false;
    Append_Field(out, View(text.toUtf8()), changed);
    return out;
}

// ---- Warnings --------------------------------------------------------------

struct TWarning_Set
{
    std::vector<unsigned> Flags; // per object, a bit per problem
    void Set(size_t obj, TEDE_Problem p) { Flags[obj] |= 1u << static_cast<int>(p); }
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
            w.Set(at - 1, p);
            w.Set(i, p);
        }
    }
}

std::vector<TEDE_Warning> Warning_List(const std::vector<TBACnet_EDE_Obj>& objs, const TWarning_Set& w, bool no_device)
{
    std::vector<TEDE_Warning> list;
    if (no_device)
        list.push_back({TEDE_Problem::No_Device_Instance, TBACnet_Table::Read, 0});
    for (size_t i = 0; i < objs.size(); ++i)
        for (int p = 0; p <= static_cast<int>(TEDE_Problem::No_Device_Object); ++p)
            if (w.Flags[i] & (1u << p))
                list.push_back({static_cast<TEDE_Problem>(p), objs[i].Table, objs[i].Row});
    return list;
}

// ---- The files -------------------------------------------------------------

struct TBuilt
{
    std::string Text; // UTF-8
    std::vector<TBACnet_EDE_Obj> Objs;
    TWarning_Set Warnings;
    std::bitset<Max_EDE_Type + 1> Types;
    QSet<QByteArrayView> Units; // distinct unit texts, views into the document
};

void Add_Header(std::string& out, const TEDE_Options& o)
{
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
    const std::string name = Field_Text(o.Project_Name);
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

// The header and one line per object, in UTF-8.
TBuilt Build_Text(const TEDE_Options& o, const TEDE_Device& device, const TBACnet_Access_Document& doc)
{
    const bool standard = o.Layout == TEDE_Layout::Standard;
    TBuilt b;
    const size_t rows = doc.Rows(TBACnet_Table::Read).size() + doc.Rows(TBACnet_Table::Write).size();
    b.Objs.reserve(rows);
    b.Warnings.Flags.assign(rows, 0);
    std::string& out = b.Text;
    out.reserve(1024 + rows * (standard ? 140 : 110));
    Add_Header(out, o);

    const std::string dev = standard ? Field_Text(device.Instance) : device.Instance.toStdString();
    if (standard) {
        const std::string name = Field_Text(device.Name);
        out += dev + '_' + name + '_' + dev + ';' + dev + ';' + name + ';';
        Append(out, EDE_Type_Device);
        out += ';' + dev + ';' + name + ";;;;N;N;;;;;\r\n";
        b.Types.set(EDE_Type_Device);
    }

    const size_t name_chars = device.Desc_32 ? 32 : 16;
    QByteArray scratch;
    std::array<int, Max_EDE_Type + 1> counter{}; // one instance counter per EDE object type
    For_Each_Row(doc, [&](TBACnet_Table table, int row, const TRow_Text& r) {
        // Names compare trimmed and in upper case; one that matches no type
        // is exported as an Analog Input (type 0).
        const string_view trimmed = Trim(r.Type);
        const int group = BACnet_Image_Group_Utf8(trimmed);
        const TBACnet_Object_Type* type = BACnet_Type_Of_Group(group);
        const int ede_type = type ? type->EDE_Type : 0;
        const int instance = counter[ede_type]++;
        const size_t i = b.Objs.size();
        // The compiler neither trims nor takes an unknown name: the device
        // then lacks this object, and the later objects of its type have
        // lower instances there than in this file.
        if ((trimmed.size() == r.Type.size() ? group : BACnet_Image_Group_Utf8(r.Type)) < 0)
            b.Warnings.Set(i, TEDE_Problem::No_Device_Object);
        TBACnet_EDE_Obj obj;
        obj.Table = table;
        obj.Row = row;
        obj.EDE_Type = ede_type;
        b.Types.set(ede_type);
        const string_view name = Cut_Name(r.Mnemonic, name_chars, scratch);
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
        field(r.Mnemonic);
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
            out += r.Unit;
            out += ";\r\n";
            if (Breaks_Line(r.Mnemonic))
                b.Warnings.Set(i, TEDE_Problem::Column_Shift);
        } else {
            out += table == TBACnet_Table::Write ? ";;;Y;N;;;;" : ";;;N;N;;;;";
            field(r.Unit);
            out += table == TBACnet_Table::Write ? ";W:" : ";R:";
            field(r.Position);
            if (Is_Binary(ede_type)) {
                out += '.';
                field(r.Bit);
            }
            out += "\r\n";
            if (changed)
                b.Warnings.Set(i, TEDE_Problem::Text_Changed);
            b.Units.insert(QByteArrayView(r.Unit.data(), static_cast<qsizetype>(r.Unit.size())));
        }
        obj.Line_Size = out.size() - obj.Line_At;
        if (obj.Name_Size == 0)
            b.Warnings.Set(i, TEDE_Problem::Empty_Name);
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
    const QString problem =
        state.Text(w.Problem == TEDE_Problem::No_Device_Object ? Text_EDE_No_Device_Object
                                                               : Text_EDE_Problem_First + static_cast<int>(w.Problem));
    if (w.Row == 0)
        return problem;
    return state.Text(w.Table == TBACnet_Table::Read ? Text_EDE_Read_Row : Text_EDE_Write_Row) +
           QString::number(w.Row) + QStringLiteral(": ") + problem;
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
    TBuilt b = Build_Text(o, device, doc);
    Mark_Repeated(b.Text, b.Objs, true, TEDE_Problem::Repeated_Keyname, b.Warnings);
    Mark_Repeated(b.Text, b.Objs, false, TEDE_Problem::Repeated_Name, b.Warnings);

    TEDE_Export ede;
    ede.Object_Count = static_cast<int>(b.Objs.size());
    const QStringList paths = EDE_Output_Paths(file_name, o.Layout);
    if (o.Layout == TEDE_Layout::Stated) {
        QByteArray bytes(b.Text.data(), static_cast<qsizetype>(b.Text.size()));
        // ASCII is already Windows-1252; otherwise each object's line (its
        // keyname holds the whole mnemonic) is checked for what gets lost.
        if (!Is_Ascii(b.Text)) {
            const std::unique_ptr<QStringEncoder> enc = Cp1252_Encoder();
            for (size_t i = 0; i < b.Objs.size(); ++i)
                if (!Fits_Cp1252(string_view(b.Text).substr(b.Objs[i].Line_At, b.Objs[i].Line_Size), *enc))
                    b.Warnings.Set(i, TEDE_Problem::Lost_Character);
            bytes = Encode_Cp1252(QString::fromUtf8(bytes), *enc);
        }
        ede.Files.push_back({paths[0], bytes});
    } else {
        ede.Files.push_back({paths[0], QByteArray(b.Text.data(), static_cast<qsizetype>(b.Text.size()))});
        ede.Files.push_back({paths[1], Object_Types_Bytes(b.Types)});
        ede.Files.push_back({paths[2], Units_Bytes(b.Units)});
    }
    ede.Warnings = Warning_List(b.Objs, b.Warnings, Trim_Ctl(device.Instance).isEmpty());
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
