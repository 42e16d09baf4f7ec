#include "platform/ui/Dialog.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/qt/DialogWindow.h"

// Here, where the backend's window is a complete type.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = FindDialogTemplate(m_nIDTemplate);
    if (tmpl == nullptr) return -1;
    CWnd* owner = runOwner();
    window_ = std::make_unique<ventrix::DialogWindow>(
        *this, *tmpl, owner ? ventrix::AfxWidgetOf(owner->m_hWnd) : nullptr);
    m_hWnd = window_.get();
    if (const DlgInitResource* init = FindDlgInit(m_nIDTemplate))
        ExecuteDlgInit(*this, init->data, init->size);
    BOOL focusFirst = OnInitDialog();
    int result = window_->runModal(focusFirst != FALSE);
    endRun();
    return result;
}

void CDialog::endRun() {
    leaveIfJobRuns();
    DeleteItemWrappers();
    m_hWnd = nullptr;
    window_.reset();
}

void CDialog::EndDialog(int nResult) {
    if (window_) window_->end(nResult);
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    if (!window_) return;
    QRect pixels =
        ventrix::DialogUnitsToPixels(window_->font(), lpRect->left, lpRect->top,
                                     lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    *lpRect = RECT{pixels.left(), pixels.top(), pixels.left() + pixels.width(),
                   pixels.top() + pixels.height()};
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (std::optional<LRESULT> handled = dialogMessage(message, wParam, lParam)) return *handled;
    // The window system moves and minimizes the window itself.
    if (message == WM_SYSCOMMAND) return 0;
    return CWnd::DefWindowProc(message, wParam, lParam);
}
