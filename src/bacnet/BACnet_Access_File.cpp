/*
 * Reads and writes BACnet_Slave_SetAccess.xml with pugixml. Load_BACnet_Access finds the two list
 * elements under the document's first node and turns each element child into a TBACnet_Row through
 * Rows_Of, one cell per attribute named in Field_Names. Build_BACnet_Access_Document writes the
 * same attributes back for non-blank rows only, and Save_BACnet_Access writes that document
 * atomically, optionally copying the old file first. Reader, writer and BACnet_Field_Name all
 * index Field_Names by a field's enum value, so its order must follow TBACnet_Field.
 */
#include "BACnet_Access_File.h"

#include "Tessitor_Error.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>

namespace {

// The order must match TBACnet_Field, because entries are looked up by the enum's value.
constexpr std::array<const char*, BACnet_Field_Count> Field_Names = {"Data_Type", "Eng_Unit", "Position", "Bit",
                                                                     "Length",    "Swap",     "Mnemonic"};

// The rows of a list element: its element children, by position (their
// names are not compared); of a repeated attribute the first counts. A cell
// is its attribute's text as stored: UTF-8, a byte that is not UTF-8 read as
// U+FFFD, and (unlike QString::fromUtf8) a leading U+FEFF kept.
QList<TBACnet_Row> Rows_Of(const pugi::xml_node& list)
{
    // One decoder serves every cell. Stateless lets each decode start fresh, and ConvertInitialBom
    // keeps a leading U+FEFF in the cell.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QList<TBACnet_Row> rows;
    for (const pugi::xml_node& node : Child_Elements(list)) {
        // Every element child becomes a row, even one with no attributes at all; it simply has
        // seven empty cells.
        TBACnet_Row& row = rows.emplace_back();
        for (int f = 0; f < BACnet_Field_Count; ++f)
            row.Cells[size_t(f)] = utf8.decode(QByteArrayView(node.attribute(Field_Names[size_t(f)]).value()));
    }
    return rows;
}

} // namespace

const char* BACnet_Field_Name(TBACnet_Field f)
{
    return Field_Names[static_cast<size_t>(f)];
}

const char* BACnet_Table_Element(TBACnet_Table t)
{
    return t == TBACnet_Table::Read ? "BACnet_in_Read" : "BACnet_in_Write";
}

bool BACnet_Is_Blank(const QString& text)
{
    // An empty text counts as blank, since all_of over no characters is true. Tab, CR and LF are
    // blank too, being below 32.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 32; });
}

qsizetype BACnet_Table_End(const QList<TBACnet_Row>& rows)
{
    // Scans from the end for the last non-blank row. For example, rows [object, blank, object,
    // blank] give 3.
    for (qsizetype r = rows.size(); r > 0; --r)
        if (BACnet_In_Table(rows[r - 1]))
            return r;
    return 0;
}

bool Load_BACnet_Access(const QString& path, TBACnet_Access& tables)
{
    // Emptied first, so a missing file returns false with empty tables rather than old contents.
    tables = {};
    pugi::xml_document xml;
    const TXml_Load_Result r = Try_Load_Xml(path, xml, TFile_Kind::Project);
    if (r.Status == TXml_Status::Missing)
        return false;
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);

    // The root is the first node, so a declaration or comment before the
    // root element leaves no root with the two lists.
    const pugi::xml_node root = First_Node(xml);
    // The root only counts when the first node is an element. A leading declaration or comment
    // leaves root_first false, and the Read list is then reported missing.
    const bool root_first = root.type() == pugi::node_element;
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        const pugi::xml_node list = root_first ? Child_Element(root, BACnet_Table_Element(t)) : pugi::xml_node();
        if (!list) {
            const QString where = root_first
                                      ? QStringLiteral("under the root element \"%1\"").arg(Q(root.name()))
                                      : QStringLiteral("under the first node of the document, which is not an element");
            // Cleared again because a Read table already filled must not survive a missing Write
            // list.
            tables = {};
            throw TTessitor_Error(QStringLiteral("%1: the element \"%2\" is missing %3.")
                                      .arg(QDir::toNativeSeparators(path), Q(BACnet_Table_Element(t)), where));
        }
        tables.Rows(t) = Rows_Of(list);
    }
    return true;
}

void Build_BACnet_Access_Document(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write,
                                  pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("BACnet_to_Modbus");
    // Appended to the document, not the root, so the comment follows the closing root tag as in
    // the file layout.
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        pugi::xml_node list = root.append_child(BACnet_Table_Element(t));
        for (const TBACnet_Row& row : t == TBACnet_Table::Read ? read : write) {
            if (!BACnet_In_Table(row))
                continue;
            pugi::xml_node node = list.append_child("row");
            for (int f = 0; f < BACnet_Field_Count; ++f) {
                // The byte count is passed with the text, so the value is set by its size rather
                // than read up to a terminator.
                const QByteArray text = row.Cells[size_t(f)].toUtf8();
                node.append_attribute(Field_Names[size_t(f)]).set_value(text.constData(), size_t(text.size()));
            }
        }
    }
}

void Save_BACnet_Access(const QString& path, const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write,
                        bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_BACnet_Access_Document(read, write, doc);
    // The copy comes before the write, so if copying throws, Save_Xml_Atomic is never reached and
    // the old file stays as it was.
    if (keep_unreadable)
        Keep_Unreadable_Copy_Or_Throw(path);
    Save_Xml_Atomic(doc, path, true);
}

void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable)
{
    Save_BACnet_Access(path, tables.Read, tables.Write, keep_unreadable);
}
