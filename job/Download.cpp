// The download from opening the port to writing the file (RunDownload).
#include "job/Download.h"

#include "job/DownloadSteps.h"

namespace ventrix {

namespace {

DownloadOutcome outcomeWithoutFile(HandshakeResult handshake) {
    switch (handshake) {
        case HandshakeResult::Accepted:
            return DownloadOutcome::NoPosition;
        case HandshakeResult::Rejected:
            return DownloadOutcome::HandshakeRejected;
        case HandshakeResult::Stopped:
            return DownloadOutcome::Stopped;
        case HandshakeResult::NoReply:
            break;
    }
    return DownloadOutcome::NoReply;
}

}  // namespace

DownloadReport RunDownload(const char* portName, ProgressSink& progress,
                           const DownloadOptions& options) {
    DownloadReport report;
    HANDLE port =
        CreateFileA(portName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        report.openError = GetLastError();
        return report;
    }
    report.lineSettingsRefused = !ConfigurePort(port);
    progress.SetPos(0);

    // Only the first storedCount bytes are ever defined; the buffer is not cleared.
    char buffer[kReceiveBufferSize];
    std::size_t storedCount = 0;
    LineWatch watch{options.stop, {}, false};
    HandshakeResult handshake = RunHandshake(port, buffer, storedCount, watch);
    report.handshakeAccepted = handshake == HandshakeResult::Accepted;
    if (report.handshakeAccepted) {
        report.transferReads =
            RunTransfer(port, buffer, storedCount, progress, options.untilEnd, watch);
    }
    CloseHandle(port);

    report.received.assign(buffer, buffer + storedCount);
    report.lineGone = watch.lineGone;
    if (watch.stopped) {
        report.endLineArrived = HoldsEndLine(buffer, storedCount);
        report.outcome = DownloadOutcome::Stopped;
        return report;
    }
    SavedLog saved =
        SaveFlightLog({buffer, storedCount}, options.outputDirectory, options.replaceIncomplete);
    report.endLineArrived = saved.endLineArrived;
    report.pointCount = saved.pointCount;
    report.kml = saved.kml;
    report.outcome = saved.outcome == DownloadOutcome::NoPosition ? outcomeWithoutFile(handshake)
                                                                  : saved.outcome;
    return report;
}

SavedLog SaveFlightLog(std::string_view bytes, const std::string& outputDirectory,
                       KmlReplace replaceIncomplete) {
    SavedLog saved;
    saved.endLineArrived = HoldsEndLine(bytes.data(), bytes.size());
    FlightLog log = DecodeFlightLog(bytes);
    saved.pointCount = log.pointCount;
    if (log.pointCount < 1) return saved;
    saved.kml = WriteKmlTrackTo(log, outputDirectory.empty() ? nullptr : outputDirectory.c_str(),
                                saved.endLineArrived ? KmlReplace::Overwrite : replaceIncomplete);
    saved.outcome = saved.kml.status == KmlWriteStatus::Written ? DownloadOutcome::FileWritten
                                                                : DownloadOutcome::FileNotWritten;
    return saved;
}

}  // namespace ventrix
