// Threads as the framework gives them: the application thread object that holds
// the main window, and worker threads started with AfxBeginThread.
#pragma once

#include "platform/WinTypes.h"
#include "platform/ui/MessageMap.h"

class CWnd;

using AFX_THREADPROC = UINT (*)(LPVOID);
inline constexpr int THREAD_PRIORITY_NORMAL = 0;

class CWinThread : public CCmdTarget {
  public:
    virtual BOOL InitInstance() { return FALSE; }

    CWnd* m_pMainWnd = nullptr;
};

// The application object whose m_pMainWnd AfxGetMainWnd yields. CWinApp
// registers itself; a test may register a plain CWinThread. nullptr clears it.
void AfxSetAppThread(CWinThread* pApp);
CWinThread* AfxGetAppThread();

// Starts pfnThreadProc(pParam) on a new detached thread at once. The returned
// object stands for the thread until it ends; callers need not keep it. Returns
// nullptr when no thread could be started. Priority and stack size are accepted
// and left at the system's defaults.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);

// Worker threads started by AfxBeginThread whose procedure has not returned.
int AfxRunningThreadCount();
