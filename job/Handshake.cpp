// The PING/PONG handshake. A reply is only what one read returned; earlier
// reads are never joined to it, and of its bytes only the four before the
// last one are looked at.
#include <cstring>

#include "job/DownloadSteps.h"

namespace {

void sendCommand(HANDLE port, const char (&command)[kCommandLength]) {
    DWORD written = 0;
    WriteFile(port, command, kCommandLength, &written, nullptr);
}

bool accepted(const char* reply, DWORD length) {
    return length >= sizeof kPong + 1 &&
           std::memcmp(reply + length - sizeof kPong - 1, kPong, sizeof kPong) == 0;
}

// One attempt: PING and a read until a read brings a byte. Returns the
// reply's length, or 0 when kSilentPassLimit passes in a row brought none
// (or a stop was asked for).
DWORD attempt(HANDLE port, char* buffer, LineWatch& watch) {
    for (int pass = 0; pass < kSilentPassLimit && !watch.stopRequested(); ++pass) {
        sendCommand(port, kPingCommand);
        DWORD got = 0;
        if (!ReadFile(port, buffer, kHandshakeReadSize, &got, nullptr)) {
            got = 0;
            if (!watch.lineGone) watch.lineGone = LineGone{true, 0, 0};
        }
        if (got > 0) return got;
    }
    return 0;
}

}  // namespace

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
