// UUCP-style lock files, the way serial programs on Linux announce that they
// use a port: LCK..NAME in the lock folder, where NAME is the device's path
// below /dev with each '/' replaced by '_' (LCK..ttyUSB0, LCK..pts_3), holding
// the owner's process id as ten characters and a line feed.
//
// A lock file whose process is alive means the port is in use; one whose
// process is gone is stale and removed. Where the lock folder cannot be
// written, a port is used without a lock file: that never makes an open fail.
//
// Windows keeps none: its exclusive open is the lock there (win32/), so
// LockFilePath and FindLockHolder find nothing.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace ventrix {

// The lock folder: $VENTRIX_LOCK_DIR when set (for tests), else /run/lock.
std::string LockFolder();

// The lock file of device, links followed; nothing for a device that is not
// below /dev (no other program would look for its lock file).
std::optional<std::string> LockFilePath(const std::string& device);

// What stands under a lock file's name. Only a regular file is a lock file;
// anything else planted there counts as held, for the user to remove.
enum class LockFileKind { Text, Unreadable, SymbolicLink, Folder, Special };

struct LockHolder {
    std::string lockFile;
    pid_t pid = 0;  // 0: the file names no process that can be read
    LockFileKind kind = LockFileKind::Text;
};

// The holder of device's lock file when it is another process that is alive,
// or a file that names no process at all (as a program writing it leaves it
// for a moment). Looks only: nothing is removed.
std::optional<LockHolder> FindLockHolder(const std::string& device);

// Notes a lock file this process took (held) or gave up. A program that ends
// with std::quick_exit while a port is open (the window closed during a
// download) removes the files still noted, so none is left naming a dead process.
void KeepHeldLock(const std::string& path, bool held);

// device's lock file when it names another process that has ended and is
// still there after this process opened the port: the user may not remove it
// (another user's, in a sticky lock folder), so the port went unlocked.
std::optional<LockHolder> FindStaleLockFile(const std::string& device);

// For tests: seam, when set, is called with the lock file's path after a
// stale lock file was judged stale and before it is removed, so that a test
// can take the lock in between.
void SetStaleLockSeam(std::function<void(const std::string& lockFile)> seam);

// The lock file this process keeps for one port while it holds it; removed
// when the object goes.
class PortLockFile {
  public:
    PortLockFile() = default;
    ~PortLockFile() { release(); }
    PortLockFile(const PortLockFile&) = delete;
    PortLockFile& operator=(const PortLockFile&) = delete;

    // Takes device's lock file, removing a stale one first. False when a
    // holder has it (FindLockHolder says who); true also when no file could
    // be made, as the port is then used without one.
    bool take(const std::string& device);
    // Removes the file, if it is still ours.
    void release();

    // The file taken, empty when none is kept.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace ventrix
