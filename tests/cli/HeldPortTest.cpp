// A port that another program has open, through the real ventrix-cli: the
// programs that take serial adapters, copied under their names, on the
// simulated logger's line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/cli/CliRun.h"
#include "tests/support/HeldDevice.h"

using namespace ventrix;

namespace {

struct HolderCase {
    const char* program;
    std::string advice;  // the hint line, or empty for a program without one; {device}: the device
};

void PrintTo(const HolderCase& row, std::ostream* out) { *out << row.program; }

class HeldPortTest : public testing::TestWithParam<HolderCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(logger_.start({"--full-speed"})) << logger_.errors(); }

    std::string lineOf(const std::string& text, const std::string& start) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(start)) return line;
        }
        return "";
    }

    // The hint line for the program of this row.
    std::string hint() {
        std::string hint = GetParam().advice.empty()
                               ? "hint: close the other program that uses the port"
                               : "hint: " + GetParam().advice;
        // The device below /dev, as the getty's unit is named after it.
        if (std::size_t at = hint.find("{device}"); at != std::string::npos) {
            hint.replace(at, 8, logger_.entryTarget().substr(std::string("/dev/").size()));
        }
        return hint;
    }

    TempDir config_;
    TempDir work_;
    LoggerProcess logger_{config_.path()};
};

TEST_P(HeldPortTest, DownloadRefusesNamingTheHolderAndPortsListsItInUse) {
    const std::string program = GetParam().program;
    HeldDevice holder(program, logger_.entryTarget());
    ASSERT_TRUE(holder.ok());
    const std::string named = program + " (pid " + std::to_string(holder.pid()) + ")";

    CliResult download = RunCli({"download", "COM1", "--until-end"}, config_.path(), work_.path());
    EXPECT_EQ(download.exitStatus, 1) << download.err;
    EXPECT_NE(download.err.find("ventrix-cli: no file written: COM1 (" + config_.path() +
                                "/ventrix/ports/COM1) is in use by " + named + "\n"),
              std::string::npos)
        << download.err;
    EXPECT_EQ(lineOf(download.err, "hint: "), hint()) << download.err;
    EXPECT_EQ(download.err.find("opened at"), std::string::npos) << "nothing was sent";

    CliResult ports = RunCli({"ports"}, config_.path(), work_.path());
    EXPECT_EQ(ports.exitStatus, 0) << ports.err;
    EXPECT_TRUE(
        lineOf(ports.out, "COM1 ").ends_with(" does not open: the port is in use by " + named))
        << ports.out;
    EXPECT_EQ(holder.readSoFar(), "") << "the holder never saw a byte of the line";
}

TEST_P(HeldPortTest, CheckNamesTheHolderWithWhatToDo) {
    const std::string program = GetParam().program;
    HeldDevice holder(program, logger_.entryTarget());
    ASSERT_TRUE(holder.ok());
    CliResult check = RunCli({"ports", "--check", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(check.exitStatus, 1) << check.out << check.err;
    EXPECT_NE(check.out.find("\nother programs: the port is in use by " + program + " (pid " +
                             std::to_string(holder.pid()) + ")\n  " + hint() + "\n"),
              std::string::npos)
        << check.out;
    EXPECT_EQ(LastLine(check.out), "COM1 cannot be used for a download") << check.out;
    EXPECT_EQ(holder.readSoFar(), "") << "the check sent nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HeldPortTest,
    testing::ValuesIn(std::vector<HolderCase>{
        {"ModemManager",
         "ModemManager probes new serial devices for a modem: a udev rule with "
         "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the adapter keeps it off the port, or stop it with "
         "\"sudo systemctl stop ModemManager\""},
        {"brltty",
         "brltty takes common USB serial adapters for braille displays: without a braille display, "
         "remove the brltty package (\"sudo apt remove brltty\"), else its udev rule for the "
         "adapter"},
        {"gpsd", "gpsd takes GPS devices: stop it with \"sudo systemctl stop gpsd.socket gpsd\""},
        {"agetty",
         "a login console runs on the port: stop it with \"sudo systemctl stop "
         "serial-getty@{device}\""},
        {"minicom", ""},
    }),
    [](const testing::TestParamInfo<HolderCase>& row) { return std::string(row.param.program); });

}  // namespace
