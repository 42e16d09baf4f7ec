#include "app/WindowOutcome.h"

#include <filesystem>
#include <system_error>

#include "flightlog/PathText.h"
#include "flightlog/PositionCount.h"
#include "job/OutcomeText.h"

namespace ventrix {

bool WroteCompleteFile(const DownloadReport& report) {
    return report.outcome == DownloadOutcome::FileWritten && report.endLineArrived &&
           report.handshakeAccepted;
}

std::string WindowOutcomeLine(const DownloadReport& report, const std::string& portName,
                              const std::string& folder, const PortFacts& port) {
    std::string line = DescribeOutcome({report, portName, folder, port}).line;
    const std::string backup = BackupText(report.kml, folder);
    if (!backup.empty()) line += "; " + backup;
    if (report.pointCount < 1) return line;
    const int leftOut = PositionsLeftOut({report.received.data(), report.received.size()});
    if (leftOut > 0) line += "; " + PositionsLeftOutText("the log", leftOut);
    return line;
}

void ShowOutcome(CProgressCtrl& bar, const DownloadReport& report, const std::string& portName) {
    // The folder is named in full: a window started by a launcher does not
    // show which one its current directory is.
    std::error_code error;
    const std::string folder = Utf8OfPath(std::filesystem::current_path(error));
    bar.SetState(WroteCompleteFile(report) ? PBST_NORMAL : PBST_ERROR);
    const PortFacts port = report.outcome == DownloadOutcome::PortNotOpened
                               ? GatherPortFacts(portName, static_cast<PortError>(report.openError))
                               : PortFacts{};
    SetDescription(bar, WindowOutcomeLine(report, portName, folder, port));
}

}  // namespace ventrix
