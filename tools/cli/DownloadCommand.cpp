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

#include "flightbook/BookLocation.h"
#include "flightlog/PathText.h"
#include "flightlog/PointCheck.h"
#include "flightlog/PositionCount.h"
#include "flightlog/WholeFile.h"
#include "job/Download.h"
#include "job/OutcomeText.h"
#include "platform/console/Console.h"
#include "platform/serial/PortFacts.h"
#include "platform/serial/PortMap.h"
#include "tools/cli/OutputGuard.h"
#include "tools/cli/ProgressDisplay.h"
#include "tools/shared/DownloadToBook.h"
#include "tools/shared/OutputFolder.h"
#include "tools/shared/Print.h"
#include "tools/shared/RawCapture.h"
#include "tools/shared/SerialDevices.h"

namespace ventrix {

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
// Windows raises SIGINT for Ctrl-C (and SIGTERM never by itself); a console
// tells its width once, at the start.
void handle(int signal, void (*handler)(int)) { std::signal(signal, handler); }

int terminalColumns(int fd) {
    const int columns = ventrix::PrepareConsole(fd).columns;
    return columns > 0 ? columns : kDefaultColumns;
}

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

// The raw bytes are saved once the port opened, whatever the decoding made
// of them. False when they could not be saved.
bool saveRaw(const CliOptions& options, const DownloadReport& report, std::FILE* err) {
    if (options.rawFile.empty() || report.outcome == DownloadOutcome::PortNotOpened) return true;
    // A capture without the log's end line never costs an earlier one.
    RawSaveResult saved = SaveRawCapture(options.rawFile, report.received, !report.endLineArrived);
    const std::string shown = ventrix::PathText(options.rawFile);
    const char* file = shown.c_str();
    if (!saved.backup.empty() && !saved.backupFailed) {
        ventrix::PrintText(err, "kept the previous %s as %s\n", file,
                           ventrix::PathText(saved.backup).c_str());
    }
    if (saved.error == 0) {
        ventrix::PrintText(err, "saved %zu received bytes to %s\n", report.received.size(), file);
        return true;
    }
    const std::string what =
        saved.backupFailed ? "keep the previous " + shown + " as " + ventrix::PathText(saved.backup)
                           : "save the received bytes to " + shown;
    PrintError(err, "could not " + what + ": " + std::strerror(saved.error));
    return false;
}

// 0 when the capture can be saved as --raw names it, else the exit status,
// before anything is sent.
int checkRawTarget(const CliOptions& options, std::FILE* err) {
    switch (CheckRawTarget(options.rawFile, options.outputDirectory)) {
        case RawTargetProblem::Folder:
            PrintError(err, "no file written: cannot save the received bytes to " +
                                ventrix::PathText(options.rawFile) + ": it is a folder");
            return kExitNoFile;
        case RawTargetProblem::MayBeTheKml:
            PrintUsageError(err, CliProgramName(CliCommand::Download),
                            "--raw " + ventrix::PathText(options.rawFile) +
                                " is a .kml file in the folder the KML file is written into, "
                                "which the KML file may replace: use another name");
            return kExitBadUsage;
        case RawTargetProblem::None:
            break;
    }
    const std::string book =
        options.addToBook ? ventrix::FindFlightBookPath(options.book).value_or("") : "";
    if (const std::string refusal =
            CheckOutput(options.rawFile, ventrix::PathText(options.rawFile), book);
        !refusal.empty()) {
        PrintError(err, "no file written: " + refusal);
        return kExitNoFile;
    }
    return CheckOutputDirectory(ventrix::SplitPath(options.rawFile).folder, err) ? 0 : kExitNoFile;
}

void warnOfPointLines(const DownloadReport& report, std::FILE* err) {
    if (report.pointCount < 1) return;
    std::vector<std::size_t> lines =
        UnreadablePointLines(report.received.data(), report.received.size());
    if (!lines.empty()) PrintWarning(err, PointLinesWarning(lines));
    const int leftOut = ventrix::PositionsLeftOut({report.received.data(), report.received.size()});
    if (leftOut > 0) PrintWarning(err, ventrix::PositionsLeftOutText("the log", leftOut));
}

void warnOfStaleLock(const std::string& portName, std::FILE* err) {
    std::string warning =
        StaleLockWarning(portName, FindStaleLockFile(ResolvePortName(portName).value_or("")));
    if (!warning.empty()) PrintWarning(err, warning);
}

// False, with the reason on err, when the download's flight is not in the
// book afterwards; a log without a position was said already.
bool addToBook(const DownloadReport& report, const CliOptions& options, std::FILE* out,
               std::FILE* err) {
    const std::optional<ventrix::AddedDownload> added =
        ventrix::AddDownloadToBookAt(options.book, report.received, options.glider);
    if (!added) return true;
    if (added->inBook) {
        // The book's line says the same of a header that is no file name.
        const std::string noKml = report.kml.status == KmlWriteStatus::InvalidFileName
                                      ? "; no KML file: the header " + report.kml.nameProblem
                                      : "";
        ventrix::PrintText(out, "%s%s\n", added->line.c_str(), noKml.c_str());
    } else {
        PrintError(err, added->line);
    }
    return added->inBook;
}

int exitStatus(const DownloadReport& report, bool rawSaved) {
    if (report.outcome == DownloadOutcome::Stopped) return 128 + stopSignal;
    if (report.outcome != DownloadOutcome::FileWritten || !rawSaved) return kExitNoFile;
    // A file from the last reply to PING is no download of the log.
    return report.endLineArrived && report.handshakeAccepted ? kExitWritten : kExitIncomplete;
}

}  // namespace

int RunDownloadCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return kExitNoFile;
    if (!options.rawFile.empty()) {
        if (int status = checkRawTarget(options, err)) return status;
    }

    handle(SIGINT, onStopSignal);
    handle(SIGTERM, onStopSignal);
    const int errFd = ::fileno(err);
    const ventrix::ConsoleOutput console = ventrix::PrepareConsole(errFd);
    const bool onTerminal = console.terminal;
    ProgressDisplay progress(err, onTerminal, options.port, options.untilEnd,
                             onTerminal ? terminalColumns(errFd) : kDefaultColumns,
                             console.eraseEscape);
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
    if (report.outcome != DownloadOutcome::PortNotOpened) warnOfStaleLock(options.port, err);

    const bool rawSaved = saveRaw(options, report, err);
    warnOfPointLines(report, err);
    const std::string backup = BackupText(report.kml, options.outputDirectory);
    if (!backup.empty()) ventrix::PrintText(err, "%s\n", backup.c_str());
    const std::string hidden = HiddenFileWarning(report.kml, options.outputDirectory);
    if (!hidden.empty()) PrintWarning(err, hidden);
    OutcomeText text = DescribeOutcome(
        {report, options.port, options.outputDirectory,
         ventrix::GatherPortFacts(options.port, static_cast<PortError>(report.openError))});
    AddOtherDevices(text, report, options.port);
    if (report.outcome == DownloadOutcome::Stopped && report.endLineArrived && rawSaved &&
        !options.rawFile.empty()) {
        text.hint = "\"ventrix-cli convert " + ventrix::PathText(options.rawFile) +
                    "\" makes the KML file from the saved bytes";
    }
    PrintOutcome(text, report.outcome == DownloadOutcome::FileWritten, out, err);
    const bool inBook = !options.addToBook || report.outcome == DownloadOutcome::Stopped ||
                        addToBook(report, options, out, err);
    return inBook ? exitStatus(report, rawSaved) : kExitNoFile;
}

}  // namespace ventrix
