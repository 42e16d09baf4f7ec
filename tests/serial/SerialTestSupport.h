// Opening a pseudo-terminal's slave as a port, with the timeouts a test wants.
#pragma once

#include <string>

#include "platform/serial/CommPort.h"

namespace ventrix {

inline HANDLE OpenPort(const std::string& name) {
    return CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

inline void SetTimeouts(HANDLE port, DWORD interval, DWORD multiplier, DWORD constant,
                        DWORD writeMultiplier = 10, DWORD writeConstant = 50) {
    COMMTIMEOUTS timeouts{interval, multiplier, constant, writeMultiplier, writeConstant};
    SetCommTimeouts(port, &timeouts);
}

}  // namespace ventrix
