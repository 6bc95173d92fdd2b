#pragma once

#include "App_State.h"
#include "Xml_File.h"

#include <QByteArray>
#include <QString>

// The global settings file Tessitor.xml in Dir_Program: root Conf_Settings,
// no XML declaration, every value an element text:
//   lastproj/projectname, lastipadd/ipaddress, lastlang/language,
//   lastinternet/enable_internet, enable_update, enable_jump_field_tables,
//   Double_Click_Auto_Size; and lastede/layout_version, written only when the
//   EDE layout version chosen in step 5 is not the default "2.3", so the file
//   stays as it was for everyone who keeps the default; and lastwindows with
//   iec61850_access_size, iec61850_access_maximized, iec61850_access_splitters,
//   bacnet_access_size and bacnet_access_maximized ("1200x550", "0",
//   "320 880 110 370 160 300"), written only for a window the user has
//   closed once. A reader that knows none of these finds its own elements by
//   name and is not disturbed by them.

// Dir_Program + "/Tessitor.xml".
QString Settings_File_Path(const TApp_State& state);

// Reads the settings into state: Name_Project, Last_IP_Address, Language,
// the four flags, the EDE layout version (one of EDE_Layout_Versions(),
// else "2.3") and the window places (a size of two integers 1..100000, and
// splitter sizes of integers 0..100000, else none). Each value stands alone: a missing group or element, or a
// text that cannot be used, gives that value its default (empty,
// "192.168.2.205", "English", clear) and the next goes on. A flag is set only
// by exactly "1". The root is the document's first element whatever its name.
// A missing or not well-formed file gives every default. Never throws.
// Returns the load status: Malformed tells the caller to keep the file as
// Tessitor.xml.bak before it is overwritten.
TXml_Status Read_Settings(TApp_State& state);

// The settings document as written: rebuilt from nothing, in the order above,
// flags as "1" or "0", no declaration.
QByteArray Settings_Bytes(const TApp_State& state);

// Writes Settings_Bytes to Tessitor.xml through a temporary file, so a failure
// leaves the old file whole. Throws TTessitor_Error naming the file and reason.
void Save_Settings_File(const TApp_State& state);

// The save the main window runs at every exit and after the options dialog.
// keep_unreadable tells that Tessitor.xml was there but unreadable when it was
// read (Read_Settings gave Malformed): the file is first copied to
// Tessitor.xml.bak, and when that copy fails nothing is written, so the file
// the user may still mend by hand stays whole, and TTessitor_Error names both
// files. A successful save clears keep_unreadable (the copy is made once);
// a failed one leaves it set, so the next save tries the copy again. Throws
// TTessitor_Error naming the file and the reason when the write fails.
void Save_Setting(const TApp_State& state, bool& keep_unreadable);
