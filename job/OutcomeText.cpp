#include "job/OutcomeText.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "flightlog/Utf8.h"
#include "job/NameOnDisk.h"
#include "job/Protocol.h"
#include "platform/serial/PortError.h"
#include "platform/serial/PortLockFile.h"
#include "platform/serial/PortMap.h"

namespace {

constexpr char kProgram[] = "ventrix-cli: ";
constexpr std::size_t kLinesNamed = 5;

// The folder and the name joined as the system writes paths: on Windows with
// the folder's own separator, a backslash unless it is written with slashes,
// and none after a bare drive ("C:name" is a name in that drive's folder).
std::string kmlPath(const std::string& outputDirectory, const std::string& fileName) {
    const std::string name = EscapedText(NameOnDisk(fileName));
    if (outputDirectory.empty()) return name;
#ifdef _WIN32
    const std::size_t last = outputDirectory.find_last_of("/\\");
    const char separator = last == std::string::npos ? '\\' : outputDirectory[last];
    if (last == outputDirectory.size() - 1 || outputDirectory.back() == ':') {
        return outputDirectory + name;
    }
#else
    const char separator = '/';
    if (outputDirectory.ends_with(separator)) return outputDirectory + name;
#endif
    return outputDirectory + separator + name;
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
                    "\" cannot be used as a file name",
                {},
                kml.deviceName
                    ? "Windows keeps that name for a device (CON, PRN, AUX, NUL, COM1 to COM9, "
                      "LPT1 to LPT9, CONIN$, CONOUT$), with any extension"
                    : "it holds a control character or one of < > : \" / \\ | ? *, or is . or .."};
        case KmlWriteStatus::CreateFailed:
            if (kml.backupFailed) {
                return {"no file written: could not keep the previous " + path + " as " + path +
                            "~: " + reason,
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

// What a port map entry that opens no terminal points at, in words; empty
// when device is no symbolic link (a device path, a default device).
std::string linkTargetText(const std::string& device) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(device, error))) return {};
    const std::string target = fs::read_symlink(device, error).string();
    fs::file_status status = fs::status(device, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "the port map entry " + device + " points at " + target +
               ", a loop of symbolic links";
    }
    const char* what = nullptr;
    switch (status.type()) {
        case fs::file_type::regular:
            what = "a regular file";
            break;
        case fs::file_type::directory:
            what = "a folder";
            break;
        case fs::file_type::fifo:
            what = "a named pipe";
            break;
        case fs::file_type::socket:
            what = "a socket";
            break;
        case fs::file_type::block:
        case fs::file_type::character:
            what = "a device that is not a terminal";
            break;
        default:
            return {};
    }
    return "the port map entry " + device + " points at " + target + ", " + what +
           ", not a serial device";
}

OutcomeText portNotOpened(const DownloadReport& report, const std::string& portName) {
    const auto error = static_cast<PortError>(report.openError);
    std::string device = ResolvePortName(portName).value_or("");
    std::string where = portName;
    if (!device.empty() && device != portName) where += " (" + device + ")";
    OutcomeText why = DescribePortError(error, device);
    if (error == PortError::NotATty || error == PortError::Other) {
        std::string entry = linkTargetText(device);
        if (!entry.empty()) why.line = entry;
    }
    OutcomeText text{"no file written: " + where + " did not open: " + why.line, why.hint, {}};
    // Windows has no port map folder: PortMapDirectory() is empty there.
    if (error == PortError::Missing && !portName.starts_with("/") && !PortMapDirectory().empty()) {
        text.hint += " (port map folder: " + PortMapDirectory() + ")";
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

SavedLog savedOf(const DownloadReport& report) {
    return {report.outcome, report.pointCount, report.kml, report.endLineArrived};
}

}  // namespace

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
        case DownloadOutcome::FileWritten: {
            std::string line = "wrote " + kmlPath(outputDirectory, saved.kml.fileName) + " (" +
                               pointsText(saved.pointCount) + ")";
            if (!saved.endLineArrived) line += " from an incomplete log: it has no end line";
            return {line, {}, {}};
        }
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

OutcomeText DescribeDownload(const DownloadReport& report, const std::string& portName,
                             const std::string& outputDirectory) {
    const std::string received = bytesText(report.received.size());
    switch (report.outcome) {
        case DownloadOutcome::PortNotOpened:
            return portNotOpened(report, portName);
        case DownloadOutcome::NoReply:
            if (report.lineGone) {
                return {"no file written: the line to the logger on " + portName +
                            " went away while waking it",
                        "check the cable and that the logger is connected to " + portName,
                        {}};
            }
            return {"no file written: no reply to PING from the logger on " + portName,
                    "check that the logger is switched on and connected to " + portName,
                    {}};
        case DownloadOutcome::HandshakeRejected:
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
        case DownloadOutcome::FileWritten: {
            OutcomeText text = DescribeDecoding(savedOf(report), report.received.size(), "the log",
                                                outputDirectory);
            if (!report.handshakeAccepted) {
                text.line = "wrote " + kmlPath(outputDirectory, report.kml.fileName) + " (" +
                            pointsText(report.pointCount) +
                            ") from the logger's last reply to PING: it never accepted PING";
                return text;
            }
            if (!report.endLineArrived) {
                text.line.resize(text.line.find(" from an incomplete log: "));
                text.line += " from an incomplete log: " + IncompleteLogReason(report);
            }
            return text;
        }
        case DownloadOutcome::FileNotWritten:
            return DescribeDecoding(savedOf(report), report.received.size(), "the log",
                                    outputDirectory);
    }
    return {"no file written", {}, {}};
}

OutcomeText DescribePortError(PortError error, const std::string& device) {
    const char* hint = PortErrorHint(error);
    OutcomeText text{PortErrorText(error), hint != nullptr ? hint : "", {}};
    if (error != PortError::Busy && error != PortError::HeldByLockFile) return text;
    std::optional<LockHolder> holder = FindLockHolder(device);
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

std::string StaleLockWarning(const std::string& portName, const std::string& device) {
    std::optional<LockHolder> stale = FindStaleLockFile(device);
    if (!stale) return {};
    return portName + " was used without a lock file: the stale lock file " + stale->lockFile +
           " (of process " + std::to_string(stale->pid) +
           ", which has ended) may not be removed by this user; remove it as its owner or root";
}

void PrintError(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%s%s\n", kProgram, line.c_str());
}

void PrintWarning(std::FILE* err, const std::string& line) {
    std::fprintf(err, "%swarning: %s\n", kProgram, line.c_str());
}

void PrintOutcome(const OutcomeText& text, bool written, std::FILE* out, std::FILE* err) {
    if (written) {
        std::fprintf(out, "%s\n", text.line.c_str());
        std::fflush(out);
    } else {
        PrintError(err, text.line);
    }
    if (!text.detail.empty()) std::fprintf(err, "  (%s)\n", text.detail.c_str());
    if (!text.hint.empty()) std::fprintf(err, "hint: %s\n", text.hint.c_str());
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
    const std::string path = kmlPath(outputDirectory, kml.fileName);
    return "kept the previous " + path + " as " + path + "~";
}

namespace {

// The length of the valid, printable UTF-8 sequence at text[at] (2 to 4
// bytes), or 0: a C1 control, a format character, an overlong form, a
// surrogate, beyond U+10FFFF, or not UTF-8 at all.
std::size_t printableSequence(const std::string& text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    if (code <= 0x9F || ventrix::IsFormatCharacter(code))
        return 0;  // C1 controls, format characters
    return length;
}

}  // namespace

std::string EscapedText(const std::string& text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            default:
                break;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
            continue;
        }
        if (std::size_t length = byte >= 0x80 ? printableSequence(text, at) : 0) {
            out.append(text, at, length);
            at += length - 1;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", byte);
        out += escape;
    }
    return out;
}
