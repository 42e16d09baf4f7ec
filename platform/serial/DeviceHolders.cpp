// Reading /proc for FindDeviceHolders: each process's name, parent and the
// character devices among its open files. What this user may not see is left
// out, never guessed.
#include "platform/serial/DeviceHolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace ventrix {

namespace {

// The pseudo-terminal multiplexer that hands out master sides (/dev/ptmx).
constexpr unsigned kMultiplexerMajor = 5;
constexpr unsigned kMultiplexerMinor = 2;

thread_local std::optional<std::vector<ProcessFiles>>* snapshot = nullptr;

std::string firstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The parent's id from /proc/PID/stat, whose second field (the name in
// parentheses) may itself hold blanks and parentheses.
int parentOf(const std::string& processDir) {
    const std::string stat = firstLine(processDir + "/stat");
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 1));
    std::string state;
    int parent = 0;
    fields >> state >> parent;
    return parent;
}

// The number fdinfo gives a master side of a pseudo-terminal, or nothing.
std::optional<unsigned> terminalIndex(const std::string& processDir, const char* fd) {
    std::ifstream in(processDir + "/fdinfo/" + fd);
    constexpr std::string_view kKey = "tty-index:";
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(kKey)) return std::strtoul(line.c_str() + kKey.size(), nullptr, 10);
    }
    return std::nullopt;
}

void readOpenFiles(const std::string& processDir, ProcessFiles& process) {
    const std::string fdDir = processDir + "/fd";
    DIR* dir = opendir(fdDir.c_str());
    if (dir == nullptr) return;  // another user's process, or gone meanwhile
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        struct stat info {};
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISCHR(info.st_mode)) continue;
        process.devices.push_back(info.st_rdev);
        if (major(info.st_rdev) == kMultiplexerMajor && minor(info.st_rdev) == kMultiplexerMinor) {
            if (auto index = terminalIndex(processDir, entry->d_name)) {
                process.terminalMasters.push_back(*index);
            }
        }
    }
    closedir(dir);
}

const std::vector<ProcessFiles>& processesNow(std::optional<std::vector<ProcessFiles>>& fresh) {
    std::optional<std::vector<ProcessFiles>>& processes = snapshot != nullptr ? *snapshot : fresh;
    if (!processes) processes = ReadProcesses();
    return *processes;
}

}  // namespace

std::vector<ProcessFiles> ReadProcesses(const std::string& procRoot) {
    std::vector<ProcessFiles> processes;
    DIR* dir = opendir(procRoot.c_str());
    if (dir == nullptr) return processes;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        const std::string processDir = procRoot + "/" + entry->d_name;
        ProcessFiles process;
        process.pid = static_cast<int>(pid);
        process.parent = parentOf(processDir);
        process.program = firstLine(processDir + "/comm");
        readOpenFiles(processDir, process);
        processes.push_back(std::move(process));
    }
    closedir(dir);
    return processes;
}

std::vector<DeviceHolder> FindDeviceHolders(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return {};
    std::optional<std::vector<ProcessFiles>> fresh;
    return HoldersOf(processesNow(fresh), info.st_rdev, static_cast<int>(getpid()));
}

HolderSnapshot::HolderSnapshot() {
    if (snapshot != nullptr) return;
    snapshot = new std::optional<std::vector<ProcessFiles>>;
    owns_ = true;
}

HolderSnapshot::~HolderSnapshot() {
    if (!owns_) return;
    delete snapshot;
    snapshot = nullptr;
}

}  // namespace ventrix
