// "ventrix-cli ports" on Windows: the ports the system lists under
// HARDWARE\DEVICEMAP\SERIALCOMM, in number order, each with its driver's
// device, whether it opens, and the device manager's friendly name.
#include <algorithm>
#include <string>

#include "job/OutcomeText.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortFacts.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/win32/SystemComm.h"
#include "tools/cli/LoggerProbe.h"
#include "tools/cli/PortsCommand.h"

namespace ventrix {

namespace {

constexpr std::size_t kNameColumn = 7;
constexpr std::size_t kDeviceColumn = 28;

int portNumber(const std::string& name) {
    return name.starts_with("COM") ? std::atoi(name.c_str() + 3) : 0;
}

// From COM10 up a port opens only by its device path, "\\.\COMn".
std::string openStatus(const std::string& name) {
    const std::string path = ResolvePortName(name).value_or(name);
    HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const auto error = static_cast<PortError>(GetLastError());
        return "does not open: " +
               DescribePortError(error, ventrix::GatherPortFacts(name, error)).line;
    }
    CloseHandle(port);
    return "opens";
}

std::string formatPort(const ventrix::win32::SystemPort& port, bool probe) {
    std::string line = port.name;
    line.resize(std::max(line.size() + 1, kNameColumn), ' ');
    line += port.device;
    line.resize(std::max(line.size() + 1, kNameColumn + kDeviceColumn), ' ');
    std::string state = openStatus(port.name);
    if (probe && state == "opens") {
        std::string logger = ProbeForLogger(port.name);
        if (!logger.empty()) state += "; " + logger;
    }
    line += state;
    if (!port.friendlyName.empty()) line += "; " + port.friendlyName;
    return line;
}

}  // namespace

int RunPortsCommand(const CliOptions& options, std::FILE* out) {
    std::vector<ventrix::win32::SystemPort> ports = ventrix::win32::ListSystemPorts();
    std::sort(ports.begin(), ports.end(),
              [](const auto& a, const auto& b) { return portNumber(a.name) < portNumber(b.name); });
    if (ports.empty()) std::fprintf(out, "the system lists no serial port\n");
    for (const auto& port : ports) {
        std::fprintf(out, "%s\n", formatPort(port, options.probe).c_str());
    }
    return 0;
}

}  // namespace ventrix
