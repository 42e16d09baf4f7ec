#include "tests/support/HeldDevice.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/Files.h"

namespace ventrix {

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;  // a loaded machine starts a program slowly

template <typename Done>
bool waitFor(Done done) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// True once pid is gone or a zombie: either way it holds no file.
bool ended(int pid) {
    if (kill(pid, 0) != 0) return errno == ESRCH;
    const std::string stat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    return end == std::string::npos || stat.compare(end, 3, ") Z") == 0;
}

std::string programOf(int pid) {
    std::string comm = ReadFileBytes("/proc/" + std::to_string(pid) + "/comm");
    if (!comm.empty() && comm.back() == '\n') comm.pop_back();
    return comm;
}

}  // namespace

HeldDevice::HeldDevice(const std::string& program, const std::string& device) {
    namespace fs = std::filesystem;
    const std::string copy = dir_.path() + "/" + program;
    readFile_ = dir_.path() + "/read";
    std::error_code error;
    if (!fs::copy_file("/bin/cat", copy, error)) return;
    const char* const argv[] = {program.c_str(), nullptr};
    int pidPipe[2];
    if (pipe(pidPipe) != 0) return;
    const pid_t starter = fork();
    if (starter == 0) {
        // Only async-signal-safe calls: a session of its own, and a second
        // fork so that the holder's parent is not this process.
        setsid();
        const pid_t holder = fork();
        if (holder == 0) {
            const int line = open(device.c_str(), O_RDWR | O_NOCTTY);
            const int out = open(readFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (line < 0 || out < 0 || dup2(line, 0) < 0 || dup2(out, 1) < 0) _exit(127);
            execv(copy.c_str(), const_cast<char* const*>(argv));
            _exit(127);
        }
        (void)!write(pidPipe[1], &holder, sizeof holder);
        _exit(0);
    }
    pid_t holder = -1;
    if (starter > 0) {
        if (read(pidPipe[0], &holder, sizeof holder) != sizeof holder) holder = -1;
        waitpid(starter, nullptr, 0);
    }
    close(pidPipe[0]);
    close(pidPipe[1]);
    if (holder <= 0) return;
    pid_ = holder;
    // The name changes at exec, after the shell-less start has opened the line.
    if (!waitFor([&] { return programOf(holder) == program.substr(0, 15); })) {
        kill(holder, SIGKILL);
        pid_ = -1;
    }
}

HeldDevice::~HeldDevice() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Not our child: its new parent reaps it.
    waitFor([&] { return ended(pid_); });
}

std::string HeldDevice::readSoFar() const { return ReadFileBytes(readFile_); }

}  // namespace ventrix
