// What can be found out about a port that did not open, so that the outcome
// of a download can say why in words (job/OutcomeText.h) without looking
// anything up itself. GatherPortFacts is the one place that looks.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/serial/DeviceHolders.h"
#include "platform/serial/DeviceRights.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortLockFile.h"

namespace ventrix {

// What a port map entry that is a symbolic link points at, where that is no
// serial device.
enum class LinkTargetKind {
    None,  // no link, or one to a terminal or to nothing
    Loop,  // a loop of symbolic links
    RegularFile,
    Folder,
    NamedPipe,
    Socket,
    OtherDevice,  // a device that is not a terminal
};

struct PortFacts {
    std::string device;            // what the port name opens, or empty
    std::string portMapDirectory;  // empty where there is no port map (Windows)
    std::string linkTarget;        // where device points, when it is a symbolic link
    LinkTargetKind linkKind = LinkTargetKind::None;
    std::string realDevice;                // device with links followed, when it is there
    std::optional<LockHolder> lockHolder;  // for a port in use
    std::vector<DeviceHolder> holders;     // the other programs that have it open
    DeviceRights rights;                   // for a port that this user may not open
    // Windows says that a port is in use, never by which program.
    bool holderUnnamed = false;
    // For a missing port on Windows, the COM ports the system lists instead.
    std::optional<std::vector<std::string>> systemPorts;
};

// The facts about portName (as the user wrote it) that tell why it did not
// open with error; only those that error calls for are looked up.
PortFacts GatherPortFacts(const std::string& portName, PortError error);

}  // namespace ventrix
