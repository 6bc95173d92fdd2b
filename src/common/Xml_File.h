#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <pugixml.hpp>

// Loading and saving the program's XML files through pugixml.
//
// Documents are parsed with declarations, comments and processing
// instructions kept as nodes, because several readers take "the first node
// of the document" as the root and must see what precedes the root element.

enum class TXml_Status { Ok, Missing, Malformed };

struct TXml_Load_Result
{
    TXml_Status Status = TXml_Status::Ok;
    QString Message;  // for Missing and Malformed: names the file, and line and reason
};

// Loads path into doc. Never throws; doc is empty unless Status is Ok.
TXml_Load_Result Try_Load_Xml(const QString& path, pugi::xml_document& doc);

// Loads path into doc; throws TTessitor_Error (file, line, reason) when the
// file is missing, unreadable or not well-formed.
void Load_Xml(const QString& path, pugi::xml_document& doc);

// Parses an in-memory buffer; name is used in the error message. Throws
// TTessitor_Error when not well-formed.
void Load_Xml_Buffer(const QByteArray& data, const QString& name, pugi::xml_document& doc);

// The first node of the document, whatever its kind (element, declaration,
// comment). An empty node for an empty document.
pugi::xml_node First_Node(const pugi::xml_document& doc);

// Converts pugixml's UTF-8 text to QString and back.
inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
inline QByteArray U8(const QString& text) { return text.toUtf8(); }

// Text of the child element `name` of node, and whether it exists.
bool Child_Text(const pugi::xml_node& node, const char* name, QString& text);

// Serialises doc without XML declaration. raw: no indentation and no line
// breaks; otherwise indented with tabs.
QByteArray Xml_To_Bytes(const pugi::xml_document& doc, bool raw);

// Writes data to path through a temporary file in the same folder that is
// renamed over the old file, so a failure leaves the old file whole. Throws
// TTessitor_Error naming the file and the system's reason.
void Write_File_Atomic(const QString& path, const QByteArray& data);

// Xml_To_Bytes + Write_File_Atomic.
void Save_Xml_Atomic(const pugi::xml_document& doc, const QString& path, bool raw = false);

// Keeps an unreadable file beside itself as path + ".bak" before it is
// replaced (an older .bak is replaced). Returns false when the copy failed.
bool Keep_Unreadable_Copy(const QString& path);
