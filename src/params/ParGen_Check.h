#pragma once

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
