// The owner of an open file descriptor: it closes the descriptor once, when it
// goes or is given another. A negative one (none, or AT_FDCWD) is never closed.
#pragma once

#include <unistd.h>

#include <utility>

namespace ventrix {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { closeHeld(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        closeHeld();
        fd_ = fd;
    }

  private:
    void closeHeld() {
        if (fd_ >= 0) ::close(fd_);
    }

    int fd_;
};

}  // namespace ventrix
