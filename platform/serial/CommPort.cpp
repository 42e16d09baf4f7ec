// Opening, closing and timeouts of a port. A port is opened for exclusive use
// with its settings untouched, as Windows opens one: merely looking at a port
// (the port list, `ports`) must not break a console or another program's
// line. A port that another program holds is in use, and closed again
// untouched: exclusive to it (TIOCEXCL, which does not stop root's open, so it
// is read back), locked with flock, named by a lock file whose process is
// alive, or merely open in another process (DeviceHolders.h). A port we open gets all three, and on
// close we clear only what we set.
//
// The line becomes raw when it is set up (SetCommState, SetCommTimeouts), and
// closing puts back the settings the device had when it was opened, unless the
// device went away.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/serial/CommPortImpl.h"
#include "platform/serial/DeviceHolders.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortMap.h"

using namespace ventrix;

namespace {

thread_local DWORD lastError = 0;

void setLastError(PortError error) { lastError = static_cast<DWORD>(error); }

// Closes fd, keeping errno of the failure that made us give up.
PortError giveUp(int fd, int error) {
    close(fd);
    return PortErrorFromErrno(error);
}

// True when another program made the device exclusive. An ordinary user's
// open has failed with EBUSY then; root's open succeeds all the same.
bool exclusiveElsewhere(int fd) {
    int exclusive = 0;
    return ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

// Puts back the settings port's device had when it was opened, where this
// handle changed them. A device that went away is left alone: nothing is there
// to take them, and its replacement is a new terminal.
void restoreSettings(CommPort& port) {
    if (port.changedSettings && port.state != PortState::Gone) {
        tcsetattr(port.fd, TCSANOW, &port.found);
    }
    port.changedSettings = false;
}

// Lets go of port's device: its settings, the exclusive use this handle set,
// the flock and the descriptor. A gone device refuses the first three; the
// descriptor is closed all the same. Returns what close returned.
int releaseDevice(CommPort& port) {
    restoreSettings(port);
    if (port.madeExclusive) ioctl(port.fd, TIOCNXCL);
    flock(port.fd, LOCK_UN);
    int closed = close(port.fd);
    port.fd = -1;
    port.madeExclusive = false;
    return closed;
}

// Undoes a partly done open of port; error is why it failed.
PortError letGo(CommPort& port, PortError error) {
    releaseDevice(port);
    port.lockFile.release();
    return error;
}

// Opens path for exclusive use, or says why not.
PortError openDevice(const std::string& path, CommPort& port) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return PortErrorFromErrno(errno);
    if (!isatty(fd)) return giveUp(fd, ENOTTY);
    if (exclusiveElsewhere(fd)) return giveUp(fd, EBUSY);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return giveUp(fd, errno);
    port.fd = fd;
    // Under the flock, so that no other handle of ours races for the file.
    if (!port.lockFile.take(path)) return letGo(port, PortError::HeldByLockFile);
    // As Windows opens no port that another program has open.
    if (!ventrix::FindDeviceHolders(path).empty()) return letGo(port, PortError::HeldByProcess);
    if (ioctl(fd, TIOCEXCL) != 0) return letGo(port, PortErrorFromErrno(errno));
    port.madeExclusive = true;
    if (tcgetattr(fd, &port.found) != 0) return letGo(port, PortErrorFromErrno(errno));
    // Opening a tty raises DTR and RTS; where the driver cannot tell us, that holds.
    port.extras.fDtrControl = DTR_CONTROL_ENABLE;
    port.extras.fRtsControl = RTS_CONTROL_ENABLE;
    return PortError::None;
}

}  // namespace

HANDLE invalidHandleValue() { return reinterpret_cast<HANDLE>(~std::uintptr_t{0}); }

bool ventrix::IsPortHandle(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

DWORD GetLastError() { return lastError; }

HANDLE CreateFileA(LPCSTR lpFileName, DWORD, DWORD, SECURITY_ATTRIBUTES*, DWORD, DWORD, HANDLE) {
    std::optional<std::string> path = ResolvePortName(lpFileName ? lpFileName : "");
    if (!path) {
        setLastError(PortError::NoSuchName);
        return INVALID_HANDLE_VALUE;
    }
    auto* port = new CommPort;
    PortError error = openDevice(*path, *port);
    setLastError(error);
    if (error != PortError::None) {
        delete port;
        return INVALID_HANDLE_VALUE;
    }
    return port;
}

BOOL CloseHandle(HANDLE hObject) {
    if (!IsPortHandle(hObject)) return FALSE;
    BOOL closed = releaseDevice(*hObject) == 0 ? TRUE : FALSE;
    delete hObject;  // and with it the lock file, once the device is let go
    return closed;
}

BOOL SetupComm(HANDLE hFile, DWORD, DWORD) {
    // The driver's queues are its own on Linux; there is nothing to size.
    return IsPortHandle(hFile) ? TRUE : FALSE;
}

BOOL GetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    if (!IsPortHandle(hFile) || lpCommTimeouts == nullptr) return FALSE;
    *lpCommTimeouts = hFile->timeouts;
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE hFile, COMMTIMEOUTS* lpCommTimeouts) {
    if (!IsPortHandle(hFile) || lpCommTimeouts == nullptr) return FALSE;
    // The read rule is timed here, but only a raw line hands bytes over as they come.
    if (!MakeLineRaw(*hFile)) return FALSE;
    hFile->timeouts = *lpCommTimeouts;
    return TRUE;
}
