// The real ventrix-logger binary, run by a test in a port map of its own (its
// XDG_CONFIG_HOME), stopped with SIGTERM when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/PseudoTerminal.h"

namespace ventrix {

class LoggerProcess {
  public:
    explicit LoggerProcess(std::string configHome);
    ~LoggerProcess();
    LoggerProcess(const LoggerProcess&) = delete;
    LoggerProcess& operator=(const LoggerProcess&) = delete;

    // Starts the logger with args; true once it has announced port (the one
    // its args name, COM1 by default). False when it ended first: its exit
    // status is then kept for waitExit.
    bool start(const std::vector<std::string>& args, const std::string& port = "COM1");
    // Sends sig and returns the exit status, or -1 when it did not exit in time.
    int stop(int sig);
    // The exit status once the logger has ended by itself (128 + the signal
    // when a signal ended it), or -1 when it is still running after timeout.
    int waitExit(std::chrono::milliseconds timeout);

    std::string output() const;  // stdout so far
    std::string errors() const;  // stderr so far
    std::string entryPath(const std::string& port = "COM1") const;
    // Where the port map entry points, empty when there is none: the
    // pseudo-terminal the logger serves on.
    std::string entryTarget(const std::string& port = "COM1") const;

  private:
    std::string configHome_;
    TempDir logs_;
    pid_t pid_ = -1;
    int exitStatus_ = -1;  // of a logger that ended on its own, once reaped
};

}  // namespace ventrix
