#include "tools/logger/PortEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/serial/PortMap.h"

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

bool isDangling(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

std::string PortEntry::create(const std::string& portName, const std::string& target,
                              std::string& notice) {
    std::string directory = PortMapDirectory();
    if (!makeDirectories(directory))
        return "cannot make the port map folder " + directory + ": " + std::strerror(errno);
    std::string entry = directory + "/" + portName;
    if (symlink(target.c_str(), entry.c_str()) == 0) {
        path_ = entry;
        target_ = target;
        return {};
    }
    if (errno != EEXIST) return "cannot create " + entry + ": " + std::strerror(errno);
    auto old = linkTarget(entry);
    if (!old)
        return portName + " is already in the port map (" + entry + ", not a link); not replaced";
    if (!isDangling(entry))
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
    path_ = entry;
    target_ = target;
    return {};
}

void PortEntry::remove() {
    if (path_.empty()) return;
    if (linkTarget(path_) == target_) unlink(path_.c_str());
    path_.clear();
}

}  // namespace ventrix::logger
