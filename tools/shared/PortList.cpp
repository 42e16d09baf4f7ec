// The ports a download can use, each probed as the download opens it: what
// "ventrix-cli ports" lists and the book's download page offers. Linux: COM1
// to COM16 through the port map, with what sysfs knows of a USB adapter.
#include "tools/shared/PortList.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "job/OutcomeText.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/DeviceHolders.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortFacts.h"
#include "platform/serial/PortMap.h"
#include "tools/shared/LoggerProbe.h"
#include "tools/shared/UsbInfo.h"

namespace ventrix {

namespace fs = std::filesystem;

namespace {

bool opens(const std::string& name, std::string& whyNot) {
    HANDLE port = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const auto error = static_cast<PortError>(GetLastError());
        whyNot = DescribePortError(error, ventrix::GatherPortFacts(name, error)).line;
        return false;
    }
    CloseHandle(port);
    return true;
}

}  // namespace

PortStatus ProbePort(int number, const std::string& sysRoot, bool sendPing) {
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
    status.opens = opens(status.name, status.whyNot);
    if (status.opens && sendPing) status.logger = ProbeForLogger(status.name);
    if (target.parent_path() == "/dev") {
        if (auto usb = FindUsbInfo(sysRoot, target.filename().string())) {
            status.usb = DescribeUsbInfo(*usb);
        }
    }
    return status;
}

std::vector<PortStatus> ListPorts(bool sendPing) {
    std::vector<PortStatus> statuses;
    ventrix::HolderSnapshot holders;  // one look at the processes for all ports
    for (int number = kFirstComPort; number <= kLastComPort; ++number) {
        statuses.push_back(ProbePort(number, "/sys", sendPing));
    }
    return statuses;
}

namespace {

constexpr std::size_t kNameColumn = 7;  // "COM16" and two blanks
constexpr std::size_t kColumnGap = 2;

std::string deviceText(const PortStatus& status) {
    std::string device = status.device;
    if (!status.target.empty() && status.target != status.device) device += " -> " + status.target;
    if (status.fromPortMap) device += " (port map)";
    return device;
}

std::string stateText(const PortStatus& status) {
    std::string state;
    if (status.opens) {
        state = "opens";
        if (!status.logger.empty()) state += "; " + status.logger;
    } else if (!status.exists) {
        state = "missing";
    } else {
        state = "does not open: " + status.whyNot;
    }
    if (status.usb) state += "; USB: " + *status.usb;
    return state;
}

}  // namespace

std::vector<std::string> FormatPortStatuses(const std::vector<PortStatus>& statuses) {
    std::size_t deviceWidth = 0;
    for (const PortStatus& status : statuses) {
        deviceWidth = std::max(deviceWidth, deviceText(status).size());
    }
    std::vector<std::string> lines;
    for (const PortStatus& status : statuses) {
        std::string line = status.name;
        line.resize(std::max(line.size() + 1, kNameColumn), ' ');
        line += deviceText(status);
        line.resize(kNameColumn + deviceWidth + kColumnGap, ' ');
        lines.push_back(line + stateText(status));
    }
    return lines;
}

}  // namespace ventrix
