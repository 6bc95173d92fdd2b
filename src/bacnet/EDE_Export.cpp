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
#include <QStringBuilder>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bitset>
#include <initializer_list>
#include <set>

// The export reads both files into their one form (TParGen, the access
// tables' rows), makes one typed object per row the device has, finds what
// may break a reader of the file, and only then writes the texts.

namespace {

using F = TBACnet_Field;

constexpr int Standard_Fields = 16;
constexpr int Max_EDE_Type = 48;

struct TEDE_Device
{
    TBACnet_Device_Identity Identity; // as the image compiler makes it
    bool Desc_32 = false;
    bool Name_Not_Utf8 = false; // the device name holds U+FFFD read from bytes that are not UTF-8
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
// converter would skip can stand for another. Made when first needed.
const QHash<char16_t, char>& Cp1252_Bytes()
{
    static const QHash<char16_t, char> bytes = [] {
        QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
        if (!decoder.isValid())
            throw TTessitor_Error(
                QStringLiteral("The EDE file cannot be written: this Qt has no Windows-1252 converter (ICU)."));
        QHash<char16_t, char> table;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            if (c.size() == 1 && c[0].unicode() >= 0x80 && c[0] != QChar::ReplacementCharacter)
                table.insert(c[0].unicode(), byte);
        }
        return table;
    }();
    return bytes;
}

// One byte per character (a surrogate pair is one character); a character
// the code page cannot hold becomes "?" and sets lost.
QByteArray Windows_1252(const QString& text, bool& lost)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        const QHash<char16_t, char>& bytes = Cp1252_Bytes();
        if (const auto b = bytes.constFind(c); b != bytes.constEnd()) {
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

// ---- Texts -------------------------------------------------------------------

bool Breaks_Line(const QString& s)
{
    return s.contains(QLatin1Char(';')) || s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// A text field of the standard layout: ";" would start a new field, a quote
// a quoted one, a line break a new row. Sets changed when it alters text.
QString Standard_Field(const QString& s, bool& changed)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u';':
            out += QLatin1Char(',');
            break;
        case u'"':
            break;
        case u'\r':
        case u'\n':
            out += QLatin1Char(' ');
            break;
        default:
            out += c;
            continue;
        }
        changed = true;
    }
    return out;
}

// ---- Objects -----------------------------------------------------------------

// One object of the file, its columns as the layout writes them (in the
// standard layout, its texts already fit for their fields).
struct TBACnet_EDE_Obj
{
    size_t Slot = 0; // its row over both tables, Read first
    TBACnet_Table Table = TBACnet_Table::Read;
    QString Keyname;
    QString DevObjInstance;
    QString ObjectName;
    QString ObjectType;
    QString ObjectInstance;
    QString Description;
    QString UnitCode;
    QString Address;      // standard layout: the vendor-specific address
    bool Changed = false; // standard layout: a text was made fit for its field
};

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

struct TEDE_Objects
{
    std::vector<TBACnet_EDE_Obj> Objs;
    std::bitset<Max_EDE_Type + 1> Types; // object types the file lists
    std::set<int> Units;                 // standard layout: unit codes the objects use
};

// The objects of the device the image compiler makes: only rows whose type
// name the compiler knows as written, each with the instance the device
// gives it (one counter per object type, Read rows first). Any other row is
// left out and takes no instance, with a warning.
TEDE_Objects Make_Objects(TEDE_Layout layout, const TEDE_Device& device, const TBACnet_Access& access, TWarning_Set& w)
{
    const bool standard = layout == TEDE_Layout::Standard;
    // The instance as the image holds it: digits only, nothing to replace.
    const QString dev = QString::number(device.Identity.Instance);
    TEDE_Objects out;
    out.Objs.reserve(w.Flags.size());
    std::array<int, Max_EDE_Type + 1> counter{};
    size_t slot = 0;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        for (const TBACnet_Row& row : access.Rows(t)) {
            const size_t i = slot++;
            const TBACnet_Object_Type* type = BACnet_Type_Of_Group(BACnet_Image_Group(row[F::Data_Type]));
            if (!type) {
                w.Set(i, TEDE_Problem::No_Device_Object);
                continue;
            }
            const int ede_type = type->EDE_Type;
            const int instance = counter[size_t(ede_type)]++;
            out.Types.set(size_t(ede_type));
            const QString& mnemonic = row[F::Mnemonic];
            const QString& unit = row[F::Eng_Unit];
            QString name = BACnet_Object_Name(mnemonic, device.Desc_32);
            // Half a surrogate pair names no character: the cut falls before
            // the pair.
            if (name.size() < mnemonic.size() && !name.isEmpty() && name.back().isHighSurrogate())
                name.chop(1);

            TBACnet_EDE_Obj& obj = out.Objs.emplace_back();
            const auto field = [&](const QString& s) { return standard ? Standard_Field(s, obj.Changed) : s; };
            obj.Slot = i;
            obj.Table = t;
            obj.Keyname = dev + QLatin1Char('_') + field(mnemonic) + QLatin1Char('_') + QString::number(instance);
            obj.DevObjInstance = dev;
            obj.ObjectName = field(name);
            obj.ObjectType = QString::number(ede_type);
            obj.ObjectInstance = QString::number(instance);
            obj.Description = obj.ObjectName;
            obj.UnitCode = field(unit);
            if (standard) {
                obj.Address =
                    (t == TBACnet_Table::Write ? QStringLiteral("W:") : QStringLiteral("R:")) + field(row[F::Position]);
                if (Is_Binary(ede_type))
                    obj.Address += QLatin1Char('.') + field(row[F::Bit]);
                if (const int code = Str_To_Int_Def(Trim_Ctl(unit), -1); code >= 0)
                    out.Units.insert(code);
            }
        }
    }
    return out;
}

// Marks every object whose text is that of another object, leaving empty
// texts to their own warning.
void Mark_Repeated(const std::vector<TBACnet_EDE_Obj>& objs, QString TBACnet_EDE_Obj::*text, TEDE_Problem p,
                   TWarning_Set& w)
{
    QHash<QString, size_t> first; // the first object with each text
    first.reserve(static_cast<qsizetype>(objs.size()));
    for (const TBACnet_EDE_Obj& o : objs) {
        const QString& t = o.*text;
        if (t.isEmpty())
            continue;
        if (const auto at = first.constFind(t); at != first.constEnd()) {
            w.Set(at.value(), p);
            w.Set(o.Slot, p);
        } else {
            first.insert(t, o.Slot);
        }
    }
}

// What may break a reader in each object's own texts.
void Mark_Objects(TEDE_Layout layout, const std::vector<TBACnet_EDE_Obj>& objs, TWarning_Set& w)
{
    for (const TBACnet_EDE_Obj& o : objs) {
        // The keyname holds the whole mnemonic between two numbers.
        if (layout == TEDE_Layout::Stated && (Breaks_Line(o.Keyname) || Breaks_Line(o.UnitCode)))
            w.Set(o.Slot, TEDE_Problem::Column_Shift);
        if (o.Changed)
            w.Set(o.Slot, TEDE_Problem::Text_Changed);
        if (o.ObjectName.isEmpty())
            w.Set(o.Slot, TEDE_Problem::Empty_Name);
    }
}

// Whether a text of the file made from a row holds U+FFFD (the keyname holds
// the mnemonic, and so the object name).
bool Holds_Replacement(const std::vector<TBACnet_EDE_Obj>& objs)
{
    return std::any_of(objs.cbegin(), objs.cend(), [](const TBACnet_EDE_Obj& o) {
        return o.Keyname.contains(QChar::ReplacementCharacter) || o.UnitCode.contains(QChar::ReplacementCharacter) ||
               o.Address.contains(QChar::ReplacementCharacter);
    });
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

// Seven header lines and a line per object, every field followed by ";",
// in Windows-1252. The header (the project name) and each object's line (its
// keyname holds the whole mnemonic) are encoded on their own, to tell where
// a character was lost.
QByteArray Stated_Bytes(const TEDE_Options& o, const TEDE_Objects& objects, TWarning_Set& w)
{
    const QLatin1String end(";;;;;;\r\n");
    const QString header =
        QStringLiteral("PROJECT_NAME; Orvane-KD40417-") % o.Project_Name % end %
        QLatin1String("VERSION_OF_REFERENCEFILE;1.0") % end % QLatin1String("TIMESTAMP_OF_LAST_CHANGE;") %
        Stated_Time_Stamp(o.Time_Stamp) % end % QLatin1String("AUTHOR_OF_LAST_CHANGE;Orvane") % end %
        QLatin1String("VERSION_OF_LAYOUT;2") % end %
        QLatin1String("# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n"
                      "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
                      "unit-code;\r\n");
    if (Breaks_Line(o.Project_Name))
        w.Project_Name |= TWarning_Set::Bit(TEDE_Problem::Column_Shift);
    bool lost = false;
    QByteArray bytes = Windows_1252(header, lost);
    if (lost)
        w.Project_Name |= TWarning_Set::Bit(TEDE_Problem::Lost_Character);
    const QLatin1Char sep(';');
    for (const TBACnet_EDE_Obj& obj : objects.Objs) {
        const QString line = obj.Keyname % sep % obj.DevObjInstance % sep % obj.ObjectName % sep % obj.ObjectType %
                             sep % obj.ObjectInstance % sep % obj.Description % sep % obj.UnitCode %
                             QLatin1String(";\r\n");
        lost = false;
        bytes += Windows_1252(line, lost);
        if (lost)
            w.Set(obj.Slot, TEDE_Problem::Lost_Character);
    }
    return bytes;
}

// The B.I.G.-EU layout: eight preamble lines, sixteen fields on every line,
// the device's row first; UTF-8.
QByteArray Standard_Bytes(const TEDE_Options& o, const TEDE_Device& device, const TEDE_Objects& objects,
                          TWarning_Set& w)
{
    QString text;
    const auto line = [&text](std::initializer_list<QString> fields) {
        int n = 0;
        for (const QString& f : fields) {
            if (n++)
                text += QLatin1Char(';');
            text += f;
        }
        for (; n < Standard_Fields; ++n)
            text += QLatin1Char(';');
        text += QLatin1String("\r\n");
    };
    bool changed = false;
    const QString project = Standard_Field(o.Project_Name, changed);
    if (changed)
        w.Project_Name |= TWarning_Set::Bit(TEDE_Problem::Text_Changed);
    line({QStringLiteral("# Proposal_Engineering-Data-Exchange - B.I.G.-EU")});
    line({QStringLiteral("PROJECT_NAME"), project});
    line({QStringLiteral("VERSION_OF_REFERENCEFILE"), QStringLiteral("1")});
    line({QStringLiteral("TIMESTAMP_OF_LAST_CHANGE"), o.Time_Stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    line({QStringLiteral("AUTHOR_OF_LAST_CHANGE"), QStringLiteral("Orvane")});
    line({QStringLiteral("VERSION_OF_LAYOUT"), o.Layout_Version});
    text += QLatin1String("#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
                          "optional;optional;optional;optional;optional;optional;optional\r\n"
                          "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
                          "present-value-default;min-present-value;max-present-value;settable;supports COV;"
                          "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address\r\n");

    const QString dev = QString::number(device.Identity.Instance);
    changed = false;
    const QString name = Standard_Field(device.Identity.Name, changed);
    if (changed)
        w.Device_Name |= TWarning_Set::Bit(TEDE_Problem::Text_Changed);
    const QLatin1Char sep(';');
    text += dev % QLatin1Char('_') % name % QLatin1Char('_') % dev % sep % dev % sep % name % sep %
            QString::number(EDE_Type_Device) % sep % dev % sep % name % QLatin1String(";;;;N;N;;;;;\r\n");
    for (const TBACnet_EDE_Obj& obj : objects.Objs)
        text += obj.Keyname % sep % obj.DevObjInstance % sep % obj.ObjectName % sep % obj.ObjectType % sep %
                obj.ObjectInstance % sep % obj.Description % sep %
                (obj.Table == TBACnet_Table::Write ? QLatin1String(";;;Y;N;;;;") : QLatin1String(";;;N;N;;;;")) %
                obj.UnitCode % sep % obj.Address % QLatin1String("\r\n");
    return text.toUtf8();
}

QByteArray Object_Types_Bytes(std::bitset<Max_EDE_Type + 1> types)
{
    types.set(EDE_Type_Device);
    QByteArray out = "# code;object-type\r\n";
    for (int t = 0; t <= Max_EDE_Type; ++t)
        if (types.test(static_cast<size_t>(t)))
            out += QByteArray::number(t) + ';' + BACnet_Standard_Type_Name(t) + "\r\n";
    return out;
}

QByteArray Units_Bytes(const std::set<int>& codes)
{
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
    TBACnet_Access access;
    Load_BACnet_Access(file_access, access); // a missing file gives no rows

    // The objects, then what may break a reader, then the bytes.
    TWarning_Set w;
    w.Read_Rows = size_t(access.Read.size());
    w.Flags.assign(w.Read_Rows + size_t(access.Write.size()), 0);
    const TEDE_Objects objects = Make_Objects(o.Layout, device, access, w);
    Mark_Objects(o.Layout, objects.Objs, w);
    Mark_Repeated(objects.Objs, &TBACnet_EDE_Obj::Keyname, TEDE_Problem::Repeated_Keyname, w);
    Mark_Repeated(objects.Objs, &TBACnet_EDE_Obj::ObjectName, TEDE_Problem::Repeated_Name, w);
    w.No_Device_Instance = !device.Identity.Instance_From_File;
    // The device name is written by the standard layout only.
    if (device.Name_Not_Utf8 && o.Layout == TEDE_Layout::Standard)
        w.Not_Utf8_Files << file_pargen;
    if (Holds_Replacement(objects.Objs) && File_Not_Utf8(file_access))
        w.Not_Utf8_Files << file_access;

    TEDE_Export ede;
    ede.Object_Count = static_cast<int>(objects.Objs.size());
    const QStringList paths = EDE_Output_Paths(file_name, o.Layout);
    if (o.Layout == TEDE_Layout::Stated) {
        ede.Files.push_back({paths[0], Stated_Bytes(o, objects, w)});
    } else {
        ede.Files.push_back({paths[0], Standard_Bytes(o, device, objects, w)});
        ede.Files.push_back({paths[1], Object_Types_Bytes(objects.Types)});
        ede.Files.push_back({paths[2], Units_Bytes(objects.Units)});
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
