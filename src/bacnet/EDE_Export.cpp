#include "EDE_Export.h"

#include "BACnet_Eng_Units.h"
#include "BACnet_Object_Types.h"
#include "Number_Text.h"
#include "ParGen_File.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStringEncoder>
#include <array>
#include <map>
#include <memory>
#include <set>

namespace {

constexpr int Standard_Fields = 16;
constexpr int Max_EDE_Type = 48;

struct TEDE_Device
{
    QString Instance; // text of ParGen.xml, unchanged; empty when missing
    QString Name;     // device name for the BACnet type in use; empty when missing
    bool Desc_32 = false;
};

// One object of the file, its fields in the order of the stated columns.
struct TBACnet_EDE_Obj
{
    QString Keyname;
    QString DevObjInstance;
    QString ObjectName;
    QString ObjectType;
    QString ObjectInstance;
    QString Description;
    QString UnitCode;
    // Where it comes from, for the standard layout and the warnings.
    TBACnet_Table Table = TBACnet_Table::Read;
    int Row = 0;
    int EDE_Type = 0;
    QString Mnemonic;
    QString Address; // vendor-specific-address: "R:120", "R:120.3", "W:16"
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

std::vector<TBACnet_EDE_Obj> Build_Objects(const TEDE_Device& device, const TBACnet_Access& tables)
{
    std::vector<TBACnet_EDE_Obj> objs;
    objs.reserve(static_cast<size_t>(tables.Read.size() + tables.Write.size()));
    // One instance counter per EDE object type number, all from 0.
    std::array<int, Max_EDE_Type + 1> counter{};
    const qsizetype name_chars = device.Desc_32 ? 32 : 16;
    const QString underscore = QStringLiteral("_");
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        const QList<TBACnet_Row>& rows = tables.Rows(t);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TBACnet_Row& row = rows[i];
            // Names compare trimmed and in upper case; one that matches no
            // type is exported as an Analog Input (type 0).
            const TBACnet_Object_Type* type =
                BACnet_Type_Of_Group(BACnet_Image_Group(Trim_Ctl(row[TBACnet_Field::Data_Type])));
            const int ede_type = type ? type->EDE_Type : 0;
            const int instance = counter[ede_type]++;

            TBACnet_EDE_Obj o;
            o.Mnemonic = row[TBACnet_Field::Mnemonic];
            o.DevObjInstance = device.Instance;
            o.ObjectInstance = QString::number(instance);
            o.Keyname = device.Instance + underscore + o.Mnemonic + underscore + o.ObjectInstance;
            o.ObjectName = o.Mnemonic.left(name_chars);
            o.ObjectType = QString::number(ede_type);
            o.Description = o.ObjectName;
            o.UnitCode = row[TBACnet_Field::Eng_Unit];
            o.Table = t;
            o.Row = static_cast<int>(i + 1);
            o.EDE_Type = ede_type;
            o.Address = (t == TBACnet_Table::Read ? QStringLiteral("R:") : QStringLiteral("W:"))
                        + row[TBACnet_Field::Position];
            if (Is_Binary(ede_type))
                o.Address += QLatin1Char('.') + row[TBACnet_Field::Bit];
            objs.push_back(std::move(o));
        }
    }
    return objs;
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
    return Two(h.hour()) + QLatin1Char(':') + Two(h.minute()) + QLatin1Char(':') + Two(h.second())
           + QLatin1Char(' ') + Two(d.day()) + QLatin1Char('/') + Two(d.month()) + QLatin1Char('/')
           + (year >= 0 && year < 10 ? Two(year) : QString::number(year));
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

bool Latin1_Printable(char16_t u)
{
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF);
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

// Whether every character of text has a Windows-1252 byte.
bool Fits_Cp1252(QStringView text, QStringEncoder& enc)
{
    for (QChar c : text) {
        if (!Latin1_Printable(c.unicode())) {
            bool lost = false;
            Encode_Cp1252(text, enc, &lost);
            return !lost;
        }
    }
    return true;
}

// ---- Warnings --------------------------------------------------------------

struct TWarning_Set
{
    // Per object, a bit per problem.
    std::vector<unsigned> Flags;
    void Set(size_t obj, TEDE_Problem p) { Flags[obj] |= 1u << static_cast<int>(p); }
};

// Marks every object whose text is shared with another non-empty one.
template <class F> void Mark_Repeated(const std::vector<TBACnet_EDE_Obj>& objs, F text, TEDE_Problem p,
                                      TWarning_Set& w)
{
    QHash<QString, size_t> first;
    first.reserve(static_cast<qsizetype>(objs.size()));
    for (size_t i = 0; i < objs.size(); ++i) {
        const QString& t = text(objs[i]);
        if (t.isEmpty())
            continue;
        const auto it = first.constFind(t);
        if (it == first.constEnd()) {
            first.insert(t, i);
        } else {
            w.Set(*it, p);
            w.Set(i, p);
        }
    }
}

std::vector<TEDE_Warning> Warning_List(const std::vector<TBACnet_EDE_Obj>& objs, const TWarning_Set& w,
                                       bool no_device)
{
    std::vector<TEDE_Warning> list;
    if (no_device)
        list.push_back({TEDE_Problem::No_Device_Instance, TBACnet_Table::Read, 0});
    for (size_t i = 0; i < objs.size(); ++i)
        for (int p = 0; p <= static_cast<int>(TEDE_Problem::No_Device_Instance); ++p)
            if (w.Flags[i] & (1u << p))
                list.push_back({static_cast<TEDE_Problem>(p), objs[i].Table, objs[i].Row});
    return list;
}

bool Breaks_Line(const QString& s)
{
    return s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// ---- Stated layout -----------------------------------------------------------

QByteArray Stated_Bytes(const TEDE_Options& o, const std::vector<TBACnet_EDE_Obj>& objs, TWarning_Set& w)
{
    const QString end = QStringLiteral(";;;;;;\r\n");
    QString text;
    text.reserve(600 + static_cast<qsizetype>(objs.size()) * 96);
    text += QStringLiteral("PROJECT_NAME; Orvane-KD40417-") + o.Project_Name + end;
    text += QStringLiteral("VERSION_OF_REFERENCEFILE;1.0") + end;
    text += QStringLiteral("TIMESTAMP_OF_LAST_CHANGE;") + Stated_Time_Stamp(o.Time_Stamp) + end;
    text += QStringLiteral("AUTHOR_OF_LAST_CHANGE;Orvane") + end;
    text += QStringLiteral("VERSION_OF_LAYOUT;2") + end;
    text += QStringLiteral("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n");
    text += QStringLiteral("# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
                           "unit-code;\r\n");
    const QChar sep = QLatin1Char(';');
    const std::unique_ptr<QStringEncoder> enc = Cp1252_Encoder();
    for (size_t i = 0; i < objs.size(); ++i) {
        const TBACnet_EDE_Obj& b = objs[i];
        for (const QString* f : {&b.Keyname, &b.DevObjInstance, &b.ObjectName, &b.ObjectType, &b.ObjectInstance,
                                 &b.Description, &b.UnitCode}) {
            text += *f;
            text += sep;
        }
        text += QLatin1String("\r\n");
        if (Breaks_Line(b.Mnemonic))
            w.Set(i, TEDE_Problem::Column_Shift);
        // The keyname holds the device instance and the whole mnemonic, so it
        // covers the name and the description too.
        if (!Fits_Cp1252(b.Keyname, *enc) || !Fits_Cp1252(b.UnitCode, *enc))
            w.Set(i, TEDE_Problem::Lost_Character);
    }
    return Encode_Cp1252(text, *enc);
}

// ---- Standard layout ---------------------------------------------------------

// A text field of the standard layout: ";" would start a new field, a quote
// a quoted one, a line break a new row.
QString Field(const QString& s, bool& changed)
{
    bool plain = true;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u'"' || u == u'\r' || u == u'\n') {
            plain = false;
            break;
        }
    }
    if (plain)
        return s;
    changed = true;
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        switch (c.unicode()) {
        case u';': out += QLatin1Char(','); break;
        case u'"': break;
        case u'\r':
        case u'\n': out += QLatin1Char(' '); break;
        default: out += c;
        }
    }
    return out;
}

void Add_Line(QString& text, std::initializer_list<QString> fields)
{
    int n = 0;
    for (const QString& f : fields) {
        if (n++)
            text += QLatin1Char(';');
        text += f;
    }
    for (; n < Standard_Fields; ++n)
        text += QLatin1Char(';');
    text += QLatin1String("\r\n");
}

QByteArray Standard_Bytes(const TEDE_Options& o, const TEDE_Device& device, std::vector<TBACnet_EDE_Obj>& objs,
                          TWarning_Set& w)
{
    QString text;
    text.reserve(1000 + static_cast<qsizetype>(objs.size()) * 120);
    bool ignored = false;
    Add_Line(text, {QStringLiteral("# Proposal_Engineering-Data-Exchange - B.I.G.-EU")});
    Add_Line(text, {QStringLiteral("PROJECT_NAME"), Field(o.Project_Name, ignored)});
    Add_Line(text, {QStringLiteral("VERSION_OF_REFERENCEFILE"), QStringLiteral("1")});
    Add_Line(text, {QStringLiteral("TIMESTAMP_OF_LAST_CHANGE"), o.Time_Stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    Add_Line(text, {QStringLiteral("AUTHOR_OF_LAST_CHANGE"), QStringLiteral("Orvane")});
    Add_Line(text, {QStringLiteral("VERSION_OF_LAYOUT"), o.Layout_Version});
    text += QStringLiteral("#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
                           "optional;optional;optional;optional;optional;optional;optional\r\n");
    text += QStringLiteral("# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
                           "present-value-default;min-present-value;max-present-value;settable;supports COV;"
                           "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address\r\n");

    const QString dev = Field(device.Instance, ignored);
    const QString dev_name = Field(device.Name, ignored);
    const QString no = QStringLiteral("N");
    const QString yes = QStringLiteral("Y");
    const QString none;
    Add_Line(text, {dev + QLatin1Char('_') + dev_name + QLatin1Char('_') + dev, dev, dev_name,
                    QString::number(EDE_Type_Device), dev, dev_name, none, none, none, no, no});

    for (size_t i = 0; i < objs.size(); ++i) {
        TBACnet_EDE_Obj& b = objs[i];
        bool changed = false;
        // The texts as written, so the repeated-name checks see the file.
        b.Keyname = Field(b.Keyname, changed);
        b.ObjectName = Field(b.ObjectName, changed);
        b.Description = b.ObjectName;
        b.UnitCode = Field(b.UnitCode, changed);
        b.Address = Field(b.Address, changed);
        if (changed)
            w.Set(i, TEDE_Problem::Text_Changed);
        Add_Line(text, {b.Keyname, dev, b.ObjectName, b.ObjectType, b.ObjectInstance, b.Description, none, none,
                        none, b.Table == TBACnet_Table::Write ? yes : no, no, none, none, none, b.UnitCode,
                        b.Address});
    }
    return text.toUtf8();
}

QByteArray Object_Types_Bytes(const std::vector<TBACnet_EDE_Obj>& objs)
{
    std::set<int> types{EDE_Type_Device};
    for (const TBACnet_EDE_Obj& b : objs)
        types.insert(b.EDE_Type);
    QByteArray out = "# code;object-type\r\n";
    for (int t : types)
        out += QByteArray::number(t) + ';' + BACnet_Standard_Type_Name(t) + "\r\n";
    return out;
}

QByteArray Units_Bytes(const std::vector<TBACnet_EDE_Obj>& objs)
{
    std::set<int> codes;
    for (const TBACnet_EDE_Obj& b : objs) {
        const int code = Str_To_Int_Def(Trim_Ctl(b.UnitCode), -1);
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
    const QString problem = state.Text(Text_EDE_Problem_First + static_cast<int>(w.Problem));
    if (w.Row == 0)
        return problem;
    return state.Text(w.Table == TBACnet_Table::Read ? Text_EDE_Read_Row : Text_EDE_Write_Row)
           + QString::number(w.Row) + QStringLiteral(": ") + problem;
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
    TBACnet_Access tables;
    Load_BACnet_Access(file_access, tables);
    std::vector<TBACnet_EDE_Obj> objs = Build_Objects(device, tables);

    TEDE_Export ede;
    ede.Object_Count = static_cast<int>(objs.size());
    TWarning_Set w;
    w.Flags.assign(objs.size(), 0);
    const QStringList paths = EDE_Output_Paths(file_name, o.Layout);
    if (o.Layout == TEDE_Layout::Stated) {
        ede.Files.push_back({paths[0], Stated_Bytes(o, objs, w)});
    } else {
        ede.Files.push_back({paths[0], Standard_Bytes(o, device, objs, w)});
        ede.Files.push_back({paths[1], Object_Types_Bytes(objs)});
        ede.Files.push_back({paths[2], Units_Bytes(objs)});
    }
    for (const TBACnet_EDE_Obj& b : objs)
        if (b.ObjectName.isEmpty())
            w.Set(static_cast<size_t>(&b - objs.data()), TEDE_Problem::Empty_Name);
    Mark_Repeated(objs, [](const TBACnet_EDE_Obj& b) -> const QString& { return b.Keyname; },
                  TEDE_Problem::Repeated_Keyname, w);
    Mark_Repeated(objs, [](const TBACnet_EDE_Obj& b) -> const QString& { return b.ObjectName; },
                  TEDE_Problem::Repeated_Name, w);
    ede.Warnings = Warning_List(objs, w, Trim_Ctl(device.Instance).isEmpty());
    return ede;
}

void Write_EDE_Files(const TEDE_Export& ede)
{
    const auto fail = [](const QString& path, const QString& reason) {
        return TTessitor_Error(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason));
    };
    // Every file complete in its temporary before the first replaces its
    // old file, so a full disk leaves the old set as it was.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const TEDE_File& f : ede.Files) {
        auto s = std::make_unique<QSaveFile>(f.Path);
        if (!s->open(QIODevice::WriteOnly))
            throw fail(f.Path, s->errorString());
        if (s->write(f.Bytes) != f.Bytes.size()) {
            const QString reason = s->errorString();
            s->cancelWriting();
            throw fail(f.Path, reason);
        }
        files.push_back(std::move(s));
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (!files[i]->commit())
            throw fail(ede.Files[i].Path, files[i]->errorString());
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
