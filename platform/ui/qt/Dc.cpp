#include "platform/ui/Dc.h"

#include <QPainter>

#include "platform/ui/qt/DialogWindow.h"
#include "platform/ui/qt/Icons.h"
#include "platform/ui/qt/PaintContext.h"

namespace {
constexpr int kIconSize = 32;
constexpr int kSmallIconSize = 16;
}  // namespace

int GetSystemMetrics(int nIndex) {
    switch (nIndex) {
        case SM_CXICON:
        case SM_CYICON:
            return kIconSize;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return kSmallIconSize;
        default:
            return 0;
    }
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    if (m_hDC == nullptr || m_hDC->painter == nullptr || hIcon == nullptr) return FALSE;
    m_hDC->painter->drawPixmap(x, y, ventrix::IconPixmap(hIcon, GetSystemMetrics(SM_CXICON)));
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* pWnd) {
    if (auto* window = dynamic_cast<ventrix::DialogWindow*>(pWnd ? pWnd->m_hWnd : nullptr))
        m_hDC = window->paintContext();
}
