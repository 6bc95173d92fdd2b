#include "IEC_Client_File.h"

#include "Tessitor_Error.h"

#include <QDir>
#include <array>

namespace {

constexpr std::array<const char*, IEC_DA_Attr_Count> DA_Names = {
    "Index",   "bType", "fc",       "Reference", "IPAddress", "Port",       "OnChange", "OnCMD",
    "OnTimer", "Time",  "Position", "StartBit",  "ReadWrite", "Convertion", "MoltFact", "Mnemonic"};
constexpr std::array<const char*, IEC_DataSet_Attr_Count> DataSet_Names = {
    "Index", "Reference", "GooseName", "EnGoose", "IPAddress", "Port", "Time", "Mnemonic"};
constexpr std::array<const char*, IEC_Member_Attr_Count> Member_Names = {
    "bType", "Reference", "Position", "StartBit", "Convertion", "MoltFact", "Mnemonic"};

void Collect_Elements(const pugi::xml_node& list, std::vector<pugi::xml_node>& out)
{
    out.clear();
    for (pugi::xml_node n = list.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            out.push_back(n);
}

} // namespace

const std::array<const char*, IEC_DA_Attr_Count>& IEC_DA_Attr_Names()
{
    return DA_Names;
}

const std::array<const char*, IEC_DataSet_Attr_Count>& IEC_DataSet_Attr_Names()
{
    return DataSet_Names;
}

const std::array<const char*, IEC_Member_Attr_Count>& IEC_Member_Attr_Names()
{
    return Member_Names;
}

const char* IEC_Attr_Name(TIEC_DA_Attr a)
{
    return DA_Names[static_cast<int>(a)];
}

const char* IEC_Attr_Name(TIEC_DataSet_Attr a)
{
    return DataSet_Names[static_cast<int>(a)];
}

const char* IEC_Attr_Name(TIEC_Member_Attr a)
{
    return Member_Names[static_cast<int>(a)];
}

bool TIEC_Client_Document::Load(const QString& path)
{
    ICD_List = {};
    DataSet_List_Found = false;
    ICD_Nodes.clear();
    DA_Nodes.clear();
    DataSet_Nodes.clear();

    const TXml_Load_Result r = Try_Load_Xml(path, Doc);
    if (r.Status == TXml_Status::Missing)
        return false;
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);

    const QString file = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& message) {
        ICD_List = {};
        DataSet_List_Found = false;
        ICD_Nodes.clear();
        DA_Nodes.clear();
        DataSet_Nodes.clear();
        Doc.reset();
        throw TTessitor_Error(message);
    };

    const pugi::xml_node root = Doc.child("IEC_68850_Client");
    if (!root)
        fail(QStringLiteral("%1: the root element \"IEC_68850_Client\" is missing.").arg(file));
    const pugi::xml_node da_list = root.child("List_DA_Selected");
    if (!da_list)
        fail(QStringLiteral("%1: the element \"List_DA_Selected\" is missing.").arg(file));

    ICD_List = root.child("List_ICD_Files");
    Collect_Elements(ICD_List, ICD_Nodes);
    Collect_Elements(da_list, DA_Nodes);

    const pugi::xml_node ds_list = root.child("List_DataSet_Selected");
    DataSet_List_Found = static_cast<bool>(ds_list);
    std::vector<pugi::xml_node> items;
    Collect_Elements(ds_list, items);
    DataSet_Nodes.reserve(items.size());
    for (size_t d = 0; d < items.size(); ++d) {
        const pugi::xml_node members = items[d].child("DataSet_List_DAs");
        if (!members)
            fail(QStringLiteral(
                     "%1: data set %2 (Reference \"%3\"): the element \"DataSet_List_DAs\" is missing.")
                     .arg(file)
                     .arg(d + 1)
                     .arg(Q(items[d].attribute("Reference").value())));
        TIEC_DataSet_Nodes ds;
        ds.Item = items[d];
        Collect_Elements(members, ds.Members);
        DataSet_Nodes.push_back(std::move(ds));
    }
    return true;
}

const char* TIEC_Client_Document::Attr(const pugi::xml_node& n, TIEC_DA_Attr a)
{
    return n.attribute(DA_Names[static_cast<int>(a)]).value();
}

const char* TIEC_Client_Document::Attr(const pugi::xml_node& n, TIEC_DataSet_Attr a)
{
    return n.attribute(DataSet_Names[static_cast<int>(a)]).value();
}

const char* TIEC_Client_Document::Attr(const pugi::xml_node& n, TIEC_Member_Attr a)
{
    return n.attribute(Member_Names[static_cast<int>(a)]).value();
}

bool TIEC_Client_Document::Attr_Present(const pugi::xml_node& n, const char* name)
{
    return static_cast<bool>(n.attribute(name));
}

QString TIEC_Client_Document::Text(const pugi::xml_node& n, const char* name)
{
    return Q(n.attribute(name).value());
}
