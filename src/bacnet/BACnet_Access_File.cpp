#include "BACnet_Access_File.h"

#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr std::array<std::string_view, BACnet_Field_Count> Field_Names = {
    "Data_Type", "Eng_Unit", "Position", "Bit", "Length", "Swap", "Mnemonic"};

} // namespace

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
        out.reserve(static_cast<qsizetype>(doc.Rows(t).size()));
        for (const TBACnet_Access_Document::TRow node : doc.Rows(t)) {
            TBACnet_Row row;
            std::array<std::string_view, BACnet_Field_Count> cells;
            doc.Cells(node, cells);
            for (int f = 0; f < BACnet_Field_Count; ++f)
                row.Cells[f] = QString::fromUtf8(cells[f].data(), static_cast<qsizetype>(cells[f].size()));
            out.push_back(std::move(row));
        }
    }
    return true;
}

void Build_BACnet_Access_Document(const TBACnet_Access& tables, pugi::xml_document& doc)
{
    doc.reset();
    pugi::xml_node root = doc.append_child("BACnet_to_Modbus");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
    for (TBACnet_Table t : {TBACnet_Table::Read, TBACnet_Table::Write}) {
        pugi::xml_node list = root.append_child(BACnet_Table_Element(t));
        for (const TBACnet_Row& row : tables.Rows(t)) {
            if (Trim_Ctl(row[TBACnet_Field::Data_Type]).isEmpty())
                break;
            pugi::xml_node node = list.append_child("row");
            for (int f = 0; f < BACnet_Field_Count; ++f)
                node.append_attribute(Field_Names[f].data()).set_value(U8(row.Cells[f]).constData());
        }
    }
}

void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_BACnet_Access_Document(tables, doc);
    if (keep_unreadable && QFileInfo::exists(path) && !Keep_Unreadable_Copy(path))
        throw TTessitor_Error(QStringLiteral("Cannot keep a copy of %1 as %2; nothing was written.")
                                  .arg(QDir::toNativeSeparators(path),
                                       QDir::toNativeSeparators(path + QStringLiteral(".bak"))));
    Save_Xml_Atomic(doc, path, true);
}
