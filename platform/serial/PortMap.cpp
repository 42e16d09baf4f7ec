#include "platform/serial/PortMap.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace ventrix {

namespace {

struct DefaultDevices {
    int firstPort;
    const char* prefix;
};
// COM1-4 are on-board UARTs, COM5-12 USB serial adapters, COM13-16 USB modems.
constexpr DefaultDevices kDefaults[] = {{13, "/dev/ttyACM"}, {5, "/dev/ttyUSB"}, {1, "/dev/ttyS"}};

}  // namespace

std::string PortMapDirectory() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/ventrix/ports";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/ventrix/ports";
}

std::optional<std::string> ResolvePortName(const std::string& name) {
    if (name.starts_with("/")) return name;
    int n = ComPortNumber(name);
    if (n == 0) return std::nullopt;
    std::string entry = PortMapDirectory() + "/" + CanonicalPortName(name);
    // An entry of the map wins whether or not its target exists: it is what
    // the user said COMn is.
    struct stat info {};
    if (lstat(entry.c_str(), &info) == 0) return entry;
    for (const DefaultDevices& range : kDefaults) {
        if (n >= range.firstPort) return range.prefix + std::to_string(n - range.firstPort);
    }
    return std::nullopt;
}

}  // namespace ventrix
