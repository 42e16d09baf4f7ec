#include "tools/cli/DownloadCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "job/Download.h"
#include "tools/cli/OutcomeText.h"
#include "tools/cli/ProgressDisplay.h"
#include "tools/cli/RawCapture.h"

namespace {

bool folderOf(const std::string& path, std::string& folder) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    folder = slash == 0 ? "/" : path.substr(0, slash);
    return true;
}

// The raw bytes are saved once the port opened, whatever the decoding made
// of them. False when they could not be saved.
bool saveRaw(const CliOptions& options, const DownloadReport& report, std::FILE* err) {
    if (options.rawFile.empty() || report.outcome == DownloadOutcome::PortNotOpened) return true;
    int error = SaveRawCapture(options.rawFile, report.received);
    if (error == 0) {
        std::fprintf(err, "saved %zu received bytes to %s\n", report.received.size(),
                     options.rawFile.c_str());
        return true;
    }
    std::fprintf(err, "could not save the received bytes to %s: %s\n", options.rawFile.c_str(),
                 std::strerror(error));
    return false;
}

}  // namespace

bool CheckOutputDirectory(const std::string& directory, std::FILE* err) {
    if (directory.empty()) return true;
    struct stat info {};
    int error =
        ::stat(directory.c_str(), &info) == 0 ? (S_ISDIR(info.st_mode) ? 0 : ENOTDIR) : errno;
    if (error == 0) return true;
    std::fprintf(err, "no file written: output folder %s: %s\n", directory.c_str(),
                 std::strerror(error));
    return false;
}

int RunDownloadCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return 1;
    std::string rawFolder;
    if (folderOf(options.rawFile, rawFolder) && !CheckOutputDirectory(rawFolder, err)) return 1;

    ProgressDisplay progress(err, ::isatty(::fileno(err)) == 1, options.port, options.untilEnd);
    DownloadOptions jobOptions{options.outputDirectory, options.untilEnd};
    DownloadReport report = RunDownload(options.port.c_str(), progress, jobOptions);
    progress.Finish(report);

    const bool rawSaved = saveRaw(options, report, err);
    OutcomeText text = DescribeDownload(report, options.port, options.outputDirectory);
    const bool written = report.outcome == DownloadOutcome::FileWritten;
    std::fprintf(written ? out : err, "%s\n", text.line.c_str());
    if (!text.hint.empty()) std::fprintf(err, "hint: %s\n", text.hint.c_str());
    return written && rawSaved ? 0 : 1;
}
