// "ventrix-cli ports": COM1 to COM16, the device each stands for, whether it
// exists and opens, and what sysfs knows of the USB adapter behind it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

struct PortStatus {
    std::string name;          // "COM1"
    std::string device;        // what the name opens, as the port map resolves it
    std::string target;        // device with links followed, when it exists
    bool fromPortMap = false;  // the port map folder has an entry of this name
    bool exists = false;
    bool opens = false;
    std::string whyNot;              // when it does not open
    std::optional<std::string> usb;  // the USB adapter, described
};

// Probes one port the way the download opens it, and closes it at once.
PortStatus ProbePort(int number, const std::string& sysRoot);

// One line for status, without its line feed.
std::string FormatPortStatus(const PortStatus& status);

// Lists COM1 to COM16 on out. Returns the exit status (0).
int RunPortsCommand(std::FILE* out);
