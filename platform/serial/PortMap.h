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

// The names a port can have: COM1 to COM16.
inline constexpr int kFirstComPort = 1;
inline constexpr int kLastComPort = 16;

// The port map folder for the current environment (it need not exist).
std::string PortMapDirectory();

// The path that name opens, or nothing when name is neither COM1 to COM16 nor a path.
std::optional<std::string> ResolvePortName(const std::string& name);
