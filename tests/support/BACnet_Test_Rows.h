#pragma once

// A BACnet access row from its cell texts, in field order (missing ones
// empty).
#include "BACnet_Access_File.h"

#include <initializer_list>

inline TBACnet_Row BACnet_Test_Row(std::initializer_list<const char*> cells)
{
    TBACnet_Row r;
    int i = 0;
    for (const char* c : cells)
        r.Cells[i++] = QString::fromUtf8(c);
    return r;
}
