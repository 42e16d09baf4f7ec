// "ports" with a port map of the test's own: what each entry opens and why not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/serial/CommPort.h"
#include "tests/cli/CliRun.h"
#include "tests/support/CookedLine.h"
#include "tests/support/LockFiles.h"
#include "tests/support/WireProtocol.h"

using namespace ventrix;

namespace {

class PortsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(logger_.start({"--port", "COM3", "--full-speed"}, "COM3"));
        ASSERT_TRUE(MapPort(config_.path(), "COM4", work_.path() + "/unplugged"));
        ASSERT_TRUE(WriteFileBytes(work_.path() + "/plain-file", "x"));
        ASSERT_TRUE(MapPort(config_.path(), "COM6", work_.path() + "/plain-file"));
    }

    // The listing's line for port, "" when it has none.
    std::string lineOf(const std::string& listing, const std::string& port) {
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(port + " ")) return line;
        }
        return "";
    }

    CliResult list() { return RunCli({"ports"}, config_.path(), work_.path()); }

    TestLockFolder locks_;  // first: the logger and the tool inherit it
    TempDir config_;
    TempDir work_;
    LoggerProcess logger_{config_.path()};
};

TEST_F(PortsTest, ListsEachMappedPortWithItsState) {
    CliResult result = list();
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string map = config_.path() + "/ventrix/ports/";
    EXPECT_TRUE(result.out.starts_with("port map folder: " + map.substr(0, map.size() - 1) + "\n"))
        << result.out;
    struct Expected {
        const char* port;
        std::string device;
        std::string state;
    } rows[] = {
        {"COM3", map + "COM3 -> " + logger_.entryTarget("COM3") + " (port map)", "opens"},
        {"COM4", map + "COM4 -> " + work_.path() + "/unplugged (port map)", "missing"},
        {"COM6", map + "COM6 -> " + work_.path() + "/plain-file (port map)",
         "does not open: the port's path is not a serial device"},
    };
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.port);
        std::string line = lineOf(result.out, row.port);
        EXPECT_NE(line.find(row.device), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with(" " + row.state)) << line;
    }
    for (int n = 1; n <= 16; ++n) {
        EXPECT_NE(lineOf(result.out, "COM" + std::to_string(n)), "") << "COM" << n;
    }
}

TEST_F(PortsTest, APortInUseNamesTheProcessThatHoldsIt) {
    HANDLE held = CreateFileA(logger_.entryTarget("COM3").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CliResult result = list();
    CloseHandle(held);
    EXPECT_TRUE(lineOf(result.out, "COM3")
                    .ends_with(" does not open: the port is in use by another program: process " +
                               std::to_string(getpid()) + " keeps the lock file " +
                               locks_.fileFor(logger_.entryTarget("COM3"))))
        << result.out;
}

// A getty or a terminal program on the line is not disturbed by a listing.
TEST_F(PortsTest, ListingLeavesAnotherProgramsTerminalSettingsAlone) {
    CookedLine other(logger_.entryTarget("COM3"));
    ASSERT_TRUE(other.ok());
    CliResult result = list();
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(lineOf(result.out, "COM3").ends_with(" opens")) << result.out;
    EXPECT_TRUE(SameTerminalSettings(other.now(), other.set()));
}

// The state column starts at the same place on every line, however long the
// device text before it.
TEST_F(PortsTest, TheColumnsLineUp) {
    CliResult result = list();
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const std::string states[] = {" opens", " missing", " does not open: "};
    std::size_t column = std::string::npos;
    for (const char* port : {"COM3", "COM4", "COM6", "COM16"}) {
        SCOPED_TRACE(port);
        std::string line = lineOf(result.out, port);
        std::size_t at = std::string::npos;
        for (const std::string& state : states) at = std::min(at, line.find(state));
        ASSERT_NE(at, std::string::npos) << line;
        if (column == std::string::npos) column = at;
        EXPECT_EQ(at, column) << result.out;
    }
}

// Without --probe nothing is sent; with it, one PING to each port that opens
// tells the logger from a silent line.
TEST_F(PortsTest, ProbeFindsTheLoggerAndPlainListingSendsNothing) {
    PseudoTerminal silent;
    ASSERT_TRUE(silent.ok());
    ASSERT_TRUE(MapPort(config_.path(), "COM8", silent.slavePath()));
    CliResult plain = list();
    ASSERT_EQ(plain.exitStatus, 0) << plain.err;
    EXPECT_TRUE(lineOf(plain.out, "COM8").ends_with(" opens")) << plain.out;
    EXPECT_EQ(silent.receive(1, 200ms), "") << "a listing sends nothing";

    CliResult probed = RunCli({"ports", "--probe"}, config_.path(), work_.path());
    ASSERT_EQ(probed.exitStatus, 0) << probed.err;
    EXPECT_TRUE(lineOf(probed.out, "COM3").ends_with(" opens; answers PING as a logger"))
        << probed.out;
    EXPECT_TRUE(lineOf(probed.out, "COM8").ends_with(" opens; no answer to PING")) << probed.out;
    EXPECT_EQ(silent.receive(wire::kPing.size(), 3s), wire::kPing)
        << "one PING, as a download begins";
    EXPECT_TRUE(lineOf(probed.out, "COM4").ends_with(" missing")) << probed.out;
}

TEST_F(PortsTest, ProbingLeavesThePortFree) {
    ASSERT_EQ(list().exitStatus, 0);
    HANDLE port = CreateFileA(logger_.entryTarget("COM3").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    if (port != INVALID_HANDLE_VALUE) CloseHandle(port);
}

// "ports --check": one port, each finding on a line, the exit status saying
// whether a download can use it.
class PortCheckCliTest : public PortsTest {
  protected:
    CliResult check(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args{"ports", "--check", "COM3"};
        args.insert(args.end(), more.begin(), more.end());
        return RunCli(args, config_.path(), work_.path());
    }
    std::string lockFile() { return locks_.fileFor(logger_.entryTarget("COM3")); }
};

// A terminal program's settings on the line are read and said, and left.
TEST_F(PortCheckCliTest, AFreePortCanBeUsedAndKeepsItsSettings) {
    CookedLine other(logger_.entryTarget("COM3"));
    ASSERT_TRUE(other.ok());
    CliResult result = check();
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    const std::string device = logger_.entryTarget("COM3");
    const std::string expected[] = {
        "port map: the entry " + config_.path() + "/ventrix/ports/COM3 points at " + device,
        "device: " + device + ": a pseudo-terminal",
        "lock file: " + lockFile() + ": none",
        "other programs: none has the device open, as far as this user can see",
        "open: opens for exclusive use, as a download opens it",
        // A pseudo-terminal keeps 8 bits without parity, whatever it is given.
        "line settings: 9600 bit/s, 8N1, XON/XOFF flow control (as found; a download sets 115200 "
        "bit/s, 8N1 and puts these back after)",
        "COM3 can be used for a download",
    };
    for (const std::string& line : expected) {
        EXPECT_NE(("\n" + result.out).find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                                   << result.out;
    }
    EXPECT_EQ(result.out.find("hint:"), std::string::npos) << result.out;
    EXPECT_TRUE(SameTerminalSettings(other.now(), other.set()));
}

TEST_F(PortCheckCliTest, ALockFileOfALiveProcessMakesThePortUnusable) {
    ASSERT_TRUE(WriteFileBytes(lockFile(), LockText(getpid())));
    CliResult result = check();
    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("\nlock file: the port is in use by another program: process " +
                              std::to_string(getpid()) + " keeps the lock file " + lockFile() +
                              "\n  hint: close the other program that uses the port\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(LastLine(result.out), "COM3 cannot be used for a download");
    EXPECT_TRUE(FileExists(lockFile())) << "another program's lock file stays";
}

TEST_F(PortCheckCliTest, AMissingDeviceIsSaidWithWhatToDo) {
    CliResult result = RunCli({"ports", "--check", "COM4"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("\ndevice: " + work_.path() +
                              "/unplugged is not there\n  hint: check that the logger is plugged "
                              "in\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(LastLine(result.out), "COM4 cannot be used for a download");
}

TEST_F(PortCheckCliTest, ProbeHearsTheLogger) {
    CliResult result = check({"--probe"});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("\nlogger: answers PING as a logger\n"), std::string::npos)
        << result.out;
}

TEST_F(PortCheckCliTest, ProbeOfASilentLineFailsWithWhatToDo) {
    PseudoTerminal silent;
    ASSERT_TRUE(silent.ok());
    ASSERT_TRUE(MapPort(config_.path(), "COM8", silent.slavePath()));
    CliResult result =
        RunCli({"ports", "--check", "COM8", "--probe"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("\nlogger: no answer to PING\n  hint: check that the logger is "
                              "switched on and connected to COM8\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(silent.receive(wire::kPing.size(), 3s), wire::kPing) << "one PING";
    CliResult plain = RunCli({"ports", "--check", "COM8"}, config_.path(), work_.path());
    EXPECT_EQ(plain.exitStatus, 0) << plain.out << plain.err;
    EXPECT_EQ(silent.receive(1, 200ms), "") << "without --probe nothing is sent";
}

}  // namespace
