#include "platform/ui/WinApp.h"

#include <atomic>

namespace {
std::atomic<CWinApp*> theApp{nullptr};
std::atomic<bool> containerEnabled{false};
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

void AfxEnableControlContainer(void*) { containerEnabled.store(true); }

BOOL AfxControlContainerEnabled() { return containerEnabled.load() ? TRUE : FALSE; }
