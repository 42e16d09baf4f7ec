#include "tools/logger/PortEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/serial/PortMap.h"
#include "tools/logger/OpenFiles.h"

namespace ventrix::logger {

namespace {

// Like mkdir -p; false with errno set on failure.
bool makeDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

std::optional<std::string> linkTarget(const std::string& path) {
    char buffer[4096];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<std::size_t>(n) == sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

constexpr char kLoggerProgram[] = "ventrix-logger";
constexpr std::string_view kPseudoTerminals = "/dev/pts/";

// The path a link leads to with every link followed, or nothing when it
// leads nowhere.
std::optional<std::string> resolved(const std::string& link) {
    char path[PATH_MAX];
    if (realpath(link.c_str(), path) == nullptr) return std::nullopt;
    return std::string(path);
}

// The entry at path as /proc names it: its folder with links followed.
std::string keptName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return resolved(path.substr(0, slash)).value_or(path.substr(0, slash)) + path.substr(slash);
}

// True when the entry at path is what a logger that is gone leaves behind: a
// link to nothing, or to a pseudo-terminal while no running logger keeps the
// entry open (each keeps its own). The pseudo-terminal's number may have gone
// to another terminal since, to another logger's or to ours.
bool isStale(const std::string& path) {
    std::optional<std::string> device = resolved(path);
    if (!device) return errno == ENOENT;
    if (!device->starts_with(kPseudoTerminals)) return false;
    // A logger whose descriptors we cannot see may be the one.
    const std::string kept = keptName(path);
    for (const std::string& pid : OtherProcesses(kLoggerProgram)) {
        if (HasOpen(pid, kept).value_or(true)) return false;
    }
    return true;
}

}  // namespace

std::string PortEntry::create(const std::string& portName, const std::string& target,
                              std::string& notice) {
    std::string directory = PortMapDirectory();
    if (!makeDirectories(directory))
        return "cannot make the port map folder " + directory + ": " + std::strerror(errno);
    std::string entry = directory + "/" + portName;
    if (symlink(target.c_str(), entry.c_str()) == 0) {
        keep(entry, target);
        return {};
    }
    if (errno != EEXIST) return "cannot create " + entry + ": " + std::strerror(errno);
    auto old = linkTarget(entry);
    if (!old)
        return portName + " is already in the port map (" + entry + ", not a link); not replaced";
    if (!isStale(entry))
        return portName + " is already in the port map (" + entry + " -> " + *old +
               "); another logger may be running. Stop it, remove the entry or pick another --port";
    // Replace the stale link in one step, so that COMn never goes missing.
    std::string temporary = entry + ".new-" + std::to_string(getpid());
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 ||
        rename(temporary.c_str(), entry.c_str()) != 0) {
        std::string error = std::strerror(errno);
        unlink(temporary.c_str());
        return "cannot replace " + entry + ": " + error;
    }
    notice = "replaced the stale entry " + entry + " -> " + *old;
    keep(entry, target);
    return {};
}

void PortEntry::keep(const std::string& entry, const std::string& target) {
    path_ = entry;
    target_ = target;
    // The link itself, held open, is how other loggers see that it is ours.
    held_ = open(entry.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

void PortEntry::remove() {
    if (path_.empty()) return;
    if (linkTarget(path_) == target_) unlink(path_.c_str());
    if (held_ >= 0) close(held_);
    held_ = -1;
    path_.clear();
}

}  // namespace ventrix::logger
