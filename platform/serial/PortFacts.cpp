#include "platform/serial/PortFacts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/serial/PortMap.h"
#ifdef _WIN32
#include "platform/serial/win32/SystemComm.h"
#endif

namespace ventrix {

namespace {

namespace fs = std::filesystem;

LinkTargetKind kindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::regular:
            return LinkTargetKind::RegularFile;
        case fs::file_type::directory:
            return LinkTargetKind::Folder;
        case fs::file_type::fifo:
            return LinkTargetKind::NamedPipe;
        case fs::file_type::socket:
            return LinkTargetKind::Socket;
        case fs::file_type::block:
        case fs::file_type::character:
            return LinkTargetKind::OtherDevice;
        default:
            return LinkTargetKind::None;
    }
}

void findLinkTarget(PortFacts& facts) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(facts.device, error))) return;
    facts.linkTarget = fs::read_symlink(facts.device, error).string();
    fs::file_status status = fs::status(facts.device, error);
    facts.linkKind = error == std::errc::too_many_symbolic_link_levels ? LinkTargetKind::Loop
                                                                       : kindOf(status.type());
}

}  // namespace

PortFacts GatherPortFacts(const std::string& portName, PortError error) {
    PortFacts facts;
    facts.device = ResolvePortName(portName).value_or("");
    facts.portMapDirectory = PortMapDirectory();
    std::error_code missing;
    facts.realDevice = fs::canonical(facts.device, missing).string();
    if (error == PortError::NotATty || error == PortError::Other) findLinkTarget(facts);
    if (error == PortError::Busy || error == PortError::HeldByLockFile) {
        facts.lockHolder = FindLockHolder(facts.device);
    }
    if (error == PortError::HeldByProcess) facts.holders = FindDeviceHolders(facts.device);
    if (error == PortError::PermissionDenied) facts.rights = ReadDeviceRights(facts.device);
#ifdef _WIN32
    facts.holderUnnamed = error == PortError::Busy;
    if (error == PortError::Missing) {
        facts.systemPorts.emplace();
        for (const win32::SystemPort& port : win32::ListSystemPorts()) {
            facts.systemPorts->push_back(port.name);
        }
        std::sort(facts.systemPorts->begin(), facts.systemPorts->end(),
                  [](const std::string& a, const std::string& b) {
                      return ComPortNumber(a, kLastSystemComPort) <
                             ComPortNumber(b, kLastSystemComPort);
                  });
    }
#endif
    return facts;
}

}  // namespace ventrix
