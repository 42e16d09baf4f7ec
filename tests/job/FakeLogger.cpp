#include "tests/job/FakeLogger.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "tests/support/WireProtocol.h"

namespace ventrix {

FakeLogger::FakeLogger(PseudoTerminal& pty, LoggerScript script)
    : pty_(pty), script_(std::move(script)) {
    if (pipe(stop_) != 0) return;
    thread_ = std::thread([this] { run(); });
}

FakeLogger::~FakeLogger() {
    if (stop_[1] >= 0) (void)!write(stop_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int fd : stop_) {
        if (fd >= 0) close(fd);
    }
}

std::vector<std::string> FakeLogger::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}

std::string FakeLogger::lineBytes() const {
    std::lock_guard lock(mutex_);
    return lineBytes_;
}

void FakeLogger::record(const char* command) {
    std::lock_guard lock(mutex_);
    commands_.emplace_back(command);
}

namespace {

// A pause shorter than the job's 10 ms read interval is waited out on the CPU:
// woken from a sleep on a loaded machine, the thread may run again only after
// the interval has passed, and the job would see two replies.
void pauseFor(std::chrono::milliseconds pause) {
    if (pause >= std::chrono::milliseconds(10)) {
        std::this_thread::sleep_for(pause);
        return;
    }
    const auto end = std::chrono::steady_clock::now() + pause;
    while (std::chrono::steady_clock::now() < end) {
    }
}

}  // namespace

std::optional<termios> FakeLogger::settingsAtFirstPing() const {
    std::lock_guard lock(mutex_);
    return settingsAtFirstPing_;
}

void FakeLogger::keepLineSettings() {
    termios settings{};
    if (tcgetattr(pty_.master(), &settings) != 0) return;
    std::lock_guard lock(mutex_);
    if (!settingsAtFirstPing_) settingsAtFirstPing_ = settings;
}

void FakeLogger::run() {
    std::string input;
    for (;;) {
        pollfd entries[2] = {{pty_.master(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(entries, 2, -1) < 0) continue;
        if (entries[1].revents != 0) return;
        char chunk[256];
        ssize_t count = read(pty_.master(), chunk, sizeof chunk);
        if (count <= 0) {
            // Nothing but a stop request can follow; wait for it without spinning.
            poll(&entries[1], 1, -1);
            return;
        }
        input.append(chunk, static_cast<std::size_t>(count));
        {
            std::lock_guard lock(mutex_);
            lineBytes_.append(chunk, static_cast<std::size_t>(count));
        }
        if (!answer(input)) {
            poll(&entries[1], 1, -1);
            return;
        }
    }
}

bool FakeLogger::answer(std::string& input) {
    for (;;) {
        std::size_t ping = input.find(wire::kPing);
        std::size_t getLog = input.find(wire::kGetLog);
        if (ping == std::string::npos && getLog == std::string::npos) return true;
        bool isPing = ping < getLog;
        input.erase(0, (isPing ? ping + wire::kPing.size() : getLog + wire::kGetLog.size()));
        if (isPing) {
            record("PING");
            keepLineSettings();
            if (script_.hangUpOnPing) {
                pty_.hangUp();
                return false;
            }
            if (pings_ < script_.replies.size()) {
                const ScriptedReply& reply = script_.replies[pings_];
                pty_.send(reply.bytes);
                if (!reply.afterPause.empty()) {
                    pauseFor(reply.pause);
                    pty_.send(reply.afterPause);
                }
            }
            ++pings_;
            continue;
        }
        record("GETLOG");
        pty_.send(script_.log);
        if (script_.hangUpAfterLog) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            pty_.hangUp();
            return false;
        }
    }
}

std::string SampleLog(int points) {
    std::string log = "<\n1435150608\n";
    for (int i = 0; i < points; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.6f,%.6f,%d\r\n", 8.52 + i * 0.00123,
                      46.98 + i * 0.00071, 1450 + (i * 37) % 400);
        log += line;
    }
    return log + ">END\r\n";
}

std::string PaddedLog(const std::string& log, std::size_t size) {
    std::string padded = log;
    if (padded.size() < size) padded.append(size - padded.size(), '\n');
    return padded;
}

}  // namespace ventrix
