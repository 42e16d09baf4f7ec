// ventrix-logger: a position logger on a pseudo-terminal, entered in the port
// map as COMn, for demos, tests and anyone without the device. See --help.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tools/logger/EventLog.h"
#include "tools/logger/LogAnswer.h"
#include "tools/logger/Logger.h"
#include "tools/logger/Options.h"
#include "tools/logger/PortEntry.h"
#include "tools/logger/PseudoTerminal.h"
#include "tools/logger/Responder.h"
#include "tools/logger/SampleFlight.h"
#include "ventrix/Version.h"

using namespace ventrix::logger;

namespace {

constexpr int kExitClean = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// Far more than any log a logger holds; keeps a wrong --log from eating memory.
constexpr std::streamoff kLargestLogFile = 1 << 20;

std::optional<std::string> readLogFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > kLargestLogFile) return std::nullopt;
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

// SIGINT, SIGTERM and SIGHUP arrive on a descriptor the event loop polls.
int stopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return -1;
    signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

int watchPort(const std::string& slavePath) {
    int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd >= 0 && inotify_add_watch(fd, slavePath.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        close(fd);
        return -1;
    }
    return fd;
}

const char* stopText(StopReason reason) {
    switch (reason) {
        case StopReason::Signal:
            return "stopped";
        case StopReason::HungUp:
            return "stopped after hanging up";
        case StopReason::LineFailed:
            return "stopped: the line failed";
    }
    return "stopped";
}

int serve(const LoggerOptions& options, const std::string& log) {
    PseudoTerminal line;
    if (std::string error = line.open(); !error.empty()) {
        Complain("cannot make a pseudo-terminal: %s", error.c_str());
        return kExitFailed;
    }
    int signals = stopSignals();
    int watch = watchPort(line.slavePath());
    if (signals < 0 || watch < 0) {
        Complain("cannot watch for signals or the port: %s", std::strerror(errno));
        return kExitFailed;
    }
    PortEntry entry;
    std::string notice;
    if (std::string error = entry.create(options.port, line.slavePath(), notice); !error.empty()) {
        Complain("%s", error.c_str());
        return kExitFailed;
    }
    if (!notice.empty()) Say("%s", notice.c_str());
    std::string answer = BuildLogAnswer(log, options);
    if (answer.size() > kReceiveBufferSize)
        Say("note: the answer to GETLOG is %zu bytes, more than the job's %zu", answer.size(),
            kReceiveBufferSize);
    Responder responder(options, answer);
    Say("%s is %s (port map entry %s)", options.port.c_str(), line.slavePath().c_str(),
        entry.path().c_str());
    Say("serving %s: %zu bytes, %zu in answer to GETLOG, %s",
        options.logFile.empty() ? "the built-in sample flight" : options.logFile.c_str(),
        log.size(), answer.size(), options.fullSpeed ? "at full speed" : "at 115200 bit/s");
    StopReason reason = Logger(options, line, responder, signals, watch).run();
    entry.remove();
    line.close();
    Say("%s", stopText(reason));
    return reason == StopReason::LineFailed ? kExitFailed : kExitClean;
}

}  // namespace

int main(int argc, char** argv) {
    ParsedCommandLine command = ParseCommandLine(argc, argv);
    if (command.status == ParseStatus::Help) {
        std::fputs(UsageText(), stdout);
        return kExitClean;
    }
    if (command.status == ParseStatus::Version) {
        std::printf("ventrix-logger %s\n", ventrix::kVersion);
        return kExitClean;
    }
    if (command.status == ParseStatus::BadUsage) {
        Complain("%s (see --help)", command.error.c_str());
        return kExitUsage;
    }
    const LoggerOptions& options = command.options;
    std::string log(SampleFlightLog());
    if (!options.logFile.empty()) {
        auto bytes = readLogFile(options.logFile);
        if (!bytes) {
            Complain("cannot read the log file %s (at most 1 MiB)", options.logFile.c_str());
            return kExitFailed;
        }
        log = std::move(*bytes);
    }
    return serve(options, log);
}
