// Port names on Windows: COMn, COM1 to COM256, is the system's own port, with no port map. The
// system opens COM1 to COM9 by their bare names only; from COM10 up a port
// opens only by its device path, so every port is opened as "\\.\COMn" while
// the name shown stays COMn.
#include <string>

#include "platform/serial/PortMap.h"

namespace ventrix {

namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\";

}  // namespace

std::string PortMapDirectory() { return {}; }

std::optional<std::string> ResolvePortName(const std::string& name) {
    if (name.starts_with(kDevicePrefix) && name.size() > kDevicePrefix.size()) return name;
    if (ComPortNumber(name, kLastSystemComPort) == 0) return std::nullopt;
    return std::string(kDevicePrefix) + CanonicalPortName(name);
}

}  // namespace ventrix
