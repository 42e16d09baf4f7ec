// The document written to an unnamed (or hidden) temporary file in the target
// directory and given its name only once every byte is written and flushed, so
// no partial document ever stands under the name.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <utility>

#include "flightlog/KmlStore.h"

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes, flushes and closes; false (errno set) on any failure.
bool storeAndClose(FileDescriptor& file, const std::string& data) {
    bool ok = writeAll(file.get(), data) && ::fsync(file.get()) == 0;
    int saved = errno;
    if (::close(file.release()) != 0 && ok) return false;
    errno = saved;
    return ok;
}

std::string hiddenTemporaryName(const std::string& fileName, int attempt) {
    return "." + fileName + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) +
           ".tmp";
}

// Gives the unnamed file open as fd the name fileName in dir, replacing a file of
// that name. Linking straight to the name fails when it exists; then a hidden
// name is linked and renamed over it.
bool linkUnnamed(int fd, int dir, const std::string& fileName) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dir, fileName.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST) return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string hidden = hiddenTemporaryName(fileName, attempt);
        if (::linkat(AT_FDCWD, self.c_str(), dir, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (::renameat(dir, hidden.c_str(), dir, fileName.c_str()) == 0) return true;
        int saved = errno;
        ::unlinkat(dir, hidden.c_str(), 0);
        errno = saved;
        return false;
    }
    errno = EEXIST;
    return false;
}

// For file systems without unnamed files: a hidden name, renamed when complete.
KmlWriteStatus writeHidden(int dir, const std::string& fileName, const std::string& data) {
    std::string hidden;
    FileDescriptor file;
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
        hidden = hiddenTemporaryName(fileName, attempt);
        file.reset(::openat(dir, hidden.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (file.get() < 0 && errno != EEXIST) return KmlWriteStatus::CreateFailed;
    }
    if (file.get() < 0) return KmlWriteStatus::CreateFailed;
    bool stored = storeAndClose(file, data);
    if (stored && ::renameat(dir, hidden.c_str(), dir, fileName.c_str()) == 0) {
        return KmlWriteStatus::Written;
    }
    int saved = errno;
    ::unlinkat(dir, hidden.c_str(), 0);
    errno = saved;
    return stored ? KmlWriteStatus::CreateFailed : KmlWriteStatus::WriteFailed;
}

bool unnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

KmlWriteStatus writeUnnamed(int dir, const std::string& fileName, const std::string& data) {
    // The data is complete before the file gets a name; the unnamed file vanishes
    // with the process if it ends half-way.
    FileDescriptor file(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (unnamedFilesUnsupported(errno)) return writeHidden(dir, fileName, data);
        return KmlWriteStatus::CreateFailed;
    }
    if (!writeAll(file.get(), data) || ::fsync(file.get()) != 0) return KmlWriteStatus::WriteFailed;
    if (linkUnnamed(file.get(), dir, fileName)) return KmlWriteStatus::Written;
    // Without /proc an unnamed file cannot be given a name.
    if (errno == ENOENT) return writeHidden(dir, fileName, data);
    return KmlWriteStatus::CreateFailed;
}

}  // namespace

KmlWriteStatus StoreKmlDocument(const char* directory, const std::string& fileName,
                                const std::string& document, int& error) {
    FileDescriptor dirHandle(directory ? ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                       : -1);
    if (directory != nullptr && dirHandle.get() < 0) {
        error = errno;
        return KmlWriteStatus::CreateFailed;
    }
    int dir = directory ? dirHandle.get() : AT_FDCWD;
    errno = 0;
    KmlWriteStatus status = writeUnnamed(dir, fileName, document);
    error = status == KmlWriteStatus::Written ? 0 : errno;
    return status;
}
