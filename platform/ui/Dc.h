// Device contexts, as far as painting a minimized window's icon needs them.
#pragma once

#include "platform/ui/Handles.h"
#include "platform/ui/Wnd.h"

struct DeviceContext;
using HDC = DeviceContext*;

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// The system's metrics that the program asks for: icon sizes, in pixels.
int GetSystemMetrics(int nIndex);

class CDC {
  public:
    CDC() = default;
    virtual ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    // Draws the icon's large image with its top left at (x, y); FALSE without a device.
    BOOL DrawIcon(int x, int y, HICON hIcon);

    HDC m_hDC = nullptr;
};

// The device of the window's paint in progress (a paint reached through
// WM_PAINT outside the window's own painting has none; drawing then does nothing).
class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* pWnd);
};
