#include "tests/tools/LoggerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/ChildEnvironment.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int milliseconds(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

LoggerProcess::LoggerProcess(std::string configHome) : configHome_(std::move(configHome)) {}

LoggerProcess::~LoggerProcess() {
    if (pid_ > 0 && stop(SIGKILL) < 0) waitpid(pid_, nullptr, 0);
}

bool LoggerProcess::start(const std::vector<std::string>& args, const std::string& port) {
    std::vector<std::string> argv{VENTRIX_LOGGER};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = EnvironmentWithConfigHome(configHome_);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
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
    std::string announcement = port + " is /dev/pts/";
    for (auto deadline = Clock::now() + 5s; Clock::now() < deadline;) {
        if (output().find(announcement) != std::string::npos) return true;
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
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
    if (pid_ <= 0) return -1;
    for (auto deadline = Clock::now() + timeout; Clock::now() < deadline;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(2ms);
    }
    return -1;
}

std::string LoggerProcess::output() const { return readFile(logs_.path() + "/out"); }
std::string LoggerProcess::errors() const { return readFile(logs_.path() + "/err"); }

std::string LoggerProcess::entryPath(const std::string& port) const {
    return configHome_ + "/ventrix/ports/" + port;
}

std::string LoggerProcess::entryTarget(const std::string& port) const {
    char target[256];
    ssize_t n = readlink(entryPath(port).c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

Line::Line(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd_ >= 0 && tcgetattr(fd_, &settings) == 0) {
        cfmakeraw(&settings);
        tcsetattr(fd_, TCSANOW, &settings);
    }
}

Line::~Line() {
    if (fd_ >= 0) close(fd_);
}

bool Line::send(std::string_view bytes) const {
    return write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

std::string Line::receiveUntilQuiet(std::chrono::milliseconds quiet,
                                    std::chrono::milliseconds total) const {
    std::string bytes;
    auto deadline = Clock::now() + total;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        int wait = std::min(static_cast<int>(quiet.count()), milliseconds(deadline));
        if (poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN)) return bytes;
        char chunk[4096];
        ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n <= 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string Line::receive(std::size_t n, std::chrono::milliseconds timeout) const {
    std::string bytes;
    for (auto deadline = Clock::now() + timeout; bytes.size() < n;) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, milliseconds(deadline)) <= 0 || !(p.revents & POLLIN)) break;
        char chunk[4096];
        ssize_t got = read(fd_, chunk, std::min(sizeof chunk, n - bytes.size()));
        if (got <= 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::string Line::reply(std::size_t expectedSize) const {
    // Waiting for the bytes rather than for silence keeps this fast and
    // still safe when the machine is busy.
    std::string bytes = receive(expectedSize, 3s);
    return bytes + receiveUntilQuiet(expectedSize > 0 ? 40ms : 200ms);
}

bool Line::hangsUpWithin(std::chrono::milliseconds timeout) const {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char byte;
    return (p.revents & POLLHUP) != 0 && read(fd_, &byte, 1) <= 0;
}

std::string SampleFlightFile() { return readFile(VENTRIX_SAMPLE_LOG); }
