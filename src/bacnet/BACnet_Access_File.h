#pragma once

#include "Xml_File.h"

#include <QList>
#include <QString>
#include <array>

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
// are not compared; comments between rows are passed over); a missing
// attribute reads as an empty text. Reading an attribute cannot fail once the
// file is well-formed, so Swap needs no guard of its own: a row without Swap
// has an empty Swap cell, which means no swap. Cells are kept exactly as
// typed (untrimmed, unconverted) and every attribute is written, even empty.
//
// A table is its rows whose Data_Type is not blank after trimming, in their
// order; a row with a blank Data_Type is no object, wherever it stands, and
// the rows after it belong to the table like the others. Only the table's
// rows are checked and saved, so a saved file holds no blank row; a row keeps
// its place (grid row, file row) as its number in messages. Loading keeps
// every row of the file (the window shows them all).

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

// True when text is empty or holds only characters of code 32 or less (a
// Data_Type that makes no object).
bool BACnet_Is_Blank(const QString& text);

// Whether a row is one of its table's: its Data_Type is not blank.
inline bool BACnet_In_Table(const TBACnet_Row& row)
{
    return !BACnet_Is_Blank(row[TBACnet_Field::Data_Type]);
}

// Rows up to and including the table's last (0 when it has none): the
// table's rows and the blank rows between them.
qsizetype BACnet_Table_End(const QList<TBACnet_Row>& rows);

// The two tables in their one form: the window's grids show these rows, and
// the check, the save, the EDE export and the image compiler read them.
struct TBACnet_Access
{
    QList<TBACnet_Row> Read;
    QList<TBACnet_Row> Write;
    QList<TBACnet_Row>& Rows(TBACnet_Table t) { return t == TBACnet_Table::Read ? Read : Write; }
    const QList<TBACnet_Row>& Rows(TBACnet_Table t) const { return t == TBACnet_Table::Read ? Read : Write; }
};

// Reads path into tables (emptied first), every row of the file, each cell
// the attribute's text exactly as stored (a byte that is not UTF-8 read as
// U+FFFD). Returns false, tables empty, when the file does not exist. Throws
// TTessitor_Error naming the file when it cannot be read (also not a regular
// file, or larger than a project file may be), is not well-formed, or its
// root lacks BACnet_in_Read or BACnet_in_Write; tables are then empty.
bool Load_BACnet_Access(const QString& path, TBACnet_Access& tables);

// The document Save_BACnet_Access writes. Each table is written with its
// rows in order, leaving out every row whose Data_Type is blank after
// trimming; cells unchanged, every attribute written even when empty.
void Build_BACnet_Access_Document(const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write,
                                  pugi::xml_document& doc);

// Writes the tables to path atomically, without declaration or indentation.
// With keep_unreadable the existing file is first copied to path + ".bak"; if
// that fails nothing is written. Throws TTessitor_Error naming the file and
// reason; the old file is then whole.
void Save_BACnet_Access(const QString& path, const QList<TBACnet_Row>& read, const QList<TBACnet_Row>& write,
                        bool keep_unreadable = false);
void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable = false);
