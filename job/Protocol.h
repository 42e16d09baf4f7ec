// The logger's side of a download as the job sees it: the commands, the line
// settings, the timeouts and the fixed sizes. Nothing here is configurable.
#pragma once

#include <cstddef>

#include "platform/serial/CommPort.h"

namespace ventrix {

inline constexpr std::size_t kCommandLength = 12;
// "\n\r$PING*10\n\r": NMEA framing with the line break reversed, once before and after.
inline constexpr char kPingCommand[kCommandLength] = {'\n', '\r', '$', 'P', 'I',  'N',
                                                      'G',  '*',  '1', '0', '\n', '\r'};
// "$GETLOG*12\n\r"
inline constexpr char kGetLogCommand[kCommandLength] = {'$', 'G', 'E', 'T', 'L',  'O',
                                                        'G', '*', '1', '2', '\n', '\r'};
inline constexpr char kPong[4] = {'P', 'O', 'N', 'G'};

inline constexpr DWORD kQueueSize = 128;
inline constexpr DWORD kBaudRate = 115200;
inline constexpr BYTE kByteSize = 8;
inline constexpr BYTE kParity = NOPARITY;
inline constexpr BYTE kStopBits = ONESTOPBIT;

// Read: interval, multiplier, constant; write: multiplier, constant (all ms).
inline constexpr COMMTIMEOUTS kTimeouts = {10, 10, 100, 10, 50};

inline constexpr int kHandshakeAttempts = 5;
inline constexpr DWORD kHandshakeReadSize = 200;
// A handshake attempt on a line that brings no byte gives up after this many
// passes in a row: about 30 s of silence, or at once on a port that went away.
inline constexpr int kSilentPassLimit = 13;

inline constexpr int kTransferReads = 101;  // numbered 0 to 100
inline constexpr DWORD kTransferReadSize = 100;
inline constexpr std::size_t kReceiveBufferSize = 10000;

}  // namespace ventrix
