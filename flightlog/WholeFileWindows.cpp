// The whole-file writer on Windows: a hidden temporary beside the target,
// opened in binary mode so the bytes stay as they are, flushed to disk, then
// renamed over the target. std::filesystem::rename is MoveFileEx with
// MOVEFILE_REPLACE_EXISTING there, and never replaces a folder. Folders and
// names are UTF-8 and go to the system in UTF-16 (the C library's _w calls),
// so that a name beyond the ANSI code page is written as it is spelt.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "flightlog/PathText.h"
#include "flightlog/WholeFile.h"
#include "flightlog/WholeFileNames.h"

namespace ventrix {

namespace {

constexpr int kNameAttempts = 100;
constexpr int kCreateFlags = _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT;
constexpr int kReadFlags = _O_RDONLY | _O_BINARY | _O_NOINHERIT;
constexpr unsigned kChunk = 1u << 30;  // at most what one _write takes

std::string inFolder(const char* folder, const std::string& name) {
    return folder == nullptr ? name : ventrix::JoinPath(folder, name);
}

// path as the system's wide calls take it.
std::wstring wide(const std::string& path) { return PathFromUtf8(path).wstring(); }

// A fresh hidden temporary for target, open for writing; -1 (errno set) when
// none could be made.
int createHidden(const char* folder, const std::string& name, std::string& hidden) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        hidden = inFolder(folder, HiddenTemporaryName(name, ::_getpid(), attempt));
        int fd = ::_wopen(wide(hidden).c_str(), kCreateFlags, _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        unsigned count = data.size() < kChunk ? static_cast<unsigned>(data.size()) : kChunk;
        int n = ::_write(fd, data.data(), count);
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes, flushes and closes; false (errno set) on any failure.
bool storeAndClose(int fd, std::string_view data) {
    bool ok = writeAll(fd, data) && ::_commit(fd) == 0;
    int saved = errno;
    if (::_close(fd) != 0 && ok) return false;
    errno = saved;
    return ok;
}

int errnoOf(const std::error_code& code) {
    int value = code.default_error_condition().value();
    return value != 0 ? value : EIO;
}

bool isRegularFile(const std::string& path) {
    struct _stat64 info {};
    return ::_wstat64(wide(path).c_str(), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
}

// The whole file at path; error is the errno of a failure.
std::string readWhole(const std::string& path, int& error) {
    std::string bytes;
    int fd = ::_wopen(wide(path).c_str(), kReadFlags);
    error = fd < 0 ? errno : 0;
    char chunk[4096];
    while (error == 0) {
        int n = ::_read(fd, chunk, sizeof chunk);
        if (n < 0) error = errno;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    if (fd >= 0) ::_close(fd);
    return bytes;
}

std::vector<std::string> regularFilesIn(const char* folder) {
    std::vector<std::string> files;
    std::error_code error;
    const std::filesystem::path listed = ventrix::PathFromUtf8(folder ? folder : ".");
    for (const auto& entry : std::filesystem::directory_iterator(listed, error)) {
        std::error_code kind;
        if (!entry.is_regular_file(kind)) continue;
        files.push_back(ventrix::Utf8OfPath(entry.path().filename()));
    }
    return files;
}

// Stores data as the new file name in folder, never replacing one: the C
// library's rename does not replace. 0, or the errno (EEXIST when name is taken).
int storeNew(const char* folder, const std::string& name, std::string_view data) {
    std::string hidden;
    int fd = createHidden(folder, name, hidden);
    if (fd < 0) return errno;
    int error = 0;
    if (!storeAndClose(fd, data)) error = errno != 0 ? errno : EIO;
    const std::string target = inFolder(folder, name);
    if (error == 0 && ::_wrename(wide(hidden).c_str(), wide(target).c_str()) != 0) {
        error = errno != 0 ? errno : EIO;
        struct _stat64 info {};
        if (::_wstat64(wide(target).c_str(), &info) == 0) error = EEXIST;
    }
    if (error != 0) ::_wunlink(wide(hidden).c_str());
    return error;
}

}  // namespace

WholeFileResult WriteWholeFileIn(const char* folder, const std::string& name,
                                 std::string_view data) {
    std::string hidden;
    int fd = createHidden(folder, name, hidden);
    if (fd < 0) return {WholeFileStatus::CreateFailed, errno};
    if (!storeAndClose(fd, data)) {
        int saved = errno != 0 ? errno : EIO;
        ::_wunlink(wide(hidden).c_str());
        return {WholeFileStatus::WriteFailed, saved};
    }
    std::error_code renamed;
    std::filesystem::rename(ventrix::PathFromUtf8(hidden),
                            ventrix::PathFromUtf8(inFolder(folder, name)), renamed);
    if (!renamed) return {WholeFileStatus::Written, 0};
    ::_wunlink(wide(hidden).c_str());
    return {WholeFileStatus::CreateFailed, errnoOf(renamed)};
}

WholeFileResult WriteWholeFilePiecesIn(const char* folder, const std::string& name,
                                       const WholeFilePieces& pieces) {
    std::string data;
    for (std::string piece; pieces(piece);) data += piece;
    return WriteWholeFileIn(folder, name, data);
}

WholeFileFolder::WholeFileFolder(const char* folder)
    : folder_(folder != nullptr ? folder : ""), current_(folder == nullptr) {}

// Windows leaves no stale temporary to look for.
WholeFileResult WholeFileFolder::Write(const std::string& name, std::string_view data) {
    return WriteWholeFileIn(current_ ? nullptr : folder_.c_str(), name, data);
}

// Windows' hard links need NTFS: a backup is a whole-file copy.
int KeepAsBackupIn(const char* folder, const std::string& name, std::string& backup) {
    backup.clear();
    const std::string path = inFolder(folder, name);
    if (!isRegularFile(path)) return 0;  // nothing a write could replace
    int error = 0;
    std::string bytes = readWhole(path, error);
    if (error != 0) {
        backup = BackupName(name, 1);
        return error;
    }
    int number = NextBackupNumber(name, regularFilesIn(folder));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++number) {
        backup = BackupName(name, number);
        error = storeNew(folder, backup, bytes);
        // Another process may have made that backup meanwhile: the next number
        // then. Anything else at the name is in the way.
        if (error != EEXIST || !isRegularFile(inFolder(folder, backup))) return error;
    }
    return EEXIST;
}

int ProbeFolderForWriting(const std::string& folder) {
    std::string hidden;
    int fd = createHidden(folder.empty() ? nullptr : folder.c_str(), "probe", hidden);
    if (fd < 0) return errno;
    ::_close(fd);
    ::_wunlink(wide(hidden).c_str());
    return 0;
}

}  // namespace ventrix
