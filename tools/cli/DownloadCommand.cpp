#include "tools/cli/DownloadCommand.h"

#include <signal.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/ioctl.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "flightlog/PointCheck.h"
#include "flightlog/WholeFile.h"
#include "job/Download.h"
#include "tools/cli/BookCommand.h"
#include "tools/cli/OutcomeText.h"
#include "tools/cli/ProgressDisplay.h"
#include "tools/cli/RawCapture.h"

namespace {

constexpr auto kTickInterval = std::chrono::milliseconds(200);
constexpr int kDefaultColumns = 80;

// Set by SIGINT and SIGTERM; the job stops before its next read.
std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t stopSignal = 0;
std::atomic<bool> terminalResized{false};

void onStopSignal(int signal) {
    stopSignal = signal;
    stopRequested.store(true);
}

#ifdef _WIN32
// Windows raises SIGINT for Ctrl-C (and SIGTERM never by itself); it tells
// no console width through the C library, so the display takes 80 columns.
void handle(int signal, void (*handler)(int)) { std::signal(signal, handler); }

int terminalColumns(int) { return kDefaultColumns; }

void followTerminalResizes() {}
#else
void handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

int terminalColumns(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return kDefaultColumns;
}

void onResize(int) { terminalResized.store(true); }

void followTerminalResizes() { handle(SIGWINCH, onResize); }
#endif

// While the job runs on a terminal: the elapsed time of the handshake and
// the terminal's width, passed to the display a few times a second.
class DisplayTicker {
  public:
    DisplayTicker(ProgressDisplay& display, int fd) : display_(display), fd_(fd) {
        thread_ = std::thread([this] { run(); });
    }
    ~DisplayTicker() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    DisplayTicker(const DisplayTicker&) = delete;
    DisplayTicker& operator=(const DisplayTicker&) = delete;

  private:
    void run() {
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, kTickInterval, [this] { return done_; })) {
            if (terminalResized.exchange(false)) display_.SetColumns(terminalColumns(fd_));
            auto elapsed = std::chrono::steady_clock::now() - start;
            display_.Tick(static_cast<int>(
                std::chrono::duration_cast<std::chrono::seconds>(elapsed).count()));
        }
    }

    ProgressDisplay& display_;
    int fd_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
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
    PrintError(err, "could not save the received bytes to " + options.rawFile + ": " +
                        std::strerror(error));
    return false;
}

void warnOfPointLines(const DownloadReport& report, std::FILE* err) {
    if (report.pointCount < 1) return;
    std::vector<std::size_t> lines =
        UnreadablePointLines(report.received.data(), report.received.size());
    if (!lines.empty()) PrintWarning(err, PointLinesWarning(lines));
}

int exitStatus(const DownloadReport& report, bool rawSaved) {
    if (report.outcome == DownloadOutcome::Stopped) return 128 + stopSignal;
    if (report.outcome != DownloadOutcome::FileWritten || !rawSaved) return kExitNoFile;
    return report.endLineArrived ? kExitWritten : kExitIncomplete;
}

}  // namespace

bool CheckOutputDirectory(const std::string& directory, std::FILE* err) {
    int error = ProbeFolderForWriting(directory);
    if (error == 0) return true;
    const std::string folder = directory.empty() ? "the current folder" : "the folder " + directory;
    PrintError(err, "no file written: cannot write into " + folder + ": " + std::strerror(error));
    return false;
}

int RunDownloadCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return kExitNoFile;
    if (!options.rawFile.empty() && !CheckOutputDirectory(folderOf(options.rawFile), err)) {
        return kExitNoFile;
    }

    handle(SIGINT, onStopSignal);
    handle(SIGTERM, onStopSignal);
    const int errFd = ::fileno(err);
    const bool onTerminal = ::isatty(errFd) == 1;
    ProgressDisplay progress(err, onTerminal, options.port, options.untilEnd,
                             onTerminal ? terminalColumns(errFd) : kDefaultColumns);
    DownloadOptions jobOptions{options.outputDirectory, options.untilEnd, &stopRequested,
                               KmlReplace::KeepBackup};
    DownloadReport report;
    {
        std::optional<DisplayTicker> ticker;
        if (onTerminal) {
            followTerminalResizes();
            ticker.emplace(progress, errFd);
        }
        report = RunDownload(options.port.c_str(), progress, jobOptions);
    }
    progress.Finish(report);

    const bool rawSaved = saveRaw(options, report, err);
    warnOfPointLines(report, err);
    const std::string backup = BackupText(report.kml, options.outputDirectory);
    if (!backup.empty()) std::fprintf(err, "%s\n", backup.c_str());
    OutcomeText text = DescribeDownload(report, options.port, options.outputDirectory);
    PrintOutcome(text, report.outcome == DownloadOutcome::FileWritten, out, err);
    const bool inBook = !options.addToBook || report.outcome == DownloadOutcome::Stopped ||
                        AddDownloadToBook(report.received, options.book, out, err);
    return inBook ? exitStatus(report, rawSaved) : kExitNoFile;
}
