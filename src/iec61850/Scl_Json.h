#pragma once

#include "IEC_Model.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringList>

// The model as JSON (UTF-8, one line, then a line break), with keys in this
// order and every list in model order:
//   {"name","fileName","lDevices":[{"name","lns":[{"lnClass","lnType",
//    "prefix","inst","dos":[DO],"dataSets":[{"name","reference","gooseName",
//    "members":[{"reference","fc","bType"}]}]}]}]}
//   DO = {"name","dos":[DO],"das":[DA]}
//   DA = {"name","reference","fc","bType","das":[DA]}
// Strings are escaped as JSON requires (quote, backslash, control
// characters); other characters are written as UTF-8.
//
// Write_Scl_Json streams to out; returns false when out refuses a write.
bool Write_Scl_Json(const TIEC_Device& device, QIODevice& out);
QByteArray Scl_Json(const TIEC_Device& device);

// A list of texts as a JSON array on one line, then a line break.
QByteArray Json_String_Array(const QStringList& texts);

// text as a JSON string literal, quotes included.
void Append_Json_String(QByteArray& out, const QString& text);
