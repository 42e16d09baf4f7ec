#include "tests/cli/CliRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "tests/support/ChildEnvironment.h"
#include "tests/support/WireProtocol.h"

namespace ventrix {

namespace {

using Clock = std::chrono::steady_clock;

pid_t spawn(std::vector<std::string> argv, const std::string& configHome,
            const std::string& workDir, const std::string& outPath, const std::string& errPath,
            int errFd = -1) {
    std::vector<std::string> env = EnvironmentWithConfigHome(configHome);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    if (errFd >= 0) {
        posix_spawn_file_actions_adddup2(&files, errFd, 2);
    } else {
        posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&files, workDir.c_str());
    pid_t pid = -1;
    int failed =
        posix_spawn(&pid, argv[0].c_str(), &files, nullptr, NullTerminatedPointers(argv).data(),
                    NullTerminatedPointers(env).data());
    posix_spawn_file_actions_destroy(&files);
    return failed == 0 ? pid : -1;
}

// The exit status, or -1 after killing it when it outlived deadline.
int waitFor(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> cliArgv(const std::vector<std::string>& args,
                                 std::vector<std::string> argv = {}) {
    argv.push_back(VENTRIX_CLI);
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

CliResult runToEnd(const std::vector<std::string>& argv, const std::string& configHome,
                   const std::string& workDir, std::chrono::milliseconds timeout) {
    TempDir streams;
    const std::string out = streams.path() + "/out", err = streams.path() + "/err";
    CliResult result;
    pid_t pid = spawn(argv, configHome, workDir, out, err);
    if (pid < 0) return result;
    result.exitStatus = waitFor(pid, Clock::now() + timeout);
    result.out = ReadFileBytes(out);
    result.err = ReadFileBytes(err);
    return result;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& configHome,
                 const std::string& workDir, std::chrono::milliseconds timeout) {
    return runToEnd(cliArgv(args), configHome, workDir, timeout);
}

CliResult RunCliAsNobody(const std::vector<std::string>& args, const std::string& configHome,
                         const std::string& workDir, std::chrono::milliseconds timeout) {
    const std::vector<std::string> setpriv{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                           "--clear-groups"};
    return runToEnd(cliArgv(args, setpriv), configHome, workDir, timeout);
}

CliResult RunCliAsNobodyInGroup(unsigned group, const std::vector<std::string>& args,
                                const std::string& configHome, const std::string& workDir) {
    return RunCliAsUser(65534, group, args, configHome, workDir);
}

CliResult RunCliAsUser(unsigned uid, unsigned group, const std::vector<std::string>& args,
                       const std::string& configHome, const std::string& workDir) {
    const std::vector<std::string> setpriv{"/usr/bin/setpriv", "--reuid=" + std::to_string(uid),
                                           "--regid=" + std::to_string(group), "--clear-groups"};
    return runToEnd(cliArgv(args, setpriv), configHome, workDir, 30s);
}

pid_t StartCli(const std::vector<std::string>& args, const std::string& configHome,
               const std::string& workDir) {
    return spawn(cliArgv(args), configHome, workDir, "/dev/null", "/dev/null");
}

CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& configHome,
                           const std::string& workDir, std::chrono::milliseconds timeout) {
    TempDir streams;
    PseudoTerminal terminal;
    CliResult result;
    int slave = open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (!terminal.ok() || slave < 0) return result;
    const std::string out = streams.path() + "/out";
    pid_t pid = spawn(cliArgv(args), configHome, workDir, out, "", slave);
    close(slave);
    if (pid < 0) return result;
    // Drain the terminal while the tool runs, so that its writes never block.
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    bool ended = false;
    char chunk[512];
    while (Clock::now() < deadline) {
        pollfd ready{terminal.master(), POLLIN, 0};
        if (poll(&ready, 1, 10) > 0 && (ready.revents & POLLIN)) {
            ssize_t n = read(terminal.master(), chunk, sizeof chunk);
            if (n > 0) result.err.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (ended) break;  // exited, and nothing more is waiting
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    }
    result.out = ReadFileBytes(out);
    return result;
}

CliProcess::CliProcess(const std::vector<std::string>& args, const std::string& configHome,
                       const std::string& workDir)
    : pid_(spawn(cliArgv(args), configHome, workDir, streams_.path() + "/out",
                 streams_.path() + "/err")) {}

CliProcess::~CliProcess() {
    if (pid_ > 0) finish(0ms);
}

bool CliProcess::running() const {
    if (pid_ < 0) return false;
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return false;
    }
    return info.si_pid == 0;  // no change of state to report yet
}

bool CliProcess::waitForError(const std::string& text, std::chrono::milliseconds timeout) const {
    for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        if (ReadFileBytes(streams_.path() + "/err").find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

CliResult CliProcess::finish(std::chrono::milliseconds timeout) {
    CliResult result;
    if (pid_ < 0) return result;
    result.exitStatus = waitFor(pid_, Clock::now() + timeout);
    pid_ = -1;
    result.out = ReadFileBytes(streams_.path() + "/out");
    result.err = ReadFileBytes(streams_.path() + "/err");
    return result;
}

std::string LastLine(const std::string& text) {
    std::string body = text.ends_with('\n') ? text.substr(0, text.size() - 1) : text;
    std::size_t start = body.rfind('\n');
    return start == std::string::npos ? body : body.substr(start + 1);
}
std::string OutcomeLine(const std::string& err) {
    std::string last = LastLine(err);
    if (!last.starts_with("hint: ") && !last.starts_with("  (")) return last;
    return OutcomeLine(err.substr(0, err.size() - last.size() - 1));
}

bool MapPort(const std::string& configHome, const std::string& name, const std::string& target) {
    std::error_code error;
    std::filesystem::create_directories(configHome + "/ventrix/ports", error);
    return symlink(target.c_str(), (configHome + "/ventrix/ports/" + name).c_str()) == 0;
}

std::string FullLog() {
    constexpr int kPoints = 100;
    const std::string head = "<\n1435150608\n";
    const std::string end = ">\n";
    const std::size_t lineSize = (wire::kReceiveBufferSize - head.size() - end.size()) / kPoints;
    std::size_t spare = wire::kReceiveBufferSize - head.size() - end.size() - lineSize * kPoints;
    std::string log = head;
    for (int i = 0; i < kPoints; ++i) {
        char point[64];
        std::snprintf(point, sizeof point, "11.%06d,47.%06d,%d", 372410 + 37 * i, 215830 - 29 * i,
                      1200 + (i * 37) % 500);
        std::string line = point;
        std::size_t size = lineSize + (spare > 0 ? 1 : 0);
        if (spare > 0) --spare;
        line.resize(size - 1, ' ');
        log += line + "\n";
    }
    return log + end;
}

}  // namespace ventrix
