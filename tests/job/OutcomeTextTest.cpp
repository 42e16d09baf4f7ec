// The last line of a download, from facts written down here: no port, file or
// process is looked at, so every sentence can be read against its case.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "job/OutcomeText.h"

using namespace ventrix;

namespace {

using ventrix::LinkTargetKind;
using ventrix::PortFacts;

struct OutcomeCase {
    const char* name;
    DownloadReport report;
    std::string portName;
    PortFacts port;
    OutcomeText text;
};

void PrintTo(const OutcomeCase& row, std::ostream* out) { *out << row.name; }

DownloadReport notOpened(PortError error) {
    DownloadReport report;
    report.outcome = DownloadOutcome::PortNotOpened;
    report.openError = static_cast<DWORD>(error);
    return report;
}

DownloadReport written(bool endLine, bool accepted = true) {
    DownloadReport report;
    report.outcome = DownloadOutcome::FileWritten;
    report.received.assign(300, 'x');
    report.handshakeAccepted = accepted;
    report.endLineArrived = endLine;
    report.transferReads = 101;
    report.pointCount = 12;
    report.kml.status = KmlWriteStatus::Written;
    report.kml.fileName = "1435150608.kml";
    return report;
}

DownloadReport lineGoneAfter(int reads, std::size_t bytes) {
    DownloadReport report = written(false);
    report.lineGone = LineGone{false, reads, bytes};
    return report;
}

DownloadReport withOutcome(DownloadOutcome outcome, std::string received = {}) {
    DownloadReport report;
    report.outcome = outcome;
    report.received.assign(received.begin(), received.end());
    return report;
}

DownloadReport refused(DownloadOutcome outcome) {
    DownloadReport report = withOutcome(outcome);
    report.lineSettingsRefused = true;
    return report;
}

// A line that goes away also fails its settings: the cable is the news.
DownloadReport refusedAsTheLineWentAway() {
    DownloadReport report = refused(DownloadOutcome::NoReply);
    report.lineGone = LineGone{false, 0, 0};
    return report;
}

DownloadReport notCreated() {
    DownloadReport report = written(true);
    report.outcome = DownloadOutcome::FileNotWritten;
    report.kml.status = KmlWriteStatus::CreateFailed;
    report.kml.error = EACCES;
    return report;
}

PortFacts device(std::string path, std::string linkTarget = {},
                 LinkTargetKind kind = LinkTargetKind::None) {
    PortFacts facts;
    facts.device = std::move(path);
    facts.portMapDirectory = "/home/pilot/.config/ventrix/ports";
    facts.linkTarget = std::move(linkTarget);
    facts.linkKind = kind;
    return facts;
}

PortFacts heldBy(std::vector<ventrix::DeviceHolder> holders) {
    PortFacts facts = device("/dev/ttyUSB0");
    facts.realDevice = "/dev/ttyUSB0";
    facts.holders = std::move(holders);
    return facts;
}

PortFacts rights(bool inGroupList, bool inThisLogin) {
    PortFacts facts = device("/dev/ttyUSB0");
    facts.rights = {true, "dialout", 0660, "pilot", inGroupList, inThisLogin, "root", {}, {}};
    return facts;
}

// A port as Windows tells of it: no port map, no holder's name.
PortFacts windowsPort(const std::string& name, std::optional<std::vector<std::string>> systemPorts,
                      bool inUse = false) {
    PortFacts facts;
    facts.device = "\\\\.\\" + name;
    facts.systemPorts = std::move(systemPorts);
    facts.holderUnnamed = inUse;
    return facts;
}

PortFacts lockedBy(pid_t pid, LockFileKind kind = LockFileKind::Text) {
    PortFacts facts = device("/dev/ttyUSB0");
    facts.lockHolder = LockHolder{"/run/lock/LCK..ttyUSB0", pid, kind};
    return facts;
}

class DescribeOutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(DescribeOutcomeTest, SaysWhatBecameOfTheDownload) {
    const OutcomeCase& c = GetParam();
    OutcomeText text = DescribeOutcome({c.report, c.portName, "/home/pilot/flights", c.port});
    EXPECT_EQ(text.line, c.text.line);
    EXPECT_EQ(text.hint, c.text.hint);
    EXPECT_EQ(text.detail, c.text.detail);
}

INSTANTIATE_TEST_SUITE_P(
    Sentences, DescribeOutcomeTest,
    testing::ValuesIn(std::vector<OutcomeCase>{
        {"CompleteLog",
         written(true),
         "COM5",
         {},
         {"wrote /home/pilot/flights/1435150608.kml (12 points)", "", ""}},
        {"NoEndLineAfterAllReads",
         written(false),
         "COM5",
         {},
         {"wrote /home/pilot/flights/1435150608.kml (12 points) from an incomplete log: the 101 "
          "reads ran out before its end line",
          "", ""}},
        {"LineWentAwayInTheTransfer",
         lineGoneAfter(12, 1242),
         "COM5",
         {},
         {"wrote /home/pilot/flights/1435150608.kml (12 points) from an incomplete log: the line "
          "went away after 12 reads and 1242 bytes",
          "", ""}},
        {"LastReplyToPing",
         written(false, false),
         "COM5",
         {},
         {"wrote /home/pilot/flights/1435150608.kml (12 points) from the logger's last reply to "
          "PING: it never accepted PING",
          "", ""}},
        {"FileNotCreated",
         notCreated(),
         "COM5",
         {},
         {"no file written: could not create /home/pilot/flights/1435150608.kml: Permission denied "
          "(12 points decoded)",
          "", ""}},
        {"NoReply",
         withOutcome(DownloadOutcome::NoReply),
         "COM5",
         {},
         {"no file written: no reply to PING from the logger on COM5",
          "check that the logger is switched on and connected to COM5", ""}},
        {"Rejected",
         withOutcome(DownloadOutcome::HandshakeRejected, "PONG\r\n"),
         "COM5",
         {},
         {"no file written: the logger answered PING five times, but never as expected", "",
          "each reply must end in \"PONG\" and one more byte; the last one was \"PONG\\r\\n\""}},
        {"StoppedEarly",
         withOutcome(DownloadOutcome::Stopped, "abc"),
         "COM5",
         {},
         {"no file written: stopped after 3 bytes had arrived", "", ""}},
        {"LineWentAwayWhileWaking",
         refusedAsTheLineWentAway(),
         "COM5",
         {},
         {"no file written: the line to the logger on COM5 went away while waking it",
          "check the cable and that the logger is connected to COM5", ""}},
        {"SettingsRefusedAndNoReply",
         refused(DownloadOutcome::NoReply),
         "COM5",
         {},
         {"no file written: COM5 refused the line settings (115200 bit/s, 8N1), and the logger did "
          "not reply to PING",
          "the port's driver cannot run the line as the logger needs it: try another serial "
          "adapter "
          "or driver",
          ""}},
        {"NothingSent",
         withOutcome(DownloadOutcome::NoPosition),
         "COM5",
         {},
         {"no file written: the logger sent nothing when asked for the log", "", ""}},
        {"DeviceMissing",
         notOpened(PortError::Missing),
         "COM5",
         device("/dev/ttyUSB0"),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: the port's device is not present",
          "check that the logger is plugged in; the port map folder can name its device (port map "
          "folder: /home/pilot/.config/ventrix/ports)",
          ""}},
        {"DevicePathMissing",
         notOpened(PortError::Missing),
         "/dev/ttyACM7",
         device("/dev/ttyACM7"),
         {"no file written: /dev/ttyACM7 did not open: the port's device is not present",
          "check that the logger is plugged in; the port map folder can name its device", ""}},
        {"WindowsPortMissing",
         notOpened(PortError::Missing),
         "COM7",
         windowsPort("COM7", std::vector<std::string>{"COM1", "COM3", "COM20"}),
         {"no file written: COM7 (\\\\.\\COM7) did not open: the port's device is not present",
          "check that the logger is plugged in; the system's serial ports: COM1, COM3, COM20", ""}},
        {"WindowsWithoutPorts",
         notOpened(PortError::Missing),
         "COM7",
         windowsPort("COM7", std::vector<std::string>{}),
         {"no file written: COM7 (\\\\.\\COM7) did not open: the port's device is not present",
          "check that the logger is plugged in; the system lists no serial port", ""}},
        {"WindowsPortInUse",
         notOpened(PortError::Busy),
         "COM7",
         windowsPort("COM7", std::nullopt, true),
         {"no file written: COM7 (\\\\.\\COM7) did not open: the port is in use: another "
          "program has it open (Windows does not say which)",
          "close the other program that uses the port", ""}},
        {"LockFileOfAProcess",
         notOpened(PortError::HeldByLockFile),
         "COM5",
         lockedBy(4242),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: the port is in use by another "
          "program: process 4242 keeps the lock file /run/lock/LCK..ttyUSB0",
          "close the other program that uses the port", ""}},
        {"FolderUnderTheLockName",
         notOpened(PortError::HeldByLockFile),
         "COM5",
         lockedBy(0, LockFileKind::Folder),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: the port has a folder, not a lock "
          "file, under its lock file's name: /run/lock/LCK..ttyUSB0",
          "if no program uses the port, remove /run/lock/LCK..ttyUSB0", ""}},
        {"HeldByModemManager",
         notOpened(PortError::HeldByProcess),
         "COM5",
         heldBy({{812, "ModemManager"}}),
         {"no file written: COM5 (/dev/ttyUSB0) is in use by ModemManager (pid 812)",
          "ModemManager probes new serial devices for a modem: a udev rule with "
          "ENV{ID_MM_DEVICE_IGNORE}=\"1\" for the adapter keeps it off the port, or stop it with "
          "\"sudo systemctl stop ModemManager\"",
          ""}},
        {"HeldByATerminalProgramAndGpsd",
         notOpened(PortError::HeldByProcess),
         "COM5",
         heldBy({{900, "minicom"}, {77, "gpsd"}, {78, "gpsd"}}),
         {"no file written: COM5 (/dev/ttyUSB0) is in use by minicom (pid 900), gpsd (pid 77) and "
          "gpsd (pid 78)",
          "gpsd takes GPS devices: stop it with \"sudo systemctl stop gpsd.socket gpsd\"", ""}},
        {"HeldByAnUnknownProgram",
         notOpened(PortError::HeldByProcess),
         "COM5",
         heldBy({{900, "picocom"}}),
         {"no file written: COM5 (/dev/ttyUSB0) is in use by picocom (pid 900)",
          "close the other program that uses the port", ""}},
        {"HolderGoneMeanwhile",
         notOpened(PortError::HeldByProcess),
         "COM5",
         heldBy({}),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: the port is in use by another "
          "program, which has its device open",
          "close the other program that uses the port", ""}},
        {"NotInTheGroup",
         notOpened(PortError::PermissionDenied),
         "COM5",
         rights(false, false),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: permission denied on the port's "
          "device: it belongs to the group \"dialout\", and pilot is not in it",
          "add pilot to it with \"sudo adduser pilot dialout\", then log in again", ""}},
        {"AddedButNotLoggedInAgain",
         notOpened(PortError::PermissionDenied),
         "COM5",
         rights(true, false),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: permission denied on the port's "
          "device: pilot is in its group \"dialout\", but this login began before that",
          "log in again", ""}},
        {"InTheGroupAndTheLogin",
         notOpened(PortError::PermissionDenied),
         "COM5",
         rights(true, true),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: permission denied on the port's "
          "device, though pilot is in its group \"dialout\" (its rights: 0660)",
          "", ""}},
        {"RightsNotKnown",
         notOpened(PortError::PermissionDenied),
         "COM5",
         device("/dev/ttyUSB0"),
         {"no file written: COM5 (/dev/ttyUSB0) did not open: permission denied on the port's "
          "device",
          "serial devices usually belong to the group \"dialout\": add yourself with \"sudo "
          "usermod "
          "-aG dialout $USER\", then log in again",
          ""}},
        {"PortMapPointsAtAFile",
         notOpened(PortError::NotATty),
         "COM1",
         device("/home/pilot/.config/ventrix/ports/COM1", "/tmp/notes.txt",
                LinkTargetKind::RegularFile),
         {"no file written: COM1 (/home/pilot/.config/ventrix/ports/COM1) did not open: the port "
          "map entry /home/pilot/.config/ventrix/ports/COM1 points at /tmp/notes.txt, a regular "
          "file, not a serial device",
          "", ""}},
        {"PortMapLoop",
         notOpened(PortError::Other),
         "COM1",
         device("/home/pilot/.config/ventrix/ports/COM1", "COM1", LinkTargetKind::Loop),
         {"no file written: COM1 (/home/pilot/.config/ventrix/ports/COM1) did not open: the port "
          "map entry /home/pilot/.config/ventrix/ports/COM1 points at COM1, a loop of symbolic "
          "links",
          "", ""}},
    }),
    [](const testing::TestParamInfo<OutcomeCase>& row) { return std::string(row.param.name); });

// The line "ports" shows for a port in use.
TEST(DescribePortErrorTest, NamesTheProgramsThatHaveThePortOpen) {
    EXPECT_EQ(DescribePortError(PortError::HeldByProcess, heldBy({{812, "ModemManager"}})).line,
              "the port is in use by ModemManager (pid 812)");
}

TEST(StaleLockWarningTest, NamesTheFileAndItsEndedProcess) {
    EXPECT_EQ(StaleLockWarning("COM5", std::nullopt), "");
    EXPECT_EQ(StaleLockWarning("COM5", LockHolder{"/run/lock/LCK..ttyUSB0", 77}),
              "COM5 was used without a lock file: the stale lock file /run/lock/LCK..ttyUSB0 (of "
              "process 77, which has ended) may not be removed by this user; remove it as its "
              "owner or root");
}

}  // namespace
