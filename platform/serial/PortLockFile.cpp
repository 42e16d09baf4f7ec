#include "platform/serial/PortLockFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <utility>

namespace ventrix {

namespace {

constexpr char kLockFolderVariable[] = "VENTRIX_LOCK_DIR";
constexpr char kDefaultLockFolder[] = "/run/lock";
constexpr std::string_view kDeviceFolder = "/dev/";
constexpr char kLockPrefix[] = "LCK..";
// The ten-character process id and its line feed; what follows the id in
// other programs' files (a program or user name) is not needed.
constexpr char kLockFormat[] = "%10d\n";
constexpr std::size_t kLongestLockText = 128;
// A stale file is removed and the link tried again; one that is back each
// time belongs to a program that keeps making it, and the port goes unlocked.
constexpr int kTakeAttempts = 3;

enum class LockState { Missing, Stale, Held };

struct LockReading {
    LockState state = LockState::Missing;
    pid_t pid = 0;
    LockFileKind kind = LockFileKind::Text;
    dev_t device = 0;  // which file was read, so that a removal takes only that one
    ino_t inode = 0;
};

std::function<void(const std::string&)>& staleLockSeam() {
    static std::function<void(const std::string&)> seam;
    return seam;
}

LockFileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return LockFileKind::Text;
    if (S_ISLNK(mode)) return LockFileKind::SymbolicLink;
    if (S_ISDIR(mode)) return LockFileKind::Folder;
    return LockFileKind::Special;
}

// What stands at path when it is not a file that can be read.
LockFileKind kindAt(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return LockFileKind::Unreadable;
    LockFileKind kind = kindOf(info.st_mode);
    return kind == LockFileKind::Text ? LockFileKind::Unreadable : kind;
}

// The process id at the start of a lock file's text, after optional blanks;
// 0 when there is none.
pid_t pidInText(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return 0;
    long long pid = 0;
    std::size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && pid <= INT_MAX; ++at) {
        pid = pid * 10 + (text[at] - '0');
        ++digits;
    }
    bool ended = at == text.size() || text[at] == '\n' || text[at] == ' ';
    return digits > 0 && ended && pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

bool processAlive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// What the lock file at path says. A file that cannot be read, or names no
// process, counts as held: another program may be writing it right now. Our
// own process id is stale: a handle of this process is closed (another one
// would have stopped this open at the device's flock), so the file was left
// by an earlier process that had our id.
LockReading readLock(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return {};
    if (fd < 0) return {LockState::Held, 0, kindAt(path)};
    char text[kLongestLockText];
    struct stat info {};
    ssize_t size = -1;
    LockReading reading{LockState::Held, 0, LockFileKind::Unreadable};
    if (fstat(fd, &info) == 0) {
        reading = {LockState::Held, 0, kindOf(info.st_mode), info.st_dev, info.st_ino};
        if (reading.kind == LockFileKind::Text) size = read(fd, text, sizeof text);
    }
    close(fd);
    reading.pid = size > 0 ? pidInText({text, static_cast<std::size_t>(size)}) : 0;
    if (reading.pid == 0) return reading;
    if (reading.pid == getpid() || !processAlive(reading.pid)) reading.state = LockState::Stale;
    return reading;
}

bool sameFile(const LockReading& a, const LockReading& b) {
    return a.pid == b.pid && a.device == b.device && a.inode == b.inode;
}

// Removes the stale lock file at path that judged read, and nothing else.
// Another program may take the port between that reading and the removal, by
// putting its own file under the name: so the file is first renamed aside to
// a name of this process's own, checked to be the one judged, and only then
// deleted; anything else is put back (never over a file made meanwhile). 0,
// or the errno of the failure (EPERM: another user's file in a sticky folder).
int removeStale(const std::string& path, const LockReading& judged) {
    if (staleLockSeam()) staleLockSeam()(path);
    const std::string aside = path + ".stale." + std::to_string(getpid());
    if (rename(path.c_str(), aside.c_str()) != 0) return errno == ENOENT ? 0 : errno;
    LockReading moved = readLock(aside);
    if (moved.state != LockState::Stale || !sameFile(moved, judged)) {
        // When a newer file holds the name, the port is held by its maker.
        (void)!link(aside.c_str(), path.c_str());
    }
    unlink(aside.c_str());
    return 0;
}

// Makes path hold this process's id in one step: the text goes into an
// unnamed file in the lock folder, which is then linked under its name (never
// over an existing file), so nobody reads a half-written lock and a kill
// leaves nothing behind. 0, or the errno of the failure.
int linkNewLock(const std::string& path) {
    std::string folder = path.substr(0, path.rfind('/'));
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    char text[16];
    int size = std::snprintf(text, sizeof text, kLockFormat, static_cast<int>(getpid()));
    int error = 0;
    if (write(fd, text, static_cast<std::size_t>(size)) != size) {
        error = errno != 0 ? errno : EIO;
    } else {
        // Readable by everyone whatever the umask, so other programs can read the id.
        fchmod(fd, 0644);
        std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
            error = errno;
    }
    close(fd);
    return error;
}

}  // namespace

std::string LockFolder() {
    const char* folder = std::getenv(kLockFolderVariable);
    return folder != nullptr && folder[0] != '\0' ? folder : kDefaultLockFolder;
}

std::optional<std::string> LockFilePath(const std::string& device) {
    char resolved[PATH_MAX];
    if (realpath(device.c_str(), resolved) == nullptr) return std::nullopt;
    std::string_view path(resolved);
    if (!path.starts_with(kDeviceFolder) || path.size() == kDeviceFolder.size())
        return std::nullopt;
    std::string name(path.substr(kDeviceFolder.size()));
    std::replace(name.begin(), name.end(), '/', '_');
    return LockFolder() + "/" + kLockPrefix + name;
}

std::optional<LockHolder> FindLockHolder(const std::string& device) {
    std::optional<std::string> path = LockFilePath(device);
    if (!path) return std::nullopt;
    LockReading lock = readLock(*path);
    if (lock.state != LockState::Held) return std::nullopt;
    return LockHolder{*path, lock.pid, lock.kind};
}

std::optional<LockHolder> FindStaleLockFile(const std::string& device) {
    std::optional<std::string> path = LockFilePath(device);
    if (!path) return std::nullopt;
    LockReading lock = readLock(*path);
    if (lock.state != LockState::Stale || lock.pid == getpid()) return std::nullopt;
    return LockHolder{*path, lock.pid, lock.kind};
}

void SetStaleLockSeam(std::function<void(const std::string& lockFile)> seam) {
    staleLockSeam() = std::move(seam);
}

bool PortLockFile::take(const std::string& device) {
    release();
    std::optional<std::string> path = LockFilePath(device);
    if (!path) return true;
    for (int attempt = 0; attempt < kTakeAttempts; ++attempt) {
        int error = linkNewLock(*path);
        if (error == 0) {
            path_ = *path;
            KeepHeldLock(path_, true);
            return true;
        }
        // The folder cannot be written (or holds no such files): go on without.
        if (error != EEXIST) return true;
        LockReading lock = readLock(*path);
        if (lock.state == LockState::Held) return false;
        if (lock.state == LockState::Stale && removeStale(*path, lock) != 0) return true;
    }
    return true;
}

void PortLockFile::release() {
    if (path_.empty()) return;
    if (readLock(path_).pid == getpid()) unlink(path_.c_str());
    KeepHeldLock(path_, false);
    path_.clear();
}

namespace {

std::mutex heldMutex;
std::set<std::string> heldLocks;

// At a quick exit, with a job still holding its port on another thread.
void removeHeldLocks() {
    std::lock_guard lock(heldMutex);
    for (const std::string& path : heldLocks) {
        if (readLock(path).pid == getpid()) unlink(path.c_str());
    }
}

}  // namespace

void KeepHeldLock(const std::string& path, bool held) {
    static const bool registered = std::at_quick_exit(removeHeldLocks) == 0;
    (void)registered;
    std::lock_guard lock(heldMutex);
    if (held) {
        heldLocks.insert(path);
    } else {
        heldLocks.erase(path);
    }
}

}  // namespace ventrix
