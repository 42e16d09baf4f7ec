// "ports --check" decided from facts written down here, so that every line can
// be read against its case; and the facts of a missing device looked up on a
// folder tree laid out as /dev is, with a pseudo-terminal among its devices.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/serial/PortMap.h"
#include "tests/support/PseudoTerminal.h"
#include "tools/cli/PortCheck.h"

using namespace ventrix;

namespace fs = std::filesystem;

namespace {

const std::string kMap = "/home/pilot/.config/ventrix/ports";
const std::string kUsb =
    "FTDI FT232R USB UART, serial A600xyz (0403:6001)";  // as DescribeUsbInfo says it

// A free FTDI adapter mapped as COM1, as a pilot in dialout finds it.
PortCheckFacts freeAdapter() {
    PortCheckFacts facts;
    facts.portName = "COM1";
    facts.fromPortMap = true;
    facts.port.device = kMap + "/COM1";
    facts.port.portMapDirectory = kMap;
    facts.port.linkTarget = "/dev/ttyUSB0";
    facts.port.realDevice = "/dev/ttyUSB0";
    facts.port.rights = {true,
                         "dialout",
                         0660,
                         "pilot",
                         true,
                         true,
                         "root",
                         {"pilot", "dialout"},
                         {"pilot", "dialout", "plugdev"}};
    facts.exists = true;
    facts.driver = "ftdi_sio";
    facts.usb = UsbInfo{"0403", "6001", "FTDI", "FT232R USB UART", "A600xyz"};
    facts.lockFile = "/run/lock/LCK..ttyUSB0";
    DCB settings;
    settings.BaudRate = 9600;
    facts.settings = settings;
    return facts;
}

struct CheckCase {
    const char* name;
    std::function<void(PortCheckFacts&)> change;  // what differs from the free adapter
    bool usable;
    std::vector<std::string> lines;  // lines that must be there, in this order
};

void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }

class DecidePortCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(DecidePortCheckTest, SaysEachFindingOnALineWithWhatToDo) {
    PortCheckFacts facts = freeAdapter();
    GetParam().change(facts);
    const PortCheck check = DecidePortCheck(facts);
    EXPECT_EQ(check.usable, GetParam().usable);
    const std::vector<std::string> lines = FormatPortCheck(check, facts.portName);
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    auto at = lines.begin();
    for (const std::string& expected : GetParam().lines) {
        at = std::find(at, lines.end(), expected);
        ASSERT_NE(at, lines.end()) << "missing or out of order: " << expected << "\n" << all;
    }
    for (auto line = lines.begin(); line != lines.end(); ++line) {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), *line), 1) << "said twice: " << *line;
    }
    EXPECT_EQ(lines.back(), facts.portName + (GetParam().usable ? " can" : " cannot") +
                                " be used for a download");
}

const std::string kModemManagerAdvice =
    "  hint: ModemManager probes new serial devices for a modem: a udev rule with "
    "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the adapter keeps it off the port, or stop it with "
    "\"sudo systemctl stop ModemManager\"";

INSTANTIATE_TEST_SUITE_P(
    Cases, DecidePortCheckTest,
    testing::ValuesIn(std::vector<CheckCase>{
        {"Free",
         [](PortCheckFacts&) {},
         true,
         {"port map: the entry /home/pilot/.config/ventrix/ports/COM1 points at /dev/ttyUSB0",
          "device: /dev/ttyUSB0: driver ftdi_sio, USB adapter " + kUsb,
          "rights: owner root, group \"dialout\", mode 0660",
          "groups: pilot is in pilot, dialout by the system's group list, and in pilot, dialout, "
          "plugdev in this login",
          "lock file: /run/lock/LCK..ttyUSB0: none",
          "other programs: none has the device open, as far as this user can see",
          "open: opens for exclusive use, as a download opens it",
          "line settings: 9600 bit/s, 8N1 (as found; a download sets 115200 bit/s, 8N1 and puts "
          "these back after)"}},
        {"DefaultDeviceOnBoard",
         [](PortCheckFacts& f) {
             f.fromPortMap = false;
             f.port.device = f.port.realDevice = "/dev/ttyS0";
             f.port.linkTarget.clear();
             f.driver = "serial8250";
             f.usb.reset();
         },
         true,
         {"port map: COM1 has no entry in /home/pilot/.config/ventrix/ports, so it opens "
          "/dev/ttyS0",
          "device: /dev/ttyS0: driver serial8250, not on USB"}},
        {"DevicePathOfAPseudoTerminal",
         [](PortCheckFacts& f) {
             f.portName = "/dev/pts/3";
             f.port.device = f.port.realDevice = "/dev/pts/3";
             f.pseudoTerminal = true;
         },
         true,
         {"port map: /dev/pts/3 is a device path: no port map entry counts",
          "device: /dev/pts/3: a pseudo-terminal"}},
        {"LineSettingsOfATerminalProgram",
         [](PortCheckFacts& f) {
             f.settings->BaudRate = 19200;
             f.settings->ByteSize = 7;
             f.settings->Parity = EVENPARITY;
             f.settings->StopBits = TWOSTOPBITS;
             f.settings->fOutxCtsFlow = 1;
             f.settings->fOutX = 1;
         },
         true,
         {"line settings: 19200 bit/s, 7E2, RTS/CTS flow control, XON/XOFF flow control (as "
          "found; a download sets 115200 bit/s, 8N1 and puts these back after)"}},
        {"HeldByModemManager",
         [](PortCheckFacts& f) {
             f.port.holders = {{812, "ModemManager"}};
             f.openError = PortError::HeldByProcess;
             f.settings.reset();
         },
         false,
         {"other programs: the port is in use by ModemManager (pid 812)", kModemManagerAdvice,
          "open: does not open: the port is in use by another program, which has its device open",
          "line settings: not read, as the port did not open"}},
        {"HeldByTwoWithoutAdvice",
         [](PortCheckFacts& f) {
             f.port.holders = {{900, "minicom"}, {901, "screen"}};
             f.openError = PortError::HeldByProcess;
             f.settings.reset();
         },
         false,
         {"other programs: the port is in use by minicom (pid 900) and screen (pid 901)",
          "  hint: close the other program that uses the port"}},
        {"LockFileOfAnotherProgram",
         [](PortCheckFacts& f) {
             f.port.lockHolder = LockHolder{"/run/lock/LCK..ttyUSB0", 4242, LockFileKind::Text};
             f.lockFileThere = true;
             f.openError = PortError::HeldByLockFile;
             f.settings.reset();
         },
         false,
         {"lock file: the port is in use by another program: process 4242 keeps the lock file "
          "/run/lock/LCK..ttyUSB0",
          "  hint: close the other program that uses the port",
          "open: does not open: the port is in use by another program, which keeps a lock file "
          "for it"}},
        {"LockFileNamingNoProcess",
         [](PortCheckFacts& f) {
             f.port.lockHolder = LockHolder{"/run/lock/LCK..ttyUSB0", 0, LockFileKind::Folder};
             f.lockFileThere = true;
             f.openError = PortError::HeldByLockFile;
             f.settings.reset();
         },
         false,
         {"lock file: the port has a folder, not a lock file, under its lock file's name: "
          "/run/lock/LCK..ttyUSB0",
          "  hint: if no program uses the port, remove /run/lock/LCK..ttyUSB0"}},
        {"StaleLockFile",
         [](PortCheckFacts& f) { f.lockFileThere = true; },
         true,
         {"lock file: /run/lock/LCK..ttyUSB0 names a process that has ended: opening the port "
          "removes it"}},
        {"NotInTheGroup",
         [](PortCheckFacts& f) {
             f.port.rights.inGroupList = f.port.rights.inThisLogin = false;
             f.port.rights.groupList = f.port.rights.loginGroups = {"pilot"};
             f.openError = PortError::PermissionDenied;
             f.settings.reset();
         },
         false,
         {"rights: owner root, group \"dialout\", mode 0660; permission denied on the port's "
          "device: it belongs to the group \"dialout\", and pilot is not in it",
          "  hint: add pilot to it with \"sudo adduser pilot dialout\", then log in again",
          "groups: pilot is in pilot by the system's group list, and in pilot in this login",
          "open: does not open: permission denied on the port's device"}},
        {"InTheGroupListButNotThisLogin",
         [](PortCheckFacts& f) {
             f.port.rights.inThisLogin = false;
             f.port.rights.loginGroups = {"pilot"};
             f.openError = PortError::PermissionDenied;
             f.settings.reset();
         },
         false,
         {"rights: owner root, group \"dialout\", mode 0660; permission denied on the port's "
          "device: pilot is in its group \"dialout\", but this login began before that",
          "  hint: log in again",
          "groups: pilot is in pilot, dialout by the system's group list, and in pilot in this "
          "login"}},
        {"MissingWithOthersThere",
         [](PortCheckFacts& f) {
             f.exists = false;
             f.port.realDevice.clear();
             f.openError = PortError::Missing;
             f.otherDevices = {{"/dev/ttyUSB1", kUsb},
                               {"/dev/serial/by-id/usb-FTDI_FT232R_A600xyz-if00-port0", kUsb}};
         },
         false,
         {"port map: the entry /home/pilot/.config/ventrix/ports/COM1 points at /dev/ttyUSB0",
          "device: /dev/ttyUSB0 is not there", "  hint: check that the logger is plugged in",
          "  hint: serial devices there: /dev/ttyUSB1 (" + kUsb +
              "), /dev/serial/by-id/usb-FTDI_FT232R_A600xyz-if00-port0 (" + kUsb + ")",
          "  hint: map one as COM1: ln -s /dev/serial/by-id/usb-FTDI_FT232R_A600xyz-if00-port0 "
          "/home/pilot/.config/ventrix/ports/COM1"}},
        {"EntryPointsAtAFolder",
         [](PortCheckFacts& f) {
             f.port.linkTarget = f.port.realDevice = "/home/pilot";
             f.port.linkKind = ventrix::LinkTargetKind::Folder;
             f.openError = PortError::NotATty;
             f.settings.reset();
             f.otherDevices = {{"/dev/ttyUSB0", kUsb}};
         },
         false,
         {"port map: the port map entry /home/pilot/.config/ventrix/ports/COM1 points at "
          "/home/pilot, a folder, not a serial device",
          "  hint: serial devices there: /dev/ttyUSB0 (" + kUsb + ")",
          "  hint: map one as COM1: ln -s /dev/ttyUSB0 /home/pilot/.config/ventrix/ports/COM1",
          "device: /home/pilot is not a serial device"}},
        {"ProbeHearsTheLogger",
         [](PortCheckFacts& f) {
             f.logger = LoggerAnswer{true, true, ""};
         },
         true,
         {"line settings: 9600 bit/s, 8N1 (as found; a download sets 115200 bit/s, 8N1 and puts "
          "these back after)",
          "logger: answers PING as a logger"}},
        {"ProbeHearsNothing",
         [](PortCheckFacts& f) {
             f.logger = LoggerAnswer{true, false, ""};
         },
         false,
         {"logger: no answer to PING",
          "  hint: check that the logger is switched on and connected to COM1"}},
        {"ProbeHearsAnotherDevice",
         [](PortCheckFacts& f) {
             f.logger = LoggerAnswer{true, false, "OK\r\n"};
         },
         false,
         {"logger: answered PING, but not as a logger: \"OK\\r\\n\""}},
        {"ProbeOfAPortThatDidNotOpen",
         [](PortCheckFacts& f) {
             f.openError = PortError::Busy;
             f.settings.reset();
             f.logger = LoggerAnswer{};
         },
         false,
         {"open: does not open: the port is in use by another program",
          "  hint: close the other program that uses the port",
          "logger: not asked, as the port did not open"}},
    }),
    [](const testing::TestParamInfo<CheckCase>& row) { return std::string(row.param.name); });

// A port mapped to a device that is gone, while a pseudo-terminal is there
// under a stable name and as an adapter's usual name.
TEST(GatherPortCheckFactsTest, AMissingDeviceListsTheDevicesThereInstead) {
    PseudoTerminal other;
    ASSERT_TRUE(other.ok());
    TestPortMap portMap;
    TempDir root;
    const fs::path dev = fs::path(root.path()) / "dev";
    fs::create_directories(dev / "serial" / "by-id");
    fs::create_symlink(other.slavePath(), dev / "ttyUSB3");
    fs::create_symlink(other.slavePath(), dev / "serial" / "by-id" / "usb-Logger-if00");
    ASSERT_TRUE(portMap.map("COM5", (dev / "ttyUSB0").string()));
    const std::string map = PortMapDirectory();

    const PortCheckFacts facts =
        GatherPortCheckFacts("COM5", false, dev.string(), root.path() + "/sys");
    EXPECT_FALSE(facts.exists);
    const std::vector<std::string> lines = FormatPortCheck(DecidePortCheck(facts), "COM5");
    const std::vector<std::string> expected{
        "port map: the entry " + map + "/COM5 points at " + (dev / "ttyUSB0").string(),
        "device: " + (dev / "ttyUSB0").string() + " is not there",
        "  hint: check that the logger is plugged in",
        "  hint: serial devices there: " + (dev / "ttyUSB3").string() + ", " +
            (dev / "serial" / "by-id" / "usb-Logger-if00").string(),
        "  hint: map one as COM5: ln -s " +
            (dev / "serial" / "by-id" / "usb-Logger-if00").string() + " " + map + "/COM5",
        "COM5 cannot be used for a download"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
