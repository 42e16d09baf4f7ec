// The program's resource numbers. The control numbers are the ones the
// download job drives (job/Download.h), so they are defined once, there.
#pragma once

#include "job/Download.h"

inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDS_ABOUTBOX = 101;
inline constexpr UINT IDD_VENTRIX_DIALOG = 102;
inline constexpr UINT IDR_MAINFRAME = 128;
inline constexpr UINT VS_VERSION_INFO = 1;

// The About entry of the system menu. Its low four bits are clear (the system
// uses them in WM_SYSCOMMAND) and it lies below the system's own commands.
inline constexpr UINT IDM_ABOUTBOX = 0x0010;
