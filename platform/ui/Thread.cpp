#include "platform/ui/Thread.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {
std::atomic<CWinThread*> appThread{nullptr};
std::atomic<int> runningThreads{0};

// Stands for one worker thread; deleted by the thread itself when it ends.
class WorkerThread : public CWinThread {};
}  // namespace

void AfxSetAppThread(CWinThread* pApp) { appThread.store(pApp); }

CWinThread* AfxGetAppThread() { return appThread.load(); }

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int, UINT, DWORD, void*) {
    auto* self = new WorkerThread;
    runningThreads.fetch_add(1);
    try {
        std::thread([pfnThreadProc, pParam, self] {
            pfnThreadProc(pParam);
            runningThreads.fetch_sub(1);
            delete self;
        }).detach();
    } catch (const std::system_error&) {
        runningThreads.fetch_sub(1);
        delete self;
        return nullptr;
    }
    return self;
}

int AfxRunningThreadCount() { return runningThreads.load(); }
