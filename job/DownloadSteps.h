// The steps of one download between opening the port and closing it. Each
// works on the job's receive buffer and stored count, which the caller owns.
#pragma once

#include <cstddef>

#include "job/Download.h"
#include "job/Protocol.h"

// Queue sizes, the five line settings and the five timeouts, in that order.
// Results are not looked at: the job goes on as though each call succeeded.
void ConfigurePort(HANDLE port);

enum class HandshakeResult {
    Accepted,  // a reply ended in "PONG" and one more byte
    Rejected,  // five replies, none accepted
    NoReply,   // an attempt had kSilentPassLimit passes in a row without a byte
};

// PING until a reply is accepted; the last reply stays at the buffer's start
// and storedCount is its length.
HandshakeResult RunHandshake(HANDLE port, char* buffer, std::size_t& storedCount);

// GETLOG and the transfer reads, setting progress to each read's number.
// Returns the number of reads made: kTransferReads, or fewer with untilEnd
// once the stored bytes hold the log's end line.
int RunTransfer(HANDLE port, char* buffer, std::size_t& storedCount, ProgressSink& progress,
                bool untilEnd);
