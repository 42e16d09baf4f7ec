// GETLOG and the transfer: always kTransferReads reads, whatever arrives (the
// protocol has no end mark the job waits for), unless the caller asked to stop
// at the log's end line.
#include <algorithm>

#include "flightlog/FlightLog.h"
#include "job/DownloadSteps.h"

namespace ventrix {

namespace {

// One read at the stored count's position, never past the buffer's end. Once
// the buffer is full the read still runs, as the protocol's timing wants, but
// its bytes go to scratch and are dropped. False when the read failed.
bool readInto(HANDLE port, char* buffer, std::size_t& storedCount) {
    std::size_t space = kReceiveBufferSize - storedCount;
    DWORD got = 0;
    if (space == 0) {
        char scratch[kTransferReadSize];
        return ReadFile(port, scratch, kTransferReadSize, &got, nullptr) != FALSE;
    }
    auto wanted = static_cast<DWORD>(std::min<std::size_t>(kTransferReadSize, space));
    bool ok = ReadFile(port, buffer + storedCount, wanted, &got, nullptr) != FALSE;
    if (!ok) got = 0;
    storedCount += std::min<std::size_t>(got, wanted);
    return ok;
}

}  // namespace

int RunTransfer(HANDLE port, char* buffer, std::size_t& storedCount, ProgressSink& progress,
                bool untilEnd, LineWatch& watch) {
    DWORD written = 0;
    WriteFile(port, kGetLogCommand, kCommandLength, &written, nullptr);
    storedCount = 0;
    for (int read = 0; read < kTransferReads; ++read) {
        if (watch.stopRequested()) return read;
        const std::size_t before = storedCount;
        if (!readInto(port, buffer, storedCount) && !watch.lineGone) {
            watch.lineGone = LineGone{false, read, before};
        }
        progress.SetPos(read);
        if (untilEnd && HoldsEndLine(buffer, storedCount)) return read + 1;
    }
    return kTransferReads;
}

}  // namespace ventrix
