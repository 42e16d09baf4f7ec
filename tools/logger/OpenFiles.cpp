#include "tools/logger/OpenFiles.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

namespace ventrix {

namespace {

constexpr std::size_t kLongestLink = 4096;

std::optional<std::string> linkTarget(const std::string& path) {
    char buffer[kLongestLink];
    ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0 || static_cast<std::size_t>(n) == sizeof buffer) return std::nullopt;
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

std::vector<std::string> OtherProcesses(const char* program) {
    std::vector<std::string> pids;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return pids;
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(proc)) {
        std::string pid = entry->d_name;
        if (pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        if (program != nullptr) {
            std::string name;
            std::getline(std::ifstream("/proc/" + pid + "/comm"), name);
            if (name != program) continue;
        }
        pids.push_back(pid);
    }
    closedir(proc);
    return pids;
}

std::optional<bool> HasOpen(const std::string& pid, const std::string& device) {
    std::string folder = "/proc/" + pid + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (fds == nullptr) {
        if (errno == ENOENT) return false;  // it has ended
        return std::nullopt;
    }
    bool has = false;
    while (const dirent* entry = readdir(fds)) {
        if (entry->d_name[0] == '.') continue;
        has = linkTarget(folder + "/" + entry->d_name) == device;
        if (has) break;
    }
    closedir(fds);
    return has;
}

}  // namespace ventrix
