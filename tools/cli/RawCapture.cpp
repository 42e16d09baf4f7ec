#include "tools/cli/RawCapture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#ifdef _WIN32
// Windows opens files in text mode unless told otherwise; the bytes must stay
// exactly as received. A rename there never replaces a file, so the capture
// takes its name with std::filesystem, which does.
#include <io.h>

#include <filesystem>
#include <system_error>

namespace {
constexpr int kOpenFlags = O_BINARY | O_NOINHERIT;
using IoCount = unsigned int;  // what read and write take there
int fsync(int fd) { return ::_commit(fd); }
int renameOver(const char* from, const char* to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (!error) return 0;
    errno = error.default_error_condition().value();
    return -1;
}
}  // namespace
#else
namespace {
constexpr int kOpenFlags = O_CLOEXEC;
using IoCount = std::size_t;
int renameOver(const char* from, const char* to) { return ::rename(from, to); }
}  // namespace
#endif

namespace {

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the result (a late write error shows here).
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// At most 1 GiB per call, which every system's read and write take.
IoCount ioCount(std::size_t size) {
    return static_cast<IoCount>(std::min<std::size_t>(size, 1u << 30));
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, ioCount(size));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string temporaryBeside(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + ".tmp";
}

ssize_t readSome(int fd, char* data, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, data, ioCount(size));
    } while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace

int SaveRawCapture(const std::string& path, const std::vector<char>& bytes) {
    const std::string temporary = temporaryBeside(path);
    Descriptor file(::open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | kOpenFlags, 0666));
    if (file.get() < 0) return errno;
    bool stored = writeAll(file.get(), bytes.data(), bytes.size()) && fsync(file.get()) == 0;
    int error = errno;
    if (!file.close() && stored) {
        stored = false;
        error = errno;
    }
    if (stored && renameOver(temporary.c_str(), path.c_str()) == 0) return 0;
    if (stored) error = errno;
    ::unlink(temporary.c_str());
    return error != 0 ? error : EIO;
}

RawCapture LoadRawCapture(const std::string& path, std::size_t limit) {
    RawCapture capture;
    Descriptor file(::open(path.c_str(), O_RDONLY | kOpenFlags));
    if (file.get() < 0) {
        capture.error = errno;
        return capture;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        capture.error = EISDIR;
        return capture;
    }
    if (S_ISREG(info.st_mode)) capture.fileSize = static_cast<std::size_t>(info.st_size);
    // One byte beyond the limit tells whether the file is longer.
    capture.bytes.resize(limit + 1);
    std::size_t got = 0;
    while (got < capture.bytes.size()) {
        ssize_t n = readSome(file.get(), capture.bytes.data() + got, capture.bytes.size() - got);
        if (n < 0) {
            capture.error = errno;
            capture.bytes.clear();
            return capture;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    capture.truncated = got > limit;
    capture.bytes.resize(got > limit ? limit : got);
    if (!S_ISREG(info.st_mode)) capture.fileSize = got;
    return capture;
}
