#include "job/OutcomeText.h"

#include <cstdio>
#include <cstring>

#include "flightlog/NameOnDisk.h"
#include "flightlog/PathText.h"
#include "flightlog/Utf8.h"
#include "job/HolderAdvice.h"
#include "job/Protocol.h"

namespace ventrix {

namespace {

constexpr std::size_t kLinesNamed = 5;

// The folder and the name joined as the system writes paths.
std::string kmlPath(const std::string& outputDirectory, const std::string& fileName) {
    return ventrix::JoinPath(outputDirectory, EscapedText(NameOnDisk(fileName)));
}

std::string headerOf(const KmlWriteResult& kml) {
    std::string stem = kml.fileName;
    if (stem.ends_with(kKmlExtension)) stem.resize(stem.size() - kKmlExtension.size());
    return stem;
}

std::string pointsText(int count) {
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

std::string bytesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

OutcomeText notWritten(const KmlWriteResult& kml, const std::string& outputDirectory) {
    const std::string path = kmlPath(outputDirectory, kml.fileName);
    const char* reason = kml.error != 0 ? std::strerror(kml.error) : "unknown error";
    switch (kml.status) {
        case KmlWriteStatus::InvalidFileName:
            return {
                "no file written: the log's header \"" + EscapedText(headerOf(kml)) +
                    "\" cannot be used as a file name: it " + kml.nameProblem,
                {},
                kml.deviceName
                    ? "Windows keeps that name for a device (CON, PRN, AUX, NUL, COM1 to COM9, "
                      "LPT1 to LPT9, CONIN$, CONOUT$), with any extension"
                    : "it holds a control character or one of < > : \" / \\ | ? *, or is . or .."};
        case KmlWriteStatus::CreateFailed:
            if (kml.backupFailed) {
                return {"no file written: could not keep the previous " + path + " as " +
                            kmlPath(outputDirectory, kml.backupName) + ": " + reason,
                        {},
                        {}};
            }
            return {"no file written: could not create " + path + ": " + reason, {}, {}};
        case KmlWriteStatus::WriteFailed:
            return {"no file written: could not write " + path + ": " + reason, {}, {}};
        case KmlWriteStatus::Written:
            break;
    }
    return {"no file written", {}, {}};
}

// The other programs that have the port open, and a line of advice for each
// known one; the advice of Busy where none is known.
OutcomeText heldByProcesses(const PortFacts& port) {
    std::string hint;
    for (const ventrix::DeviceHolder& holder : port.holders) {
        std::string advice = ventrix::HolderAdvice(holder.program, port.realDevice);
        if (!advice.empty() && hint.find(advice) == std::string::npos) {
            hint += (hint.empty() ? "" : "\n") + advice;
        }
    }
    if (hint.empty()) hint = PortErrorHint(PortError::HeldByProcess);
    return {"the port is in use by " + ventrix::HoldersText(port.holders), hint, {}};
}

// A device this user may not open: its group, and whether the user is in it
// by the group list and in this login, with what to do about each.
OutcomeText permissionDenied(const ventrix::DeviceRights& rights) {
    const std::string denied = PortErrorText(PortError::PermissionDenied);
    const std::string group = "\"" + EscapedText(rights.group) + "\"";
    const std::string user = EscapedText(rights.user);
    if (!rights.inGroupList) {
        return {denied + ": it belongs to the group " + group + ", and " + user + " is not in it",
                "add " + user + " to it with \"sudo adduser " + user + " " +
                    EscapedText(rights.group) + "\", then log in again",
                {}};
    }
    if (!rights.inThisLogin) {
        return {denied + ": " + user + " is in its group " + group +
                    ", but this login began before that",
                "log in again",
                {}};
    }
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", rights.mode);
    return {
        denied + ", though " + user + " is in its group " + group + " (its rights: " + mode + ")",
        {},
        {}};
}

OutcomeText portNotOpened(const OutcomeFacts& facts) {
    const auto error = static_cast<PortError>(facts.report.openError);
    const PortFacts& port = facts.port;
    std::string where = facts.portName;
    if (!port.device.empty() && port.device != facts.portName) where += " (" + port.device + ")";
    OutcomeText why = DescribePortError(error, port);
    if (error == PortError::NotATty || error == PortError::Other) {
        std::string entry = LinkTargetText(port);
        if (!entry.empty()) why.line = entry;
    }
    if (error == PortError::HeldByProcess && !port.holders.empty()) {
        return {"no file written: " + where + " is in use by " + ventrix::HoldersText(port.holders),
                why.hint,
                {}};
    }
    OutcomeText text{"no file written: " + where + " did not open: " + why.line, why.hint, {}};
    // Windows has no port map folder: its directory is empty there.
    if (error == PortError::Missing && !facts.portName.starts_with("/") &&
        !port.portMapDirectory.empty()) {
        text.hint += " (port map folder: " + port.portMapDirectory + ")";
    }
    return text;
}

// A download whose bytes decoded to no position: what arrived, in words.
OutcomeText noPosition(const DownloadReport& report) {
    const std::size_t size = report.received.size();
    if (report.lineGone && !report.lineGone->inHandshake) {
        if (size == 0) {
            return {"no file written: the line to the logger went away before the log arrived",
                    {},
                    "after " + std::to_string(report.lineGone->readsBefore) + " of 101 reads"};
        }
        return {"no file written: the line went away after " + bytesText(size) +
                    " of the log, and they hold no position",
                {},
                {}};
    }
    if (size == 0)
        return {"no file written: the logger sent nothing when asked for the log", {}, {}};
    return {"no file written: the log holds no position",
            {},
            bytesText(size) + " received, but no point line after a header line"};
}

// What stands under the lock file's name when it names no process.
std::string lockFileWhat(LockFileKind kind) {
    switch (kind) {
        case LockFileKind::SymbolicLink:
            return "a symbolic link, not a lock file, under its lock file's name";
        case LockFileKind::Folder:
            return "a folder, not a lock file, under its lock file's name";
        case LockFileKind::Special:
            return "a special file (a FIFO, socket or device), not a lock file, under its lock "
                   "file's name";
        case LockFileKind::Unreadable:
            return "a lock file that this user may not read";
        case LockFileKind::Text:
            break;
    }
    return "a lock file that names no process";
}

// A port the system does not have, with the ones it has (Windows).
OutcomeText missingOfSystem(const std::vector<std::string>& ports) {
    std::string hint = "check that the logger is plugged in";
    if (ports.empty()) {
        hint += "; the system lists no serial port";
    } else {
        hint += "; the system's serial ports: ";
        for (std::size_t i = 0; i < ports.size(); ++i) {
            hint += (i == 0 ? "" : ", ") + EscapedText(ports[i]);
        }
    }
    return {PortErrorText(PortError::Missing), hint, {}};
}

SavedLog savedOf(const DownloadReport& report) {
    return {report.outcome, report.pointCount, report.kml, report.endLineArrived};
}

// "wrote PATH (N points)", and why the log was incomplete where it was.
std::string writtenLine(const KmlWriteResult& kml, int pointCount,
                        const std::string& outputDirectory, const std::string& incomplete) {
    std::string line =
        "wrote " + kmlPath(outputDirectory, kml.fileName) + " (" + pointsText(pointCount) + ")";
    if (!incomplete.empty()) line += " from an incomplete log: " + incomplete;
    return line;
}

}  // namespace

std::string LinkTargetText(const PortFacts& port) {
    const char* what = nullptr;
    switch (port.linkKind) {
        case LinkTargetKind::Loop:
            return "the port map entry " + port.device + " points at " + port.linkTarget +
                   ", a loop of symbolic links";
        case LinkTargetKind::RegularFile:
            what = "a regular file";
            break;
        case LinkTargetKind::Folder:
            what = "a folder";
            break;
        case LinkTargetKind::NamedPipe:
            what = "a named pipe";
            break;
        case LinkTargetKind::Socket:
            what = "a socket";
            break;
        case LinkTargetKind::OtherDevice:
            what = "a device that is not a terminal";
            break;
        case LinkTargetKind::None:
            return {};
    }
    return "the port map entry " + port.device + " points at " + port.linkTarget + ", " + what +
           ", not a serial device";
}

std::string NoReplyHint(const std::string& portName) {
    return "check that the logger is switched on and connected to " + portName;
}

std::string CountText(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string IncompleteLogReason(const DownloadReport& report) {
    if (report.endLineArrived) return {};
    if (report.lineGone && !report.lineGone->inHandshake) {
        return "the line went away after " +
               CountText(static_cast<std::size_t>(report.lineGone->readsBefore), "read", "reads") +
               " and " + CountText(report.lineGone->bytesBefore, "byte", "bytes");
    }
    if (report.received.size() >= kReceiveBufferSize) {
        return "the log filled the " + std::to_string(kReceiveBufferSize) +
               "-byte buffer before its end line";
    }
    return "the " + std::to_string(kTransferReads) + " reads ran out before its end line";
}

OutcomeText DescribeDecoding(const SavedLog& saved, std::size_t byteCount,
                             const std::string& source, const std::string& outputDirectory) {
    switch (saved.outcome) {
        case DownloadOutcome::FileWritten:
            return {writtenLine(saved.kml, saved.pointCount, outputDirectory,
                                saved.endLineArrived ? "" : "it has no end line"),
                    {},
                    {}};
        case DownloadOutcome::FileNotWritten: {
            OutcomeText text = notWritten(saved.kml, outputDirectory);
            text.line += " (" + pointsText(saved.pointCount) + " decoded)";
            return text;
        }
        case DownloadOutcome::NoPosition:
        default:
            if (byteCount == 0) return {"no file written: " + source + " is empty", {}, {}};
            return {"no file written: " + source + " holds no position",
                    {},
                    bytesText(byteCount) + ", but no point line after a header line"};
    }
}

// A logger not heard on a port that refused 115200 8N1: the settings are why.
OutcomeText settingsRefused(const std::string& portName, const char* heard) {
    static_assert(kParity == NOPARITY && kStopBits == ONESTOPBIT, "the line is named as 8N1");
    return {"no file written: " + portName + " refused the line settings (" +
                std::to_string(kBaudRate) + " bit/s, " + std::to_string(kByteSize) + "N1), and " +
                heard,
            "the port's driver cannot run the line as the logger needs it: try another serial "
            "adapter or driver",
            {}};
}

OutcomeText DescribeOutcome(const OutcomeFacts& facts) {
    const DownloadReport& report = facts.report;
    const std::string& portName = facts.portName;
    const std::string& outputDirectory = facts.outputDirectory;
    const std::string received = bytesText(report.received.size());
    switch (report.outcome) {
        case DownloadOutcome::PortNotOpened:
            return portNotOpened(facts);
        case DownloadOutcome::NoReply:
            if (report.lineSettingsRefused && !report.lineGone) {
                return settingsRefused(portName, "the logger did not reply to PING");
            }
            if (report.lineGone) {
                return {"no file written: the line to the logger on " + portName +
                            " went away while waking it",
                        "check the cable and that the logger is connected to " + portName,
                        {}};
            }
            return {"no file written: no reply to PING from the logger on " + portName,
                    NoReplyHint(portName),
                    {}};
        case DownloadOutcome::HandshakeRejected:
            if (report.lineSettingsRefused) {
                return settingsRefused(portName, "no reply to PING came as expected");
            }
            return {"no file written: the logger answered PING five times, but never as expected",
                    {},
                    "each reply must end in \"PONG\" and one more byte; the last one was \"" +
                        EscapedText(std::string(report.received.begin(), report.received.end())) +
                        "\""};
        case DownloadOutcome::Stopped:
            if (report.endLineArrived) {
                return {
                    "no file written: stopped after the whole log had arrived (" + received + ")",
                    {},
                    {}};
            }
            return {"no file written: stopped after " + received + " had arrived", {}, {}};
        case DownloadOutcome::NoPosition:
            return noPosition(report);
        case DownloadOutcome::FileWritten:
            if (!report.handshakeAccepted) {
                return {"wrote " + kmlPath(outputDirectory, report.kml.fileName) + " (" +
                            pointsText(report.pointCount) +
                            ") from the logger's last reply to PING: it never accepted PING",
                        {},
                        {}};
            }
            return {writtenLine(report.kml, report.pointCount, outputDirectory,
                                IncompleteLogReason(report)),
                    {},
                    {}};
        case DownloadOutcome::FileNotWritten:
            return DescribeDecoding(savedOf(report), report.received.size(), "the log",
                                    outputDirectory);
    }
    return {"no file written", {}, {}};
}

OutcomeText DescribePortError(PortError error, const PortFacts& port) {
    const char* hint = PortErrorHint(error);
    OutcomeText text{PortErrorText(error), hint != nullptr ? hint : "", {}};
    if (error == PortError::Missing && port.systemPorts) return missingOfSystem(*port.systemPorts);
    if (error == PortError::Busy && port.holderUnnamed) {
        return {"the port is in use: another program has it open (Windows does not say which)",
                text.hint,
                {}};
    }
    if (error == PortError::HeldByProcess && !port.holders.empty()) return heldByProcesses(port);
    if (error == PortError::PermissionDenied && port.rights.known) {
        return permissionDenied(port.rights);
    }
    if (error != PortError::Busy && error != PortError::HeldByLockFile) return text;
    const std::optional<LockHolder>& holder = port.lockHolder;
    if (!holder) return text;
    if (holder->pid == 0) {
        return {"the port has " + lockFileWhat(holder->kind) + ": " + holder->lockFile,
                "if no program uses the port, remove " + holder->lockFile,
                {}};
    }
    text.line = "the port is in use by another program: process " + std::to_string(holder->pid) +
                " keeps the lock file " + holder->lockFile;
    return text;
}

std::string StaleLockWarning(const std::string& portName, const std::optional<LockHolder>& stale) {
    if (!stale) return {};
    return portName + " was used without a lock file: the stale lock file " + stale->lockFile +
           " (of process " + std::to_string(stale->pid) +
           ", which has ended) may not be removed by this user; remove it as its owner or root";
}

std::string PointLinesWarning(const std::vector<std::size_t>& lines) {
    std::string text = std::to_string(lines.size()) +
                       (lines.size() == 1 ? " point line does" : " point lines do") +
                       " not read as a position (line";
    text += lines.size() == 1 ? " " : "s ";
    for (std::size_t i = 0; i < lines.size() && i < kLinesNamed; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    }
    if (lines.size() > kLinesNamed) text += ", ...";
    return text + "); the file holds them as decoded";
}

std::string HiddenFileWarning(const KmlWriteResult& kml, const std::string& outputDirectory) {
    if (kml.status != KmlWriteStatus::Written || !kml.fileName.starts_with('.')) return {};
    return "the log's header makes a hidden file, as its name begins with \".\": " +
           kmlPath(outputDirectory, kml.fileName);
}

std::string BackupText(const KmlWriteResult& kml, const std::string& outputDirectory) {
    if (!kml.backupKept) return {};
    return "kept the previous " + kmlPath(outputDirectory, kml.fileName) + " as " +
           kmlPath(outputDirectory, kml.backupName);
}

}  // namespace ventrix
