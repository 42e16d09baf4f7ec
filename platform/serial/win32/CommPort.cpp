// The layer's serial calls on Windows: each is the system's call of the same
// name (SystemComm.h), on the system's handle. The COMMTIMEOUTS rule and the
// exclusive use are Windows' own. What stays here is the name of a port, the
// reason a port did not open, and the sign that its device went away.
//
// A port that went away fails every later read and write at once, as on the
// other systems. Windows shows it as a failed read, or, with some drivers (and
// under wine, for a line whose other end closed), as reads that keep ending
// empty at their timeout while ClearCommError fails: so each empty read asks
// ClearCommError, and no caller keeps reading a dead line.
#include "platform/serial/CommPort.h"

#include <string>

#include "platform/serial/PortError.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/win32/SystemComm.h"

using namespace ventrix;

struct CommPort {
    void* system = nullptr;
    bool failed = false;  // gone, or a line error: every later read and write fails
};

namespace {

namespace sys = ventrix::win32;

thread_local DWORD lastError = 0;

PortError portErrorOf(sys::SystemOpenError error) {
    switch (error) {
        case sys::SystemOpenError::None:
            return PortError::None;
        case sys::SystemOpenError::NotFound:
            return PortError::Missing;
        case sys::SystemOpenError::InUse:
            return PortError::Busy;
        case sys::SystemOpenError::Denied:
            return PortError::PermissionDenied;
        case sys::SystemOpenError::Other:
            break;
    }
    return PortError::Other;
}

BOOL isPort(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

bool usable(HANDLE handle) { return isPort(handle) && !handle->failed; }

BOOL result(bool ok) { return ok ? TRUE : FALSE; }

}  // namespace

HANDLE invalidHandleValue() { return reinterpret_cast<HANDLE>(~std::uintptr_t{0}); }

DWORD GetLastError() { return lastError; }

HANDLE CreateFileA(LPCSTR lpFileName, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) {
    std::optional<std::string> path = ResolvePortName(lpFileName ? lpFileName : "");
    if (!path) {
        lastError = static_cast<DWORD>(PortError::NoSuchName);
        return INVALID_HANDLE_VALUE;
    }
    sys::SystemOpenError error = sys::SystemOpenError::Other;
    void* system = sys::OpenComm(path->c_str(), error);
    lastError = static_cast<DWORD>(portErrorOf(error));
    if (system == nullptr) return INVALID_HANDLE_VALUE;
    return new CommPort{system};
}

BOOL CloseHandle(HANDLE hObject) {
    if (!isPort(hObject)) return FALSE;
    bool closed = sys::CloseComm(hObject->system);
    delete hObject;
    return result(closed);
}

BOOL SetupComm(HANDLE hFile, DWORD dwInQueue, DWORD dwOutQueue) {
    return result(isPort(hFile) && sys::SetupComm(hFile->system, dwInQueue, dwOutQueue));
}

// DCB and COMMTIMEOUTS have the layout of Windows' own, so they pass as they are.
BOOL GetCommState(HANDLE hFile, DCB* lpDCB) {
    return result(isPort(hFile) && lpDCB && sys::GetCommState(hFile->system, lpDCB, sizeof *lpDCB));
}

BOOL SetCommState(HANDLE hFile, DCB* lpDCB) {
    return result(isPort(hFile) && lpDCB && sys::SetCommState(hFile->system, lpDCB, sizeof *lpDCB));
}

BOOL GetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    return result(isPort(hFile) && lpCommTimeouts &&
                  sys::GetCommTimeouts(hFile->system, lpCommTimeouts, sizeof *lpCommTimeouts));
}

BOOL SetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    return result(isPort(hFile) && lpCommTimeouts &&
                  sys::SetCommTimeouts(hFile->system, lpCommTimeouts, sizeof *lpCommTimeouts));
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, OVERLAPPED*) {
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    if (!usable(hFile)) return FALSE;
    std::uint32_t count = 0;
    bool ok = sys::ReadComm(hFile->system, lpBuffer, nNumberOfBytesToRead, &count);
    if (!ok || (count == 0 && !sys::CommLineUsable(hFile->system))) hFile->failed = true;
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = count;
    return result(!hFile->failed);
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, OVERLAPPED*) {
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
    return result(usable(hFile) && sys::WriteComm(hFile->system, lpBuffer, nNumberOfBytesToWrite,
                                                  lpNumberOfBytesWritten));
}
