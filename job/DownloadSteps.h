// The steps of one download between opening the port and closing it. Each
// works on the job's receive buffer and stored count, which the caller owns.
#pragma once

#include <cstddef>

#include "job/Download.h"
#include "job/Protocol.h"

namespace ventrix {

// Queue sizes, the five line settings and the five timeouts, in that order.
// The job goes on as though each call succeeded; false when the port refused
// the line settings, so that a download that then hears nothing can say why.
bool ConfigurePort(HANDLE port);

enum class HandshakeResult {
    Accepted,  // a reply ended in "PONG" and one more byte
    Rejected,  // five replies, none accepted
    NoReply,   // an attempt had kSilentPassLimit passes in a row without a byte
    Stopped,   // the stop flag was set
};

// What the reads saw of the line besides its bytes.
struct LineWatch {
    const std::atomic<bool>* stop = nullptr;  // checked before each read
    std::optional<LineGone> lineGone;         // set at the first read that failed
    bool stopped = false;

    bool stopRequested() {
        stopped = stopped || (stop != nullptr && stop->load());
        return stopped;
    }
};

// One pass of the handshake: PING, then one read of up to kHandshakeReadSize
// bytes into buffer. got is the reply's length (0: nothing came); true when
// the reply is accepted.
bool PingOnce(HANDLE port, char* buffer, DWORD& got);

// PING until a reply is accepted; the last reply stays at the buffer's start
// and storedCount is its length.
HandshakeResult RunHandshake(HANDLE port, char* buffer, std::size_t& storedCount, LineWatch& watch);

// GETLOG and the transfer reads, setting progress to each read's number.
// Returns the number of reads made: kTransferReads, or fewer with untilEnd
// once the stored bytes hold the log's end line, or when watch asks to stop.
int RunTransfer(HANDLE port, char* buffer, std::size_t& storedCount, ProgressSink& progress,
                bool untilEnd, LineWatch& watch);

}  // namespace ventrix
