#include "platform/ui/Dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Thread.h"
#include "platform/ui/qt/DialogWindow.h"

// Here, where the backend's window is a complete type.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = FindDialogTemplate(m_nIDTemplate);
    if (tmpl == nullptr) return -1;
    CWnd* mainWnd = AfxGetMainWnd();
    CWnd* owner = m_pParentWnd ? m_pParentWnd : (mainWnd != this ? mainWnd : nullptr);
    window_ =
        std::make_unique<DialogWindow>(*this, *tmpl, owner ? AfxWidgetOf(owner->m_hWnd) : nullptr);
    m_hWnd = window_.get();
    if (const DlgInitResource* init = FindDlgInit(m_nIDTemplate))
        ExecuteDlgInit(*this, init->data, init->size);
    BOOL focusFirst = OnInitDialog();
    int result = window_->runModal(focusFirst != FALSE);
    endRun();
    return result;
}

void CDialog::endRun() {
    if (this == AfxGetMainWnd() && AfxRunningThreadCount() > 0) {
        // A job may be inside a control operation on this window, waiting for
        // a UI thread that will not come back, or about to start one on the
        // controls about to be freed. Nothing is to be waited for: end here,
        // by quick_exit, whose handlers remove what the job holds outside the
        // process (its port's lock file).
        std::fflush(nullptr);
        std::quick_exit(0);
    }
    DeleteItemWrappers();
    m_hWnd = nullptr;
    window_.reset();
}

void CDialog::EndDialog(int nResult) {
    if (window_) window_->end(nResult);
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    if (!window_) return;
    QRect pixels = DialogUnitsToPixels(window_->font(), lpRect->left, lpRect->top,
                                       lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    *lpRect = RECT{pixels.left(), pixels.top(), pixels.left() + pixels.width(),
                   pixels.top() + pixels.height()};
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) return WindowProc(WM_CLOSE, 0, 0);
            return 0;
        case WM_CLOSE:
            return WindowProc(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        case WM_COMMAND:
            // A command the dialog does not handle goes to the application.
            if (CWinThread* app = AfxGetAppThread()) app->OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
            return 0;
        default:
            return CWnd::DefWindowProc(message, wParam, lParam);
    }
}
