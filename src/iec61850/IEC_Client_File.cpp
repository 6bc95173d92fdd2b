/*
 * Reads the IEC 61850 client project XML into rows of attribute texts and holds the name tables
 * that fix each row's column order. Read_IEC_Client_File walks the root's lists in file order and
 * turns each entry into a row through Row_Of, sharing one UTF-8 decoder. It stops at the first
 * structural fault but keeps what it has already read. Load_IEC_Client_File wraps it for callers
 * that want an exception instead. The name arrays are indexed by the attribute enums, so their
 * order must match the enum declarations.
 */
#include "IEC_Client_File.h"

#include "Tessitor_Error.h"

#include <QDir>
#include <QStringDecoder>
#include <array>

namespace {

// Array positions match the enum values, so DA_Names[IEC_Col(a)] is the name of attribute a;
// reordering either one breaks the mapping from file to column.
constexpr std::array<std::string_view, IEC_DA_Attr_Count> DA_Names = {
    "Index",   "bType", "fc",       "Reference", "IPAddress", "Port",       "OnChange", "OnCMD",
    "OnTimer", "Time",  "Position", "StartBit",  "ReadWrite", "Convertion", "MoltFact", "Mnemonic"};
constexpr std::array<std::string_view, IEC_DataSet_Attr_Count> DataSet_Names = {
    "Index", "Reference", "GooseName", "EnGoose", "IPAddress", "Port", "Time", "Mnemonic"};
constexpr std::array<std::string_view, IEC_Member_Attr_Count> Member_Names = {
    "bType", "Reference", "Position", "StartBit", "Convertion", "MoltFact", "Mnemonic"};

constexpr std::array<std::string_view, IEC_File_Attr_Count> File_Names = {"Name", "FileName"};

// The row of an entry: see TIEC_Row.
template <typename TRow, std::size_t N>
TRow Row_Of(const pugi::xml_node& node, const std::array<std::string_view, N>& names, QStringDecoder& utf8)
{
    TRow row;
    for (std::size_t i = 0; i < N; ++i) {
        const pugi::xml_attribute a = node.attribute(names[i].data());
        // A missing attribute sets bit i, yet its cell still gets an empty text, so only Missing
        // tells it apart from an attribute written as empty. For example, an entry lacking bType
        // (index 1) gives Missing 0b10.
        if (!a)
            row.Missing |= 1U << i;
        row.Cells[i] = utf8.decode(QByteArrayView(a.value()));
    }
    return row;
}

} // namespace

QString IEC_Cell_Text(const QString& cell)
{
    // Only one leading U+FEFF is removed: a cell starting with two of them keeps the second.
    return cell.startsWith(QChar(0xFEFF)) ? cell.mid(1) : cell;
}

TXml_Load_Result Read_IEC_Client_File(const QString& path, TIEC_Client_File& file)
{
    // The file is cleared first, so on any early return it holds only what this call read.
    file = {};
    pugi::xml_document xml;
    const TXml_Load_Result r = Try_Load_Xml(path, xml, TFile_Kind::Project);
    if (r.Status != TXml_Status::Ok)
        return r;

    const QString name = QDir::toNativeSeparators(path);
    const auto fault = [](const QString& message) { return TXml_Load_Result{TXml_Status::Malformed, message}; };
    // Stateless keeps no state between attributes, and ConvertInitialBom turns a leading
    // byte-order mark into U+FEFF instead of dropping it, which is how each cell keeps it.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);

    const pugi::xml_node root = Child_Element(xml, "IEC_68850_Client");
    file.Has_Root = static_cast<bool>(root);
    if (!file.Has_Root)
        return fault(QStringLiteral("%1: the root element \"IEC_68850_Client\" is missing.").arg(name));

    // In the order the file holds them, so that what comes before a fault
    // is kept.
    const pugi::xml_node icd_list = Child_Element(root, "List_ICD_Files");
    file.Has_ICD_List = static_cast<bool>(icd_list);
    for (const pugi::xml_node& n : Child_Elements(icd_list))
        file.ICD_Files.push_back(Row_Of<TIEC_File_Row>(n, File_Names, utf8));
    const pugi::xml_node da_list = Child_Element(root, "List_DA_Selected");
    file.Has_DA_List = static_cast<bool>(da_list);
    // Returning here keeps the ICD files already read but no variables or data sets.
    if (!file.Has_DA_List)
        return fault(QStringLiteral("%1: the element \"List_DA_Selected\" is missing.").arg(name));
    for (const pugi::xml_node& n : Child_Elements(da_list))
        file.Variables.push_back(Row_Of<TIEC_Variable_Row>(n, DA_Names, utf8));

    const pugi::xml_node ds_list = Child_Element(root, "List_DataSet_Selected");
    file.Has_DataSet_List = static_cast<bool>(ds_list);
    const std::vector<pugi::xml_node> items = Child_Elements(ds_list);
    for (std::size_t d = 0; d < items.size(); ++d) {
        TIEC_DataSet_Row row;
        // Only the base-class part is assigned, which fills the data set's attribute cells;
        // Members stays empty until the loop below.
        static_cast<TIEC_DataSet_Cells&>(row) = Row_Of<TIEC_DataSet_Cells>(items[d], DataSet_Names, utf8);
        const pugi::xml_node members = Child_Element(items[d], "DataSet_List_DAs");
        // The message names the data set as the readers always have (Q drops
        // a leading U+FEFF that the row keeps).
        if (!members)
            return fault(
                QStringLiteral("%1: data set %2 (Reference \"%3\"): the element \"DataSet_List_DAs\" is missing.")
                    .arg(name)
                    .arg(d + 1)
                    .arg(Q(items[d].attribute("Reference").value())));
        for (const pugi::xml_node& n : Child_Elements(members))
            row.Members.push_back(Row_Of<TIEC_Member_Row>(n, Member_Names, utf8));
        // A data set is added only after its member list is found, so a faulty data set and every
        // one after it are left out.
        file.DataSets.push_back(std::move(row));
    }
    return {};
}

bool Load_IEC_Client_File(const QString& path, TIEC_Client_File& file)
{
    const TXml_Load_Result r = Read_IEC_Client_File(path, file);
    if (r.Status == TXml_Status::Missing)
        return false;
    if (r.Status != TXml_Status::Ok) {
        // The file is cleared before throwing, so a caller that catches the error does not see a
        // partial file.
        file = {};
        throw TTessitor_Error(r.Message);
    }
    return true;
}

const std::array<std::string_view, IEC_DA_Attr_Count>& IEC_DA_Attr_Names()
{
    return DA_Names;
}

const std::array<std::string_view, IEC_DataSet_Attr_Count>& IEC_DataSet_Attr_Names()
{
    return DataSet_Names;
}

const std::array<std::string_view, IEC_Member_Attr_Count>& IEC_Member_Attr_Names()
{
    return Member_Names;
}

const char* IEC_Attr_Name(TIEC_DA_Attr a)
{
    // The enum value indexes the array directly, and data() gives a terminated string because each
    // entry comes from a string literal.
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
