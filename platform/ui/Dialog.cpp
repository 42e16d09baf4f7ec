// What CDialog is on every backend: its default commands and its data
// exchange. Running the window (DoModal, EndDialog, the default handling of
// messages) is the backend's.
#include "platform/ui/Dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/Menu.h"
#include "platform/ui/Thread.h"

CDataExchange::CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

// clang-format off
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()
// clang-format on

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

CWnd* CDialog::runOwner() const {
    if (m_pParentWnd != nullptr) return m_pParentWnd;
    CWnd* mainWnd = AfxGetMainWnd();
    return mainWnd != this ? mainWnd : nullptr;
}

std::optional<LRESULT> CDialog::dialogMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) return WindowProc(WM_CLOSE, 0, 0);
            return std::nullopt;
        case WM_CLOSE:
            return WindowProc(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        case WM_COMMAND:
            // A command the dialog does not handle goes to the application.
            if (CWinThread* app = AfxGetAppThread()) app->OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
            return 0;
        default:
            return std::nullopt;
    }
}

void CDialog::leaveIfJobRuns() const {
    if (this != AfxGetMainWnd() || AfxRunningThreadCount() == 0) return;
    // A job may be inside a control operation on this window, waiting for a
    // UI thread that will not come back, or about to start one on the
    // controls about to be freed. Nothing is to be waited for: end here.
    std::fflush(nullptr);
#ifdef _WIN32
    // Windows leaves no lock file behind; MinGW's library has no quick_exit.
    std::_Exit(0);
#else
    // quick_exit's handlers remove what the job holds outside the process
    // (its port's lock file).
    std::quick_exit(0);
#endif
}
