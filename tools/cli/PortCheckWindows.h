// "ventrix-cli ports --check PORT" on Windows: what the system itself tells
// of one port. Windows has no port map, no device rights of its own for a
// port and no lock files; it says whether the port opens or another program
// has it (never which one), its line settings (GetCommState), and what
// Device Manager knows of the device behind it (SetupAPI).
//
// DecideWindowsPortCheck is the rule, on facts GatherWindowsPortCheckFacts
// looks up; the looking opens the port as a download does, reads its line
// settings without changing them, and closes it again.
#pragma once

#include <optional>
#include <string>

#include "platform/serial/win32/SystemComm.h"
#include "tools/cli/PortCheck.h"

namespace ventrix {

struct WindowsPortCheckFacts {
    std::string portName;                     // "COM20", or a device path, as the user wrote it
    std::optional<win32::SystemPort> listed;  // the port as the system lists it, when it does
    ventrix::PortFacts port;                  // the facts of why it did not open
    PortError openError = PortError::None;    // of opening it as a download does
    std::optional<DCB> settings;              // the line settings it had, when it opened
    std::optional<LoggerAnswer> logger;       // with --probe
};

PortCheck DecideWindowsPortCheck(const WindowsPortCheckFacts& facts);

WindowsPortCheckFacts GatherWindowsPortCheckFacts(const std::string& portName, bool probe);

}  // namespace ventrix
