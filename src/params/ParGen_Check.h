#pragma once

#include "App_State.h"
#include "File_Check.h"
#include "ParGen_File.h"

#include <QString>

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

// The window's check over the file at path, without a window: the file is
// read as the window reads it (defaults for missing elements; a BACnet type
// outside the window's list shows as its default) and checked. Ok when the
// file is missing or passes, Fault with the text of the failing check (texts
// of state), Unreadable when the file cannot be read.
TFile_Check Check_ParGen_File(const QString& path, const TApp_State& state);
