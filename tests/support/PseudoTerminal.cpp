#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace ventrix {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMillis(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

PseudoTerminal::PseudoTerminal(bool raw) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) return;
    slavePath_ = name;
    slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (slave_ < 0 || !raw || tcgetattr(slave_, &settings) != 0) return;
    cfmakeraw(&settings);
    tcsetattr(slave_, TCSANOW, &settings);
}

termios PseudoTerminal::slaveSettings() const {
    termios settings{};
    tcgetattr(slave_, &settings);
    return settings;
}

bool PseudoTerminal::setSlaveSettings(const termios& settings) const {
    return tcsetattr(slave_, TCSANOW, &settings) == 0;
}

PseudoTerminal::~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    hangUp();
}

bool PseudoTerminal::send(std::string_view bytes) const {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!bytes.empty()) {
        ssize_t count = write(master_, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR) return false;
        pollfd entry{master_, POLLOUT, 0};
        if (Clock::now() >= deadline) return false;
        poll(&entry, 1, remainingMillis(deadline));
    }
    return true;
}

std::string PseudoTerminal::receive(std::size_t n, std::chrono::milliseconds timeout) const {
    std::string bytes;
    auto deadline = Clock::now() + timeout;
    while (bytes.size() < n) {
        char chunk[512];
        std::size_t want = std::min(sizeof chunk, n - bytes.size());
        ssize_t count = read(master_, chunk, want);
        if (count > 0) {
            bytes.append(chunk, static_cast<std::size_t>(count));
            continue;
        }
        if (count < 0 && errno != EAGAIN && errno != EINTR) break;
        if (Clock::now() >= deadline) break;
        pollfd entry{master_, POLLIN, 0};
        poll(&entry, 1, remainingMillis(deadline));
    }
    return bytes;
}

void PseudoTerminal::hangUp() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/ventrix-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

TestPortMap::TestPortMap() {
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    hadPrevious_ = previous != nullptr;
    if (previous) previous_ = previous;
    std::error_code ignored;
    std::filesystem::create_directories(home_.path() + "/ventrix/ports", ignored);
    setenv("XDG_CONFIG_HOME", home_.path().c_str(), 1);
}

TestPortMap::~TestPortMap() {
    if (hadPrevious_) {
        setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

bool TestPortMap::map(const std::string& name, const std::string& device) const {
    std::string entry = home_.path() + "/ventrix/ports/" + name;
    unlink(entry.c_str());
    return symlink(device.c_str(), entry.c_str()) == 0;
}

}  // namespace ventrix
