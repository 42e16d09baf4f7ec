#include "job/WindowOutcome.h"

#include <filesystem>
#include <system_error>

#include "flightlog/PathText.h"
#include "job/OutcomeText.h"

namespace ventrix {

bool WroteCompleteFile(const DownloadReport& report) {
    return report.outcome == DownloadOutcome::FileWritten && report.endLineArrived &&
           report.handshakeAccepted;
}

std::string WindowOutcomeLine(const DownloadReport& report, const std::string& portName,
                              const std::string& folder) {
    std::string line = DescribeDownload(report, portName, folder).line;
    const std::string backup = BackupText(report.kml, folder);
    if (!backup.empty()) line += "; " + backup;
    return line;
}

void ShowOutcome(CProgressCtrl& bar, const DownloadReport& report, const std::string& portName) {
    // The folder is named in full: a window started by a launcher does not
    // show which one its current directory is.
    std::error_code error;
    const std::string folder = Utf8OfPath(std::filesystem::current_path(error));
    bar.SetState(WroteCompleteFile(report) ? PBST_NORMAL : PBST_ERROR);
    SetDescription(bar, WindowOutcomeLine(report, portName, folder));
}

}  // namespace ventrix
