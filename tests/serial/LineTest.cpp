// The line itself: bytes pass unchanged both ways, the settings a DCB gives,
// and a device that goes away.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "tests/serial/SerialTestSupport.h"
#include "tests/support/ProcessCpu.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string readAll(HANDLE port, DWORD n) {
    std::string bytes(n, '\0');
    DWORD got = 0;
    ReadFile(port, bytes.data(), n, &got, nullptr);
    bytes.resize(got);
    return bytes;
}

// Every byte value, the line controls first.
std::string everyByte() {
    std::string bytes = "\r\n\x03\x04\x1a\x7f\x11\x13\x1c";
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

TEST(RawLineTest, CookedTerminalCarriesEveryByteUnchangedBothWaysWithoutEcho) {
    PseudoTerminal pty(false);  // cooked, echo on, as a new terminal starts
    ASSERT_TRUE(pty.ok());
    termios found = pty.slaveSettings();
    found.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);  // XON/XOFF would hold 0x11 and 0x13
    ASSERT_TRUE(pty.setSlaveSettings(found));
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    SetTimeouts(port, 200, 10, 2000, 10, 2000);
    const std::string bytes = everyByte();

    ASSERT_TRUE(pty.send(bytes));
    EXPECT_EQ(readAll(port, static_cast<DWORD>(bytes.size())), bytes);
    EXPECT_EQ(pty.receive(1, milliseconds(200)), "") << "nothing may echo back";

    DWORD sent = 0;
    EXPECT_TRUE(WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &sent, nullptr));
    EXPECT_EQ(sent, bytes.size());
    EXPECT_EQ(pty.receive(bytes.size(), milliseconds(2000)), bytes);
    CloseHandle(port);
}

TEST(LineSettingsTest, JobSettingsApplyAndFlowControlStaysAsFound) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    termios found = pty.slaveSettings();
    found.c_cflag |= CRTSCTS;
    found.c_iflag |= IXON | IXOFF;
    found.c_cc[VSTART] = 0x05;
    cfsetspeed(&found, B9600);
    ASSERT_TRUE(pty.setSlaveSettings(found));
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);

    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u);
    EXPECT_TRUE(dcb.fOutxCtsFlow);
    EXPECT_EQ(dcb.fRtsControl, RTS_CONTROL_HANDSHAKE);
    EXPECT_TRUE(dcb.fOutX);
    EXPECT_TRUE(dcb.fInX);
    EXPECT_EQ(dcb.XonChar, 0x05);

    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fAbortOnError = 1;
    dcb.XoffLim = 77;
    ASSERT_TRUE(SetCommState(port, &dcb));

    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    EXPECT_EQ(back.BaudRate, 115200u);
    EXPECT_EQ(back.ByteSize, 8);
    EXPECT_EQ(back.Parity, NOPARITY);
    EXPECT_EQ(back.StopBits, ONESTOPBIT);
    EXPECT_TRUE(back.fAbortOnError);
    EXPECT_EQ(back.XoffLim, 77);
    EXPECT_TRUE(back.fOutxCtsFlow && back.fOutX && back.fInX);
    EXPECT_EQ(back.XonChar, 0x05);

    termios applied = pty.slaveSettings();
    EXPECT_EQ(cfgetospeed(&applied), B115200);
    EXPECT_EQ(applied.c_cflag & (CSIZE | PARENB | CSTOPB), static_cast<tcflag_t>(CS8));
    EXPECT_TRUE(applied.c_cflag & CRTSCTS);
    EXPECT_TRUE((applied.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF));
    CloseHandle(port);
}

struct Frame {
    const char* name;
    DWORD baud;
    BYTE byteSize, parity, stopBits;
    bool accepted;
};

// Rows print by name.
void PrintTo(const Frame& row, std::ostream* out) { *out << row.name; }

// A pseudo-terminal keeps 8 data bits and no parity whatever it is asked:
// those frames show a driver that did not take the settings.
const Frame kFrames[] = {
    {"Line8N1", 115200, 8, NOPARITY, ONESTOPBIT, true},
    {"Line8N2", 57600, 8, NOPARITY, TWOSTOPBITS, true},
    {"DriverKeepsNoParity", 9600, 8, EVENPARITY, ONESTOPBIT, false},
    {"DriverKeepsEightBits", 9600, 7, NOPARITY, ONESTOPBIT, false},
    {"UnknownSpeed", 12345, 8, NOPARITY, ONESTOPBIT, false},
    {"NineDataBits", 115200, 9, NOPARITY, ONESTOPBIT, false},
};

class FrameTest : public ::testing::TestWithParam<Frame> {};

TEST_P(FrameTest, AppliesAllOrNothing) {
    const Frame& f = GetParam();
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB before{};
    ASSERT_TRUE(GetCommState(port, &before));
    DCB dcb = before;
    dcb.BaudRate = f.baud;
    dcb.ByteSize = f.byteSize;
    dcb.Parity = f.parity;
    dcb.StopBits = f.stopBits;
    EXPECT_EQ(SetCommState(port, &dcb), f.accepted ? TRUE : FALSE);
    DCB back{};
    ASSERT_TRUE(GetCommState(port, &back));
    const DCB& expected = f.accepted ? dcb : before;
    EXPECT_EQ(back.BaudRate, expected.BaudRate);
    EXPECT_EQ(back.ByteSize, expected.ByteSize);
    EXPECT_EQ(back.Parity, expected.Parity);
    EXPECT_EQ(back.StopBits, expected.StopBits);
    CloseHandle(port);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTest, ::testing::ValuesIn(kFrames),
                         [](const auto& row) { return std::string(row.param.name); });

class GoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        port = OpenPort(pty.slavePath());
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        SetTimeouts(port, 10, 10, 60000, 10, 60000);  // a minute: a hang would show
    }
    void TearDown() override {
        if (port != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(port));
        }
    }
    // Every later read and write fails at once with a count of 0.
    void expectFailsAtOnce() {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            char buffer[100];
            DWORD got = 99;
            ASSERT_FALSE(ReadFile(port, buffer, sizeof buffer, &got, nullptr));
            ASSERT_EQ(got, 0u);
            DWORD sent = 99;
            ASSERT_FALSE(WriteFile(port, "PING", 4, &sent, nullptr));
            ASSERT_EQ(sent, 0u);
        }
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    }
    PseudoTerminal pty;
    HANDLE port = INVALID_HANDLE_VALUE;
};

TEST_F(GoneTest, ReadInProgressEndsWhenTheOtherEndCloses) {
    std::thread unplug([&] {
        std::this_thread::sleep_for(milliseconds(300));
        pty.hangUp();
    });
    double cpuBefore = ProcessCpuSeconds();
    Clock::time_point start = Clock::now();
    char buffer[100];
    DWORD got = 99;
    BOOL ok = ReadFile(port, buffer, sizeof buffer, &got, nullptr);
    auto elapsed = Clock::now() - start;
    double cpu = ProcessCpuSeconds() - cpuBefore;
    unplug.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(got, 0u);
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    EXPECT_LT(cpu, 0.2) << "the read waited by spinning";
    expectFailsAtOnce();
}

TEST_F(GoneTest, ReadsAndWritesFailAtOnceAfterTheOtherEndClosed) {
    pty.hangUp();
    expectFailsAtOnce();
}

TEST_F(GoneTest, BytesBeforeTheHangUpAreStillReturned) {
    SetTimeouts(port, 2000, 10, 60000);
    std::thread line([&] {
        pty.send("abc");
        std::this_thread::sleep_for(milliseconds(300));
        pty.hangUp();
    });
    std::string first = readAll(port, 100);
    line.join();
    EXPECT_EQ(first, "abc");
    expectFailsAtOnce();
}

}  // namespace
