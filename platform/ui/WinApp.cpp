#include "platform/ui/WinApp.h"

#include <atomic>

namespace {
std::atomic<CWinApp*> theApp{nullptr};
}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_pszAppName(lpszAppName) {
    theApp.store(this);
    AfxSetAppThread(this);
}

CWinApp::~CWinApp() {
    if (theApp.load() == this) {
        theApp.store(nullptr);
        AfxSetAppThread(nullptr);
    }
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return FindIconResource(nIDResource); }

CWinApp* AfxGetApp() { return theApp.load(); }
