#include "tests/job/FakeLogger.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "job/Protocol.h"

namespace {

const std::string kPing(kPingCommand, kCommandLength);
const std::string kGetLog(kGetLogCommand, kCommandLength);

}  // namespace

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
        std::size_t ping = input.find(kPing);
        std::size_t getLog = input.find(kGetLog);
        if (ping == std::string::npos && getLog == std::string::npos) return true;
        bool isPing = ping < getLog;
        input.erase(0, (isPing ? ping : getLog) + kCommandLength);
        if (isPing) {
            record("PING");
            if (script_.hangUpOnPing) {
                pty_.hangUp();
                return false;
            }
            if (pings_ < script_.replies.size()) {
                const ScriptedReply& reply = script_.replies[pings_];
                pty_.send(reply.bytes);
                if (!reply.afterPause.empty()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
