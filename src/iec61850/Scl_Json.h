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

// The IED's addresses from the file's Communication section, as JSON (UTF-8,
// one line, then a line break), keys in this order, lists in file order:
//   {"name","fileName","address":ADDRESS,"accessPoints":[ADDRESS + "gse"]}
//   ADDRESS = {"subNetwork","apName","ip","ipSubnet","ipGateway"}
//   "gse":[{"ldInst","cbName","macAddress","appId","vlanId"}]
// "address" is the access point a client reaches the IED at, the first with
// an IP address (TIEC_Device::Server_Address); it is left out when none has
// one. A text the file does not give is "".
QByteArray Scl_Communication_Json(const TIEC_Device& device);

// A list of texts as a JSON array on one line, then a line break.
QByteArray Json_String_Array(const QStringList& texts);

// text as a JSON string literal, quotes included.
void Append_Json_String(QByteArray& out, const QString& text);
