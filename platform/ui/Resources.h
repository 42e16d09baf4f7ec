// The program's resources as the layer reads them. The application declares its
// resource table once (app/Ventrix.rc.cpp) and registers it before the window
// layer runs; the layer looks strings, templates and icons up by number.
#pragma once

#include "platform/WinTypes.h"

struct StringResource {
    UINT id;
    const char* text;
};

// The string table; the layer keeps the pointer, so the table must outlive it.
void RegisterStringTable(const StringResource* table, int count);
// The text of string nID, or nullptr when the table has none.
const char* FindStringResource(UINT nID);
