// The program's resource numbers: the templates, the strings, the icon, and
// the main dialog's controls, which its download thread procedure drives.
#pragma once

#include "platform/WinTypes.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDS_ABOUTBOX = 101;
inline constexpr UINT IDD_VENTRIX_DIALOG = 102;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT VS_VERSION_INFO = 1;

inline constexpr int IDC_PORT_LIST = 1001;
inline constexpr int IDC_PROGRESS = 1003;
inline constexpr int IDC_DOWNLOAD = 1004;

// The About entry of the system menu. Its low four bits are clear (the system
// uses them in WM_SYSCOMMAND) and it lies below the system's own commands.
inline constexpr UINT IDM_ABOUTBOX = 0x0010;
