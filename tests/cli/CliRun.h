// The real ventrix-cli and ventrix-logger binaries, run by a test with a port
// map of its own (their XDG_CONFIG_HOME) and in a working folder of its choice.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/PseudoTerminal.h"

using namespace std::chrono_literals;

struct CliResult {
    int exitStatus = -1;  // -1: killed, it did not end in time
    std::string out;
    std::string err;
};

// Runs ventrix-cli with args in workDir; ended by SIGKILL after timeout.
CliResult RunCli(const std::vector<std::string>& args, const std::string& configHome,
                 const std::string& workDir, std::chrono::milliseconds timeout = 30s);

// As RunCli, with standard error on a pseudo-terminal: what a user at a
// terminal sees there.
CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& configHome,
                           const std::string& workDir, std::chrono::milliseconds timeout = 30s);

// ventrix-cli started in the background, for a test that acts while it runs.
class CliProcess {
  public:
    CliProcess(const std::vector<std::string>& args, const std::string& configHome,
               const std::string& workDir);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True once standard error holds text, false when it did not within timeout.
    bool waitForError(const std::string& text, std::chrono::milliseconds timeout) const;
    // Waits for the end (SIGKILL after timeout) and returns what it printed.
    CliResult finish(std::chrono::milliseconds timeout);

  private:
    TempDir streams_;
    pid_t pid_ = -1;
};

// ventrix-logger serving on port until the object goes.
class LoggerRun {
  public:
    explicit LoggerRun(std::string configHome) : configHome_(std::move(configHome)) {}
    ~LoggerRun();
    LoggerRun(const LoggerRun&) = delete;
    LoggerRun& operator=(const LoggerRun&) = delete;

    // True once the logger has entered port in the port map.
    bool start(const std::vector<std::string>& args, const std::string& port = "COM1");
    // The pseudo-terminal the entry points at.
    std::string device() const { return device_; }
    std::string errors() const;
    // Sends signal to the logger (SIGKILL: as a crash would end it).
    void signal(int number) const;

  private:
    std::string configHome_;
    TempDir logs_;
    pid_t pid_ = -1;
    std::string device_;
};

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Makes the folder configHome/ventrix/ports and entry name linking to target.
bool MapPort(const std::string& configHome, const std::string& name, const std::string& target);

// A log that fills the job's receive buffer exactly: "<", the header line of
// 14:35 on 15 June 2008, 100 point lines padded with trailing blanks, and the
// end line as its last bytes.
std::string FullLog();
inline constexpr char kFullLogKml[] = "1435150608.kml";
