// What a pilot is told to do about each program known to take serial adapters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "job/HolderAdvice.h"

using namespace ventrix;

namespace {

using ventrix::DeviceHolder;

struct AdviceCase {
    const char* name;
    std::string program;
    std::string device;
    std::string advice;
};

void PrintTo(const AdviceCase& row, std::ostream* out) { *out << row.name; }

class HolderAdviceTest : public testing::TestWithParam<AdviceCase> {};

TEST_P(HolderAdviceTest, OneLineForEachKnownProgram) {
    EXPECT_EQ(ventrix::HolderAdvice(GetParam().program, GetParam().device), GetParam().advice);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, HolderAdviceTest,
    testing::ValuesIn(std::vector<AdviceCase>{
        {"ModemManager", "ModemManager", "/dev/ttyUSB0",
         "ModemManager probes new serial devices for a modem: a udev rule with "
         "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the adapter keeps it off the port, or stop it with "
         "\"sudo systemctl stop ModemManager\""},
        {"Brltty", "brltty", "/dev/ttyUSB0",
         "brltty takes common USB serial adapters for braille displays: without a braille display, "
         "remove the brltty package (\"sudo apt remove brltty\"), else its udev rule for the "
         "adapter"},
        {"Gpsd", "gpsd", "/dev/ttyACM0",
         "gpsd takes GPS devices: stop it with \"sudo systemctl stop gpsd.socket gpsd\""},
        {"AgettyOnTheFirstUart", "agetty", "/dev/ttyS0",
         "a login console runs on the port: stop it with \"sudo systemctl stop "
         "serial-getty@ttyS0\""},
        {"GettyOnAnAdapter", "getty", "/dev/ttyUSB1",
         "a login console runs on the port: stop it with \"sudo systemctl stop "
         "serial-getty@ttyUSB1\""},
        {"TerminalProgram", "minicom", "/dev/ttyUSB0", ""},
        {"NameInAnotherCase", "modemmanager", "/dev/ttyUSB0", ""},
    }),
    [](const testing::TestParamInfo<AdviceCase>& row) { return std::string(row.param.name); });

TEST(HoldersTextTest, NamesEachWithItsProcessId) {
    EXPECT_EQ(ventrix::HoldersText({{812, "ModemManager"}}), "ModemManager (pid 812)");
    EXPECT_EQ(ventrix::HoldersText({{812, "ModemManager"}, {900, "minicom"}}),
              "ModemManager (pid 812) and minicom (pid 900)");
    EXPECT_EQ(ventrix::HoldersText({{1, "a"}, {2, "b"}, {3, "c\x1b[2J"}}),
              "a (pid 1), b (pid 2) and c\\x1B[2J (pid 3)");
}

}  // namespace
