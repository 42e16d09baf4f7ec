// "ventrix-cli ports --check PORT": everything about one port that tells
// whether a download can use it, for a pilot asking for help. Each finding is
// one line, with what to do where something is wrong.
//
// DecidePortCheck is the rule, on facts that GatherPortCheckFacts looks up;
// the looking opens the port as a download does, reads its line settings
// without changing them, and closes it again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/serial/CommPort.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortFacts.h"
#include "tools/shared/LoggerProbe.h"
#include "tools/shared/SerialDevices.h"
#include "tools/shared/UsbInfo.h"

namespace ventrix {

// A hint of several lines (ending in "\n" or not) as the lines a finding shows.
inline std::vector<std::string> HintLines(const std::string& hint) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < hint.size();) {
        std::size_t end = hint.find('\n', start);
        if (end == std::string::npos) end = hint.size();
        lines.push_back(hint.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

struct PortCheckFacts {
    std::string portName;      // "COM1", or a device path, as the user wrote it
    bool fromPortMap = false;  // the port map folder has an entry of that name
    ventrix::PortFacts port;   // the device and every fact about it, whatever the error
    bool exists = false;       // the device, links followed, is there
    bool pseudoTerminal = false;
    std::string driver;  // the kernel's driver of the tty ("ftdi_sio"), or empty
    std::optional<UsbInfo> usb;
    std::string lockFile;  // where its lock file is looked for; empty: none is kept
    bool lockFileThere = false;
    PortError openError = PortError::None;   // of opening it as a download does
    std::optional<DCB> settings;             // the line settings it had, when it opened
    std::optional<LoggerAnswer> logger;      // with --probe
    std::vector<SerialDevice> otherDevices;  // the serial devices there, when it is missing
};

struct PortFinding {
    std::string what;                // "port map", "device", "rights", ...
    std::string text;                // the finding, one line
    std::vector<std::string> hints;  // what to do, a line each; empty when all is well
};

struct PortCheck {
    std::vector<PortFinding> findings;
    bool usable = false;  // a download can use the port (with --probe: and the logger answers)
};

PortCheck DecidePortCheck(const PortCheckFacts& facts);

// "115200 bit/s, 8N1 (as found; a download sets ...)": a port's line
// settings as read, never changed.
std::string LineSettingsText(const DCB& dcb);

// What the logger answered to one PING (--probe), with a hint where it did not.
PortFinding LoggerFinding(const std::string& portName, const LoggerAnswer& answer);

// The lines to print: "what: text" for each finding, "  hint: ..." under it
// for each line of advice not given before, and the verdict last.
std::vector<std::string> FormatPortCheck(const PortCheck& check, const std::string& portName);

// Looks everything up about portName (COMn or a device path); with probe, a
// port that opens is asked for the logger. devRoot and sysRoot are where /dev
// and /sys are, for the serial devices listed instead of a missing one.
PortCheckFacts GatherPortCheckFacts(const std::string& portName, bool probe,
                                    const std::string& devRoot, const std::string& sysRoot);

}  // namespace ventrix
