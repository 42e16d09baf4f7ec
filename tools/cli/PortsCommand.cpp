#include "tools/cli/PortsCommand.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "job/OutcomeText.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortMap.h"
#include "tools/cli/UsbInfo.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kDeviceColumn = 28;

bool opens(const std::string& name, const std::string& device, std::string& whyNot) {
    HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        whyNot = DescribePortError(static_cast<PortError>(GetLastError()), device).line;
        return false;
    }
    CloseHandle(port);
    return true;
}

}  // namespace

PortStatus ProbePort(int number, const std::string& sysRoot) {
    PortStatus status;
    status.name = "COM" + std::to_string(number);
    status.device = ResolvePortName(status.name).value_or("");
    struct stat info {};
    status.fromPortMap = ::lstat((PortMapDirectory() + "/" + status.name).c_str(), &info) == 0;
    std::error_code error;
    fs::path target = fs::canonical(status.device, error);
    status.exists = !error;
    if (!status.exists) {
        std::error_code linkError;
        fs::path link = fs::read_symlink(status.device, linkError);
        if (!linkError) status.target = link.string();
        status.whyNot = PortErrorText(PortError::Missing);
        return status;
    }
    status.target = target.string();
    status.opens = opens(status.name, status.device, status.whyNot);
    if (target.parent_path() == "/dev") {
        if (auto usb = FindUsbInfo(sysRoot, target.filename().string())) {
            status.usb = DescribeUsbInfo(*usb);
        }
    }
    return status;
}

std::string FormatPortStatus(const PortStatus& status) {
    std::string line = status.name;
    line.resize(7, ' ');
    std::string device = status.device;
    if (!status.target.empty() && status.target != status.device) device += " -> " + status.target;
    if (status.fromPortMap) device += " (port map)";
    line += device;
    line.resize(std::max(line.size() + 1, kDeviceColumn + 7), ' ');
    if (status.opens) {
        line += "opens";
    } else if (!status.exists) {
        line += "missing";
    } else {
        line += "does not open: " + status.whyNot;
    }
    if (status.usb) line += "; USB: " + *status.usb;
    return line;
}

int RunPortsCommand(std::FILE* out) {
    std::fprintf(out, "port map folder: %s\n", PortMapDirectory().c_str());
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        std::fprintf(out, "%s\n", FormatPortStatus(ProbePort(number, "/sys")).c_str());
    }
    return 0;
}
