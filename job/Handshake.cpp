// The PING/PONG handshake. A reply is only what one read returned; earlier
// reads are never joined to it, and of its bytes only the four before the
// last one are looked at.
#include <cstring>

#include "job/DownloadSteps.h"

namespace ventrix {

namespace {

void sendCommand(HANDLE port, const char (&command)[kCommandLength]) {
    DWORD written = 0;
    WriteFile(port, command, kCommandLength, &written, nullptr);
}

bool accepted(const char* reply, DWORD length) {
    return length >= sizeof kPong + 1 &&
           std::memcmp(reply + length - sizeof kPong - 1, kPong, sizeof kPong) == 0;
}

// PING and one read; false when the read failed.
bool pass(HANDLE port, char* buffer, DWORD& got) {
    sendCommand(port, kPingCommand);
    got = 0;
    if (ReadFile(port, buffer, kHandshakeReadSize, &got, nullptr)) return true;
    got = 0;
    return false;
}

// One attempt: PING and a read until a read brings a byte. Returns the
// reply's length, or 0 when kSilentPassLimit passes in a row brought none
// (or a stop was asked for).
DWORD attempt(HANDLE port, char* buffer, LineWatch& watch) {
    for (int passes = 0; passes < kSilentPassLimit && !watch.stopRequested(); ++passes) {
        DWORD got = 0;
        if (!pass(port, buffer, got) && !watch.lineGone) watch.lineGone = LineGone{true, 0, 0};
        if (got > 0) return got;
    }
    return 0;
}

}  // namespace

bool PingOnce(HANDLE port, char* buffer, DWORD& got) {
    pass(port, buffer, got);
    return accepted(buffer, got);
}

HandshakeResult RunHandshake(HANDLE port, char* buffer, std::size_t& storedCount,
                             LineWatch& watch) {
    for (int attemptsLeft = kHandshakeAttempts; attemptsLeft > 0; --attemptsLeft) {
        DWORD reply = attempt(port, buffer, watch);
        if (watch.stopped) return HandshakeResult::Stopped;
        if (reply == 0) return HandshakeResult::NoReply;  // storedCount: the last reply's
        storedCount = reply;
        if (accepted(buffer, reply)) return HandshakeResult::Accepted;
    }
    return HandshakeResult::Rejected;
}

}  // namespace ventrix
