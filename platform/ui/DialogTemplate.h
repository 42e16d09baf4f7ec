// Dialog templates as the resource file declares them: the dialog's
// properties and its controls in template order (which is the tab order),
// positions and sizes in dialog units. Also the dialog initialisation data
// (DLGINIT): records of (control, message, data) that the dialog applies to
// its controls before its own initialisation runs.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"
#include "platform/ui/Wnd.h"

// Window styles, with their Win32 values.
inline constexpr DWORD WS_POPUP = 0x80000000u;
inline constexpr DWORD WS_CHILD = 0x40000000u;
inline constexpr DWORD WS_VISIBLE = 0x10000000u;
inline constexpr DWORD WS_CAPTION = 0x00C00000u;
inline constexpr DWORD WS_BORDER = 0x00800000u;
inline constexpr DWORD WS_VSCROLL = 0x00200000u;
inline constexpr DWORD WS_SYSMENU = 0x00080000u;
inline constexpr DWORD WS_THICKFRAME = 0x00040000u;
inline constexpr DWORD WS_GROUP = 0x00020000u;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;  // on a top-level window
inline constexpr DWORD WS_TABSTOP = 0x00010000u;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;  // on a top-level window
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_SORT = 0x100;
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD PBS_SMOOTH = 0x1;
inline constexpr DWORD PBS_VERTICAL = 0x4;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;

// One control of a template.
struct DialogItemTemplate {
    WindowClass windowClass;
    const char* text;  // nullptr: none
    UINT iconId;       // for an SS_ICON static: the icon resource it shows, else 0
    int id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
};

struct DialogTemplate {
    UINT id;
    bool extended;  // DIALOGEX rather than DIALOG
    DWORD helpId;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    const char* caption;
    WORD pointSize;
    const char* typeface;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DialogItemTemplate* items;
    int itemCount;
};

// Dialog initialisation data: the raw records of one DLGINIT resource.
struct DlgInitResource {
    UINT id;  // the dialog template's number
    const BYTE* data;
    std::size_t size;
};

// The combo box's add-string message in its 16-bit form, as DLGINIT stores it.
inline constexpr WORD CB_ADDSTRING_16 = 0x0403;

// Applies each record of data to the dialog's controls (CB_ADDSTRING_16 as
// CB_ADDSTRING). Stops at the end mark, at a record that runs past size, or at
// a control that does not exist. Returns FALSE for malformed data.
BOOL ExecuteDlgInit(CWnd& dialog, const BYTE* data, std::size_t size);

// The item that the static text at labelIndex names for a screen reader, as
// Windows' accessibility reads a label beside a control without a text of its
// own: the nearest combo box that starts right of the text on its row. -1
// when it names none (or is no static text).
int LabelledItem(const DialogTemplate& tmpl, int labelIndex);
