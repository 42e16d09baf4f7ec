// Which processes have a device open, as /proc shows them. Used to tell a
// port map entry of a logger that is gone from one of a running logger, and
// to see that the job really closed the port when inotify events ran together.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ventrix {

// The ids of the running processes other than this one; with program, only
// those whose name (/proc/PID/comm) is program.
std::vector<std::string> OtherProcesses(const char* program = nullptr);

// Whether process pid has device open; nothing when its descriptors cannot be
// seen (another user's process).
std::optional<bool> HasOpen(const std::string& pid, const std::string& device);

}  // namespace ventrix
