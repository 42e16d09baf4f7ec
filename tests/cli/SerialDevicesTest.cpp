// The devices there instead of a missing one: found on a folder tree laid out
// as /dev is, and said in lines written down here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/PseudoTerminal.h"
#include "tools/shared/SerialDevices.h"

using namespace ventrix;

namespace fs = std::filesystem;

namespace {

TEST(FindSerialDevicesTest, ListsAdaptersAndStableNamesInOrder) {
    TempDir root;
    const fs::path dev = fs::path(root.path()) / "dev";
    fs::create_directories(dev / "serial" / "by-id");
    for (const char* name : {"ttyACM0", "ttyUSB1", "ttyUSB0", "ttyS0", "tty"}) {
        std::ofstream(dev / name) << "";
    }
    fs::create_symlink("../../ttyUSB1", dev / "serial" / "by-id" / "usb-FTDI_FT232R_A600-if00");
    const std::vector<SerialDevice> devices = FindSerialDevices(dev.string(), root.path() + "/sys");
    std::vector<std::string> paths;
    for (const SerialDevice& device : devices) paths.push_back(device.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{dev.string() + "/ttyUSB0", dev.string() + "/ttyUSB1",
                                        dev.string() + "/ttyACM0",
                                        dev.string() + "/serial/by-id/usb-FTDI_FT232R_A600-if00"}));
}

struct DevicesCase {
    const char* name;
    std::vector<SerialDevice> devices;
    std::vector<std::string> lines;
};

void PrintTo(const DevicesCase& row, std::ostream* out) { *out << row.name; }

class OtherDevicesTextTest : public testing::TestWithParam<DevicesCase> {};

TEST_P(OtherDevicesTextTest, NamesWhatIsThereAndHowToMapIt) {
    EXPECT_EQ(OtherDevicesText(GetParam().devices, "COM5", "/home/pilot/.config/ventrix/ports"),
              GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, OtherDevicesTextTest,
    testing::ValuesIn(std::vector<DevicesCase>{
        {"None",
         {},
         {"no serial device is there (no /dev/ttyUSB*, /dev/ttyACM*, /dev/serial/by-id/*)"}},
        {"OneAdapter",
         {{"/dev/ttyUSB1", "FTDI FT232R USB UART (0403:6001)"}},
         {"serial devices there: /dev/ttyUSB1 (FTDI FT232R USB UART (0403:6001))",
          "map one as COM5: ln -s /dev/ttyUSB1 /home/pilot/.config/ventrix/ports/COM5"}},
        {"StableNameIsTheOneToMap",
         {{"/dev/ttyACM0", ""},
          {"/dev/ttyUSB1", "FTDI FT232R USB UART (0403:6001)"},
          {"/dev/serial/by-id/usb-FTDI_FT232R_A600-if00", "FTDI FT232R USB UART (0403:6001)"}},
         {"serial devices there: /dev/ttyACM0, /dev/ttyUSB1 (FTDI FT232R USB UART (0403:6001)), "
          "/dev/serial/by-id/usb-FTDI_FT232R_A600-if00 (FTDI FT232R USB UART (0403:6001))",
          "map one as COM5: ln -s /dev/serial/by-id/usb-FTDI_FT232R_A600-if00 "
          "/home/pilot/.config/ventrix/ports/COM5"}},
    }),
    [](const testing::TestParamInfo<DevicesCase>& row) { return std::string(row.param.name); });

}  // namespace
