#include "BACnet_Access_File.h"

#include "BACnet_Object_Types.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr std::array<std::string_view, BACnet_Field_Count> Field_Names = {"Data_Type", "Eng_Unit", "Position", "Bit",
                                                                          "Length",    "Swap",     "Mnemonic"};

// Numbers 0 .. Shared_Numbers - 1 cover every Position, Start Bit and Length
// the window offers and the common engineering units.
constexpr int Shared_Numbers = 1500;

// The texts most cells hold, each spelt once in memory that lives as long as
// the program. The QStrings refer to it without a reference count, so a cell
// holding one costs neither an allocation nor an atomic count when it is
// copied or dropped.
struct TShared_Texts
{
    std::u16string Storage; // every text, each followed by a zero
    std::array<QString, Shared_Numbers> Numbers;
    std::array<QString, BACnet_Image_Groups> Type_Names; // by place in the type table
    QString Y, N;

    TShared_Texts()
    {
        std::vector<std::pair<size_t, size_t>> spans; // offset, length in Storage
        const auto add = [&](const char* latin1) {
            const size_t at = Storage.size();
            for (const char* c = latin1; *c; ++c)
                Storage.push_back(char16_t(static_cast<unsigned char>(*c)));
            spans.emplace_back(at, Storage.size() - at);
            Storage.push_back(u'\0');
        };
        for (int i = 0; i < Shared_Numbers; ++i)
            add(QByteArray::number(i).constData());
        const auto types = BACnet_Object_Types();
        for (size_t i = 0; i < Type_Names.size(); ++i)
            add(i < types.size() ? types[i].Display_Name : "");
        add("Y");
        add("N");
        // Storage no longer grows: the texts may point into it now.
        size_t k = 0;
        const auto text = [&] {
            const auto [at, n] = spans[k++];
            return QString::fromRawData(reinterpret_cast<const QChar*>(Storage.data() + at), qsizetype(n));
        };
        for (QString& t : Numbers)
            t = text();
        for (QString& t : Type_Names)
            t = text();
        Y = text();
        N = text();
    }
};

const TShared_Texts& Shared()
{
    // Never destroyed: cells that hold these texts may outlive any static.
    static const TShared_Texts* texts = new TShared_Texts;
    return *texts;
}

// The number a text spells as the window writes it (digits, no sign, no
// leading zero), when it is below Shared_Numbers; -1 otherwise. Reads at
// most five characters of the zero-terminated text.
int Plain_Small_Number(const char* s)
{
    if (s[0] == '0')
        return s[1] == '\0' ? 0 : -1;
    int v = 0;
    int n = 0;
    for (; n < 4 && s[n] >= '0' && s[n] <= '9'; ++n)
        v = v * 10 + (s[n] - '0');
    return n > 0 && s[n] == '\0' && v < Shared_Numbers ? v : -1;
}

// The display name a zero-terminated Data_Type equals, as its place in the
// type table; -1 when none.
int Type_Of(const char* s)
{
    const auto types = BACnet_Object_Types();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].Display_Name[0] == s[0] && s[0] != '\0' && std::strcmp(types[i].Display_Name, s) == 0)
            return int(i);
    return -1;
}

// The text of a cell from its zero-terminated UTF-8 value.
QString Cell_Text(TBACnet_Field f, const char* s)
{
    if (s[0] == '\0')
        return QString();
    const TShared_Texts& shared = Shared();
    switch (f) {
    case TBACnet_Field::Data_Type:
        if (const int t = Type_Of(s); t >= 0)
            return shared.Type_Names[size_t(t)];
        break;
    case TBACnet_Field::Swap:
        if (s[1] == '\0' && (s[0] == 'Y' || s[0] == 'N'))
            return s[0] == 'Y' ? shared.Y : shared.N;
        break;
    case TBACnet_Field::Eng_Unit:
    case TBACnet_Field::Position:
    case TBACnet_Field::Bit:
    case TBACnet_Field::Length:
        if (const int n = Plain_Small_Number(s); n >= 0)
            return shared.Numbers[size_t(n)];
        break;
    case TBACnet_Field::Mnemonic:
        break;
    }
    return QString::fromUtf8(s);
}

// The field an attribute name stands for; -1 for any other name. The seven
// names differ in their first letter.
int Field_Of(const char* name)
{
    int f = -1;
    switch (name[0]) {
    case 'D':
        f = 0;
        break;
    case 'E':
        f = 1;
        break;
    case 'P':
        f = 2;
        break;
    case 'B':
        f = 3;
        break;
    case 'L':
        f = 4;
        break;
    case 'S':
        f = 5;
        break;
    case 'M':
        f = 6;
        break;
    default:
        return -1;
    }
    // Inline: called for every attribute of a big table.
    const std::string_view want = Field_Names[size_t(f)];
    for (size_t i = 1; i < want.size(); ++i)
        if (name[i] != want[i])
            return -1;
    return name[want.size()] == '\0' ? f : -1;
}

// Calls f(field, value) for the first attribute of each field name in the
// row, in the row's order; other names and repeats are passed over.
template <class F>
void For_Each_Field(TBACnet_Access_Document::TRow row, F f)
{
    unsigned found = 0;
    for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
        const int i = Field_Of(a.name());
        if (i < 0 || (found & (1u << i)))
            continue;
        found |= 1u << i;
        f(i, a.value());
    }
}

} // namespace

void BACnet_Row_Texts(TBACnet_Access_Document::TRow row, QString* cells)
{
    For_Each_Field(row,
                   [cells](int f, const char* value) { cells[f] = Cell_Text(static_cast<TBACnet_Field>(f), value); });
}

TBACnet_Table_View TBACnet_Table_View::Row_Major(const QList<QString>& cells)
{
    TBACnet_Table_View v;
    v.Flat = cells.constData();
    v.Count = cells.size() / BACnet_Field_Count;
    return v;
}

qsizetype TBACnet_Table_View::Table_End() const
{
    for (qsizetype r = Count; r > 0; --r)
        if (In_Table(r - 1))
            return r;
    return 0;
}

bool BACnet_Is_Blank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

QString BACnet_Cell_Text(TBACnet_Field f, std::string_view utf8)
{
    // A text with a zero inside cannot come from the document; it is taken
    // as it stands.
    if (utf8.find('\0') != std::string_view::npos)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return Cell_Text(f, std::string(utf8).c_str());
}

const char* BACnet_Field_Name(TBACnet_Field f)
{
    return Field_Names[static_cast<int>(f)].data();
}

const char* BACnet_Table_Element(TBACnet_Table t)
{
    return t == TBACnet_Table::Read ? "BACnet_in_Read" : "BACnet_in_Write";
}

bool TBACnet_Access_Document::Load(const QString& path)
{
    Read_Rows.clear();
    Write_Rows.clear();
    const TXml_Load_Result r = Try_Load_Xml(path, Xml, TFile_Kind::Project);
    if (r.Status == TXml_Status::Missing)
        return false;
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);

    // The root is the first node, so a declaration or comment before the
    // root element leaves no root with the two lists.
    const pugi::xml_node root = First_Node(Xml);
    const bool root_first = root.type() == pugi::node_element;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        const pugi::xml_node list = root_first ? Child_Element(root, BACnet_Table_Element(t)) : pugi::xml_node();
        if (!list) {
            const QString where = root_first
                                      ? QStringLiteral("under the root element \"%1\"").arg(Q(root.name()))
                                      : QStringLiteral("under the first node of the document, which is not an element");
            const QString message = QStringLiteral("%1: the element \"%2\" is missing %3.")
                                        .arg(QDir::toNativeSeparators(path), Q(BACnet_Table_Element(t)), where);
            Read_Rows.clear();
            Xml.reset();
            throw TTessitor_Error(message);
        }
        (t == TBACnet_Table::Read ? Read_Rows : Write_Rows) = Child_Elements(list);
    }
    return true;
}

const char* TBACnet_Access_Document::Cell(TRow row, TBACnet_Field f) const
{
    return row.attribute(Field_Names[static_cast<int>(f)].data()).value();
}

void TBACnet_Access_Document::Cells(TRow row, std::array<std::string_view, BACnet_Field_Count>& cells) const
{
    cells.fill(std::string_view(""));
    For_Each_Field(row, [&cells](int f, const char* value) { cells[size_t(f)] = Short_View(value); });
}

bool Load_BACnet_Access(const QString& path, TBACnet_Access& tables)
{
    tables = {};
    TBACnet_Access_Document doc;
    if (!doc.Load(path))
        return false;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        QList<TBACnet_Row>& out = tables.Rows(t);
        out.resize(static_cast<qsizetype>(doc.Rows(t).size()));
        TBACnet_Row* row = out.data();
        for (const TBACnet_Access_Document::TRow node : doc.Rows(t))
            BACnet_Row_Texts(node, (row++)->Cells.data());
    }
    return true;
}

void Build_BACnet_Access_Document(TBACnet_Table_View read, TBACnet_Table_View write, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("BACnet_to_Modbus");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
    const TXml_Row_Maker rows_of(root, "row", Field_Names);
    TUtf8_Buffer utf8;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        const TBACnet_Table_View& rows = t == TBACnet_Table::Read ? read : write;
        pugi::xml_node list = root.append_child(BACnet_Table_Element(t));
        const qsizetype n = rows.Table_End();
        for (qsizetype r = 0; r < n; ++r) {
            if (!rows.In_Table(r))
                continue;
            pugi::xml_attribute a = rows_of.Append(list).first_attribute();
            for (int f = 0; f < BACnet_Field_Count; ++f, a = a.next_attribute()) {
                const std::string_view value = utf8(rows.Cell(r, static_cast<TBACnet_Field>(f)));
                a.set_value(value.data(), value.size());
            }
        }
    }
}

void Build_BACnet_Access_Document(const TBACnet_Access& tables, pugi::xml_document& doc)
{
    Build_BACnet_Access_Document(tables.Read, tables.Write, doc);
}

void Save_BACnet_Access(const QString& path, TBACnet_Table_View read, TBACnet_Table_View write, bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_BACnet_Access_Document(read, write, doc);
    if (keep_unreadable)
        Keep_Unreadable_Copy_Or_Throw(path);
    Save_Xml_Atomic(doc, path, true);
}

void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable)
{
    Save_BACnet_Access(path, tables.Read, tables.Write, keep_unreadable);
}
