// The real ventrix-logger binary, run by a test in a port map of its own, and
// the slave end of its line opened as any program opens a serial device.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/PseudoTerminal.h"

using namespace std::chrono_literals;

class LoggerProcess {
  public:
    // configHome becomes the logger's XDG_CONFIG_HOME.
    explicit LoggerProcess(std::string configHome);
    ~LoggerProcess();
    LoggerProcess(const LoggerProcess&) = delete;
    LoggerProcess& operator=(const LoggerProcess&) = delete;

    // Starts the logger with args; true once it has announced its port.
    bool start(const std::vector<std::string>& args, const std::string& port = "COM1");
    // Sends sig and returns the exit status, or -1 when it did not exit in time.
    int stop(int sig);
    // The exit status once the logger has ended by itself, or -1 after timeout.
    int waitExit(std::chrono::milliseconds timeout);

    std::string output() const;  // stdout so far
    std::string errors() const;  // stderr so far
    std::string entryPath(const std::string& port = "COM1") const;
    // Where the port map entry points, empty when there is none.
    std::string entryTarget(const std::string& port = "COM1") const;

  private:
    std::string configHome_;
    TempDir logs_;
    pid_t pid_ = -1;
};

// The port as the job sees it: the slave opened with plain POSIX calls, raw.
class Line {
  public:
    explicit Line(const std::string& path);
    ~Line();
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool send(std::string_view bytes) const;
    // Bytes until quiet passes without one (or total passes, or the line ends).
    std::string receiveUntilQuiet(std::chrono::milliseconds quiet,
                                  std::chrono::milliseconds total = 5000ms) const;
    // Until n bytes arrived, or timeout passed.
    std::string receive(std::size_t n, std::chrono::milliseconds timeout) const;
    // A reply of the expected size, and whatever follows it at once: nothing
    // more when the logger sent exactly that.
    std::string reply(std::size_t expectedSize) const;
    // True when the line reports a hang-up within timeout.
    bool hangsUpWithin(std::chrono::milliseconds timeout) const;

  private:
    int fd_ = -1;
};

inline constexpr char kPing[] = "\n\r$PING*10\n\r";
inline constexpr char kGetLog[] = "$GETLOG*12\n\r";

// The sample flight as checked in beside the logger.
std::string SampleFlightFile();
