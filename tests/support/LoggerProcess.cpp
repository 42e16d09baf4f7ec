#include "tests/support/LoggerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "tests/support/ChildEnvironment.h"
#include "tests/support/Files.h"

namespace ventrix {

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

int statusOf(int waitStatus) {
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace

LoggerProcess::LoggerProcess(std::string configHome) : configHome_(std::move(configHome)) {}

LoggerProcess::~LoggerProcess() {
    if (pid_ <= 0) return;
    // SIGTERM lets the logger remove its entry; SIGKILL when that was not enough.
    if (stop(SIGTERM) < 0 && stop(SIGKILL) < 0) waitpid(pid_, nullptr, 0);
}

bool LoggerProcess::start(const std::vector<std::string>& args, const std::string& port) {
    std::vector<std::string> argv{VENTRIX_LOGGER};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = EnvironmentWithConfigHome(configHome_);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (logs_.path() + "/out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (logs_.path() + "/err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int spawned =
        posix_spawn(&pid_, argv[0].c_str(), &files, nullptr, NullTerminatedPointers(argv).data(),
                    NullTerminatedPointers(env).data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        pid_ = -1;
        return false;
    }
    const std::string announcement = port + " is /dev/pts/";
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;) {
        if (output().find(announcement) != std::string::npos) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitStatus_ = statusOf(status);
            return false;
        }
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

int LoggerProcess::stop(int sig) {
    if (pid_ > 0) kill(pid_, sig);
    return waitExit(5s);
}

int LoggerProcess::waitExit(std::chrono::milliseconds timeout) {
    if (pid_ <= 0) return exitStatus_;
    for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exitStatus_ = statusOf(status);
            return exitStatus_;
        }
        std::this_thread::sleep_for(2ms);
    }
    return -1;
}

std::string LoggerProcess::output() const { return ReadFileBytes(logs_.path() + "/out"); }
std::string LoggerProcess::errors() const { return ReadFileBytes(logs_.path() + "/err"); }

std::string LoggerProcess::entryPath(const std::string& port) const {
    return configHome_ + "/ventrix/ports/" + port;
}

std::string LoggerProcess::entryTarget(const std::string& port) const {
    char target[256];
    ssize_t n = readlink(entryPath(port).c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

}  // namespace ventrix
