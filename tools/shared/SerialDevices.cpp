#include "tools/shared/SerialDevices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "flightlog/Utf8.h"
#include "platform/serial/PortMap.h"
#include "tools/shared/UsbInfo.h"

namespace ventrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTtyPrefixes[] = {"ttyUSB", "ttyACM"};

std::vector<fs::path> entries(const fs::path& folder) {
    std::vector<fs::path> paths;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string adapterOf(const fs::path& device, const std::string& sysRoot) {
    std::error_code error;
    const fs::path target = fs::canonical(device, error);
    if (error) return {};
    std::optional<UsbInfo> usb = FindUsbInfo(sysRoot, target.filename().string());
    return usb ? DescribeUsbInfo(*usb) : std::string();
}

}  // namespace

std::vector<SerialDevice> FindSerialDevices(const std::string& devRoot,
                                            const std::string& sysRoot) {
    std::vector<SerialDevice> devices;
    for (const char* prefix : kTtyPrefixes) {
        for (const fs::path& path : entries(devRoot)) {
            if (!path.filename().string().starts_with(prefix)) continue;
            devices.push_back({path.string(), adapterOf(path, sysRoot)});
        }
    }
    for (const fs::path& path : entries(fs::path(devRoot) / "serial" / "by-id")) {
        devices.push_back({path.string(), adapterOf(path, sysRoot)});
    }
    return devices;
}

std::vector<std::string> OtherDevicesText(const std::vector<SerialDevice>& devices,
                                          const std::string& portName,
                                          const std::string& portMapDirectory) {
    if (devices.empty()) {
        return {"no serial device is there (no /dev/ttyUSB*, /dev/ttyACM*, /dev/serial/by-id/*)"};
    }
    std::string present = "serial devices there: ";
    const SerialDevice* stable = nullptr;
    for (const SerialDevice& device : devices) {
        if (&device != &devices.front()) present += ", ";
        present += ventrix::EscapedText(device.path);
        if (!device.adapter.empty()) present += " (" + ventrix::EscapedText(device.adapter) + ")";
        if (stable == nullptr && device.path.find("/serial/by-id/") != std::string::npos) {
            stable = &device;
        }
    }
    const SerialDevice& mapped = stable != nullptr ? *stable : devices.front();
    return {present, "map one as " + portName + ": ln -s " + ventrix::EscapedText(mapped.path) +
                         " " + ventrix::EscapedText(portMapDirectory) + "/" + portName};
}

void AddOtherDevices(OutcomeText& text, const DownloadReport& report, const std::string& portName) {
    const auto error = static_cast<PortError>(report.openError);
    if (report.outcome != DownloadOutcome::PortNotOpened || error != PortError::Missing) return;
    if (ComPortNumber(portName) == 0) return;  // a device path is mapped by no one
    std::string devices;
    for (const std::string& line : OtherDevicesText(
             FindSerialDevices("/dev", "/sys"), CanonicalPortName(portName), PortMapDirectory())) {
        devices += line + "\n";
    }
    text.hint = devices + text.hint;  // the port map folder stays last
}

}  // namespace ventrix
