// On Windows: the document goes to a hidden temporary file in the target
// folder, opened in binary mode so the CR LF line ends stay as they are, and
// is flushed to disk; then it is renamed over the name (replacing a file of
// that name, never a folder).

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "flightlog/KmlStore.h"

namespace {

constexpr int kAttempts = 100;

std::string hiddenTemporaryName(const std::string& fileName, int attempt) {
    return "." + fileName + "." + std::to_string(::_getpid()) + "-" + std::to_string(attempt) +
           ".tmp";
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        int n = ::_write(fd, data.data() + done, static_cast<unsigned>(data.size() - done));
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int errnoOf(const std::error_code& code) {
    int value = code.default_error_condition().value();
    return value != 0 ? value : EIO;
}

}  // namespace

KmlWriteStatus StoreKmlDocument(const char* directory, const std::string& fileName,
                                const std::string& document, int& error) {
    const std::string folder = directory ? std::string(directory) + "/" : std::string();
    std::string hidden;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        hidden = folder + hiddenTemporaryName(fileName, attempt);
        fd = ::_open(hidden.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                     _S_IREAD | _S_IWRITE);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errno;
        return KmlWriteStatus::CreateFailed;
    }
    bool stored = writeAll(fd, document) && ::_commit(fd) == 0;
    int saved = errno;
    if (::_close(fd) != 0 && stored) {
        stored = false;
        saved = errno;
    }
    if (!stored) {
        ::_unlink(hidden.c_str());
        error = saved;
        return KmlWriteStatus::WriteFailed;
    }
    std::error_code renamed;
    std::filesystem::rename(hidden, folder + fileName, renamed);
    if (!renamed) {
        error = 0;
        return KmlWriteStatus::Written;
    }
    ::_unlink(hidden.c_str());
    error = errnoOf(renamed);
    return KmlWriteStatus::CreateFailed;
}
