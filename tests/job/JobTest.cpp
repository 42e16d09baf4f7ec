// RunDownload, from opening the port to writing the file, against a small
// logger on a pseudo-terminal.
// Logs that the transfer accepts are padded to exactly the 10000-byte buffer,
// so that the first 100 reads return at once and only the last one waits.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <ostream>

#include "job/DownloadSteps.h"
#include "platform/serial/CommPort.h"
#include "platform/serial/PortError.h"
#include "tests/job/JobTestSupport.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/WireProtocol.h"

using namespace ventrix;

namespace {

const std::string kLog = SampleLog(40);
const std::string kFullLog = PaddedLog(kLog, wire::kReceiveBufferSize);
// Small enough to come back as one reply to PING.
const std::string kShortLog = SampleLog(3);

std::vector<std::string> pings(int n, bool thenGetLog) {
    std::vector<std::string> commands(static_cast<std::size_t>(n), "PING");
    if (thenGetLog) commands.emplace_back("GETLOG");
    return commands;
}

struct HandshakeCase {
    const char* name;
    std::vector<ScriptedReply> replies;
    int pings;
    bool accepted;
    DownloadOutcome outcome;
    std::string stored;  // when rejected: the last reply, what the decoder gets
};

// Rows print by name.
void PrintTo(const HandshakeCase& row, std::ostream* out) { *out << row.name; }

const std::vector<ScriptedReply> kFiveOf(const ScriptedReply& reply) {
    return std::vector<ScriptedReply>(wire::kHandshakeAttempts, reply);
}

const HandshakeCase kHandshakeCases[] = {
    {"PongAndLineFeedFirstTime", {{"PONG\n"}}, 1, true, DownloadOutcome::FileWritten, ""},
    {"PongAndAnyByte",
     {{std::string("noise PONG\0", 11)}},
     1,
     true,
     DownloadOutcome::FileWritten,
     ""},
    {"FiveDifferentRejections",
     {{"PONG"}, {"PONG\r\n"}, {"PON"}, {"pong\n"}, {"$PONG*\n"}},
     5,
     false,
     DownloadOutcome::HandshakeRejected,
     "$PONG*\n"},
    {"LastOfFiveAccepted",
     {{"PONG"}, {"PONG\r\n"}, {"PON"}, {"pong\n"}, {"PONG\r"}},
     5,
     true,
     DownloadOutcome::FileWritten,
     ""},
    {"PongAloneFiveTimes", kFiveOf({"PONG"}), 5, false, DownloadOutcome::HandshakeRejected, "PONG"},
    {"PongAndTwoBytesFiveTimes", kFiveOf({"PONG\r\n"}), 5, false,
     DownloadOutcome::HandshakeRejected, "PONG\r\n"},
    {"ShorterThanFiveBytes", kFiveOf({"ONG\n"}), 5, false, DownloadOutcome::HandshakeRejected,
     "ONG\n"},
    // The read ends at the pause: "PON" is rejected, the next PING reads "G\n".
    {"ReplySplitByAPause",
     {{"PON", "G\n"}, {""}, {"PONG\n"}},
     3,
     true,
     DownloadOutcome::FileWritten,
     ""},
    // The read's interval timeout is 10 ms. A pause of 25 ms ends the read:
    // "PO" is rejected, the next PING reads "NG\n", the third is accepted.
    {"ReplySplitBy25msIsTwoReads",
     {{"PO", "NG\n", std::chrono::milliseconds(25)}, {""}, {"PONG\n"}},
     3,
     true,
     DownloadOutcome::FileWritten,
     ""},
    // A pause of 2 ms does not: "PONG\n" is one read, accepted at once.
    {"ReplySplitBy2msIsOneRead",
     {{"PO", "NG\n", std::chrono::milliseconds(2)}},
     1,
     true,
     DownloadOutcome::FileWritten,
     ""},
    // Rejected, but the last reply holds a log: the decoder finds its points.
    {"RejectedReplyHoldingALog", kFiveOf({kShortLog}), 5, false, DownloadOutcome::FileWritten,
     kShortLog},
};

// The bytes of the commands, exactly as the job must send them.
std::string commandBytes(const std::vector<std::string>& commands) {
    std::string bytes;
    for (const std::string& command : commands) {
        bytes +=
            command == "PING" ? std::string("\n\r$PING*10\n\r") : std::string("$GETLOG*12\n\r");
    }
    return bytes;
}

class HandshakeTest : public JobTest, public ::testing::WithParamInterface<HandshakeCase> {};

// A reply split by a pause close to the 10 ms interval timeout: on a loaded
// machine the logger's writes may land a few milliseconds off, so such a row
// gets up to three tries to show the split it describes. A wrong timeout shows
// the wrong split on every try.
bool pauseSensitive(const HandshakeCase& row) {
    for (const ScriptedReply& reply : row.replies) {
        if (!reply.afterPause.empty() && reply.pause < std::chrono::milliseconds(50)) return true;
    }
    return false;
}

TEST_P(HandshakeTest, SendsPingUntilAcceptedOrFiveRejections) {
    const HandshakeCase& c = GetParam();
    const int tries = pauseSensitive(c) ? 3 : 1;
    DownloadReport report;
    std::vector<std::string> commands;
    for (int attempt = 0; attempt < tries; ++attempt) {
        logger.reset();
        progress.positions.clear();
        startLogger({c.replies, kFullLog});
        report = download();
        commands = logger->commands();
        if (commands == pings(c.pings, c.accepted)) break;
    }

    EXPECT_EQ(commands, pings(c.pings, c.accepted));
    EXPECT_EQ(logger->lineBytes(), commandBytes(commands)) << "nothing else goes on the line";
    EXPECT_EQ(report.outcome, c.outcome);
    if (c.accepted) {
        EXPECT_EQ(report.transferReads, wire::kTransferReads);
        EXPECT_EQ(progress.positions, ProgressUpTo(100));
        EXPECT_EQ(std::string(report.received.begin(), report.received.end()), kFullLog);
    } else {
        EXPECT_EQ(report.transferReads, 0);
        EXPECT_EQ(progress.positions, std::vector<int>{0}) << "the bar stays at 0";
        EXPECT_EQ(std::string(report.received.begin(), report.received.end()), c.stored);
    }
    if (c.outcome == DownloadOutcome::FileWritten) {
        EXPECT_EQ(written("1435150608.kml"), ExpectedKml(c.accepted ? kFullLog : c.stored));
    } else {
        EXPECT_EQ(written("1435150608.kml"), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, HandshakeTest, ::testing::ValuesIn(kHandshakeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The line as the logger's end sees it while the job runs. The terminal starts
// cooked at 9600 bit/s, 7E2, so every setting checked is the job's doing.
TEST_F(JobTest, LineRunsAt115200BitPerSecond8N1AndRaw) {
    termios before = pty.slaveSettings();
    before.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    before.c_oflag |= OPOST;
    before.c_iflag |= ICRNL | INLCR;
    before.c_cflag = (before.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS7 | PARENB | CSTOPB;
    ASSERT_EQ(cfsetispeed(&before, B9600), 0);
    ASSERT_EQ(cfsetospeed(&before, B9600), 0);
    ASSERT_TRUE(pty.setSlaveSettings(before));

    startLogger({{{"PONG\n"}}, kFullLog});
    EXPECT_EQ(download().outcome, DownloadOutcome::FileWritten);
    std::optional<termios> line = logger->settingsAtFirstPing();
    ASSERT_TRUE(line);
    EXPECT_EQ(cfgetispeed(&*line), static_cast<speed_t>(B115200));
    EXPECT_EQ(cfgetospeed(&*line), static_cast<speed_t>(B115200));
    EXPECT_EQ(line->c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line->c_cflag & PARENB, 0u) << "no parity";
    EXPECT_EQ(line->c_cflag & CSTOPB, 0u) << "one stop bit";
    EXPECT_EQ(line->c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << "raw: no line editing";
    EXPECT_EQ(line->c_oflag & OPOST, 0u) << "raw: output unchanged";
    EXPECT_EQ(line->c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP), 0u) << "raw: input unchanged";
}

// The timeouts and line settings the set-up leaves on the port, as the serial
// layer gives them back.
TEST(PortSetup, LeavesTheLoggersTimeoutsAndLineSettings) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    HANDLE port = CreateFileA(pty.slavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigurePort(port);
    COMMTIMEOUTS timeouts{};
    DCB dcb{};
    EXPECT_TRUE(GetCommTimeouts(port, &timeouts));
    EXPECT_TRUE(GetCommState(port, &dcb));
    CloseHandle(port);

    EXPECT_EQ(timeouts.ReadIntervalTimeout, wire::kReadIntervalTimeout);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, wire::kReadTotalTimeoutMultiplier);
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, wire::kReadTotalTimeoutConstant);
    EXPECT_EQ(timeouts.WriteTotalTimeoutMultiplier, wire::kWriteTotalTimeoutMultiplier);
    EXPECT_EQ(timeouts.WriteTotalTimeoutConstant, wire::kWriteTotalTimeoutConstant);
    EXPECT_EQ(dcb.BaudRate, wire::kBaudRate);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, 0) << "NOPARITY";
    EXPECT_EQ(dcb.StopBits, 0) << "ONESTOPBIT";
}

TEST_F(JobTest, PortGoneInTheHandshakeEndsAtOnceWithoutSpinning) {
    LoggerScript script;
    script.hangUpOnPing = true;
    startLogger(script);
    double cpuBefore = ProcessCpuSeconds();
    DownloadReport report = download();
    double cpu = ProcessCpuSeconds() - cpuBefore;

    EXPECT_EQ(report.outcome, DownloadOutcome::NoReply);
    EXPECT_EQ(logger->commands(), pings(1, false));
    EXPECT_EQ(progress.positions, std::vector<int>{0});
    EXPECT_TRUE(report.received.empty());
    EXPECT_LT(cpu, 0.5) << "the passes on a gone port must not spin";
}

TEST_F(JobTest, WholeDownloadWritesTheKmlOfTheDecodedLog) {
    startLogger({{{"PONG\n"}}, kFullLog});
    DownloadReport report = download();
    ASSERT_EQ(report.outcome, DownloadOutcome::FileWritten);
    EXPECT_EQ(report.kml.status, KmlWriteStatus::Written);
    EXPECT_EQ(report.kml.fileName, "1435150608.kml");
    EXPECT_EQ(report.pointCount, 40);

    FlightLog direct = DecodeFlightLog(kLog);
    TempDir elsewhere;
    ASSERT_EQ(WriteKmlTrackTo(direct, elsewhere.path().c_str()).status, KmlWriteStatus::Written);
    EXPECT_EQ(written("1435150608.kml"), ReadFileBytes(elsewhere.path() + "/1435150608.kml"));
    EXPECT_EQ(written("1435150608.kml"), FormatKmlTrack(direct));
}

TEST_F(JobTest, BytesBeyondTheBufferAreReadAndDropped) {
    startLogger({{{"PONG\n"}}, kFullLog + std::string(450, 'X')});
    DownloadReport report = download();
    EXPECT_EQ(report.outcome, DownloadOutcome::FileWritten);
    EXPECT_EQ(report.transferReads, wire::kTransferReads);
    EXPECT_EQ(progress.positions, ProgressUpTo(100));
    ASSERT_EQ(report.received.size(), wire::kReceiveBufferSize);
    EXPECT_EQ(std::string(report.received.begin(), report.received.end()), kFullLog);
}

TEST_F(JobTest, LineGoingAwayMidTransferStillMakesTheReadsAndKeepsTheLog) {
    LoggerScript script{{{"PONG\n"}}, kLog};
    script.hangUpAfterLog = true;
    startLogger(script);
    DownloadReport report = download();
    EXPECT_EQ(report.transferReads, wire::kTransferReads);
    EXPECT_EQ(progress.positions, ProgressUpTo(100));
    EXPECT_EQ(std::string(report.received.begin(), report.received.end()), kLog);
    EXPECT_EQ(report.outcome, DownloadOutcome::FileWritten);
    EXPECT_EQ(written("1435150608.kml"), ExpectedKml(kLog));
}

TEST_F(JobTest, UntilEndStopsOnceTheEndLineIsIn) {
    startLogger({{{"PONG\n"}}, kLog});
    DownloadReport report = download(true);
    ASSERT_GT(report.transferReads, 0);
    EXPECT_LT(report.transferReads, wire::kTransferReads);
    EXPECT_EQ(progress.positions, ProgressUpTo(report.transferReads - 1));
    EXPECT_EQ(std::string(report.received.begin(), report.received.end()), kLog);
    EXPECT_EQ(report.outcome, DownloadOutcome::FileWritten);
}

TEST_F(JobTest, LogWithoutPositionsWritesNoFile) {
    startLogger({{{"PONG\n"}}, PaddedLog("<\n1435150608\n>END\r\n", wire::kReceiveBufferSize)});
    DownloadReport report = download();
    EXPECT_EQ(report.outcome, DownloadOutcome::NoPosition);
    EXPECT_EQ(report.pointCount, 0);
    EXPECT_EQ(written("1435150608.kml"), "");
}

TEST_F(JobTest, PortHeldElsewhereIsNotOpenedAndNothingIsSent) {
    startLogger({{{"PONG\n"}}, kFullLog});
    HANDLE holder = CreateFileA(pty.slavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DownloadReport report = download();
    CloseHandle(holder);
    EXPECT_EQ(report.outcome, DownloadOutcome::PortNotOpened);
    EXPECT_EQ(static_cast<PortError>(report.openError), PortError::Busy);
    EXPECT_TRUE(progress.positions.empty()) << "the bar is not touched";
    EXPECT_TRUE(logger->commands().empty());
}

TEST(RunDownloadName, EmptyNameDoesNotOpen) {
    RecordingSink progress;
    DownloadReport report = RunDownload("", progress);
    EXPECT_EQ(report.outcome, DownloadOutcome::PortNotOpened);
    EXPECT_EQ(static_cast<PortError>(report.openError), PortError::NoSuchName);
    EXPECT_TRUE(progress.positions.empty());
}

}  // namespace
