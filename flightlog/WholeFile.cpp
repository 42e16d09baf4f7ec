// The one way this program gives a file its content: to a temporary first,
// then under its name in one step. Replacing an existing name takes a hidden
// link and a rename (linkat cannot replace); a kill between the two leaves
// that hidden link, which the next write of the name removes.
#include "flightlog/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "flightlog/FileDescriptor.h"
#include "flightlog/WholeFileNames.h"

namespace ventrix {

namespace {

constexpr int kNameAttempts = 100;

bool writeAll(int fd, std::string_view data) {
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

bool writePieces(int fd, const WholeFilePieces& pieces) {
    for (std::string piece; pieces(piece);) {
        if (!writeAll(fd, piece)) return false;
    }
    return true;
}

// The pieces of a file given whole.
WholeFilePieces onePiece(std::string_view data) {
    return [data, given = false](std::string& piece) mutable {
        if (given) return false;
        piece.assign(data);
        given = true;
        return true;
    };
}

// Writes, flushes and closes; false (errno set) on any failure.
bool storeAndClose(FileDescriptor& file, const WholeFilePieces& pieces) {
    bool ok = writePieces(file.get(), pieces) && ::fsync(file.get()) == 0;
    int saved = errno;
    if (::close(file.release()) != 0 && ok) return false;
    errno = saved;
    return ok;
}

std::string hiddenTemporaryName(const std::string& name, int attempt) {
    return HiddenTemporaryName(name, ::getpid(), attempt);
}

enum class Replace { Yes, No };

// Renames without replacing (EEXIST when name is taken); where the file system
// takes no such flag, a look first, which another process could outrun.
int renameNew(int dir, const char* from, const char* to) {
    if (::renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return -1;
    struct stat info {};
    if (::fstatat(dir, to, &info, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(dir, from, dir, to);
}

// Renames hidden to name in dir; on failure the hidden entry goes (errno kept).
bool renameInto(int dir, const std::string& hidden, const std::string& name,
                Replace replace = Replace::Yes) {
    int renamed = replace == Replace::Yes ? ::renameat(dir, hidden.c_str(), dir, name.c_str())
                                          : renameNew(dir, hidden.c_str(), name.c_str());
    if (renamed == 0) return true;
    int saved = errno;
    ::unlinkat(dir, hidden.c_str(), 0);
    errno = saved;
    return false;
}

// Links from (an open file's /proc entry, or an existing name) to a fresh
// hidden name for target, then renames that over target.
bool linkThenRename(int fromDir, const char* from, int flags, int dir, const std::string& target) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string hidden = hiddenTemporaryName(target, attempt);
        if (::linkat(fromDir, from, dir, hidden.c_str(), flags) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        return renameInto(dir, hidden, target);
    }
    errno = EEXIST;
    return false;
}

// Gives the unnamed file open as fd the name in dir, replacing a file of that
// name. Linking straight to the name fails when it exists.
bool linkUnnamed(int fd, int dir, const std::string& name) {
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
    return linkThenRename(AT_FDCWD, self.c_str(), AT_SYMLINK_FOLLOW, dir, name);
}

// A replaced file keeps its permissions: the new one takes the mode of the
// file whose name it gets.
void takeModeOf(int dir, const std::string& name, int fd) {
    struct stat info {};
    if (::fstatat(dir, name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode)) {
        ::fchmod(fd, info.st_mode & 07777);
    }
}

WholeFileStatus writeHidden(int dir, const std::string& name, const WholeFilePieces& pieces,
                            Replace replace = Replace::Yes) {
    std::string hidden;
    FileDescriptor file;
    for (int attempt = 0; attempt < kNameAttempts && file.get() < 0; ++attempt) {
        hidden = hiddenTemporaryName(name, attempt);
        file.reset(::openat(dir, hidden.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        if (file.get() < 0 && errno != EEXIST) return WholeFileStatus::CreateFailed;
    }
    if (file.get() < 0) return WholeFileStatus::CreateFailed;
    takeModeOf(dir, name, file.get());
    bool stored = false;
    try {
        stored = storeAndClose(file, pieces);
    } catch (...) {
        ::unlinkat(dir, hidden.c_str(), 0);
        throw;
    }
    if (!stored) {
        int saved = errno;
        ::unlinkat(dir, hidden.c_str(), 0);
        errno = saved;
        return WholeFileStatus::WriteFailed;
    }
    return renameInto(dir, hidden, name, replace) ? WholeFileStatus::Written
                                                  : WholeFileStatus::CreateFailed;
}

bool unnamedFilesUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

WholeFileStatus writeUnnamed(int dir, const std::string& name, std::string_view data) {
    // The unnamed file vanishes with the process if it ends half-way.
    FileDescriptor file(::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (unnamedFilesUnsupported(errno)) return writeHidden(dir, name, onePiece(data));
        return WholeFileStatus::CreateFailed;
    }
    takeModeOf(dir, name, file.get());
    if (!writeAll(file.get(), data) || ::fsync(file.get()) != 0) {
        return WholeFileStatus::WriteFailed;
    }
    if (linkUnnamed(file.get(), dir, name)) return WholeFileStatus::Written;
    // Without /proc an unnamed file cannot be given a name.
    if (errno == ENOENT) return writeHidden(dir, name, onePiece(data));
    return WholeFileStatus::CreateFailed;
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

std::vector<std::string> entriesOf(int dir) {
    std::vector<std::string> names;
    int fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return names;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return names;
    }
    while (dirent* entry = ::readdir(listing)) names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

std::string readWhole(int dir, const std::string& name, int& error) {
    FileDescriptor file(::openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    std::string bytes;
    error = file.get() < 0 ? errno : 0;
    char chunk[4096];
    while (error == 0) {
        ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == EMLINK; }

bool isRegularFile(int dir, const std::string& name) {
    struct stat info {};
    return ::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> regularFilesOf(int dir) {
    std::vector<std::string> files = entriesOf(dir);
    std::erase_if(files, [dir](const std::string& entry) { return !isRegularFile(dir, entry); });
    return files;
}

// Gives the bytes of name the new name backup, in one step: a second link, or
// where the file system has no hard links a whole copy. 0, or the errno
// (EEXIST when backup is taken).
int addBackup(int dir, const std::string& name, const std::string& backup) {
    if (::linkat(dir, name.c_str(), dir, backup.c_str(), 0) == 0) return 0;
    if (!noHardLinks(errno)) return errno;
    int error = 0;
    std::string bytes = readWhole(dir, name, error);
    if (error != 0) return error;
    RemoveStaleTemporaries(dir, backup);
    errno = 0;
    if (writeHidden(dir, backup, onePiece(bytes), Replace::No) == WholeFileStatus::Written)
        return 0;
    return errno != 0 ? errno : EIO;
}

// The result of a write that ended as status, with its errno.
WholeFileResult resultOf(WholeFileStatus status) {
    return {status, status == WholeFileStatus::Written ? 0 : (errno != 0 ? errno : EIO)};
}

WholeFileResult writeWithoutCleaning(int directory, const std::string& name, std::string_view data,
                                     TemporaryKind kind) {
    errno = 0;
    return resultOf(kind == TemporaryKind::Hidden ? writeHidden(directory, name, onePiece(data))
                                                  : writeUnnamed(directory, name, data));
}

}  // namespace

WholeFileResult WriteWholeFile(int directory, const std::string& name, std::string_view data,
                               TemporaryKind kind) {
    RemoveStaleTemporaries(directory, name);
    return writeWithoutCleaning(directory, name, data, kind);
}

// Piece by piece the bytes cannot be given again, which linking an unnamed
// file may need: the hidden temporary takes them.
WholeFileResult WriteWholeFilePiecesIn(const char* folder, const std::string& name,
                                       const WholeFilePieces& pieces) {
    FileDescriptor dir(folder ? ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD);
    if (dir.get() == -1) return {WholeFileStatus::CreateFailed, errno};
    RemoveStaleTemporaries(dir.get(), name);
    errno = 0;
    return resultOf(writeHidden(dir.get(), name, pieces));
}

WholeFileFolder::WholeFileFolder(const char* folder)
    : folder_(folder != nullptr ? folder : ""), current_(folder == nullptr) {}

WholeFileResult WholeFileFolder::Write(const std::string& name, std::string_view data) {
    FileDescriptor dir(current_ ? AT_FDCWD
                                : ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() == -1) return {WholeFileStatus::CreateFailed, errno};
    if (!listed_) {
        for (std::string& entry : entriesOf(dir.get())) {
            if (entry.starts_with('.') && entry.ends_with(".tmp")) {
                temporaries_.push_back(std::move(entry));
            }
        }
        std::sort(temporaries_.begin(), temporaries_.end());
        listed_ = true;
    }
    const std::string prefix = "." + name + ".";
    std::vector<std::string> ofName;
    for (auto at = std::lower_bound(temporaries_.begin(), temporaries_.end(), prefix);
         at != temporaries_.end() && at->starts_with(prefix); ++at) {
        ofName.push_back(*at);
    }
    RemoveStaleTemporariesAmong(dir.get(), name, ofName);
    return writeWithoutCleaning(dir.get(), name, data, TemporaryKind::Unnamed);
}

WholeFileResult WriteWholeFileIn(const char* folder, const std::string& name,
                                 std::string_view data) {
    if (folder == nullptr) return WriteWholeFile(AT_FDCWD, name, data);
    FileDescriptor dir(::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return {WholeFileStatus::CreateFailed, errno};
    return WriteWholeFile(dir.get(), name, data);
}

int KeepAsBackup(int directory, const std::string& name, std::string& backup) {
    backup.clear();
    struct stat info {};
    if (::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return 0;
        backup = BackupName(name, 1);
        return errno;
    }
    if (!S_ISREG(info.st_mode)) return 0;  // nothing a write could replace
    int number = NextBackupNumber(name, regularFilesOf(directory));
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, ++number) {
        backup = BackupName(name, number);
        int error = addBackup(directory, name, backup);
        // Another process may have made that backup meanwhile: the next number
        // then. Anything else at the name is in the way.
        if (error != EEXIST || !isRegularFile(directory, backup)) return error;
    }
    return EEXIST;
}

int KeepAsBackupIn(const char* folder, const std::string& name, std::string& backup) {
    backup.clear();
    FileDescriptor dir(folder ? ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD);
    if (dir.get() == -1) {
        backup = BackupName(name, 1);
        return errno;
    }
    return KeepAsBackup(dir.get(), name, backup);
}

int ProbeFolderForWriting(const std::string& folder) {
    const std::string path = folder.empty() ? "." : folder;
    FileDescriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return errno;
    FileDescriptor probe(::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (probe.get() >= 0) return 0;
    if (!unnamedFilesUnsupported(errno)) return errno;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string hidden = hiddenTemporaryName("probe", attempt);
        probe.reset(
            ::openat(dir.get(), hidden.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
        if (probe.get() >= 0) {
            ::unlinkat(dir.get(), hidden.c_str(), 0);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

void RemoveStaleTemporaries(int directory, const std::string& name) {
    RemoveStaleTemporariesAmong(directory, name, entriesOf(directory));
}

void RemoveStaleTemporariesAmong(int directory, const std::string& name,
                                 const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        auto owner = static_cast<pid_t>(HiddenTemporaryOwner(entry, name));
        if (owner != 0 && owner != ::getpid() && processGone(owner)) {
            ::unlinkat(directory, entry.c_str(), 0);
        }
    }
}

}  // namespace ventrix
