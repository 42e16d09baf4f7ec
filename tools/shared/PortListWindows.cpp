// The ports a download can use on Windows: those the system lists under
// HARDWARE\DEVICEMAP\SERIALCOMM, in number order, each with its driver's
// device, whether it opens, and the device manager's friendly name.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "job/OutcomeText.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortFacts.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/win32/SystemComm.h"
#include "tools/shared/LoggerProbe.h"
#include "tools/shared/PortList.h"

namespace ventrix {

namespace {

int portNumber(const std::string& name) {
    return name.starts_with("COM") ? std::atoi(name.c_str() + 3) : 0;
}

// From COM10 up a port opens only by its device path, "\\.\COMn".
void probeOpen(PortStatus& status) {
    const std::string path = ResolvePortName(status.name).value_or(status.name);
    HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const auto error = static_cast<PortError>(GetLastError());
        status.whyNot = DescribePortError(error, ventrix::GatherPortFacts(status.name, error)).line;
        return;
    }
    CloseHandle(port);
    status.opens = true;
}

}  // namespace

std::vector<PortStatus> ListPorts(bool sendPing) {
    std::vector<ventrix::win32::SystemPort> ports = ventrix::win32::ListSystemPorts();
    std::sort(ports.begin(), ports.end(),
              [](const auto& a, const auto& b) { return portNumber(a.name) < portNumber(b.name); });
    std::vector<PortStatus> statuses;
    for (const auto& port : ports) {
        PortStatus status;
        status.name = port.name;
        status.device = port.device;
        status.exists = true;  // the system lists it
        status.friendlyName = port.friendlyName;
        probeOpen(status);
        if (status.opens && sendPing) status.logger = ProbeForLogger(status.name);
        statuses.push_back(std::move(status));
    }
    return statuses;
}

namespace {

constexpr std::size_t kNameColumn = 7;
constexpr std::size_t kDeviceColumn = 28;

std::string stateText(const PortStatus& status) {
    std::string state = status.opens ? "opens" : "does not open: " + status.whyNot;
    if (!status.logger.empty()) state += "; " + status.logger;
    if (!status.friendlyName.empty()) state += "; " + status.friendlyName;
    return state;
}

}  // namespace

std::vector<std::string> FormatPortStatuses(const std::vector<PortStatus>& statuses) {
    std::vector<std::string> lines;
    for (const PortStatus& status : statuses) {
        std::string line = status.name;
        line.resize(std::max(line.size() + 1, kNameColumn), ' ');
        line += status.device;
        line.resize(std::max(line.size() + 1, kNameColumn + kDeviceColumn), ' ');
        lines.push_back(line + stateText(status));
    }
    return lines;
}

}  // namespace ventrix
