#include "BACnet_Access_File.h"

#include "BACnet_Object_Types.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>

namespace {

constexpr std::array<std::string_view, BACnet_Field_Count> Field_Names = {
    "Data_Type", "Eng_Unit", "Position", "Bit", "Length", "Swap", "Mnemonic"};

// Numbers 0 .. Shared_Numbers - 1 cover every Position, Start Bit and Length
// the window offers and the common engineering units.
constexpr int Shared_Numbers = 1500;

struct TShared_Texts
{
    std::array<QString, Shared_Numbers> Numbers;
    std::array<QString, BACnet_Image_Groups> Type_Names; // by place in the type table
    std::array<std::string_view, BACnet_Image_Groups> Type_Utf8;
    QString Y = QStringLiteral("Y");
    QString N = QStringLiteral("N");

    TShared_Texts()
    {
        for (int i = 0; i < Shared_Numbers; ++i)
            Numbers[i] = QString::number(i);
        const auto types = BACnet_Object_Types();
        for (size_t i = 0; i < types.size() && i < Type_Names.size(); ++i) {
            Type_Utf8[i] = types[i].Display_Name;
            Type_Names[i] = QString::fromLatin1(types[i].Display_Name);
        }
    }
};

const TShared_Texts& Shared()
{
    static const TShared_Texts texts;
    return texts;
}

// The number a text spells as the window writes it (digits, no sign, no
// leading zero), when it is below Shared_Numbers; -1 otherwise.
int Plain_Small_Number(std::string_view s)
{
    if (s.empty() || s.size() > 4 || (s[0] == '0' && s.size() > 1))
        return -1;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v < Shared_Numbers ? v : -1;
}

// UTF-8 of a cell for the document; the view lives until the next call.
class TUtf8_Buffer
{
public:
    std::string_view operator()(const QString& text)
    {
        const qsizetype need = Encoder.requiredSpace(text.size());
        if (static_cast<qsizetype>(Buffer.size()) < need)
            Buffer.resize(static_cast<size_t>(need));
        const char* end = Encoder.appendToBuffer(Buffer.data(), text);
        return std::string_view(Buffer.data(), static_cast<size_t>(end - Buffer.data()));
    }

private:
    // Stateless: each cell is encoded on its own, as QString::toUtf8 would.
    QStringEncoder Encoder{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    std::vector<char> Buffer;
};

} // namespace

TBACnet_Table_View TBACnet_Table_View::Row_Major(const QList<QString>& cells)
{
    TBACnet_Table_View v;
    v.Flat = cells.constData();
    v.Count = cells.size() / BACnet_Field_Count;
    return v;
}

qsizetype TBACnet_Table_View::Table_Rows() const
{
    for (qsizetype r = 0; r < Count; ++r)
        if (BACnet_Is_Blank(Cell(r, TBACnet_Field::Data_Type)))
            return r;
    return Count;
}

bool BACnet_Is_Blank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

QString BACnet_Cell_Text(TBACnet_Field f, std::string_view utf8)
{
    if (utf8.empty())
        return QString();
    const TShared_Texts& shared = Shared();
    switch (f) {
    case TBACnet_Field::Data_Type:
        for (size_t i = 0; i < shared.Type_Utf8.size(); ++i)
            if (shared.Type_Utf8[i] == utf8)
                return shared.Type_Names[i];
        break;
    case TBACnet_Field::Swap:
        if (utf8 == "Y")
            return shared.Y;
        if (utf8 == "N")
            return shared.N;
        break;
    case TBACnet_Field::Eng_Unit:
    case TBACnet_Field::Position:
    case TBACnet_Field::Bit:
    case TBACnet_Field::Length:
        if (const int n = Plain_Small_Number(utf8); n >= 0)
            return shared.Numbers[static_cast<size_t>(n)];
        break;
    case TBACnet_Field::Mnemonic:
        break;
    }
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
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
            const QString where =
                root_first ? QStringLiteral("under the root element \"%1\"").arg(Q(root.name()))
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
    Attribute_Values(row, Field_Names, cells);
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
        std::array<std::string_view, BACnet_Field_Count> cells;
        qsizetype r = 0;
        for (const TBACnet_Access_Document::TRow node : doc.Rows(t)) {
            doc.Cells(node, cells);
            for (int f = 0; f < BACnet_Field_Count; ++f)
                out[r].Cells[f] = BACnet_Cell_Text(static_cast<TBACnet_Field>(f), cells[f]);
            ++r;
        }
    }
    return true;
}

QList<QString> BACnet_Row_Major_Cells(const TBACnet_Access_Document& doc, TBACnet_Table t, qsizetype min_rows)
{
    const auto rows = doc.Rows(t);
    const qsizetype n = std::max(static_cast<qsizetype>(rows.size()), min_rows);
    QList<QString> out(n * BACnet_Field_Count);
    QString* cell = out.data();
    std::array<std::string_view, BACnet_Field_Count> cells;
    for (const TBACnet_Access_Document::TRow node : rows) {
        doc.Cells(node, cells);
        for (int f = 0; f < BACnet_Field_Count; ++f)
            *cell++ = BACnet_Cell_Text(static_cast<TBACnet_Field>(f), cells[f]);
    }
    return out;
}

void Build_BACnet_Access_Document(TBACnet_Table_View read, TBACnet_Table_View write, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("BACnet_to_Modbus");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
    TUtf8_Buffer utf8;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        const TBACnet_Table_View& rows = t == TBACnet_Table::Read ? read : write;
        pugi::xml_node list = root.append_child(BACnet_Table_Element(t));
        const qsizetype n = rows.Table_Rows();
        for (qsizetype r = 0; r < n; ++r) {
            pugi::xml_node node = list.append_child("row");
            for (int f = 0; f < BACnet_Field_Count; ++f) {
                const std::string_view value = utf8(rows.Cell(r, static_cast<TBACnet_Field>(f)));
                node.append_attribute(Field_Names[f].data()).set_value(value.data(), value.size());
            }
        }
    }
}

void Build_BACnet_Access_Document(const TBACnet_Access& tables, pugi::xml_document& doc)
{
    Build_BACnet_Access_Document(tables.Read, tables.Write, doc);
}

void Save_BACnet_Access(const QString& path, TBACnet_Table_View read, TBACnet_Table_View write,
                        bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_BACnet_Access_Document(read, write, doc);
    if (keep_unreadable && QFileInfo::exists(path) && !Keep_Unreadable_Copy(path))
        throw TTessitor_Error(QStringLiteral("Cannot keep a copy of %1 as %2; nothing was written.")
                                  .arg(QDir::toNativeSeparators(path),
                                       QDir::toNativeSeparators(path + QStringLiteral(".bak"))));
    Save_Xml_Atomic(doc, path, true);
}

void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable)
{
    Save_BACnet_Access(path, tables.Read, tables.Write, keep_unreadable);
}
