// The logger's protocol as the tests know it, written out once as literals.
//
// Tests compare what the job does against these, never against the job's own
// constants (job/Protocol.h): a changed constant must fail a test, not move the
// expectation along with it.
#pragma once

#include <cstddef>
#include <string_view>

namespace ventrix {

namespace wire {

inline constexpr std::string_view kPing = "\n\r$PING*10\n\r";
inline constexpr std::string_view kGetLog = "$GETLOG*12\n\r";

// Replies to PING the job reads before it gives up on a logger that answers.
inline constexpr int kHandshakeAttempts = 5;
// Passes of a handshake attempt without a byte before the job gives up on a
// silent line: one PING each.
inline constexpr int kSilentPasses = 13;
// Transfer reads after GETLOG, numbered 0 to 100.
inline constexpr int kTransferReads = 101;
// The most bytes a download stores.
inline constexpr std::size_t kReceiveBufferSize = 10000;

// The line: 115200 bit/s, 8 data bits, no parity, one stop bit.
inline constexpr unsigned kBaudRate = 115200;

// The port's timeouts in ms: read interval, read multiplier, read constant,
// write multiplier, write constant.
inline constexpr unsigned kReadIntervalTimeout = 10;
inline constexpr unsigned kReadTotalTimeoutMultiplier = 10;
inline constexpr unsigned kReadTotalTimeoutConstant = 100;
inline constexpr unsigned kWriteTotalTimeoutMultiplier = 10;
inline constexpr unsigned kWriteTotalTimeoutConstant = 50;

}  // namespace wire

}  // namespace ventrix
