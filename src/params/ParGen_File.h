#pragma once

#include "Xml_File.h"

#include <QString>
#include <array>

// The gateway's communication parameters and their project file ParGen.xml.
//
// The 41 elements exist once, in ParGen_Elements(): name, kind, the text the
// window shows for a missing element, the value the image compiler uses for a
// missing or unreadable one, in the order the file is written. Reading,
// writing and both sets of defaults are derived from that table.
//
// Who calls what:
// - the communication parameters window: Load_ParGen(path, Window), edits the
//   texts, Save_ParGen(path, values, keep_unreadable).
// - the image compiler (parameter block): Load_ParGen(path, Compiler); when
//   Status is Missing the block keeps its own fixed defaults and nothing is
//   read; when Status is Malformed it throws TTessitor_Error(Message) to stop
//   the compilation; otherwise it reads values.Int(e), values.Flag(e) and
//   values.Text(e), which already apply the compiler defaults element by
//   element (IEC61850_Client_SM4: 0 when missing, 255 when not an integer).
// - the main window: Get_Type_BACnet(path).
// - the BACnet access window and the EDE export: Read_Desc_Chars_Limit(path),
//   and for the EDE device instance Load_ParGen(path, Compiler) with Found().

// Element identifiers; their numeric order is the order of writing.
enum class TParGen_Element : int {
    IEC61850_Client_IP1,
    IEC61850_Client_IP2,
    IEC61850_Client_IP3,
    IEC61850_Client_IP4,
    IEC61850_Client_SM1,
    IEC61850_Client_SM2,
    IEC61850_Client_SM3,
    IEC61850_Client_SM4,
    IEC61850_Client_GAT1,
    IEC61850_Client_GAT2,
    IEC61850_Client_GAT3,
    IEC61850_Client_GAT4,
    IEC61850_Client_En_GAT,
    IEC61850_Client_VLAN,
    IEC61850_Client_Application_ID,
    BACnet_Type,
    BACnet_IP1,
    BACnet_IP2,
    BACnet_IP3,
    BACnet_IP4,
    BACnet_SM1,
    BACnet_SM2,
    BACnet_SM3,
    BACnet_SM4,
    BACnet_GAT1,
    BACnet_GAT2,
    BACnet_GAT3,
    BACnet_GAT4,
    BACnet_EN_GAT,
    BACnet_PORT,
    BACnet_NAME_STA,
    BACnet_DEV_IDE,
    BACnet_Ser_Baudrate,
    BACnet_Ser_Parity,
    BACnet_Ser_ID,
    BACnet_Ser_NAME_STA,
    BACnet_Ser_Max_Master,
    BACnet_Ser_Max_Info_Frames,
    BACnet_Ser_DEV_IDE,
    BACnet_Ser_Network,
    BACnet_Desc_Chars_Limit,
};

inline constexpr int ParGen_Count = 41;

// Integer: decimal text as typed. Octet: one byte of a dotted address.
// Index: 0-based item of a fixed list. Flag: "1" set, anything else clear.
// Text: free text (device names).
enum class TParGen_Kind { Integer, Octet, Index, Flag, Text };

// Whose defaults a missing or unreadable element takes.
enum class TParGen_Reader { Window, Compiler };

struct TParGen_Element_Info
{
    TParGen_Element Element;
    const char* Name; // element name in ParGen.xml
    TParGen_Kind Kind;
    const char* Window_Default;   // text the window shows for a missing element
    const char* Compiler_Default; // text the compiler takes for a missing element
    int Compiler_Unreadable;      // value the compiler takes for a text that is no integer
};

// The 41 elements in the order of writing; entry i describes element i.
const std::array<TParGen_Element_Info, ParGen_Count>& ParGen_Elements();
const TParGen_Element_Info& ParGen_Info(TParGen_Element e);

// Index 0 and 1 of BACnet_Type.
inline constexpr int BACnet_Type_IP = 0;
inline constexpr int BACnet_Type_MSTP = 1;

// One value per element, kept as its text. Texts of missing elements hold the
// reader's default text, so Text() is what the reader shows or uses.
class TParGen
{
public:
    // Every element at the reader's default, none found.
    explicit TParGen(TParGen_Reader reader = TParGen_Reader::Window);

    TParGen_Reader Reader() const { return Reader_Kind; }

    QString& operator[](TParGen_Element e) { return Texts[static_cast<int>(e)]; }
    const QString& operator[](TParGen_Element e) const { return Texts[static_cast<int>(e)]; }
    const QString& Text(TParGen_Element e) const { return (*this)[e]; }

    // Whether the element was read from the file (false: default text).
    bool Found(TParGen_Element e) const { return Found_In_File[static_cast<int>(e)]; }
    void Set_Found(TParGen_Element e, bool found) { Found_In_File[static_cast<int>(e)] = found; }

    // The text as an integer (Str_To_Int_Def). A text that is no integer
    // gives the reader's default: the window default, or the compiler's value
    // for an unreadable element. Never fails.
    int Int(TParGen_Element e) const;

    // Set only for exactly "1".
    bool Flag(TParGen_Element e) const { return Text(e) == QLatin1String("1"); }

private:
    TParGen_Reader Reader_Kind;
    std::array<QString, ParGen_Count> Texts;
    std::array<bool, ParGen_Count> Found_In_File{};
};

struct TParGen_Load
{
    TParGen Values;
    // Ok: read from the file. Missing: no file, Values all defaults.
    // Malformed: not readable or not well-formed; Values all defaults and
    // Message names the file, the line and the reason.
    TXml_Status Status = TXml_Status::Ok;
    QString Message;
};

// Reads path with the reader's defaults. The document's first node is taken
// as the root (a leading declaration or comment therefore leaves every element
// missing); each element is looked up by name among its children and read on
// its own. An element with child elements counts as unreadable and takes the
// default. Never throws.
TParGen_Load Load_ParGen(const QString& path, TParGen_Reader reader);

// The document that Save_ParGen writes: root Par_Gen, the comment
// "SW_VERSION = 1.001" after it, the 41 elements in order with their texts.
void Build_ParGen_Document(const TParGen& values, pugi::xml_document& doc);

// Writes values to path atomically (temporary file renamed over the old
// one). With keep_unreadable the existing file is first copied to
// path + ".bak"; if that copy fails nothing is written. Throws TTessitor_Error
// naming the file and the reason; the old file is then whole.
void Save_ParGen(const QString& path, const TParGen& values, bool keep_unreadable = false);

// BACnet_Type of the project file as an integer: 0 when the file is missing
// or not readable, the element is missing or its text is no integer.
int Get_Type_BACnet(const QString& path);

// BACnet_Desc_Chars_Limit of the project file: true only for the exact text
// "1"; false when the file is missing or unreadable or the element missing.
bool Read_Desc_Chars_Limit(const QString& path);
