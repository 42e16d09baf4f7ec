// The real ventrix-cli binary, run by a test with a port map of its own (its
// XDG_CONFIG_HOME) and in a working folder of its choice, beside the real
// ventrix-logger (tests/support/LoggerProcess.h).
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/LoggerProcess.h"
#include "tests/support/PseudoTerminal.h"

namespace ventrix {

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

// As RunCli, run as the ordinary user nobody (by setpriv); this process must be root.
CliResult RunCliAsNobody(const std::vector<std::string>& args, const std::string& configHome,
                         const std::string& workDir, std::chrono::milliseconds timeout = 30s);

// As RunCliAsNobody, with group as the login's only group.
CliResult RunCliAsNobodyInGroup(unsigned group, const std::vector<std::string>& args,
                                const std::string& configHome, const std::string& workDir);

// As RunCli, run as the user uid with group as the login's only group.
CliResult RunCliAsUser(unsigned uid, unsigned group, const std::vector<std::string>& args,
                       const std::string& configHome, const std::string& workDir);

// ventrix-cli started with args in workDir and left running: its process id,
// or -1. Its output is not kept.
pid_t StartCli(const std::vector<std::string>& args, const std::string& configHome,
               const std::string& workDir);

// ventrix-cli started in the background, for a test that acts while it runs.
class CliProcess {
  public:
    CliProcess(const std::vector<std::string>& args, const std::string& configHome,
               const std::string& workDir);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True while the process has not ended (it is not reaped: finish still
    // gives its status).
    bool running() const;
    // True once standard error holds text, false when it did not within timeout.
    bool waitForError(const std::string& text, std::chrono::milliseconds timeout) const;
    // Waits for the end (SIGKILL after timeout) and returns what it printed.
    CliResult finish(std::chrono::milliseconds timeout);

  private:
    TempDir streams_;
    pid_t pid_ = -1;
};

// Makes the folder configHome/ventrix/ports and entry name linking to target.
// The last line of text, without its line feed.
std::string LastLine(const std::string& text);
// The last line of err before the detail and the hint, when there are any:
// the line that says what happened.
std::string OutcomeLine(const std::string& err);

bool MapPort(const std::string& configHome, const std::string& name, const std::string& target);

// A log that fills the job's receive buffer exactly: "<", the header line of
// 14:35 on 15 June 2008, 100 point lines padded with trailing blanks, and the
// end line as its last bytes.
std::string FullLog();
inline constexpr char kFullLogKml[] = "1435150608.kml";

}  // namespace ventrix
