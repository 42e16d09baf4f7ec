// A download against a FakeLogger on COM1 of a port map of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flightlog/FlightLog.h"
#include "job/Download.h"
#include "tests/job/FakeLogger.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"

namespace ventrix {

class RecordingSink : public ProgressSink {
  public:
    void SetPos(int nPos) override { positions.push_back(nPos); }
    std::vector<int> positions;
};

// 0 before the handshake, then each transfer read's number up to last.
inline std::vector<int> ProgressUpTo(int last) {
    std::vector<int> positions{0};
    for (int i = 0; i <= last; ++i) positions.push_back(i);
    return positions;
}

// The KML document decoding log directly gives.
inline std::string ExpectedKml(const std::string& log) {
    FlightLog decoded = DecodeFlightLog(log);
    return decoded.pointCount > 0 ? FormatKmlTrack(decoded) : std::string();
}

class JobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(ports.map("COM1", pty.slavePath()));
    }
    void startLogger(LoggerScript script) {
        logger = std::make_unique<FakeLogger>(pty, std::move(script));
    }
    DownloadReport download(bool untilEnd = false) {
        DownloadOptions options;
        options.outputDirectory = out.path();
        options.untilEnd = untilEnd;
        return RunDownload("COM1", progress, options);
    }
    std::string written(const std::string& name) const {
        return ReadFileBytes(out.path() + "/" + name);
    }

    PseudoTerminal pty;
    TestPortMap ports;
    TempDir out;
    RecordingSink progress;
    std::unique_ptr<FakeLogger> logger;  // stops before the terminal closes
};

}  // namespace ventrix
