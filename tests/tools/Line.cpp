#include "tests/tools/Line.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "tests/support/Files.h"

namespace ventrix {

namespace {

using Clock = std::chrono::steady_clock;

int milliseconds(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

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

std::string SampleFlightFile() { return ReadFileBytes(VENTRIX_SAMPLE_LOG); }

}  // namespace ventrix
