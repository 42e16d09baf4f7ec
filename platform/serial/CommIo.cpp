// ReadFile and WriteFile under the COMMTIMEOUTS rule, timed with poll on the
// monotonic clock. The descriptor is non-blocking; the driver never times a read.
//
// A device that went away shows as POLLHUP/POLLERR, EIO or a zero-byte read
// (a pseudo-terminal whose master closed reports POLLIN|POLLHUP and reads 0
// every time): the port is then marked gone, so that no caller can spin on it.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "platform/serial/CommPortImpl.h"

using namespace ventrix;

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// The time a call of n bytes may take in total, or nothing when it is unbounded.
std::optional<Clock::time_point> totalDeadline(Clock::time_point start, DWORD multiplier,
                                               DWORD constant, DWORD n) {
    if (multiplier == 0 && constant == 0) return std::nullopt;
    auto total = static_cast<long long>(multiplier) * n + constant;
    return start + Millis(total);
}

// poll's timeout for the time left until deadline: -1 for none, rounded up so
// that poll never returns before the deadline and the caller never spins.
int pollTimeout(std::optional<Clock::time_point> deadline, Clock::time_point now) {
    if (!deadline) return -1;
    if (*deadline <= now) return 0;
    auto left = std::chrono::ceil<Millis>(*deadline - now).count();
    return static_cast<int>(std::min<long long>(left, 1 << 30));
}

std::optional<Clock::time_point> earlier(std::optional<Clock::time_point> a,
                                         std::optional<Clock::time_point> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

enum class Wait { Ready, TimedOut, Gone };

// Waits until fd is ready for events or deadline has passed.
Wait waitFor(int fd, short events, std::optional<Clock::time_point> deadline) {
    for (;;) {
        Clock::time_point now = Clock::now();
        if (deadline && now >= *deadline) return Wait::TimedOut;
        pollfd entry{fd, events, 0};
        int ready = poll(&entry, 1, pollTimeout(deadline, now));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (entry.revents & POLLNVAL)) return Wait::Gone;
        if (ready == 0) continue;  // the loop's clock check ends it
        // Hang-up with data still readable: read it; the read itself then sees the end.
        if (entry.revents & events) return Wait::Ready;
        return Wait::Gone;  // POLLHUP or POLLERR alone
    }
}

bool transient(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// The interval deadline: only once a byte has arrived, and only when set.
std::optional<Clock::time_point> intervalDeadline(const COMMTIMEOUTS& timeouts, DWORD got,
                                                  Clock::time_point lastByte) {
    if (got == 0 || timeouts.ReadIntervalTimeout == 0) return std::nullopt;
    // "More than" the interval: a byte exactly at the interval still counts.
    return lastByte + Millis(timeouts.ReadIntervalTimeout) + std::chrono::microseconds(1);
}

bool returnsAtOnce(const COMMTIMEOUTS& timeouts) {
    return timeouts.ReadIntervalTimeout == MAXDWORD && timeouts.ReadTotalTimeoutMultiplier == 0 &&
           timeouts.ReadTotalTimeoutConstant == 0;
}

// Reads up to n bytes into buffer under the read rule. Returns false when the
// port went away before any byte of this read arrived.
bool readUnderRule(CommPort& port, char* buffer, DWORD n, DWORD& got) {
    const COMMTIMEOUTS& timeouts = port.timeouts;
    Clock::time_point start = Clock::now();
    auto total = totalDeadline(start, timeouts.ReadTotalTimeoutMultiplier,
                               timeouts.ReadTotalTimeoutConstant, n);
    if (returnsAtOnce(timeouts)) total = start;
    Clock::time_point lastByte = start;
    while (got < n) {
        ssize_t count = read(port.fd, buffer + got, n - got);
        if (count > 0) {
            got += static_cast<DWORD>(count);
            lastByte = Clock::now();
            if (total && lastByte >= *total) break;
            continue;
        }
        if (count == 0 || !transient(errno)) {
            port.state = PortState::Gone;
            return got > 0;
        }
        if (errno == EINTR) continue;
        auto deadline = earlier(total, intervalDeadline(timeouts, got, lastByte));
        Wait wait = waitFor(port.fd, POLLIN, deadline);
        if (wait == Wait::TimedOut) break;
        if (wait == Wait::Gone) {
            port.state = PortState::Gone;
            return got > 0;
        }
    }
    return true;
}

bool writeUnderRule(CommPort& port, const char* bytes, DWORD n, DWORD& sent) {
    const COMMTIMEOUTS& timeouts = port.timeouts;
    auto deadline = totalDeadline(Clock::now(), timeouts.WriteTotalTimeoutMultiplier,
                                  timeouts.WriteTotalTimeoutConstant, n);
    while (sent < n) {
        ssize_t count = write(port.fd, bytes + sent, n - sent);
        if (count > 0) {
            sent += static_cast<DWORD>(count);
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && !transient(errno)) {
            port.state = PortState::Gone;
            return false;
        }
        Wait wait = waitFor(port.fd, POLLOUT, deadline);
        if (wait == Wait::TimedOut) break;
        if (wait == Wait::Gone) {
            port.state = PortState::Gone;
            return false;
        }
    }
    return true;
}

}  // namespace

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, OVERLAPPED*) {
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    if (!IsPortHandle(hFile) || (lpBuffer == nullptr && nNumberOfBytesToRead > 0)) return FALSE;
    if (!PortUsable(*hFile)) return FALSE;
    DWORD got = 0;
    bool ok = readUnderRule(*hFile, static_cast<char*>(lpBuffer), nNumberOfBytesToRead, got);
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = got;
    return ok ? TRUE : FALSE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, OVERLAPPED*) {
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
    if (!IsPortHandle(hFile) || (lpBuffer == nullptr && nNumberOfBytesToWrite > 0)) return FALSE;
    if (!PortUsable(*hFile)) return FALSE;
    DWORD sent = 0;
    bool ok =
        writeUnderRule(*hFile, static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite, sent);
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = sent;
    return ok ? TRUE : FALSE;
}
