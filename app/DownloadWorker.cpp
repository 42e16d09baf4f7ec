#include "app/DownloadWorker.h"

#include "app/Resource.h"
#include "app/WindowOutcome.h"
#include "job/Download.h"
#include "platform/ui/Wnd.h"

namespace ventrix {

namespace {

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

UINT DownloadWorker(LPVOID) {
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd == nullptr) return 1;
    auto* progressBar = dynamic_cast<CProgressCtrl*>(mainWnd->GetDlgItem(IDC_PROGRESS));
    CWnd* downloadButton = mainWnd->GetDlgItem(IDC_DOWNLOAD);
    auto* portList = dynamic_cast<CComboBox*>(mainWnd->GetDlgItem(IDC_PORT_LIST));

    CString portName;
    if (portList != nullptr) portList->GetLBText(portList->GetCurSel(), portName);
    ProgressBarSink progress(progressBar);
    // A cut-short log must not cost the complete file of the same flight.
    DownloadOptions options;
    options.replaceIncomplete = KmlReplace::KeepBackup;
    DownloadReport report = RunDownload(portName, progress, options);
    if (progressBar != nullptr) ventrix::ShowOutcome(*progressBar, report, portName.str());

    if (downloadButton != nullptr) downloadButton->EnableWindow(TRUE);
    return 1;
}

}  // namespace ventrix
