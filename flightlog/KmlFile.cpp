// Stores the KML document under "<header text>.kml". The name must be a plain
// file name in the target directory; the whole-file writer gives it the
// document only once every byte is written and flushed.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "flightlog/FlightLog.h"
#include "flightlog/WholeFile.h"

namespace {

constexpr std::string_view kExtension = ".kml";
constexpr std::string_view kReservedCharacters = "<>:\"/\\|?*";

// A stem that Windows accepts as a file name in a folder: no control
// characters, none of its reserved characters, not "." or "..".
bool isPlainFileName(std::string_view stem) {
    if (stem == "." || stem == "..") return false;
    for (char c : stem) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || kReservedCharacters.find(c) != std::string_view::npos) return false;
    }
    return true;
}

// The target folder, open for the writer; closed with the object.
class FolderHandle {
  public:
    explicit FolderHandle(const char* directory)
        : fd_(directory ? ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD) {}
    ~FolderHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    bool ok() const { return fd_ != -1; }
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

KmlWriteResult WriteKmlTrackTo(const FlightLog& log, const char* directory, KmlReplace replace) {
    KmlWriteResult result;
    std::string_view stem(log.headerText, ::strnlen(log.headerText, kMaxHeaderTextLength));
    result.fileName = std::string(stem) + std::string(kExtension);
    if (!isPlainFileName(stem)) {
        result.status = KmlWriteStatus::InvalidFileName;
        return result;
    }

    FolderHandle folder(directory);
    if (!folder.ok()) {
        result.status = KmlWriteStatus::CreateFailed;
        result.error = errno;
        return result;
    }
    const int dir = folder.get();
    if (replace == KmlReplace::KeepBackup) {
        struct stat info {};
        bool exists = ::fstatat(dir, result.fileName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        result.error = KeepAsBackup(dir, result.fileName);
        if (result.error != 0) {
            result.status = KmlWriteStatus::CreateFailed;
            return result;
        }
        result.backupKept = exists && S_ISREG(info.st_mode);
    }
    WholeFileResult written = WriteWholeFile(dir, result.fileName, FormatKmlTrack(log));
    result.status = written.status == WholeFileStatus::Written       ? KmlWriteStatus::Written
                    : written.status == WholeFileStatus::WriteFailed ? KmlWriteStatus::WriteFailed
                                                                     : KmlWriteStatus::CreateFailed;
    result.error = written.error;
    return result;
}

void WriteKmlTrack(FlightLog& log) { WriteKmlTrackTo(log, nullptr); }
