#include "tools/logger/Logger.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tools/logger/EventLog.h"
#include "tools/logger/OpenFiles.h"

namespace ventrix::logger {

namespace {

constexpr std::size_t kShortReply = 16;  // replies up to this size are printed whole
// How long a hang-up waits for the job to read the bytes already sent; a real
// unplugged line loses what is in flight, but a test wants to know what arrived.
constexpr auto kDrainLimit = std::chrono::seconds(2);
constexpr auto kDrainCheck = std::chrono::milliseconds(1);
// Bytes written to the master reach the slave's queue a moment later, through
// a kernel worker, and a long answer in pieces as the reader makes room: the
// queue is empty for a moment between two pieces. Only a queue that has
// stayed empty this long counts as read.
constexpr auto kDrainQuiet = std::chrono::milliseconds(50);

const char* commandName(Command c) {
    switch (c) {
        case Command::Ping:
            return "PING";
        case Command::GetLog:
            return "GETLOG";
        case Command::Unknown:
            break;
    }
    return "unknown sentence";
}

// True when a process other than this one has device open, as far as we can see.
bool othersHaveOpen(const std::string& device) {
    for (const std::string& pid : OtherProcesses()) {
        if (HasOpen(pid, device).value_or(false)) return true;
    }
    return false;
}

}  // namespace

Logger::Logger(const LoggerOptions& options, PseudoTerminal& line, Responder& responder,
               int signalFd, int watchFd)
    : options_(options),
      line_(line),
      responder_(responder),
      signalFd_(signalFd),
      watchFd_(watchFd),
      writer_(line.master(), options.fullSpeed) {}

StopReason Logger::run() {
    for (;;) {
        pollfd fds[3] = {
            {line_.master(), static_cast<short>(POLLIN | (writer_.waitingForRoom() ? POLLOUT : 0)),
             0},
            {signalFd_, POLLIN, 0},
            {watchFd_, POLLIN, 0},
        };
        auto wake = writer_.nextWake();
        timespec timeout{};
        if (wake) {
            auto left = std::max(*wake - Clock::now(), Clock::duration::zero());
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            timeout = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        }
        int ready = ppoll(fds, 3, wake ? &timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR) return StopReason::LineFailed;
        if (fds[1].revents & POLLIN) return StopReason::Signal;
        if (fds[2].revents & POLLIN) onPortEvents();
        if (fds[0].revents & POLLOUT) writer_.writable(Clock::now());
        if ((fds[0].revents & POLLIN) && !onLineInput()) return StopReason::LineFailed;
        if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN)) {
            Say("the line failed");
            return StopReason::LineFailed;
        }
        if (!onWriteDone(writer_.run(Clock::now()))) return StopReason::LineFailed;
        if (hungUp_) return StopReason::HungUp;
    }
}

bool Logger::onLineInput() {
    char bytes[256];
    ssize_t n = read(line_.master(), bytes, sizeof bytes);
    if (n < 0) return errno == EAGAIN || errno == EINTR;
    if (n == 0) return false;
    for (const Sentence& s : scanner_.feed(bytes, static_cast<std::size_t>(n))) onCommand(s);
    return true;
}

void Logger::onCommand(const Sentence& sentence) {
    std::vector<Burst> answer;
    if (sentence.command == Command::Ping) {
        answer = responder_.onPing();
        Say("received PING (%d since the port was opened)", responder_.pings());
    } else if (sentence.command == Command::GetLog) {
        answer = responder_.onGetLog();
        Say("received GETLOG");
    } else {
        Say("received %s %s, ignored", commandName(sentence.command),
            Quoted(sentence.text).c_str());
        return;
    }
    if (answer.empty()) Say("silent line: no answer");
    writer_.enqueue(std::move(answer), Clock::now());
}

void Logger::onPortEvents() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n = read(watchFd_, buffer, sizeof buffer);
    for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_OPEN) {
            if (openers_++ == 0) {
                Say("port opened");
                responder_.onPortOpened();
            }
        } else if ((event->mask & IN_CLOSE) && openers_ > 0 && closedByAll()) {
            // As a real driver frees its receive queue on close, nothing sent
            // in this exchange reaches the next one to open the port. Only the
            // job's side is flushed: a new opener's first PING may already be
            // waiting on ours.
            writer_.discard();
            scanner_.reset();
            tcflush(line_.slave(), TCIFLUSH);
            // A real device's exclusive use ends with its last close; ours
            // outlives the job (we keep the slave open), so a job that was
            // killed before clearing it would lock every later one out. Not
            // while another program has the port: two opens in a row count
            // as one, and its exclusive use is its own.
            if (!othersHaveOpen(line_.slavePath())) ioctl(line_.slave(), TIOCNXCL);
            Say("port closed");
        }
    }
}

bool Logger::closedByAll() {
    // inotify merges an event into an identical one still queued, so two
    // closes in a row (a client killed while another had the port open for a
    // moment) count as one: a count left above zero is checked against the
    // processes that really have the slave open.
    if (--openers_ > 0 && !othersHaveOpen(line_.slavePath())) openers_ = 0;
    return openers_ == 0;
}

bool Logger::onWriteDone(const WriteResult& result) {
    for (const SentBurst& sent : result.sent) {
        const Burst& b = sent.burst;
        std::string shown = b.bytes.size() <= kShortReply ? " " + Quoted(b.bytes) : "";
        Say("sent %zu bytes%s (%s) in %.1f ms", b.bytes.size(), shown.c_str(), b.what,
            static_cast<double>(sent.took.count()) / 1000.0);
        if (b.hangUpAfter) hangUp();
    }
    if (result.error != 0) {
        Say("the line failed: %s", std::strerror(result.error));
        return false;
    }
    return true;
}

void Logger::hangUp() {
    const auto begin = Clock::now();
    auto emptySince = begin;
    for (int queued = 0; Clock::now() - begin < kDrainLimit;) {
        if (ioctl(line_.slave(), FIONREAD, &queued) != 0) break;
        const auto now = Clock::now();
        if (queued > 0) {
            emptySince = now;
        } else if (now - emptySince >= kDrainQuiet) {
            break;
        }
        std::this_thread::sleep_for(kDrainCheck);
    }
    line_.close();
    Say("hung up the line");
    hungUp_ = true;
}

}  // namespace ventrix::logger
