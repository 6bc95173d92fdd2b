#include "IEC_Client_File.h"

#include "Tessitor_Error.h"

#include <QDir>
#include <array>

namespace {

constexpr std::array<std::string_view, IEC_DA_Attr_Count> DA_Names = {
    "Index",   "bType", "fc",       "Reference", "IPAddress", "Port",       "OnChange", "OnCMD",
    "OnTimer", "Time",  "Position", "StartBit",  "ReadWrite", "Convertion", "MoltFact", "Mnemonic"};
constexpr std::array<std::string_view, IEC_DataSet_Attr_Count> DataSet_Names = {
    "Index", "Reference", "GooseName", "EnGoose", "IPAddress", "Port", "Time", "Mnemonic"};
constexpr std::array<std::string_view, IEC_Member_Attr_Count> Member_Names = {
    "bType", "Reference", "Position", "StartBit", "Convertion", "MoltFact", "Mnemonic"};

} // namespace

const char* IEC_Attr_Name(TIEC_DA_Attr a)
{
    return DA_Names[static_cast<int>(a)].data();
}

const char* IEC_Attr_Name(TIEC_DataSet_Attr a)
{
    return DataSet_Names[static_cast<int>(a)].data();
}

const char* IEC_Attr_Name(TIEC_Member_Attr a)
{
    return Member_Names[static_cast<int>(a)].data();
}

void TIEC_Client_Document::Clear()
{
    Xml = TFlat_Xml();
    ICD_List_Found = false;
    DataSet_List_Found = false;
    ICD_Nodes.clear();
    DA_Nodes.clear();
    DataSet_Nodes.clear();
}

bool TIEC_Client_Document::Load(const QString& path)
{
    Clear();
    const TXml_Load_Result r = Xml.Load(path);
    if (r.Status == TXml_Status::Missing)
        return false;
    if (r.Status != TXml_Status::Ok)
        throw TTessitor_Error(r.Message);

    DA_Ids = Xml.Name_Ids(DA_Names);
    DataSet_Ids = Xml.Name_Ids(DataSet_Names);
    Member_Ids = Xml.Name_Ids(Member_Names);

    const QString file = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& message) {
        Clear();
        throw TTessitor_Error(message);
    };

    const TNode root = Xml.Child(TFlat_Xml::Document, "IEC_68850_Client");
    if (root == TFlat_Xml::None)
        fail(QStringLiteral("%1: the root element \"IEC_68850_Client\" is missing.").arg(file));
    const TNode da_list = Xml.Child(root, "List_DA_Selected");
    if (da_list == TFlat_Xml::None)
        fail(QStringLiteral("%1: the element \"List_DA_Selected\" is missing.").arg(file));

    const TNode icd_list = Xml.Child(root, "List_ICD_Files");
    ICD_List_Found = icd_list != TFlat_Xml::None;
    if (ICD_List_Found)
        ICD_Nodes = Xml.Children(icd_list);
    DA_Nodes = Xml.Children(da_list);

    const TNode ds_list = Xml.Child(root, "List_DataSet_Selected");
    DataSet_List_Found = ds_list != TFlat_Xml::None;
    if (!DataSet_List_Found)
        return true;
    const std::vector<TNode> items = Xml.Children(ds_list);
    DataSet_Nodes.reserve(items.size());
    for (size_t d = 0; d < items.size(); ++d) {
        const TNode members = Xml.Child(items[d], "DataSet_List_DAs");
        if (members == TFlat_Xml::None)
            fail(QStringLiteral(
                     "%1: data set %2 (Reference \"%3\"): the element \"DataSet_List_DAs\" is missing.")
                     .arg(file)
                     .arg(d + 1)
                     .arg(Q(Xml.Attribute(items[d], "Reference"))));
        DataSet_Nodes.push_back({items[d], Xml.Children(members)});
    }
    return true;
}

const char* TIEC_Client_Document::Attr(TNode n, TIEC_DA_Attr a) const
{
    return Xml.Attribute(n, DA_Names[static_cast<int>(a)]);
}

const char* TIEC_Client_Document::Attr(TNode n, TIEC_DataSet_Attr a) const
{
    return Xml.Attribute(n, DataSet_Names[static_cast<int>(a)]);
}

const char* TIEC_Client_Document::Attr(TNode n, TIEC_Member_Attr a) const
{
    return Xml.Attribute(n, Member_Names[static_cast<int>(a)]);
}

bool TIEC_Client_Document::Attr_Present(TNode n, const char* name) const
{
    bool present = false;
    Xml.Attribute(n, name, &present);
    return present;
}

QString TIEC_Client_Document::Text(TNode n, const char* name) const
{
    return Q(Xml.Attribute(n, name));
}
