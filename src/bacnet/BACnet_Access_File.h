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

// A table's rows without copying their texts: a list of rows, or a grid's
// cells row-major, seven per row in field order. The texts must outlive the
// view.
class TBACnet_Table_View
{
public:
    TBACnet_Table_View() = default;
    TBACnet_Table_View(const QList<TBACnet_Row>& rows) : List(&rows), Count(rows.size()) {}
    // cells.size() / 7 rows (a trailing part row is left out).
    static TBACnet_Table_View Row_Major(const QList<QString>& cells);

    qsizetype Row_Count() const { return Count; }
    const QString& Cell(qsizetype row, TBACnet_Field f) const
    {
        const int i = static_cast<int>(f);
        return List ? (*List)[row].Cells[i] : Flat[row * BACnet_Field_Count + i];
    }
    // Whether row is one of the table's: its Data_Type is not blank.
    bool In_Table(qsizetype row) const { return !BACnet_Is_Blank(Cell(row, TBACnet_Field::Data_Type)); }
    // Rows up to and including the table's last (0 when it has none): the
    // table's rows and the blank rows between them.
    qsizetype Table_End() const;

private:
    const QList<TBACnet_Row>* List = nullptr;
    const QString* Flat = nullptr;
    qsizetype Count = 0;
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

// The text of a cell read from the file. The texts that fill most cells (the
// type names, "Y", "N", the numbers 0 to 1499 as written by the window) are
// made once and shared, so a big table costs an allocation only for its
// other texts (names, mostly).
QString BACnet_Cell_Text(TBACnet_Field f, std::string_view utf8);

// The seven texts of a row element of the document into cells[0..6] (empty
// on entry), as BACnet_Cell_Text makes them; a missing attribute leaves its
// cell empty, of a repeated one the first counts.
void BACnet_Row_Texts(TBACnet_Access_Document::TRow row, QString* cells);

// Reads path into tables (emptied first), every row of the file. Returns
// false, tables empty, when the file does not exist; throws TTessitor_Error
// as TBACnet_Access_Document::Load.
bool Load_BACnet_Access(const QString& path, TBACnet_Access& tables);

// The document Save_BACnet_Access writes. Each table is written with its
// rows in order, leaving out every row whose Data_Type is blank after
// trimming; cells unchanged, every attribute written even when empty.
void Build_BACnet_Access_Document(TBACnet_Table_View read, TBACnet_Table_View write, pugi::xml_document& doc);
void Build_BACnet_Access_Document(const TBACnet_Access& tables, pugi::xml_document& doc);

// Writes the tables to path atomically, without declaration or indentation.
// With keep_unreadable the existing file is first copied to path + ".bak"; if
// that fails nothing is written. Throws TTessitor_Error naming the file and
// reason; the old file is then whole.
void Save_BACnet_Access(const QString& path, TBACnet_Table_View read, TBACnet_Table_View write,
                        bool keep_unreadable = false);
void Save_BACnet_Access(const QString& path, const TBACnet_Access& tables, bool keep_unreadable = false);
