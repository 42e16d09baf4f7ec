// Lock files under test: a lock folder of the test's own, the files other
// serial programs leave in it, and a device made exclusive by another program.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/serial/PortLockFile.h"
#include "tests/support/PseudoTerminal.h"

namespace ventrix {

// VENTRIX_LOCK_DIR points at a fresh folder for one test, and programs the
// test starts inherit it. Set it up before any thread starts; the previous
// value comes back at the end.
class TestLockFolder {
  public:
    TestLockFolder();
    ~TestLockFolder();
    TestLockFolder(const TestLockFolder&) = delete;
    TestLockFolder& operator=(const TestLockFolder&) = delete;

    const std::string& path() const { return folder_.path(); }
    // The lock file of device, a path below /dev: LCK.. and the rest of the
    // path with each '/' as '_'.
    std::string fileFor(const std::string& device) const;
    // The names of the files the folder holds, sorted.
    std::vector<std::string> files() const;

  private:
    TempDir folder_;
    bool hadPrevious_ = false;
    std::string previous_;
};

// A lock file's text as serial programs write it: the process id in ten
// characters, then a line feed.
std::string LockText(pid_t pid);

// The id of a process that has ended: what a stale lock file names.
pid_t EndedProcessId();

// A descriptor of the test's own on device made exclusive (TIOCEXCL), as
// another program holds a port; it ends without clearing that.
class ExclusiveHolder {
  public:
    explicit ExclusiveHolder(const std::string& device);
    ~ExclusiveHolder();
    ExclusiveHolder(const ExclusiveHolder&) = delete;
    ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;
    bool ok() const { return ok_; }
    // Clears the exclusive use, as the other program does when it is done.
    void release();

  private:
    int fd_ = -1;
    bool ok_ = false;
};

// True when device is exclusive to some descriptor (TIOCGEXCL).
bool IsExclusive(const std::string& device);

// While it lives, what calls seam with the lock file's path between the
// reading of a stale lock file and its removal, so that a test can act as
// another program that takes the port at that moment. Needs ventrix_serial.
class BetweenStaleReadAndRemoval {
  public:
    explicit BetweenStaleReadAndRemoval(std::function<void(const std::string&)> seam) {
        ventrix::SetStaleLockSeam(std::move(seam));
    }
    ~BetweenStaleReadAndRemoval() { ventrix::SetStaleLockSeam(nullptr); }
    BetweenStaleReadAndRemoval(const BetweenStaleReadAndRemoval&) = delete;
    BetweenStaleReadAndRemoval& operator=(const BetweenStaleReadAndRemoval&) = delete;
};

}  // namespace ventrix
