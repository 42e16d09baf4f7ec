// Icon and rectangle types of the window layer, free of any toolkit.
//
// An icon handle points at the icon's resource: icons come only from the
// program's resources and live as long as the program, so nothing destroys one.
#pragma once

#include <cstddef>

#include "platform/WinTypes.h"

// One icon resource: the bytes of an .ico file (all its images).
struct IconResource {
    UINT id;
    const BYTE* data;
    std::size_t size;
};
using HICON = const IconResource*;
using HCURSOR = HICON;

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
using LPRECT = RECT*;

class CRect : public RECT {
  public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator LPRECT() { return this; }  // NOLINT: converts as the framework's does
};
