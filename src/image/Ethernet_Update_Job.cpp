/*
 * Builds the job document that hands an update to the external updater, saves it, and reads it
 * back with checks. Build_Update_Job appends the root's children and, through Add_Operation, one
 * Operation per transfer in a fixed order. Read_Update_Job needs every name in Root_Children and
 * Operation_Children to be present, so those two lists and the builders must name the same
 * elements. Errors are raised as TTessitor_Error with the file's native path in front of the
 * message.
 */
#include "Ethernet_Update_Job.h"

#include "Number_Text.h"
#include "Tessitor_Error.h"
#include "Xml_File.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace {

// The nine elements Build_Update_Job writes under the root, in its order. Read_Update_Job rejects
// a file that lacks any of them, so removing one from the builder would make every written job
// unreadable.
constexpr std::array<const char*, 9> Root_Children = {
    "Version",   "Title",         "IP_Address_Dev",     "Application_Port",
    "Boot_Port", "Boot_Port_Sec", "Address_Protection", "Protections",
    "Operations"};

// The twenty elements Add_Operation writes in each Operation, in the same order. Read_Update_Job
// requires each of them in every Operation.
constexpr std::array<const char*, 20> Operation_Children = {"Ope_Protection_Enabled",
                                                            "Ope_GoToBoot_Before",
                                                            "Ope_GoToApp_Before",
                                                            "Ope_IP_Address",
                                                            "Ope_Port",
                                                            "Ope_Port_Sec",
                                                            "Ope_Erase_Memory",
                                                            "Ope_FileName",
                                                            "Ope_Start_Address",
                                                            "Ope_Memory_Type",
                                                            "Ope_Bank_Type",
                                                            "Ope_Read_Back",
                                                            "Ope_Write_CSS",
                                                            "Ope_Address_CSS",
                                                            "Ope_Command_CSS",
                                                            "Ope_Write_Internal_Data",
                                                            "Ope_WID_Address",
                                                            "Ope_WID_Command",
                                                            "Ope_WID_Data",
                                                            "Ope_GoToApp_After"};

// The values that differ between the four kinds of transfer.
struct TTransfer
{
    // An absolute native path built by Full_Path. The three pointer fields below are set only from
    // string literals in Build_Update_Job.
    QString File_Name;
    const char* Start_Address;
    const char* Bank_Type;
    const char* Write_CSS;
};

void Add_Text(pugi::xml_node parent, const char* name, const QString& text)
{
    // An empty text leaves the element with no text node. Read_Update_Job still accepts it,
    // because it checks only presence and then reads an empty string.
    pugi::xml_node n = parent.append_child(name);
    if (!text.isEmpty())
        n.text().set(U8(text).constData());
}

// Lets fixed ASCII values be passed as literals. They are widened as Latin-1 and then written as
// UTF-8 by the QString overload.
void Add_Text(pugi::xml_node parent, const char* name, const char* text)
{
    Add_Text(parent, name, QString::fromLatin1(text));
}

// Only the file name, start address, bank type, CSS flag, read_back and go_to_app_after vary
// between operations. Every other child gets the same fixed text in every Operation.
void Add_Operation(pugi::xml_node ops, const TTransfer& t, bool read_back, bool go_to_app_after)
{
    pugi::xml_node op = ops.append_child("Operation");
    Add_Text(op, "Ope_Protection_Enabled", "");
    Add_Text(op, "Ope_GoToBoot_Before", "0");
    Add_Text(op, "Ope_GoToApp_Before", "0");
    Add_Text(op, "Ope_IP_Address", "");
    Add_Text(op, "Ope_Port", "2008");
    Add_Text(op, "Ope_Port_Sec", "2007");
    Add_Text(op, "Ope_Erase_Memory", "0");
    Add_Text(op, "Ope_FileName", t.File_Name);
    Add_Text(op, "Ope_Start_Address", t.Start_Address);
    Add_Text(op, "Ope_Memory_Type", "0");
    Add_Text(op, "Ope_Bank_Type", t.Bank_Type);
    Add_Text(op, "Ope_Read_Back", read_back ? "1" : "0");
    Add_Text(op, "Ope_Write_CSS", t.Write_CSS);
    Add_Text(op, "Ope_Address_CSS", "0x07A00");
    Add_Text(op, "Ope_Command_CSS", "0x02");
    Add_Text(op, "Ope_Write_Internal_Data", "0");
    Add_Text(op, "Ope_WID_Address", "0x07810");
    Add_Text(op, "Ope_WID_Command", "0x02");
    Add_Text(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
    Add_Text(op, "Ope_GoToApp_After", go_to_app_after ? "1" : "0");
}

// Absolute native path of name inside dir: the updater may run from anywhere.
QString Full_Path(const QString& dir, const QString& name)
{
    // absoluteFilePath resolves a relative dir against the current directory, and cleanPath drops
    // "." and ".." parts. For example, dir "proj/../master" gives "<cwd>/master/<name>" with the
    // platform's separators.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(dir).absoluteFilePath(name)));
}

// The path is shown with native separators, e.g. "C:\jobs\Ethernet_Update.xml: element ...
// missing".
[[noreturn]] void Job_Error(const QString& path, const QString& what)
{
    throw TTessitor_Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what));
}

// Throws when the element is absent and otherwise returns its text, which is empty for an element
// with no text. Callers also use it as a bare presence check and discard the result.
QString Required_Text(const QString& path, const pugi::xml_node& parent, const char* name, const QString& where)
{
    const pugi::xml_node n = parent.child(name);
    if (!n)
        Job_Error(path, QStringLiteral("element %1 missing in %2").arg(QString::fromLatin1(name), where));
    return Q(n.text().get());
}

} // namespace

QString Updater_Program_Path(const QString& dir_program)
{
#ifdef Q_OS_WIN
    return QDir(dir_program).filePath(QStringLiteral("Ethernet_Update.exe"));
#else
    return QDir(dir_program).filePath(QStringLiteral("Ethernet_Update"));
#endif
}

QString Update_Job_Path(const QString& dir_program)
{
    return QDir(dir_program).filePath(QString::fromLatin1(Update_Job_File_Name));
}

void Build_Update_Job(pugi::xml_document& doc, const QString& ip_address, int option, bool read_back, int bacnet_type,
                      const QString& dir_master, const QString& dir_project)
{
    // Checked before doc.reset(), so a bad option leaves the caller's document untouched.
    if (option < 0 || option > 2)
        throw TTessitor_Error(QStringLiteral("Unknown update option %1").arg(option));

    // Clears whatever the document held, so it can be reused for several builds.
    doc.reset();
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    Add_Text(root, "Version", "1000");
    Add_Text(root, "Title", "Orvane - KX40512 Ethernet Update");
    Add_Text(root, "IP_Address_Dev", ip_address);
    Add_Text(root, "Application_Port", "10000");
    Add_Text(root, "Boot_Port", "2008");
    Add_Text(root, "Boot_Port_Sec", "2007");
    Add_Text(root, "Address_Protection", "0x07800");
    pugi::xml_node prot = root.append_child("Protections");
    // Only bacnet_type 1 selects the first value. Any other value, including 0 or negative ones,
    // selects the second.
    Add_Text(prot, "Protection", bacnet_type == 1 ? "0x227" : "0x226");
    pugi::xml_node ops = root.append_child("Operations");

    const QString bin = QDir(dir_project).filePath(QStringLiteral("bin"));
    std::vector<TTransfer> transfers;
    // Option 0 gives four transfers (firmware, then the three banks), option 1 gives the firmware
    // alone, and option 2 gives the three banks alone. Tracing option 1: it differs from
    // Configuration (2), so the firmware is added; it equals Firmware (1), so the banks are
    // skipped.
    if (option != static_cast<int>(TUpdate_Option::Configuration))
        transfers.push_back({Full_Path(dir_master, QString::fromLatin1(Firmware_File_Name)), "0x8000", "1", "1"});
    if (option != static_cast<int>(TUpdate_Option::Firmware)) {
        transfers.push_back({Full_Path(bin, QStringLiteral("bank1.bin")), "0x07000", "2", "0"});
        transfers.push_back({Full_Path(bin, QStringLiteral("bank2.bin")), "0x80000", "2", "0"});
        transfers.push_back({Full_Path(bin, QStringLiteral("bank3.bin")), "0xA0000", "2", "0"});
    }
    // Only the last transfer sends the device back to its application.
    for (size_t i = 0; i < transfers.size(); ++i)
        Add_Operation(ops, transfers[i], read_back, i + 1 == transfers.size());
}

QString Compile_XML_Parameter_New_Boot(const QString& ip_address, int option, bool read_back, int bacnet_type,
                                       const QString& dir_master, const QString& dir_project,
                                       const QString& dir_program)
{
    // The document is built in full before anything is written. A throw from Build_Update_Job
    // therefore leaves the job file on disk as it was.
    pugi::xml_document doc;
    Build_Update_Job(doc, ip_address, option, read_back, bacnet_type, dir_master, dir_project);
    const QString path = Update_Job_Path(dir_program);
    Save_Xml_Atomic(doc, path);
    return path;
}

bool Parse_Hex_Address(const QString& text, quint32& value)
{
    // A length of 3 to 10 allows 1 to 8 digits after "0x", so the value fits in 32 bits without
    // overflow; the largest is "0xFFFFFFFF". An upper-case "0X", blanks or a sign make the text
    // fail.
    if (text.size() < 3 || text.size() > 10 || !text.startsWith(QLatin1String("0x")))
        return false;
    quint32 v = 0;
    for (qsizetype i = 2; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        int d = -1;
        // The digits 0-9, a-f and A-F are accepted. Any other character leaves d at -1 and ends
        // the parse with false.
        if (ch >= u'0' && ch <= u'9')
            d = ch - u'0';
        else if (ch >= u'a' && ch <= u'f')
            d = ch - u'a' + 10;
        else if (ch >= u'A' && ch <= u'F')
            d = ch - u'A' + 10;
        if (d < 0)
            return false;
        // For example, "0x07A00" goes through the digits 0, 7, A, 0, 0 and gives 0x7A00 = 31232.
        v = v * 16 + static_cast<quint32>(d);
    }
    // value is written only on success; on failure the caller's variable keeps its old content.
    value = v;
    return true;
}

TUpdate_Job Read_Update_Job(const QString& path)
{
    pugi::xml_document doc;
    Load_Xml(path, doc);
    const pugi::xml_node root = doc.document_element();
    // root is tested first, so the name comparison runs only on a real element.
    if (!root || std::string_view(root.name()) != "Ethernet_Update")
        Job_Error(path, QStringLiteral("root element is not Ethernet_Update"));

    const QString at_root = QStringLiteral("Ethernet_Update");
    // All nine root children are checked for presence before any of them is used, so the first
    // missing one is reported even if it is never read.
    for (const char* name : Root_Children)
        Required_Text(path, root, name, at_root);

    TUpdate_Job job;
    job.IP_Address = Required_Text(path, root, "IP_Address_Dev", at_root);
    QString a, b, c, d;
    // The text must equal its four parts rejoined with dots. Any form that Split_IP_Address
    // accepts but that differs from that plain joined form is rejected.
    if (!Split_IP_Address(job.IP_Address, a, b, c, d) ||
        job.IP_Address != QStringList({a, b, c, d}).join(QLatin1Char('.')))
        Job_Error(path, QStringLiteral("IP_Address_Dev \"%1\" is not a device address").arg(job.IP_Address));
    // The Protections element was already required by the loop above. A missing Protection inside
    // it is reported as missing in "Protections".
    job.Protection = Required_Text(path, root.child("Protections"), "Protection", QStringLiteral("Protections"));

    int index = 0;
    // Counts from 1, so messages read "Operation 1", "Operation 2" and so on. Elements other than
    // Operation under Operations are ignored.
    for (const pugi::xml_node op : root.child("Operations").children("Operation")) {
        ++index;
        const QString where = QStringLiteral("Operation %1").arg(index);
        for (const char* name : Operation_Children)
            Required_Text(path, op, name, where);
        TUpdate_Operation o;
        o.File_Name = Required_Text(path, op, "Ope_FileName", where);
        // A relative name is resolved against the current directory, which is why the builder
        // writes absolute paths. isFile() is false both for a missing path and for a directory.
        const QFileInfo fi(o.File_Name);
        if (o.File_Name.isEmpty() || !fi.isFile())
            Job_Error(path, QStringLiteral("%1: file \"%2\" not found").arg(where, o.File_Name));
        // The size is the one found at the time of this check.
        o.File_Size = fi.size();
        o.Start_Address_Text = Required_Text(path, op, "Ope_Start_Address", where);
        if (!Parse_Hex_Address(o.Start_Address_Text, o.Start_Address))
            Job_Error(path, QStringLiteral("%1: start address \"%2\" is not a hexadecimal number")
                                .arg(where, o.Start_Address_Text));
        // Only the exact text "1" counts as true. "0", an empty text or "true" all count as false.
        o.Read_Back = Required_Text(path, op, "Ope_Read_Back", where) == QLatin1String("1");
        o.Go_To_App_After = Required_Text(path, op, "Ope_GoToApp_After", where) == QLatin1String("1");
        job.Operations.push_back(o);
    }
    // Also reached when Operations holds no Operation element at all.
    if (job.Operations.empty())
        Job_Error(path, QStringLiteral("no Operation in Operations"));
    return job;
}
