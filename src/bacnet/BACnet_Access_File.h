#pragma once

#include "Xml_File.h"

#include <QList>
#include <QString>
#include <array>
#include <span>
#include <string_view>
#include <vector>

// The two BACnet object tables and their project file BACnet_Slave_SetAccess.xml:
//
//   <BACnet_to_Modbus>
//     <BACnet_in_Read>  <row Data_Type=".." Eng_Unit=".." Position=".." Bit=".."
//                            Length=".." Swap=".." Mnemonic=".."/> ... </BACnet_in_Read>
//     <BACnet_in_Write> ... </BACnet_in_Write>
//   </BACnet_to_Modbus><!--SW_VERSION = 1.001-->
//
// The root is the document's first node, whatever its name; a declaration or
// comment before the root element therefore makes the file unreadable. Rows
// are the element children of the two lists, taken by position (their names
// are not compared); a missing attribute reads as an empty text. Cells are
// kept exactly as typed: this file converts nothing.

enum class TBACnet_Field { Data_Type, Eng_Unit, Position, Bit, Length, Swap, Mnemonic };
inline constexpr int BACnet_Field_Count = 7;

// Attribute name of a field ("Data_Type", ... "Mnemonic"), in file order.
const char* BACnet_Field_Name(TBACnet_Field f);

enum class TBACnet_Table { Read, Write };

// "BACnet_in_Read" or "BACnet_in_Write".
const char* BACnet_Table_Element(TBACnet_Table t);

struct TBACnet_Row
{
    std::array<QString, BACnet_Field_Count> Cells;
    QString& operator[](TBACnet_Field f) { return Cells[static_cast<int>(f)]; }
    const QString& operator[](TBACnet_Field f) const { return Cells[static_cast<int>(f)]; }
};

struct TBACnet_Access
{
    QList<TBACnet_Row> Read;
    QList<TBACnet_Row> Write;
    QList<TBACnet_Row>& Rows(TBACnet_Table t) { return t == TBACnet_Table::Read ? Read : Write; }
    const QList<TBACnet_Row>& Rows(TBACnet_Table t) const { return t == TBACnet_Table::Read ? Read : Write; }
};

// A parsed BACnet_Slave_SetAccess.xml whose rows stay elements of the
// document, for readers that go through many rows and need few conversions
// (the image compiler). Owns the document; the texts live as long as it.
class TBACnet_Access_Document
{
public:
    using TRow = pugi::xml_node;

    // Loads path. Returns false, with no rows, when the file does not exist.
    // Throws TTessitor_Error naming the file when it cannot be read (also not
    // a regular file, or larger than a project file may be), is not
    // well-formed, or its root lacks BACnet_in_Read or BACnet_in_Write.
    bool Load(const QString& path);

    std::span<const TRow> Rows(TBACnet_Table t) const
    {
        return t == TBACnet_Table::Read ? std::span<const TRow>(Read_Rows) : std::span<const TRow>(Write_Rows);
    }

    // UTF-8 text of a field of a row; "" when the attribute is missing.
    const char* Cell(TRow row, TBACnet_Field f) const;
    // All seven fields of a row in one pass, indexed by TBACnet_Field; each
    // view is followed by a zero.
    void Cells(TRow row, std::array<std::string_view, BACnet_Field_Count>& cells) const;

private:
    pugi::xml_document Xml;
    std::vector<TRow> Read_Rows;
    std::vector<TRow> Write_Rows;
};

// Reads path into tables (emptied first). Returns false, tables empty, when
// the file does not exist; throws TTessitor_Error as TBACnet_Access_Document::Load.
bool Load_BACnet_Access(const QString& path, TBACnet_Access& tables);

// The document Save_BACnet_Access writes. Each table is written from its first
// row up to, not including, the first row whose Data_Type is blank after
// trimming; cells unchanged, every attribute written even when empty.
void Build_BACnet_Access_Document(const TBACnet_Access& tables, pugi::xml_document& doc);

// Writes tables to path atomically, without declaration or indentation. With
// keep_unreadable the existing file is first copied to path + ".bak"; if that
// fails nothing is written. Throws TTessitor_Error naming the file and reason.
void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable = false);
