// Port names on Windows: COMn is the system's own port, with no port map. The
// system opens COM1 to COM9 by their bare names only; from COM10 up a port
// opens only by its device path, so every port is opened as "\\.\COMn" while
// the name shown stays COMn.
#include <string>

#include "platform/serial/PortMap.h"

namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";

// n for "COMn" with n from 1 to 16, else 0.
int portNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 5 || name.compare(0, 3, "COM") != 0) return 0;
    if (name[3] == '0') return 0;
    int number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number >= kFirstComPort && number <= kLastComPort ? number : 0;
}

}  // namespace

std::string PortMapDirectory() { return {}; }

std::optional<std::string> ResolvePortName(const std::string& name) {
    if (name.starts_with(kDevicePrefix) && name.size() > kDevicePrefix.size()) return name;
    if (portNumber(name) == 0) return std::nullopt;
    return std::string(kDevicePrefix) + name;
}
