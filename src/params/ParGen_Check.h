#pragma once

#include "App_State.h"
#include "File_Check.h"
#include "ParGen_File.h"

#include <QString>
#include <QStringList>
#include <vector>

// The data check of the communication parameters window, over the texts of
// its fields (a TParGen filled by the window: integer and octet fields as
// typed, list indices as decimal text, check boxes as "1" or "0").

struct TParGen_Check_Result
{
    int Message = 0; // text-table index of the first failing check; 0 = pass
    TParGen_Element Field = TParGen_Element::IEC61850_Client_IP1; // the field it concerns
    bool Passed() const { return Message == 0; }
};

// False when text holds a character other than 0-9, A-Z, a-z. An empty text
// passes.
bool Check_Device_Name(const QString& text);

// Runs the checks in their fixed order and stops at the first failure. A
// field whose text is no integer counts as -1 and so fails its range. Only
// the group of the chosen BACnet kind is checked (MS/TP for any type other
// than 0); gateway octets only while their gateway flag is "1"; VLAN,
// application ID and the description flag never.
TParGen_Check_Result Controllo_Dati(const TParGen& fields);

// A setting that passes the check but may leave the device unreachable.
// Its text is the text-table entry Message with the panel's name (text
// Panel) at %1, then the text Label (when not 0) and Values at the next marks.
struct TParGen_Warning
{
    int Message = 0;                                              // Text_ParGen_Warn_...
    TParGen_Element Field = TParGen_Element::IEC61850_Client_IP1; // the field it concerns
    int Panel = 0;                                                // 406 or 459
    int Label = 0;                                                // a field's label, or 0
    QStringList Values;                                           // addresses, dotted
};

// The warnings over the fields of the panels in use (the IEC 61850 client
// interface; the BACnet/IP or the MS/TP group as Controllo_Dati chooses), in
// the order of the fields: an IP address 0.0.0.0 or a broadcast address
// (255.255.255.255, or all host bits set under a mask of at most 30 bits), a
// subnet mask whose 1 bits are not one run from the left, a gateway in use
// outside the subnet of the address (only under such a mask), an empty device
// name, the device instance 4194303 (BACnet's wildcard). An address with an
// octet that is not an integer 0..255 is the check's fault and gives no
// warning. Never fails.
std::vector<TParGen_Warning> ParGen_Warnings(const TParGen& fields);

// The text of one warning, with the texts of state.
QString ParGen_Warning_Text(const TApp_State& state, const TParGen_Warning& warning);

// The text of the window's box: the heading, each warning on its own line,
// and the question whether to save.
QString ParGen_Warnings_Box_Text(const TApp_State& state, const std::vector<TParGen_Warning>& warnings);

// The window's check over the file at path, without a window: the file is
// read as the window reads it (defaults for missing elements; a BACnet type
// outside the window's list shows as its default) and checked. Ok when the
// file is missing or passes, Fault with the text of the failing check (texts
// of state), Unreadable when the file cannot be read.
TFile_Check Check_ParGen_File(const QString& path, const TApp_State& state);

// The texts of the warnings over the file at path, read as Check_ParGen_File
// reads it; given whether or not the check passes. None when the file is
// missing or cannot be read.
QStringList ParGen_File_Warnings(const QString& path, const TApp_State& state);
