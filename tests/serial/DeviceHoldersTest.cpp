// Who else has a device open: the rule on processes written down here, and
// the same on real pseudo-terminals held by programs under the names that
// hold serial adapters.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/serial/CommPort.h"
#include "platform/serial/DeviceHolders.h"
#include "platform/serial/PortError.h"
#include "tests/support/HeldDevice.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

using ventrix::DeviceHolder;
using ventrix::FindDeviceHolders;
using ventrix::HoldersOf;
using ventrix::ProcessFiles;

const std::uint64_t kUsb0 = makedev(188, 0);  // /dev/ttyUSB0
const std::uint64_t kUsb1 = makedev(188, 1);
const std::uint64_t kPts3 = makedev(136, 3);  // /dev/pts/3
const std::uint64_t kPtmx = makedev(5, 2);
constexpr int kSelf = 500;  // started by 400, a shell, itself started by 1

struct HoldersCase {
    const char* name;
    std::vector<ProcessFiles> others;
    std::uint64_t device;
    std::vector<DeviceHolder> holders;
};

void PrintTo(const HoldersCase& row, std::ostream* out) { *out << row.name; }

class HoldersOfTest : public testing::TestWithParam<HoldersCase> {};

TEST_P(HoldersOfTest, CountsOnlyOtherProgramsOnTheLine) {
    std::vector<ProcessFiles> processes = {
        {1, 0, "systemd", {}, {}},
        {400, 1, "bash", {}, {}},
        {kSelf, 400, "ventrix-cli", {kUsb0, kPts3}, {}},
    };
    processes.insert(processes.end(), GetParam().others.begin(), GetParam().others.end());
    EXPECT_EQ(HoldersOf(processes, GetParam().device, kSelf), GetParam().holders);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Processes, HoldersOfTest, testing::ValuesIn(std::vector<HoldersCase>{
    {"NobodyElse",        {},                                                kUsb0, {}},
    {"ModemManager",      {{812, 1, "ModemManager", {kUsb1, kUsb0}, {}}},     kUsb0, {{812, "ModemManager"}}},
    {"AnotherDevice",     {{812, 1, "ModemManager", {kUsb1}, {}}},            kUsb0, {}},
    {"EachInOrder",       {{900, 1, "minicom", {kUsb0}, {}},
                           {812, 1, "ModemManager", {kUsb0}, {}}},            kUsb0, {{900, "minicom"}, {812, "ModemManager"}}},
    {"OwnChild",          {{501, kSelf, "sh", {kUsb0}, {}}},                  kUsb0, {}},
    {"OwnGrandchild",     {{501, kSelf, "sh", {}, {}},
                           {502, 501, "cat", {kUsb0}, {}}},                   kUsb0, {}},
    {"TheShellThatRanUs", {{400, 1, "bash", {kUsb0}, {}}},                    kUsb0, {}},
    {"ASiblingCounts",    {{401, 400, "minicom", {kUsb0}, {}}},               kUsb0, {{401, "minicom"}}},
    {"FilesNotSeen",      {{812, 1, "ModemManager", {}, {}}},                 kUsb0, {}},
    {"FarEndOfATerminal", {{77, 1, "ventrix-logger", {kPtmx, kPts3}, {3}}},   kPts3, {}},
    {"MasterOfAnother",   {{77, 1, "agetty", {kPtmx, kPts3}, {4}}},           kPts3, {{77, "agetty"}}},
    {"ParentCycle",       {{600, 601, "a", {kUsb0}, {}},
                           {601, 600, "b", {}, {}}},                          kUsb0, {{600, "a"}}},
}), [](const testing::TestParamInfo<HoldersCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(TerminalNumberTest, OnlySlavesOfPseudoTerminalsHaveOne) {
    EXPECT_EQ(ventrix::TerminalNumber(makedev(136, 3)), 3);
    EXPECT_EQ(ventrix::TerminalNumber(makedev(137, 1)), 257);
    EXPECT_EQ(ventrix::TerminalNumber(makedev(188, 0)), -1);
    EXPECT_EQ(ventrix::TerminalNumber(makedev(4, 64)), -1);  // /dev/ttyS0
}

class HeldTerminalTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    PseudoTerminal pty;
};

// The test keeps the master side, and so would not count; the program does.
TEST_F(HeldTerminalTest, AProgramThatHasTheDeviceOpenIsFoundUnderAnyName) {
    HeldDevice holder("ModemManager", pty.slavePath());
    ASSERT_TRUE(holder.ok());
    const std::string link = TempDir().path() + "-link";
    ASSERT_EQ(symlink(pty.slavePath().c_str(), link.c_str()), 0);
    const std::vector<DeviceHolder> expected = {{holder.pid(), "ModemManager"}};
    EXPECT_EQ(FindDeviceHolders(pty.slavePath()), expected);
    EXPECT_EQ(FindDeviceHolders(link), expected) << "the device, not its name";
    unlink(link.c_str());
}

TEST_F(HeldTerminalTest, APortAnotherProgramHasOpenDoesNotOpenUntilItLetsGo) {
    HANDLE port;
    {
        HeldDevice holder("minicom", pty.slavePath());
        ASSERT_TRUE(holder.ok());
        EXPECT_EQ(CreateFileA(pty.slavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(static_cast<PortError>(GetLastError()), PortError::HeldByProcess);
    }
    port = CreateFileA(pty.slavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(port, INVALID_HANDLE_VALUE);
    CloseHandle(port);
}

TEST_F(HeldTerminalTest, ASnapshotLooksOnceForAllPorts) {
    PseudoTerminal other;
    ASSERT_TRUE(other.ok());
    {
        ventrix::HolderSnapshot snapshot;
        EXPECT_EQ(FindDeviceHolders(other.slavePath()), std::vector<DeviceHolder>{});
        HeldDevice holder("gpsd", pty.slavePath());
        ASSERT_TRUE(holder.ok());
        EXPECT_EQ(FindDeviceHolders(pty.slavePath()), std::vector<DeviceHolder>{})
            << "started after the snapshot's one look";
        ventrix::HolderSnapshot inner;
        EXPECT_EQ(FindDeviceHolders(pty.slavePath()), std::vector<DeviceHolder>{})
            << "a snapshot inside another keeps the outer look";
    }
    HeldDevice holder("gpsd", pty.slavePath());
    ASSERT_TRUE(holder.ok());
    EXPECT_EQ(FindDeviceHolders(pty.slavePath()),
              (std::vector<DeviceHolder>{{holder.pid(), "gpsd"}}));
}

TEST(ReadProcessesTest, SeesThisProcessWithItsParentAndName) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    struct stat info {};
    ASSERT_EQ(stat(pty.slavePath().c_str(), &info), 0);
    bool found = false;
    for (const ProcessFiles& process : ventrix::ReadProcesses()) {
        if (process.pid != getpid()) continue;
        found = true;
        EXPECT_EQ(process.parent, getppid());
        EXPECT_EQ(process.program, "serial_tests");
        EXPECT_NE(std::find(process.devices.begin(), process.devices.end(), info.st_rdev),
                  process.devices.end());
        // "/dev/pts/N": the master side's number is N.
        const auto number = static_cast<unsigned>(
            std::stoul(pty.slavePath().substr(pty.slavePath().rfind('/') + 1)));
        EXPECT_NE(std::find(process.terminalMasters.begin(), process.terminalMasters.end(), number),
                  process.terminalMasters.end());
    }
    EXPECT_TRUE(found);
}

}  // namespace
