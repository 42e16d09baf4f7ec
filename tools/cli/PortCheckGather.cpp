// Looking up what DecidePortCheck needs about one port. The port is opened as
// a download opens it and its settings only read (GetCommState: tcgetattr),
// so closing it leaves the line as it was found.
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/serial/DeviceHolders.h"
#include "platform/serial/PortLockFile.h"
#include "platform/serial/PortMap.h"
#include "tools/cli/PortCheck.h"

namespace ventrix {

namespace fs = std::filesystem;

namespace {

// Far more than the levels from a tty to the device its driver serves.
constexpr int kMaxLevels = 8;

// The kernel's driver of the tty named ttyName, as sysfs links it: the first
// up from the tty's device that is not the serial core's own (its
// "serial-base" bus stands between a UART and the driver that found it).
std::string driverOf(const std::string& sysRoot, const std::string& ttyName) {
    std::error_code error;
    const fs::path root = fs::canonical(sysRoot, error);
    fs::path device =
        fs::canonical(fs::path(sysRoot) / "class" / "tty" / ttyName / "device", error);
    for (int level = 0; !error && level < kMaxLevels && device != root; ++level) {
        const fs::path driver = fs::canonical(device / "driver", error);
        if (!error && driver.parent_path().parent_path().filename() != "serial-base") {
            return driver.filename().string();
        }
        error.clear();
        device = device.parent_path();
    }
    return {};
}

void findDevice(PortCheckFacts& facts, const std::string& sysRoot) {
    ventrix::PortFacts& port = facts.port;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(port.device, error))) {
        port.linkTarget = fs::read_symlink(port.device, error).string();
    }
    const fs::path real = fs::canonical(port.device, error);
    facts.exists = !error;
    if (!facts.exists) return;
    port.realDevice = real.string();
    struct stat info {};
    if (stat(port.realDevice.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
        facts.pseudoTerminal = ventrix::TerminalNumber(info.st_rdev) >= 0;
    }
    if (real.parent_path() == "/dev") {
        facts.driver = driverOf(sysRoot, real.filename().string());
        facts.usb = FindUsbInfo(sysRoot, real.filename().string());
    }
}

void findLock(PortCheckFacts& facts) {
    facts.lockFile = LockFilePath(facts.port.device).value_or("");
    facts.port.lockHolder = FindLockHolder(facts.port.device);
    struct stat info {};
    facts.lockFileThere = !facts.lockFile.empty() && lstat(facts.lockFile.c_str(), &info) == 0;
}

// Opens the port as a download does and reads its settings, nothing more.
void tryOpen(PortCheckFacts& facts) {
    HANDLE port = CreateFileA(facts.portName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        facts.openError = static_cast<PortError>(GetLastError());
        return;
    }
    facts.openError = PortError::None;
    DCB settings;
    if (GetCommState(port, &settings)) facts.settings = settings;
    CloseHandle(port);
}

}  // namespace

PortCheckFacts GatherPortCheckFacts(const std::string& portName, bool probe,
                                    const std::string& devRoot, const std::string& sysRoot) {
    PortCheckFacts facts;
    facts.portName = portName;
    ventrix::PortFacts& port = facts.port;
    port.device = ResolvePortName(portName).value_or("");
    port.portMapDirectory = PortMapDirectory();
    struct stat entry {};
    facts.fromPortMap = ComPortNumber(portName) != 0 &&
                        lstat((port.portMapDirectory + "/" + portName).c_str(), &entry) == 0;
    findDevice(facts, sysRoot);
    if (!facts.exists) {
        facts.openError = PortError::Missing;
        facts.otherDevices = FindSerialDevices(devRoot, sysRoot);
        return facts;
    }
    port.rights = ventrix::ReadDeviceRights(port.device);
    findLock(facts);
    {
        ventrix::HolderSnapshot snapshot;  // one look at the processes, for the open and here
        tryOpen(facts);
        // Holders count only for a terminal, as opening it decides.
        if (facts.openError != PortError::NotATty) {
            port.holders = ventrix::FindDeviceHolders(port.device);
        }
    }
    if (facts.openError == PortError::NotATty || facts.openError == PortError::Other) {
        // What the entry points at when that is no terminal, as a download tells it.
        port.linkKind = ventrix::GatherPortFacts(portName, facts.openError).linkKind;
        if (port.linkKind != ventrix::LinkTargetKind::None) {
            facts.otherDevices = FindSerialDevices(devRoot, sysRoot);
        }
    }
    if (probe) {
        facts.logger = facts.openError == PortError::None ? AskForLogger(portName) : LoggerAnswer{};
    }
    return facts;
}

}  // namespace ventrix
