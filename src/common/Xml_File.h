#pragma once

#include "File_Guard.h"
#include "File_Save.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

// Loading and saving the program's XML files through pugixml.
//
// Documents are parsed with declarations, comments and processing
// instructions kept as nodes, because several readers take "the first node
// of the document" as the root and must see what precedes the root element.

// pugixml options of the program's own files: every node kind kept.
inline constexpr unsigned Xml_Parse_Options = pugi::parse_full;

enum class TXml_Status { Ok, Missing, Malformed };

struct TXml_Load_Result
{
    TXml_Status Status = TXml_Status::Ok;
    QString Message; // for Missing and Malformed: names the file, and line and reason
};

// Loads path into doc through the guarded reader with kind's limit. Never
// throws (but std::bad_alloc); doc is empty unless Status is Ok. Malformed
// also covers a file the guard refused (not a regular file, too large).
TXml_Load_Result Try_Load_Xml(const QString& path, pugi::xml_document& doc, TFile_Kind kind = TFile_Kind::Project,
                              unsigned options = Xml_Parse_Options);

// Loads path into doc; throws TTessitor_Error (file, line, reason) when the
// file is missing, unreadable or not well-formed.
void Load_Xml(const QString& path, pugi::xml_document& doc, TFile_Kind kind = TFile_Kind::Project,
              unsigned options = Xml_Parse_Options);

// Parses an in-memory buffer; name is used in the error message. Throws
// TTessitor_Error when not well-formed.
void Load_Xml_Buffer(const QByteArray& data, const QString& name, pugi::xml_document& doc);

// The first node of the document, whatever its kind (element, declaration,
// comment). An empty node for an empty document.
pugi::xml_node First_Node(const pugi::xml_document& doc);

// Converts pugixml's UTF-8 text to QString and back.
inline QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
inline QByteArray U8(const QString& text)
{
    return text.toUtf8();
}

// The first child element of node named name (other node kinds, such as a
// processing instruction of that name, are passed over); empty when none.
pugi::xml_node Child_Element(const pugi::xml_node& node, const char* name);

// The child elements of node, in order.
std::vector<pugi::xml_node> Child_Elements(const pugi::xml_node& node);

// Text of the child element `name` of node, and whether it exists.
bool Child_Text(const pugi::xml_node& node, const char* name, QString& text);

// Serialises doc without XML declaration. raw: no indentation and no line
// breaks; otherwise indented with tabs.
QByteArray Xml_To_Bytes(const pugi::xml_document& doc, bool raw);

// Xml_To_Bytes + Write_File_Atomic.
void Save_Xml_Atomic(const pugi::xml_document& doc, const QString& path, bool raw = false);

// Keeps an unreadable file beside itself as path + ".bak" before it is
// replaced (an older .bak is replaced). Returns false when the copy failed;
// true when there is nothing to keep (no file, or not a regular file).
bool Keep_Unreadable_Copy(const QString& path);

// Keep_Unreadable_Copy for a save about to replace path: throws
// TTessitor_Error naming the file and its .bak when the copy fails, so that
// the caller writes nothing.
void Keep_Unreadable_Copy_Or_Throw(const QString& path);
