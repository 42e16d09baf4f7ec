#include "tests/support/LockFiles.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace ventrix {

namespace {

constexpr char kLockFolderVariable[] = "VENTRIX_LOCK_DIR";

}  // namespace

TestLockFolder::TestLockFolder() {
    const char* previous = std::getenv(kLockFolderVariable);
    hadPrevious_ = previous != nullptr;
    if (previous) previous_ = previous;
    setenv(kLockFolderVariable, folder_.path().c_str(), 1);
}

TestLockFolder::~TestLockFolder() {
    if (hadPrevious_) {
        setenv(kLockFolderVariable, previous_.c_str(), 1);
    } else {
        unsetenv(kLockFolderVariable);
    }
}

std::string TestLockFolder::fileFor(const std::string& device) const {
    std::string name = device.substr(std::string("/dev/").size());
    std::replace(name.begin(), name.end(), '/', '_');
    return path() + "/LCK.." + name;
}

std::vector<std::string> TestLockFolder::files() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path(), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string LockText(pid_t pid) {
    char text[32];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    return text;
}

pid_t EndedProcessId() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    if (child > 0) waitpid(child, nullptr, 0);
    return child;
}

ExclusiveHolder::ExclusiveHolder(const std::string& device) {
    fd_ = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ok_ = fd_ >= 0 && ioctl(fd_, TIOCEXCL) == 0;
}

ExclusiveHolder::~ExclusiveHolder() {
    if (fd_ >= 0) close(fd_);
}

void ExclusiveHolder::release() {
    if (fd_ >= 0) ioctl(fd_, TIOCNXCL);
}

bool IsExclusive(const std::string& device) {
    int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EBUSY;
    int exclusive = 0;
    bool is = ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    close(fd);
    return is;
}

}  // namespace ventrix
