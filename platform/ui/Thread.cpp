#include "platform/ui/Thread.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {
std::atomic<CWinThread*> appThread{nullptr};

// Stands for one worker thread; deleted by the thread itself when it ends.
class WorkerThread : public CWinThread {};
}  // namespace

void AfxSetAppThread(CWinThread* pApp) { appThread.store(pApp); }

CWinThread* AfxGetAppThread() { return appThread.load(); }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT, DWORD,
                           void*) {
    auto* self = new WorkerThread;
    try {
        std::thread([pfnThreadProc, pParam, self] {
            pfnThreadProc(pParam);
            delete self;
        }).detach();
    } catch (const std::system_error&) {
        delete self;
        return nullptr;
    }
    return self;
}
