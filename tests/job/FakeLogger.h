// A small position logger for the job's tests, on the master side of a
// pseudo-terminal: it answers each PING with the next reply of its script and
// GETLOG with its log, and records the commands it saw.
#pragma once

#include <termios.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PseudoTerminal.h"

namespace ventrix {

// A reply converts from its bytes, so a script reads as a list of strings.
struct ScriptedReply {
    ScriptedReply(std::string first, std::string rest = {},  // NOLINT
                  std::chrono::milliseconds pauseBefore = std::chrono::milliseconds(100))
        : bytes(std::move(first)), afterPause(std::move(rest)), pause(pauseBefore) {}
    ScriptedReply(const char* first) : ScriptedReply(std::string(first)) {}  // NOLINT
    std::string bytes;
    std::string afterPause;  // sent pause after bytes, when not empty
    std::chrono::milliseconds pause;
};

struct LoggerScript {
    LoggerScript() = default;
    LoggerScript(std::vector<ScriptedReply> pingReplies, std::string answer)
        : replies(std::move(pingReplies)), log(std::move(answer)) {}
    // The reply to each PING in turn; PINGs beyond the list get no reply.
    std::vector<ScriptedReply> replies;
    std::string log;              // sent at once in answer to GETLOG
    bool hangUpOnPing = false;    // the line goes away at the first PING
    bool hangUpAfterLog = false;  // ... or 500 ms after the log was sent
};

class FakeLogger {
  public:
    // Starts answering on pty's master side; pty must outlive the logger.
    FakeLogger(PseudoTerminal& pty, LoggerScript script);
    ~FakeLogger();
    FakeLogger(const FakeLogger&) = delete;
    FakeLogger& operator=(const FakeLogger&) = delete;

    // "PING" and "GETLOG" in the order they arrived.
    std::vector<std::string> commands() const;
    // Every byte the job put on the line, as it arrived.
    std::string lineBytes() const;
    // The line's settings as this end saw them when the first PING arrived
    // (tcgetattr on the master), once the job had set the port up.
    std::optional<termios> settingsAtFirstPing() const;

  private:
    void run();
    bool answer(std::string& input);  // false once the line is gone
    void record(const char* command);
    void keepLineSettings();

    PseudoTerminal& pty_;
    LoggerScript script_;
    int stop_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::vector<std::string> commands_;
    std::string lineBytes_;
    std::optional<termios> settingsAtFirstPing_;
    std::size_t pings_ = 0;
    std::thread thread_;
};

// A log as the logger sends it: "<", a line feed, the header 1435150608, then
// points lines with CR LF ends and the end line.
std::string SampleLog(int points);
// log followed by filler up to exactly size bytes.
std::string PaddedLog(const std::string& log, std::size_t size);

}  // namespace ventrix
