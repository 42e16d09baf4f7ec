// What a HANDLE from CreateFileA stands for; shared by the files of this layer only.
#pragma once

#include <termios.h>

#include "platform/serial/CommPort.h"
#include "platform/serial/PortLockFile.h"

namespace ventrix {

enum class PortState {
    Usable,
    Gone,       // the device went away: every later read and write fails at once
    LineError,  // a line error while fAbortOnError was set; nothing clears it
};

// Line error counters as TIOCGICOUNT gives them, summed.
struct LineErrorCount {
    bool supported = false;  // false on a pseudo-terminal and drivers without counters
    long long total = 0;
};

}  // namespace ventrix

struct CommPort {
    int fd = -1;
    // True when this handle made the device exclusive (TIOCEXCL), and so
    // clears that on close; another program's exclusive use is left alone.
    bool madeExclusive = false;
    ventrix::PortLockFile lockFile;  // kept while the port is open, where the lock folder allows
    // The device's settings when it was opened, put back on close once this
    // handle has changed them, as terminal programs leave a line as they found it.
    termios found{};
    bool changedSettings = false;
    ventrix::PortState state = ventrix::PortState::Usable;
    COMMTIMEOUTS timeouts{};
    // DCB fields termios has no place for, kept so GetCommState returns what
    // SetCommState was given.
    DCB extras{};
    bool abortOnError = false;
    ventrix::LineErrorCount errorBaseline;  // the counters when fAbortOnError was set
};

namespace ventrix {

// Makes settings raw, as a Win32 port has no line discipline: bytes pass
// unchanged both ways and nothing is a signal. Done by the calls that set the
// line up (SetCommState, SetCommTimeouts), never by opening.
void MakeRaw(termios& settings);

// Applies MakeRaw to port's device; false when the driver refused.
bool MakeLineRaw(CommPort& port);

// True when handle is a port from CreateFileA (not null, not INVALID_HANDLE_VALUE).
bool IsPortHandle(HANDLE handle);

// The current line error counters of port's device.
LineErrorCount ReadLineErrorCount(const CommPort& port);

// False when port may not be used: it went away, or a line error occurred
// while fAbortOnError is set (which this call detects and records).
bool PortUsable(CommPort& port);

}  // namespace ventrix
