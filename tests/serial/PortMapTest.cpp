// The devices COMn names when the port map has no entry for it: the ends of
// each range, and the first name past them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "platform/serial/PortMap.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

struct DefaultDevice {
    const char* name;
    std::optional<std::string> device;  // nothing: no port has that name
};

// Rows print by name.
void PrintTo(const DefaultDevice& row, std::ostream* out) { *out << row.name; }

const DefaultDevice kDefaultDevices[] = {
    {"COM1", "/dev/ttyS0"},
    {"COM4", "/dev/ttyS3"},
    {"COM5", "/dev/ttyUSB0"},
    {"COM12", "/dev/ttyUSB7"},
    {"COM13", "/dev/ttyACM0"},
    {"COM16", "/dev/ttyACM3"},
    {"COM17", std::nullopt},
    // Windows takes port names in any case.
    {"com1", "/dev/ttyS0"},
    {"Com16", "/dev/ttyACM3"},
    {"cOm5", "/dev/ttyUSB0"},
    {"COM05", std::nullopt},
    {"CON1", std::nullopt},
    {"COMA", std::nullopt},
};

class DefaultDeviceTest : public ::testing::TestWithParam<DefaultDevice> {};

TEST_P(DefaultDeviceTest, EmptyPortMapGivesTheUsualDevice) {
    TestPortMap emptyMap;
    EXPECT_EQ(ResolvePortName(GetParam().name), GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(Names, DefaultDeviceTest, ::testing::ValuesIn(kDefaultDevices),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PortMapEntryTest, ANameInAnyCaseOpensTheEntryNamedCom) {
    TestPortMap ports;
    ASSERT_TRUE(ports.map("COM3", "/dev/ventrix-test-device"));
    const std::string entry = std::string(std::getenv("XDG_CONFIG_HOME")) + "/ventrix/ports/COM3";
    for (const char* name : {"COM3", "com3", "Com3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ResolvePortName(name), entry);
    }
    EXPECT_EQ(CanonicalPortName("com3"), "COM3");
    EXPECT_EQ(CanonicalPortName("/dev/ttyUSB0"), "/dev/ttyUSB0");
}

struct PortNumberCase {
    const char* name;
    int last;
    int number;
};

void PrintTo(const PortNumberCase& row, std::ostream* out) { *out << row.name; }

class PortNumberTest : public ::testing::TestWithParam<PortNumberCase> {};

TEST_P(PortNumberTest, ReadsTheNumberUpToTheLast) {
    EXPECT_EQ(ComPortNumber(GetParam().name, GetParam().last), GetParam().number);
}

// The window's COM1 to COM16, and Windows' own ports up to COM256.
const PortNumberCase kPortNumbers[] = {
    {"COM16", 16, 16},    {"COM17", 16, 0},   {"COM20", 16, 0},    {"COM20", 256, 20},
    {"com256", 256, 256}, {"COM257", 256, 0}, {"COM0256", 256, 0}, {"COM1000", 256, 0},
    {"COM1", 256, 1},     {"COM", 256, 0},
};

INSTANTIATE_TEST_SUITE_P(Names, PortNumberTest, ::testing::ValuesIn(kPortNumbers),
                         [](const auto& row) {
                             return std::string(row.param.name) + "Up" +
                                    std::to_string(row.param.last);
                         });

}  // namespace
