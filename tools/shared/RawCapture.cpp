#include "tools/shared/RawCapture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <string_view>

#include "flightlog/FileDescriptor.h"
#include "flightlog/FlightLog.h"
#include "flightlog/PathText.h"
#include "flightlog/WholeFile.h"

namespace ventrix {

#ifdef _WIN32
// Windows opens files in text mode unless told otherwise; the bytes must stay
// exactly as received. It has no sockets among files and no non-blocking open.
// The name goes to the system in UTF-16, as it is spelt.
namespace {
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
using IoCount = unsigned int;  // what read takes there
using FileInfo = struct _stat64;
bool isSocket(mode_t) { return false; }
int statOf(const std::string& path, FileInfo& info) {
    return ::_wstat64(ventrix::PathFromUtf8(path).c_str(), &info);
}
int statOf(int fd, FileInfo& info) { return ::_fstat64(fd, &info); }
int openForReading(const std::string& path) {
    return ::_wopen(ventrix::PathFromUtf8(path).c_str(), kReadFlags);
}
}  // namespace
#else
namespace {
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
using IoCount = std::size_t;
using FileInfo = struct stat;
bool isSocket(mode_t mode) { return S_ISSOCK(mode); }
int statOf(const std::string& path, FileInfo& info) { return ::stat(path.c_str(), &info); }
int statOf(int fd, FileInfo& info) { return ::fstat(fd, &info); }
int openForReading(const std::string& path) { return ::open(path.c_str(), kReadFlags); }
}  // namespace
#endif

namespace {

FileKind kindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Pipe;
    if (isSocket(mode)) return FileKind::Socket;
    return FileKind::Device;
}

// At most 1 GiB per call, which every system's read takes.
IoCount ioCount(std::size_t size) {
    return static_cast<IoCount>(std::min<std::size_t>(size, 1u << 30));
}

ssize_t readSome(int fd, char* data, std::size_t size) {
    ssize_t n;
    do {
        n = ::read(fd, data, ioCount(size));
    } while (n < 0 && errno == EINTR);
    return n;
}

}  // namespace

RawSaveResult SaveRawCapture(const std::string& path, const std::vector<char>& bytes,
                             bool keepBackup) {
    RawSaveResult result;
    if (keepBackup) {
        result.error = KeepAsBackupAt(path, result.backup);
        result.backupFailed = result.error != 0;
        if (result.backupFailed) return result;
    }
    result.error = WriteWholeFileAt(path, std::string_view(bytes.data(), bytes.size())).error;
    return result;
}

RawTargetProblem CheckRawTarget(const std::string& path, const std::string& outputDirectory) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target = ventrix::PathFromUtf8(path);
    if (!target.has_filename() || fs::is_directory(target, error)) return RawTargetProblem::Folder;
    // Case aside, as Windows and FAT folders do not tell "X.KML" from "x.kml",
    // and as the name is stored.
    const ventrix::PathParts parts = ventrix::SplitPath(path);
    std::string name(ventrix::StoredName(parts.name));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!name.ends_with(kKmlExtension)) return RawTargetProblem::None;
    // The folders themselves compared (device and inode; on Windows volume
    // and file index), so that a link or another spelling counts.
    const fs::path folder = ventrix::PathFromUtf8(parts.folder.empty() ? "." : parts.folder);
    const fs::path output = ventrix::PathFromUtf8(outputDirectory.empty() ? "." : outputDirectory);
    if (fs::equivalent(folder, output, error)) return RawTargetProblem::MayBeTheKml;
    return RawTargetProblem::None;
}

RawCapture LoadRawCapture(const std::string& path, std::size_t limit) {
    RawCapture capture;
    // Looked at before opening: opening a FIFO waits for a writer, and a
    // device may do things when opened.
    FileInfo info{};
    if (statOf(path, info) != 0) {
        capture.error = errno;
        return capture;
    }
    capture.kind = kindOf(info.st_mode);
    if (capture.kind != FileKind::Regular) return capture;
    FileDescriptor file(openForReading(path));
    if (file.get() < 0 || statOf(file.get(), info) != 0) {
        capture.error = errno;
        return capture;
    }
    capture.kind = kindOf(info.st_mode);
    if (capture.kind != FileKind::Regular) return capture;
    capture.fileSize = static_cast<std::size_t>(info.st_size);
    // One byte beyond the limit tells whether the file is longer. The buffer
    // starts at the file's size (a large limit costs nothing for a small
    // file) and grows, up to that byte, should the file have grown since.
    const std::size_t most = limit + 1;
    capture.bytes.resize(std::min(most, capture.fileSize + 1));
    std::size_t got = 0;
    while (got < most) {
        if (got == capture.bytes.size()) {
            capture.bytes.resize(std::min(most, capture.bytes.size() * 2));
        }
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
    return capture;
}

}  // namespace ventrix
