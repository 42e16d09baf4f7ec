// Downloads that write no file: each ends with the one line that says why,
// and exit status 1.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/serial/CommPort.h"
#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

struct FailureCase {
    const char* name;
    std::vector<std::string> loggerArgs;
    const char* log;           // served with --log when not null
    const char* expectedLine;  // the last line of standard error
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {
  protected:
    TempDir config_;
    TempDir work_;
    LoggerProcess logger_{config_.path()};
};

TEST_P(FailureTest, SaysWhyNoFileWasWritten) {
    const FailureCase& c = GetParam();
    std::vector<std::string> args = c.loggerArgs;
    if (c.log) {
        ASSERT_TRUE(WriteFileBytes(work_.path() + "/served.log", c.log));
        args.insert(args.end(), {"--log", work_.path() + "/served.log"});
    }
    ASSERT_TRUE(logger_.start(args)) << logger_.errors();
    const std::string raw = work_.path() + "/capture.raw";
    CliResult result = RunCli({"download", "COM1", "--until-end", "--raw", raw}, config_.path(),
                              work_.path(), 60s);

    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(OutcomeLine(result.err), c.expectedLine) << result.err;
    EXPECT_FALSE(FileExists(work_.path() + "/1435150608.kml"));
    if (c.log) {
        EXPECT_EQ(ReadFileBytes(raw), c.log) << "the raw bytes are kept when no file is written";
    }
}

const FailureCase kFailures[] = {
    {"FiveRejectedReplies",
     {"--full-speed", "--bare-pong"},
     nullptr,
     "ventrix-cli: no file written: the logger answered PING five times, but never as expected"},
    {"NoPosition",
     {"--full-speed"},
     "<\n1435150608\n>\n",
     "ventrix-cli: no file written: the log holds no position"},
    {"HeaderIsNoFileName",
     {"--full-speed"},
     "<\n14:35/15\r\n11.5,47.25,1000\n>\n",
     "ventrix-cli: no file written: the log's header \"14:35/15\\r\" cannot be used as a file "
     "name: it holds ':' (1 point decoded)"},
};

INSTANTIATE_TEST_SUITE_P(Download, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& row) { return std::string(row.param.name); });

class PortTest : public ::testing::Test {
  protected:
    TempDir config_;
    TempDir work_;
};

TEST_F(PortTest, MissingDeviceIsNamed) {
    const std::string device = work_.path() + "/no-such-device";
    ASSERT_TRUE(MapPort(config_.path(), "COM2", device));
    CliResult result =
        RunCli({"download", "COM2", "--raw", "capture.raw"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_FALSE(FileExists(work_.path() + "/capture.raw")) << "nothing was received";
    EXPECT_EQ(OutcomeLine(result.err), "ventrix-cli: no file written: COM2 (" + config_.path() +
                                           "/ventrix/ports/COM2) did not open: the port's "
                                           "device is not present")
        << result.err;
    EXPECT_NE(LastLine(result.err).find("port map folder: " + config_.path()), std::string::npos);
}

TEST_F(PortTest, BusyPortIsNamed) {
    LoggerProcess logger(config_.path());
    ASSERT_TRUE(logger.start({"--full-speed"}));
    HANDLE held = CreateFileA(logger.entryTarget().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CliResult result = RunCli({"download", "COM1"}, config_.path(), work_.path());
    CloseHandle(held);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(OutcomeLine(result.err).find("did not open: the port is in use by another program"),
              std::string::npos)
        << result.err;
}

TEST_F(PortTest, SilentLoggerIsNoReply) {
    LoggerProcess logger(config_.path());
    ASSERT_TRUE(logger.start({"--silent"}));
    CliResult result = RunCli({"download", "COM1"}, config_.path(), work_.path(), 90s);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(OutcomeLine(result.err),
              "ventrix-cli: no file written: no reply to PING from the logger on COM1")
        << result.err;
}

TEST_F(PortTest, UnwritableFileSaysWhy) {
    LoggerProcess logger(config_.path());
    ASSERT_TRUE(logger.start({"--full-speed"}));
    // A folder under the file's name, not empty: nothing can replace it.
    const std::string blocker = work_.path() + "/" + "1435150608.kml";
    std::filesystem::create_directory(blocker);
    WriteFileBytes(blocker + "/keep", "x");
    CliResult result = RunCli({"download", "COM1", "--until-end", "--output-dir", work_.path()},
                              config_.path(), "");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(OutcomeLine(result.err), "ventrix-cli: no file written: could not create " + blocker +
                                           ": Is a directory (100 points decoded)")
        << result.err;
}

// A previous file must be kept as NAME~ before an incomplete log replaces
// it; a folder of that name stops the write, and the message names it.
TEST_F(PortTest, ABackupThatCannotBeMadeIsNamed) {
    LoggerProcess logger(config_.path());
    // The line goes away half-way: an incomplete log at once.
    ASSERT_TRUE(logger.start({"--full-speed", "--hang-up-after", "1242"}));
    ASSERT_TRUE(WriteFileBytes(work_.path() + "/1435150608.kml", "an older document"));
    const std::string blocker = work_.path() + "/1435150608.kml~";
    std::filesystem::create_directory(blocker);
    WriteFileBytes(blocker + "/keep", "x");
    CliResult result = RunCli({"download", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(OutcomeLine(result.err)
                    .starts_with("ventrix-cli: no file written: could not keep the previous "
                                 "1435150608.kml as 1435150608.kml~: "))
        << result.err;
    EXPECT_EQ(ReadFileBytes(work_.path() + "/1435150608.kml"), "an older document");
}

// The same for the raw capture: an earlier one is never lost to an incomplete one.
TEST_F(PortTest, ABackupOfTheCaptureThatCannotBeMadeIsNamed) {
    LoggerProcess logger(config_.path());
    // The line goes away half-way: an incomplete log at once.
    ASSERT_TRUE(logger.start({"--full-speed", "--hang-up-after", "1242"}));
    ASSERT_TRUE(WriteFileBytes(work_.path() + "/capture.raw", "an older capture"));
    std::filesystem::create_directory(work_.path() + "/capture.raw~");
    WriteFileBytes(work_.path() + "/capture.raw~/keep", "x");
    CliResult result =
        RunCli({"download", "COM1", "--raw", "capture.raw"}, config_.path(), work_.path(), 90s);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("ventrix-cli: could not keep the previous capture.raw as "
                              "capture.raw~: "),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFileBytes(work_.path() + "/capture.raw"), "an older capture");
}

// A complete download, then three cut short: each backup takes a name of its
// own, so the complete file and the complete capture are still there, byte
// for byte, and every message names the backup it made.
TEST_F(PortTest, CutShortDownloadsInARowKeepTheCompleteFile) {
    const std::string kml = work_.path() + "/1435150608.kml";
    const std::string raw = work_.path() + "/capture.raw";
    {
        LoggerProcess logger(config_.path());
        ASSERT_TRUE(logger.start({"--full-speed"}));
        CliResult complete = RunCli({"download", "COM1", "--until-end", "--raw", "capture.raw"},
                                    config_.path(), work_.path(), 90s);
        ASSERT_EQ(complete.exitStatus, 0) << complete.err;
    }
    const std::string completeKml = ReadFileBytes(kml);
    const std::string completeRaw = ReadFileBytes(raw);
    for (const char* backup : {"~", ".~2~", ".~3~"}) {
        LoggerProcess logger(config_.path());
        // The line goes away half-way: an incomplete log at once.
        ASSERT_TRUE(logger.start({"--full-speed", "--hang-up-after", "1242"}));
        CliResult result =
            RunCli({"download", "COM1", "--raw", "capture.raw"}, config_.path(), work_.path(), 90s);
        EXPECT_EQ(result.exitStatus, 3) << result.err;
        EXPECT_NE(result.err.find("kept the previous capture.raw as capture.raw" +
                                  std::string(backup) + "\n"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.err.find("kept the previous 1435150608.kml as 1435150608.kml" +
                                  std::string(backup) + "\n"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_EQ(ReadFileBytes(kml + "~"), completeKml);
    EXPECT_EQ(ReadFileBytes(raw + "~"), completeRaw);
    EXPECT_EQ(ReadFileBytes(kml + ".~2~"), ReadFileBytes(kml + ".~3~")) << "two cut-short files";
    EXPECT_EQ(ReadFileBytes(kml + ".~3~"), ReadFileBytes(kml));
    EXPECT_NE(ReadFileBytes(kml), completeKml);
    EXPECT_EQ(FolderEntries(work_.path()),
              (std::set<std::string>{"1435150608.kml", "1435150608.kml~", "1435150608.kml.~2~",
                                     "1435150608.kml.~3~", "capture.raw", "capture.raw~",
                                     "capture.raw.~2~", "capture.raw.~3~"}));
}

// A logger that answers every PING with a log but never with "PONG" and one
// byte: the file comes from its last reply, as the window writes it, and the
// tool says so and does not count it a download.
TEST_F(PortTest, AFileFromTheLastReplyToPingIsNoDownload) {
    PseudoTerminal line;
    ASSERT_TRUE(line.ok());
    const std::string log = "<\n1435150608\n11.5,47.25,1000\n11.6,47.3,1100\n>\n";
    std::atomic<bool> done{false};
    std::thread logger([&] {
        while (!done) {
            if (line.receive(12, 100ms).size() == 12) line.send(log);
        }
    });
    CliResult result = RunCli({"download", line.slavePath()}, config_.path(), work_.path());
    done = true;
    logger.join();
    EXPECT_EQ(result.exitStatus, 3) << result.err;
    EXPECT_EQ(LastLine(result.out),
              "wrote 1435150608.kml (2 points) from the logger's last reply to PING: it never "
              "accepted PING")
        << result.err;
    EXPECT_TRUE(FileExists(work_.path() + "/1435150608.kml"));
}

// A port map entry that leads to no terminal: the message names the entry
// and what it points at.
TEST_F(PortTest, AnEntryThatIsNoTerminalNamesItsTarget) {
    const std::string entries = config_.path() + "/ventrix/ports/";
    const std::string plain = work_.path() + "/plain-file";
    ASSERT_TRUE(WriteFileBytes(plain, "x"));
    ASSERT_TRUE(MapPort(config_.path(), "COM6", plain));
    ASSERT_TRUE(MapPort(config_.path(), "COM7", entries + "COM7"));
    struct Row {
        const char* port;
        std::string says;
    } rows[] = {
        {"COM6", "the port map entry " + entries + "COM6 points at " + plain +
                     ", a regular file, not a serial device"},
        {"COM7", "the port map entry " + entries + "COM7 points at " + entries +
                     "COM7, a loop of symbolic links"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.port);
        CliResult result = RunCli({"download", row.port}, config_.path(), work_.path());
        EXPECT_EQ(result.exitStatus, 1);
        EXPECT_EQ(OutcomeLine(result.err), std::string("ventrix-cli: no file written: ") +
                                               row.port + " (" + entries + row.port +
                                               ") did not open: " + row.says)
            << result.err;
    }
}

TEST_F(PortTest, MissingOutputFolderIsFoundBeforeTheDownload) {
    CliResult result = RunCli({"download", "COM1", "--output-dir", work_.path() + "/nowhere"},
                              config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              "ventrix-cli: no file written: the folder " + work_.path() + "/nowhere is missing\n");
}

}  // namespace
