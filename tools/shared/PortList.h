// The ports a download can use, each probed the way the download opens it:
// COM1 to COM16 and the device each stands for, whether it exists and opens,
// and what sysfs knows of the USB adapter behind it. On Windows: the ports
// the system lists, each with its driver's device, whether it opens, and the
// device manager's friendly name.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ventrix {

struct PortStatus {
    std::string name;          // "COM1"
    std::string device;        // what the name opens, as the port map resolves it
    std::string target;        // device with links followed, when it exists
    bool fromPortMap = false;  // the port map folder has an entry of this name
    bool exists = false;
    bool opens = false;
    std::string whyNot;              // when it does not open
    std::optional<std::string> usb;  // the USB adapter, described
    std::string logger;              // with --probe: what a port that opens answered
    std::string friendlyName;        // Windows: the device manager's name for it
};

// Every port the command lists, probed; with sendPing, a port that opens is
// asked for the logger.
std::vector<PortStatus> ListPorts(bool sendPing = false);

// Probes one port the way the download opens it, and closes it at once;
// with sendPing, a port that opens is asked for the logger (LoggerProbe.h).
// Linux only: the sysfs of sysRoot tells of its USB adapter.
PortStatus ProbePort(int number, const std::string& sysRoot, bool sendPing = false);

// One line for each status, without line feeds, in columns that line up.
std::vector<std::string> FormatPortStatuses(const std::vector<PortStatus>& statuses);

}  // namespace ventrix
