// The line the window's bar carries as its tooltip after a download: a log
// of more positions than the point table holds says how many were left out.
#include <gtest/gtest.h>

#include <string>

#include "app/WindowOutcome.h"

using namespace ventrix;

namespace {

DownloadReport writtenReport(int positions) {
    DownloadReport report;
    report.outcome = DownloadOutcome::FileWritten;
    std::string log = "<\n1205100623\n";
    for (int i = 0; i < positions; ++i) log += "6.2" + std::to_string(i) + ",45.9,2000\n";
    log += ">\n";
    report.received.assign(log.begin(), log.end());
    report.handshakeAccepted = true;
    report.endLineArrived = true;
    report.transferReads = 3;
    report.pointCount = positions < 100 ? positions : 100;
    report.kml.status = KmlWriteStatus::Written;
    report.kml.fileName = "1205100623.kml";
    return report;
}

TEST(WindowOutcome, TooltipSaysHowManyPositionsWereLeftOut) {
    const std::string line = ventrix::WindowOutcomeLine(writtenReport(225), "COM1", "/flights", {});
    const std::string said =
        "; the log holds 125 positions past the 100 of the point table; they are left out";
    ASSERT_GE(line.size(), said.size()) << line;
    EXPECT_EQ(line.substr(line.size() - said.size()), said) << line;
    EXPECT_EQ(
        ventrix::WindowOutcomeLine(writtenReport(100), "COM1", "/flights", {}).find("left out"),
        std::string::npos);
}

}  // namespace
