// The port map: which device "COMn" names on this machine.
//
// An entry named exactly COMn in $XDG_CONFIG_HOME/ventrix/ports (default
// ~/.config/ventrix/ports), usually a symbolic link to a device, is what COMn
// opens. Without one: COM1-COM4 /dev/ttyS0-3, COM5-COM12 /dev/ttyUSB0-7,
// COM13-COM16 /dev/ttyACM0-3. A name that begins with "/" is a device path
// and stands for itself. Any other name, the empty one included, maps to nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventrix {

// The names a port can have: COM1 to COM16 (the window lists those). Windows
// numbers its own ports up to COM256, and USB adapters often get a number
// past 16 there: ventrix-cli takes them all.
inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 16;
#ifdef _WIN32
inline constexpr int kLastSystemComPort = 256;
#else
inline constexpr int kLastSystemComPort = kLastComPort;
#endif

// The names ventrix-cli takes, as every text of the system says them; a
// literal, so that the help texts are spelt with it.
#ifdef _WIN32
#define VENTRIX_COM_PORT_RANGE "COM1 to COM256"
#else
#define VENTRIX_COM_PORT_RANGE "COM1 to COM16"
#endif

// n for "COMn" with n from 1 to last written without leading zeros, else 0.
// "COM" is taken in any case ("com1", "Com1"), as Windows takes it.
constexpr int ComPortNumber(std::string_view name, int last = kLastComPort) {
    if (name.size() < 4 || name.size() > 6) return 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const char upper = "COM"[i];
        if (name[i] != upper && name[i] != upper - 'A' + 'a') return 0;
    }
    if (name[3] == '0') return 0;
    int n = 0;
    for (char c : name.substr(3)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= kFirstComPort && n <= last ? n : 0;
}

// name as messages show it: "COMn" for a port name in any case; any other
// name (a device path) as it is.
inline std::string CanonicalPortName(const std::string& name) {
    int n = ComPortNumber(name, kLastSystemComPort);
    return n == 0 ? name : "COM" + std::to_string(n);
}

// The port map folder for the current environment (it need not exist).
std::string PortMapDirectory();

// The path that name opens, or nothing when name is neither COM1 to COM16 (on
// Windows COM256), in any case, nor a path.
std::optional<std::string> ResolvePortName(const std::string& name);

}  // namespace ventrix
