// The program's resources, one table per resource as a resource script lists
// them: dialog 102 (DIALOGEX) and its DLGINIT, dialog 100, string 101, icon
// 128 and the version information, all in English (United States).
#include <cstddef>
#include <iterator>

#include "app/Resource.h"
#include "platform/ui/WinApp.h"
#include "ventrix/AppVersion.h"

extern const BYTE kVentrixIcon[];
extern const std::size_t kVentrixIconSize;

namespace {

// clang-format off

// IDD_VENTRIX_DIALOG DIALOGEX 0, 0, 307, 49
// STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU
// EXSTYLE WS_EX_APPWINDOW
// CAPTION "Ventrix"
// FONT 8, "MS Sans Serif", 0, 0, 0x1
constexpr DialogItemTemplate kMainDialogItems[] = {
    // class                 text         icon  number         style        exstyle  x    y   cx   cy
    {WindowClass::Button,    "Download",  0,    IDC_DOWNLOAD,  0x50010001u, 0,       193, 28, 53,  14},
    {WindowClass::Button,    "Exit",      0,    IDCANCEL,      0x50010000u, 0,       250, 28, 50,  14},
    {WindowClass::ComboBox,  nullptr,     0,    IDC_PORT_LIST, 0x50210003u, 0,       43,  30, 63,  54},
    {WindowClass::Static,    "COM Port",  0,    IDC_STATIC,    0x50020000u, 0,       7,   34, 31,  8},
    {WindowClass::Progress,  "Progress1", 0,    IDC_PROGRESS,  0x50800000u, 0,       7,   7,  293, 14},
};

constexpr DialogTemplate kMainDialog = {
    IDD_VENTRIX_DIALOG, /*extended=*/true, /*helpId=*/0,
    /*style=*/0x90C800C0u, /*exStyle=*/WS_EX_APPWINDOW,
    0, 0, 307, 49, "Ventrix",
    8, "MS Sans Serif", /*weight=*/0, /*italic=*/0, /*charset=*/1,
    kMainDialogItems, static_cast<int>(std::size(kMainDialogItems)),
};

// IDD_VENTRIX_DIALOG DLGINIT: the port list's empty first entry.
constexpr BYTE kMainDialogInit[] = {
    0xE9, 0x03, 0x03, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00,  // 1001, 0x403, 1 byte, ""
    0x00, 0x00,                                              // end
};

// IDD_ABOUTBOX DIALOG 0, 0, 235, 55
// STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
// CAPTION "About Ventrix"
// FONT 8, "MS Sans Serif"
constexpr DialogItemTemplate kAboutBoxItems[] = {
    // class                text                                   icon           number      style        exstyle  x    y   cx   cy
    {WindowClass::Static,   nullptr,                               IDR_MAINFRAME, IDC_STATIC, 0x50000003u, 0,       11,  17, 20,  20},
    {WindowClass::Static,   VENTRIX_ABOUT_VERSION,                 0,             IDC_STATIC, 0x50020080u, 0,       40,  10, 119, 8},
    {WindowClass::Static,   "Flight tracks from your logger",      0,             IDC_STATIC, 0x50020000u, 0,       40,  25, 119, 8},
    {WindowClass::Button,   "OK",                                  0,             IDOK,       0x50030001u, 0,       178, 7,  50,  14},
};

constexpr DialogTemplate kAboutBox = {
    IDD_ABOUTBOX, /*extended=*/false, /*helpId=*/0,
    /*style=*/0x80C800C0u, /*exStyle=*/0,
    0, 0, 235, 55, "About Ventrix",
    8, "MS Sans Serif", /*the classic form has no weight, italic or charset:*/ 0, 0, 0,
    kAboutBoxItems, static_cast<int>(std::size(kAboutBoxItems)),
};

// STRINGTABLE
constexpr StringResource kStrings[] = {
    {IDS_ABOUTBOX, "&About Ventrix..."},
};

// VS_VERSION_INFO VERSIONINFO, block "040904B0"; Translation 0x409, 1200
constexpr StringResource kVersionStrings[] = {
    {0, "CompanyName="},
    {0, "FileDescription=Ventrix MFC Application"},
    {0, "FileVersion=" VENTRIX_VERSION_TEXT},
    {0, "InternalName=Ventrix"},
    {0, "LegalTrademarks="},
    {0, "OriginalFilename=Ventrix.EXE"},
    {0, "ProductName=Ventrix Application"},
    {0, "ProductVersion=" VENTRIX_VERSION_TEXT},
};

constexpr VersionInfo kVersion = {
    {VENTRIX_VERSION_FIELDS}, {VENTRIX_VERSION_FIELDS}, "040904B0",
    kVersionStrings, static_cast<int>(std::size(kVersionStrings)),
};

// clang-format on

constexpr const DialogTemplate* kDialogs[] = {&kMainDialog, &kAboutBox};
constexpr DlgInitResource kDlgInits[] = {
    {IDD_VENTRIX_DIALOG, kMainDialogInit, sizeof(kMainDialogInit)}};

// IDR_MAINFRAME ICON "res\\Ventrix.ico"
const IconResource kIcons[] = {{IDR_MAINFRAME, kVentrixIcon, kVentrixIconSize}};

const ResourceTable kResources = {
    kStrings,  static_cast<int>(std::size(kStrings)),
    kDialogs,  static_cast<int>(std::size(kDialogs)),
    kDlgInits, static_cast<int>(std::size(kDlgInits)),
    kIcons,    static_cast<int>(std::size(kIcons)),
    &kVersion,
};

}  // namespace

const ResourceTable* AfxGetResourceTable() { return &kResources; }
