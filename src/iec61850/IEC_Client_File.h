#pragma once

#include "Xml_File.h"

#include <QString>
#include <array>
#include <span>
#include <string_view>
#include <vector>

// Reading the project file IEC_61850_Client.xml:
//
//   <IEC_68850_Client>
//     <List_ICD_Files> <ICD_File Name=".." FileName=".."/> ... </List_ICD_Files>
//     <List_DA_Selected> <DA_Item Index=".." bType=".." fc=".." .../> ... </List_DA_Selected>
//     <List_DataSet_Selected>
//       <DataSet_Item Index=".." Reference=".." ...>
//         <DataSet_List_DAs> <DataSet_DA_Item bType=".." Reference=".." .../> ... </DataSet_List_DAs>
//       </DataSet_Item> ...
//     </List_DataSet_Selected>
//   </IEC_68850_Client><!--SW_VERSION = 1.001-->
//
// The root is found by name among the document's children; list entries are
// the element children of each list, taken by position. This file checks the
// structure only; which attributes a reader needs, and what it does with a
// missing one, is the reader's business (Attr_Present tells them apart from
// empty ones).

// Attributes of a DA_Item, in file order.
enum class TIEC_DA_Attr {
    Index,
    bType,
    fc,
    Reference,
    IPAddress,
    Port,
    OnChange,
    OnCMD,
    OnTimer,
    Time,
    Position,
    StartBit,
    ReadWrite,
    Convertion,
    MoltFact,
    Mnemonic
};
inline constexpr int IEC_DA_Attr_Count = 16;

// Attributes of a DataSet_Item, in file order.
enum class TIEC_DataSet_Attr { Index, Reference, GooseName, EnGoose, IPAddress, Port, Time, Mnemonic };
inline constexpr int IEC_DataSet_Attr_Count = 8;

// Attributes of a DataSet_DA_Item (a data-set member), in file order.
enum class TIEC_Member_Attr { bType, Reference, Position, StartBit, Convertion, MoltFact, Mnemonic };
inline constexpr int IEC_Member_Attr_Count = 7;

// The attribute names of each kind of entry, in file order.
const std::array<std::string_view, IEC_DA_Attr_Count>& IEC_DA_Attr_Names();
const std::array<std::string_view, IEC_DataSet_Attr_Count>& IEC_DataSet_Attr_Names();
const std::array<std::string_view, IEC_Member_Attr_Count>& IEC_Member_Attr_Names();

const char* IEC_Attr_Name(TIEC_DA_Attr a);
const char* IEC_Attr_Name(TIEC_DataSet_Attr a);
const char* IEC_Attr_Name(TIEC_Member_Attr a);

// The grid column of an attribute: the access tables show them in file order.
constexpr int IEC_Col(TIEC_DA_Attr a)
{
    return static_cast<int>(a);
}
constexpr int IEC_Col(TIEC_DataSet_Attr a)
{
    return static_cast<int>(a);
}
constexpr int IEC_Col(TIEC_Member_Attr a)
{
    return static_cast<int>(a);
}

// The attributes of an "ICD_File" entry, in file order.
enum class TIEC_File_Attr { Name, FileName };
inline constexpr int IEC_File_Attr_Count = 2;

// One entry of a list as the file holds it: the text of each attribute in
// file order, exactly as stored (UTF-8; a byte that is not UTF-8 reads as
// U+FFFD, a leading U+FEFF is kept; of a repeated attribute the first
// counts). Missing has bit i set for each attribute i the entry lacks: the
// window writes every attribute, so only a damaged file has any, and each
// reader decides what a missing one means. This is the one form of a row
// between the file and every reader: the access window's records, the
// check, the point lists, the memory map and the image compiler.
template <typename TAttr, int N>
struct TIEC_Row
{
    std::array<QString, N> Cells;
    quint32 Missing = 0;

    QString& operator[](TAttr a) { return Cells[static_cast<std::size_t>(a)]; }
    const QString& operator[](TAttr a) const { return Cells[static_cast<std::size_t>(a)]; }
    bool Has(TAttr a) const { return ((Missing >> static_cast<int>(a)) & 1U) == 0; }
    bool operator==(const TIEC_Row&) const = default;
};

using TIEC_File_Row = TIEC_Row<TIEC_File_Attr, IEC_File_Attr_Count>;
using TIEC_Variable_Row = TIEC_Row<TIEC_DA_Attr, IEC_DA_Attr_Count>;
using TIEC_DataSet_Cells = TIEC_Row<TIEC_DataSet_Attr, IEC_DataSet_Attr_Count>;
using TIEC_Member_Row = TIEC_Row<TIEC_Member_Attr, IEC_Member_Attr_Count>;

// A "DataSet_Item" with its "DataSet_DA_Item" members.
struct TIEC_DataSet_Row : TIEC_DataSet_Cells
{
    std::vector<TIEC_Member_Row> Members;
};

// The contents of IEC_61850_Client.xml:
//
// The root is found by name among the document's children; list entries are
// the element children of each list, taken by position (their names are not
// compared).
struct TIEC_Client_File
{
    bool Has_Root = false;
    bool Has_ICD_List = false;
    bool Has_DA_List = false;
    bool Has_DataSet_List = false;
    std::vector<TIEC_File_Row> ICD_Files;
    std::vector<TIEC_Variable_Row> Variables;
    std::vector<TIEC_DataSet_Row> DataSets;
};

// A cell as the program has always read its texts: without one leading
// U+FEFF (the file was read through QString::fromUtf8, which drops it). The
// rows keep each cell as stored; the access window's load, and the image
// compiler for its texts, take them through this, so nothing they show,
// match, check or write changed.
QString IEC_Cell_Text(const QString& cell);

// Reads path into file, for a reader that goes on with what comes before a
// fault (the access window opens with it). Never throws but std::bad_alloc.
// Missing: no file, no entries. Malformed: Message names the file and the
// fault, and file holds what precedes it in the file: nothing when the file
// cannot be parsed or has no root "IEC_68850_Client"; the ICD files when
// "List_DA_Selected" is missing (Has_DA_List false); the variables and the
// data sets before the first DataSet_Item without "DataSet_List_DAs". A
// missing "List_ICD_Files" or "List_DataSet_Selected" is no fault here (see
// the Has_ flags).
TXml_Load_Result Read_IEC_Client_File(const QString& path, TIEC_Client_File& file);

// The same, for a reader that refuses a damaged file: false, with no
// entries, when the file does not exist; throws TTessitor_Error with the
// message when Read_IEC_Client_File finds a fault.
bool Load_IEC_Client_File(const QString& path, TIEC_Client_File& file);
