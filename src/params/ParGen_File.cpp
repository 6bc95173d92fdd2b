/*
 * Describes every communication parameter element in one table (XML name, kind, window default,
 * compiler default, compiler fallback for unreadable numbers) and reads and writes the Par_Gen XML
 * file from it. A TParGen starts from the defaults of its reader kind. Load_ParGen overlays the
 * texts found in the file and marks them found, and Build_ParGen_Document / Save_ParGen write
 * every element back in table order. The reader kind decides both the starting texts and what Int
 * returns for unreadable text. Get_Type_BACnet and Read_Desc_Chars_Limit read single values with
 * compiler defaults.
 */
#include "ParGen_File.h"

#include "Number_Text.h"
#include "Tessitor_Error.h"

#include <QDir>
#include <QFileInfo>

namespace {

using E = TParGen_Element;
using K = TParGen_Kind;

// Window and compiler defaults differ on purpose for the baud rate (57600 vs
// 115200), the MS/TP device instance (1 vs 0) and the fourth subnet octet of
// the client (0 when missing, 255 when unreadable).
constexpr std::array<TParGen_Element_Info, ParGen_Count> Elements = {{
    {E::IEC61850_Client_IP1, "IEC61850_Client_IP1", K::Octet, "192", "192", 192},
    {E::IEC61850_Client_IP2, "IEC61850_Client_IP2", K::Octet, "168", "168", 168},
    {E::IEC61850_Client_IP3, "IEC61850_Client_IP3", K::Octet, "0", "0", 0},
    {E::IEC61850_Client_IP4, "IEC61850_Client_IP4", K::Octet, "10", "10", 10},
    {E::IEC61850_Client_SM1, "IEC61850_Client_SM1", K::Octet, "255", "255", 255},
    {E::IEC61850_Client_SM2, "IEC61850_Client_SM2", K::Octet, "255", "255", 255},
    {E::IEC61850_Client_SM3, "IEC61850_Client_SM3", K::Octet, "255", "255", 255},
    {E::IEC61850_Client_SM4, "IEC61850_Client_SM4", K::Octet, "0", "0", 255},
    {E::IEC61850_Client_GAT1, "IEC61850_Client_GAT1", K::Octet, "192", "192", 192},
    {E::IEC61850_Client_GAT2, "IEC61850_Client_GAT2", K::Octet, "168", "168", 168},
    {E::IEC61850_Client_GAT3, "IEC61850_Client_GAT3", K::Octet, "0", "0", 0},
    {E::IEC61850_Client_GAT4, "IEC61850_Client_GAT4", K::Octet, "1", "1", 1},
    {E::IEC61850_Client_En_GAT, "IEC61850_Client_En_GAT", K::Flag, "0", "0", 0},
    {E::IEC61850_Client_VLAN, "IEC61850_Client_VLAN", K::Integer, "0", "0", 0},
    {E::IEC61850_Client_Application_ID, "IEC61850_Client_Application_ID", K::Integer, "0", "0", 0},
    {E::BACnet_Type, "BACnet_Type", K::Index, "0", "0", 0},
    {E::BACnet_IP1, "BACnet_IP1", K::Octet, "192", "192", 192},
    {E::BACnet_IP2, "BACnet_IP2", K::Octet, "168", "168", 168},
    {E::BACnet_IP3, "BACnet_IP3", K::Octet, "0", "0", 0},
    {E::BACnet_IP4, "BACnet_IP4", K::Octet, "5", "5", 5},
    {E::BACnet_SM1, "BACnet_SM1", K::Octet, "255", "255", 255},
    {E::BACnet_SM2, "BACnet_SM2", K::Octet, "255", "255", 255},
    {E::BACnet_SM3, "BACnet_SM3", K::Octet, "255", "255", 255},
    {E::BACnet_SM4, "BACnet_SM4", K::Octet, "0", "0", 0},
    {E::BACnet_GAT1, "BACnet_GAT1", K::Octet, "192", "192", 192},
    {E::BACnet_GAT2, "BACnet_GAT2", K::Octet, "168", "168", 168},
    {E::BACnet_GAT3, "BACnet_GAT3", K::Octet, "0", "0", 0},
    {E::BACnet_GAT4, "BACnet_GAT4", K::Octet, "1", "1", 1},
    {E::BACnet_EN_GAT, "BACnet_EN_GAT", K::Flag, "0", "0", 0},
    {E::BACnet_PORT, "BACnet_PORT", K::Integer, "47808", "47808", 47808},
    {E::BACnet_NAME_STA, "BACnet_NAME_STA", K::Text, "devicename1", "devicename1", 0},
    {E::BACnet_DEV_IDE, "BACnet_DEV_IDE", K::Integer, "1", "1", 1},
    {E::BACnet_Ser_Baudrate, "BACnet_Ser_Baudrate", K::Index, "3", "5", 5},
    {E::BACnet_Ser_Parity, "BACnet_Ser_Parity", K::Index, "0", "0", 0},
    {E::BACnet_Ser_ID, "BACnet_Ser_ID", K::Integer, "0", "0", 0},
    {E::BACnet_Ser_NAME_STA, "BACnet_Ser_NAME_STA", K::Text, "devicename1", "devicename1", 0},
    {E::BACnet_Ser_Max_Master, "BACnet_Ser_Max_Master", K::Integer, "1", "1", 1},
    {E::BACnet_Ser_Max_Info_Frames, "BACnet_Ser_Max_Info_Frames", K::Integer, "1", "1", 1},
    {E::BACnet_Ser_DEV_IDE, "BACnet_Ser_DEV_IDE", K::Integer, "1", "0", 0},
    {E::BACnet_Ser_Network, "BACnet_Ser_Network", K::Integer, "1", "1", 1},
    {E::BACnet_Desc_Chars_Limit, "BACnet_Desc_Chars_Limit", K::Flag, "0", "0", 0},
}};

// Elements is indexed by the enum's integer value (ParGen_Info, the TParGen constructor). This
// compile-time scan proves entry i holds element i, so reordering the enum or the table stops the
// build instead of mixing fields.
constexpr bool Table_In_Element_Order()
{
    for (int i = 0; i < ParGen_Count; ++i)
        if (static_cast<int>(Elements[i].Element) != i)
            return false;
    return true;
}
static_assert(Table_In_Element_Order(), "ParGen element table must follow the enum order");
// Ties the last enumerator to ParGen_Count - 1, keeping the enum and the count in step.
static_assert(static_cast<int>(E::BACnet_Desc_Chars_Limit) == ParGen_Count - 1);

// Window defaults are what the window shows for a missing element; compiler defaults serve the
// compiler-side readers below.
const char* Default_Text(const TParGen_Element_Info& info, TParGen_Reader reader)
{
    return reader == TParGen_Reader::Window ? info.Window_Default : info.Compiler_Default;
}

// An element whose content is not plain text (child elements) cannot be read
// as a value; it takes the default like a missing one.
bool Read_Element_Text(const pugi::xml_node& root, const char* name, QString& text)
{
    // Only the first direct child of root with this name is read; later duplicates are ignored.
    const pugi::xml_node node = root.child(name);
    if (!node)
        return false;
    // Text, CDATA and comment children do not stop the read; only an element child does.
    for (const pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element)
            return false;
    // An empty element yields an empty text yet still counts as found, so it overrides the
    // default.
    text = Q(node.text().get());
    return true;
}

} // namespace

const std::array<TParGen_Element_Info, ParGen_Count>& ParGen_Elements()
{
    return Elements;
}

const TParGen_Element_Info& ParGen_Info(TParGen_Element e)
{
    // Indexing by enum value is valid only because of the order assertion above.
    return Elements[static_cast<int>(e)];
}

TParGen::TParGen(TParGen_Reader reader) : Reader_Kind(reader)
{
    // Every text starts as its default, so an element absent from the file keeps it.
    for (int i = 0; i < ParGen_Count; ++i)
        Texts[i] = QString::fromLatin1(Default_Text(Elements[i], reader));
}

int TParGen::Int(TParGen_Element e) const
{
    const TParGen_Element_Info& info = ParGen_Info(e);
    // The window reader falls back to its default's number; the compiler reader uses
    // Compiler_Unreadable. For BACnet_Ser_Baudrate holding "x", Int gives 3 in the window and 5
    // for the compiler.
    const int unreadable = Reader_Kind == TParGen_Reader::Window
                               ? Str_To_Int_Def(QString::fromLatin1(info.Window_Default), 0)
                               : info.Compiler_Unreadable;
    return Str_To_Int_Def(Text(e), unreadable);
}

TParGen_Load Load_ParGen(const QString& path, TParGen_Reader reader)
{
    // Starts from the reader's defaults, so a failed load still returns usable values along with
    // the status and message.
    TParGen_Load result{TParGen(reader), TXml_Status::Ok, QString()};
    pugi::xml_document doc;
    const TXml_Load_Result r = Try_Load_Xml(path, doc, TFile_Kind::Project);
    result.Status = r.Status;
    if (r.Status != TXml_Status::Ok) {
        result.Message = r.Message;
        return result;
    }
    // Elements are looked up as children of the node First_Node returns.
    const pugi::xml_node root = First_Node(doc);
    for (const TParGen_Element_Info& info : Elements) {
        QString text;
        if (Read_Element_Text(root, info.Name, text)) {
            result.Values[info.Element] = text;
            // Found is kept apart from the text, so callers can tell a file value from a default
            // with the same text.
            result.Values.Set_Found(info.Element, true);
        }
    }
    return result;
}

void Build_ParGen_Document(const TParGen& values, pugi::xml_document& doc)
{
    // Reset drops earlier content so the document holds one root. The version comment then sits
    // after the root at document level, not inside it.
    doc.reset();
    pugi::xml_node root = doc.append_child("Par_Gen");
    doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.001");
    // Every element is written, including those that were defaults at load, so a saved file is
    // complete and in table order.
    for (const TParGen_Element_Info& info : Elements)
        root.append_child(info.Name).text().set(U8(values[info.Element]).constData());
}

void Save_ParGen(const QString& path, const TParGen& values, bool keep_unreadable)
{
    pugi::xml_document doc;
    Build_ParGen_Document(values, doc);
    // If keeping the copy throws, the exception leaves before Save_Xml_Atomic, so the file is not
    // replaced.
    if (keep_unreadable)
        Keep_Unreadable_Copy_Or_Throw(path);
    Save_Xml_Atomic(doc, path);
}

int Get_Type_BACnet(const QString& path)
{
    // With the compiler reader, a missing file or element gives the default "0", and unreadable
    // text gives the Compiler_Unreadable value 0.
    return Load_ParGen(path, TParGen_Reader::Compiler).Values.Int(TParGen_Element::BACnet_Type);
}

bool Read_Desc_Chars_Limit(const QString& path)
{
    // Read with compiler defaults, so a missing file or element gives the flag from the default
    // text "0".
    return Load_ParGen(path, TParGen_Reader::Compiler).Values.Flag(TParGen_Element::BACnet_Desc_Chars_Limit);
}
