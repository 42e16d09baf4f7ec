// The program's resources as the layer reads them. The application declares its
// resource table once (app/Ventrix.rc.cpp) and registers it before the window
// layer runs; the layer looks strings, templates and icons up by number.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Handles.h"

struct StringResource {
    UINT id;
    const char* text;
};

// The string table; the layer keeps the pointer, so the table must outlive it.
void RegisterStringTable(const StringResource* table, int count);
// The text of string nID, or nullptr when the table has none.
const char* FindStringResource(UINT nID);

// The fixed part and the strings of the program's version information.
struct VersionInfo {
    WORD fileVersion[4];
    WORD productVersion[4];
    const char* stringTable;        // language and code page, as "040904B0"
    const StringResource* strings;  // name/value pairs: id unused, text "Name=Value"
    int stringCount;
};

// Everything the program declares in its resource file.
struct ResourceTable {
    const StringResource* strings;
    int stringCount;
    const DialogTemplate* const* dialogs;
    int dialogCount;
    const DlgInitResource* dlgInits;
    int dlgInitCount;
    const IconResource* icons;
    int iconCount;
    const VersionInfo* version;
};

// Registers the whole table (its strings as RegisterStringTable does); the
// layer keeps the pointer. nullptr clears it.
void RegisterResources(const ResourceTable* table);
// Lookups by number; nullptr when the program declares no such resource.
const DialogTemplate* FindDialogTemplate(UINT nID);
const DlgInitResource* FindDlgInit(UINT nID);
HICON FindIconResource(UINT nID);
