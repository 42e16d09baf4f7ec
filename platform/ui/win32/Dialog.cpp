// CDialog on the Windows dialog manager: DoModal builds the template in memory
// and runs it with DialogBoxIndirectParamW; the dialog procedure applies the
// DLGINIT entries and calls OnInitDialog on WM_INITDIALOG.
#include "platform/ui/Dialog.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/win32/DialogWindow.h"
#include "platform/ui/win32/SystemUi.h"

// Here, where the backend's window is a complete type.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = FindDialogTemplate(m_nIDTemplate);
    if (tmpl == nullptr) return -1;
    CWnd* owner = runOwner();
    auto* ownerWindow = owner ? dynamic_cast<ventrix::DialogWindow*>(owner->m_hWnd) : nullptr;
    window_ = std::make_unique<ventrix::DialogWindow>(*this, *tmpl);
    m_hWnd = window_.get();
    int result = window_->runModal(ownerWindow ? ownerWindow->systemWindow() : nullptr);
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
    if (window_ && window_->systemWindow()) {
        ventrix::win32::MapDialogRect(window_->systemWindow(), lpRect->left, lpRect->top,
                                      lpRect->right, lpRect->bottom);
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (std::optional<LRESULT> handled = dialogMessage(message, wParam, lParam)) return *handled;
    // Moving, minimizing, painting: the dialog manager's own handling.
    if (window_) window_->wantDefault();
    return CWnd::DefWindowProc(message, wParam, lParam);
}
