/*
 * Reads and writes the global settings document with pugixml. Read_Settings first puts every
 * default into the state, then loads the file and overwrites each value only when its group,
 * element and text pass that value's own check, so one bad entry never spoils another.
 * Settings_Bytes builds a fresh document from the state, adding each group the first time one of
 * its values is written, and Save_Settings_File hands those bytes to the atomic writer.
 * Save_Setting runs the one-time copy of an unreadable file before the save and clears the
 * caller's flag only when both steps return.
 */
#include "Settings_File.h"

#include "EDE_Export.h"
#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>

namespace {

const char* const Default_IP_Address = "192.168.2.205";
const char* const Default_Language = "English";

// Both the group and the element must exist; a missing group gives false without looking for the
// element.
bool Read_Text(const pugi::xml_node& root, const char* group, const char* name, QString& text)
{
    const pugi::xml_node g = root.child(group);
    return g && Child_Text(g, name, text);
}

bool Read_Flag(const pugi::xml_node& root, const char* name)
{
    QString text;
    // Only the exact text "1" counts: "true", " 1" or "01" read as clear, which matches the "1"
    // and "0" that Settings_Bytes writes.
    return Read_Text(root, "lastinternet", name, text) && text == QLatin1String("1");
}

// A language is a file name in Dir_Language without ".lng": a text that
// would reach outside that folder is not one.
bool Is_Language_Name(const QString& text)
{
    return !text.isEmpty() && text != QLatin1String(".") && text != QLatin1String("..") &&
           !text.contains(QLatin1Char('/')) && !text.contains(QLatin1Char('\\')) && !text.contains(QChar(0));
}

constexpr int Max_Window_Extent = 100000;

// "WxH" with both in 1..Max_Window_Extent.
bool Read_Size(const QString& text, int& width, int& height)
{
    // Example: "1200x550" gives 1200 and 550; "1200x550x3" splits into three parts and "0x550"
    // fails the range, and both leave width and height untouched.
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    const int w = Str_To_Int_Def(parts[0], 0);
    const int h = Str_To_Int_Def(parts[1], 0);
    if (w < 1 || h < 1 || w > Max_Window_Extent || h > Max_Window_Extent)
        return false;
    width = w;
    height = h;
    return true;
}

// Integers 0..Max_Window_Extent separated by single blanks.
bool Read_Splitters(const QString& text, QList<int>& sizes)
{
    // Values gather in a local list, so a bad entry anywhere, e.g. "320 abc 110", leaves sizes as
    // it was rather than half filled.
    QList<int> out;
    for (const QString& part : text.split(QLatin1Char(' '))) {
        const int v = Str_To_Int_Def(part, -1);
        if (v < 0 || v > Max_Window_Extent)
            return false;
        out << v;
    }
    sizes = out;
    return true;
}

void Read_Place(const pugi::xml_node& root, const char* name, TWindow_Place& place)
{
    // Reset first: a window without a usable size keeps the default place, and its maximized and
    // splitter entries are not read at all.
    place = TWindow_Place();
    const QByteArray prefix = QByteArray(name) + '_';
    QString text;
    if (!Read_Text(root, "lastwindows", (prefix + "size").constData(), text) ||
        !Read_Size(text, place.Width, place.Height))
        return;
    place.Maximized =
        Read_Text(root, "lastwindows", (prefix + "maximized").constData(), text) && text == QLatin1String("1");
    // A failed splitter parse leaves Splitters empty, from the reset above, while size and
    // maximized stay as read.
    if (Read_Text(root, "lastwindows", (prefix + "splitters").constData(), text))
        Read_Splitters(text, place.Splitters);
}

void Add_Value(pugi::xml_node& root, const char* group, const char* name, const QString& text)
{
    // Reuses the group element when it exists, so all values of one group, such as the four under
    // lastinternet, go into a single element in the order they are added.
    pugi::xml_node g = root.child(group);
    if (!g)
        g = root.append_child(group);
    g.append_child(name).text().set(U8(text).constData());
}

} // namespace

QString Settings_File_Path(const TApp_State& state)
{
    return state.Dir_Program + QStringLiteral("/Tessitor.xml");
}

TXml_Status Read_Settings(TApp_State& state)
{
    // Defaults go in before the file is touched, so every early return below leaves a complete set
    // of defaults in the state.
    state.Name_Project.clear();
    state.Last_IP_Address = QString::fromLatin1(Default_IP_Address);
    state.Language = QString::fromLatin1(Default_Language);
    state.Enable_Internet = false;
    state.Enable_Update = false;
    state.Enable_Jump_Field_Tables = false;
    state.Double_Click_Auto_Size = false;
    state.EDE_Layout_Version = QString::fromLatin1(EDE_Layout_Version_Default);
    state.IEC_Access_Place = TWindow_Place();
    state.BACnet_Access_Place = TWindow_Place();

    pugi::xml_document doc;
    const TXml_Load_Result r = Try_Load_Xml(Settings_File_Path(state), doc, TFile_Kind::Settings);
    if (r.Status != TXml_Status::Ok)
        return r.Status;

    // The first node is the root whatever its name; a declaration or comment
    // put before it by hand must not cost the user every setting.
    pugi::xml_node root = First_Node(doc);
    // When the first node is not an element, the document's first element is used instead.
    if (root.type() != pugi::node_element)
        root = doc.document_element();

    QString text;
    if (Read_Text(root, "lastproj", "projectname", text))
        state.Name_Project = text;
    if (Read_Text(root, "lastipadd", "ipaddress", text)) {
        QString a, b, c, d;
        // The address is kept only when Split_IP_Address accepts it; the four parts it fills are
        // not used.
        if (Split_IP_Address(text, a, b, c, d))
            state.Last_IP_Address = text;
    }
    if (Read_Text(root, "lastlang", "language", text) && Is_Language_Name(text))
        state.Language = text;
    state.Enable_Internet = Read_Flag(root, "enable_internet");
    state.Enable_Update = Read_Flag(root, "enable_update");
    state.Enable_Jump_Field_Tables = Read_Flag(root, "enable_jump_field_tables");
    state.Double_Click_Auto_Size = Read_Flag(root, "Double_Click_Auto_Size");
    // A version outside EDE_Layout_Versions() keeps the default, so a hand-edited value cannot
    // reach the state.
    if (Read_Text(root, "lastede", "layout_version", text) && EDE_Layout_Versions().contains(text))
        state.EDE_Layout_Version = text;
    Read_Place(root, "iec61850_access", state.IEC_Access_Place);
    Read_Place(root, "bacnet_access", state.BACnet_Access_Place);
    return TXml_Status::Ok;
}

QByteArray Settings_Bytes(const TApp_State& state)
{
    const auto flag = [](bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); };
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Conf_Settings");
    Add_Value(root, "lastproj", "projectname", state.Name_Project);
    Add_Value(root, "lastipadd", "ipaddress", state.Last_IP_Address);
    Add_Value(root, "lastlang", "language", state.Language);
    Add_Value(root, "lastinternet", "enable_internet", flag(state.Enable_Internet));
    Add_Value(root, "lastinternet", "enable_update", flag(state.Enable_Update));
    Add_Value(root, "lastinternet", "enable_jump_field_tables", flag(state.Enable_Jump_Field_Tables));
    Add_Value(root, "lastinternet", "Double_Click_Auto_Size", flag(state.Double_Click_Auto_Size));
    // Omitted at the default, so reading back an absent lastede group gives that same default.
    if (state.EDE_Layout_Version != QLatin1String(EDE_Layout_Version_Default))
        Add_Value(root, "lastede", "layout_version", state.EDE_Layout_Version);
    const auto add_place = [&](const char* name, const TWindow_Place& place, bool splitters) {
        // A place with no positive size is left out entirely, matching Read_Place, which ignores
        // maximized and splitters without a size.
        if (place.Width < 1 || place.Height < 1)
            return;
        const QByteArray prefix = QByteArray(name) + '_';
        Add_Value(root, "lastwindows", (prefix + "size").constData(),
                  QStringLiteral("%1x%2").arg(place.Width).arg(place.Height));
        Add_Value(root, "lastwindows", (prefix + "maximized").constData(), flag(place.Maximized));
        if (splitters && !place.Splitters.isEmpty()) {
            QStringList parts;
            for (const int v : place.Splitters)
                parts << QString::number(v);
            Add_Value(root, "lastwindows", (prefix + "splitters").constData(), parts.join(QLatin1Char(' ')));
        }
    };
    add_place("iec61850_access", state.IEC_Access_Place, true);
    // Splitters are never written for the BACnet window, even when its place holds some.
    add_place("bacnet_access", state.BACnet_Access_Place, false);
    return Xml_To_Bytes(doc, false);
}

void Save_Settings_File(const TApp_State& state)
{
    Write_File_Atomic(Settings_File_Path(state), Settings_Bytes(state));
}

void Save_Setting(const TApp_State& state, bool& keep_unreadable)
{
    const QString path = Settings_File_Path(state);
    // The copy comes before the write, since the write replaces the unreadable file; if the copy
    // throws, nothing is written and keep_unreadable stays set.
    if (keep_unreadable)
        Keep_Unreadable_Copy_Or_Throw(path);
    Save_Settings_File(state);
    // Reached only when both steps returned without throwing.
    keep_unreadable = false;
}
