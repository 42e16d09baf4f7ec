// Steps 3 to 9 of the job (RunDownload) and the thread procedure around them.
#include "job/Download.h"

#include "job/DownloadSteps.h"
#include "platform/ui/Wnd.h"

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

// The progress bar of the main window as the job's progress sink.
class ProgressBarSink : public ProgressSink {
  public:
    explicit ProgressBarSink(CProgressCtrl* bar) : bar_(bar) {}
    void SetPos(int nPos) override {
        if (bar_ != nullptr) bar_->SetPos(nPos);
    }

  private:
    CProgressCtrl* bar_;
};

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
    ConfigurePort(port);
    progress.SetPos(0);

    // Only the first storedCount bytes are ever defined; the buffer is not cleared.
    char buffer[kReceiveBufferSize];
    std::size_t storedCount = 0;
    LineWatch watch{options.stop, {}, false};
    HandshakeResult handshake = RunHandshake(port, buffer, storedCount, watch);
    if (handshake == HandshakeResult::Accepted) {
        report.transferReads =
            RunTransfer(port, buffer, storedCount, progress, options.untilEnd, watch);
    }
    CloseHandle(port);

    // Copied before decoding: the decoder writes a zero byte into the buffer.
    report.received.assign(buffer, buffer + storedCount);
    report.lineGone = watch.lineGone;
    report.endLineArrived = HoldsEndLine(buffer, storedCount);
    if (watch.stopped) {
        report.outcome = DownloadOutcome::Stopped;
        return report;
    }
    FlightLog log = DecodeFlightLog(buffer, storedCount);
    report.pointCount = log.pointCount;
    if (log.pointCount < 1) {
        report.outcome = outcomeWithoutFile(handshake);
        return report;
    }
    const char* directory =
        options.outputDirectory.empty() ? nullptr : options.outputDirectory.c_str();
    report.kml = WriteKmlTrackTo(
        log, directory, report.endLineArrived ? KmlReplace::Overwrite : options.replaceIncomplete);
    report.outcome = report.kml.status == KmlWriteStatus::Written ? DownloadOutcome::FileWritten
                                                                  : DownloadOutcome::FileNotWritten;
    return report;
}

UINT DownloadWorker(LPVOID) {
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd == nullptr) return 1;
    auto* progressBar = dynamic_cast<CProgressCtrl*>(mainWnd->GetDlgItem(IDC_PROGRESS));
    CWnd* downloadButton = mainWnd->GetDlgItem(IDC_DOWNLOAD);
    auto* portList = dynamic_cast<CComboBox*>(mainWnd->GetDlgItem(IDC_PORT_LIST));

    CString portName;
    if (portList != nullptr) portList->GetLBText(portList->GetCurSel(), portName);
    ProgressBarSink progress(progressBar);
    RunDownload(portName, progress);

    if (downloadButton != nullptr) downloadButton->EnableWindow(TRUE);
    return 1;
}
