// Why a serial port did not open: the small set of reasons a user can act on.
//
// CreateFileA records one of these for GetLastError() on the thread that
// called it, mapped once from the system's errno here, so callers never look
// at errno themselves.
#pragma once

#include "platform/WinTypes.h"

namespace ventrix {

enum class PortError : DWORD {
    None = 0,
    NoSuchName,        // the name is neither COM1 to COM16 nor a device path
    Missing,           // the device the name stands for is not there
    Busy,              // another program (or another handle) holds the port
    HeldByLockFile,    // another program's lock file names the port (PortLockFile.h)
    HeldByProcess,     // another program has the device open (DeviceHolders.h)
    PermissionDenied,  // the user may not open the device
    NotATty,           // the path names something that is not a serial device
    Other,             // any other failure of the system
};

// The reason for an errno value from opening, locking or configuring a device.
PortError PortErrorFromErrno(int error);

// A short human-readable text for error, e.g. "the port is in use by another program".
const char* PortErrorText(PortError error);

// Advice for the user on what to do about error, or nullptr when there is none
// (for PermissionDenied: join the group that owns serial devices, "dialout").
const char* PortErrorHint(PortError error);

}  // namespace ventrix
