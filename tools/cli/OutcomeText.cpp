#include "tools/cli/OutcomeText.h"

#include <cstdio>
#include <cstring>

#include "platform/serial/PortError.h"
#include "platform/serial/PortMap.h"

namespace {

constexpr std::string_view kKmlExtension = ".kml";

std::string kmlPath(const std::string& outputDirectory, const std::string& fileName) {
    if (outputDirectory.empty()) return fileName;
    if (outputDirectory.ends_with('/')) return outputDirectory + fileName;
    return outputDirectory + "/" + fileName;
}

std::string headerOf(const KmlWriteResult& kml) {
    std::string stem = kml.fileName;
    if (stem.ends_with(kKmlExtension)) stem.resize(stem.size() - kKmlExtension.size());
    return stem;
}

std::string pointsText(int count) {
    return std::to_string(count) + (count == 1 ? " point" : " points");
}

std::string notWritten(const KmlWriteResult& kml, const std::string& outputDirectory) {
    const std::string path = kmlPath(outputDirectory, kml.fileName);
    const char* reason = kml.error != 0 ? std::strerror(kml.error) : "unknown error";
    switch (kml.status) {
        case KmlWriteStatus::InvalidFileName:
            return "no file written: the log's header \"" + EscapedText(headerOf(kml)) +
                   "\" is no valid file name";
        case KmlWriteStatus::CreateFailed:
            return "no file written: could not create " + path + ": " + reason;
        case KmlWriteStatus::WriteFailed:
            return "no file written: could not write " + path + ": " + reason;
        case KmlWriteStatus::Written:
            break;
    }
    return "no file written";
}

OutcomeText portNotOpened(const DownloadReport& report, const std::string& portName) {
    const auto error = static_cast<PortError>(report.openError);
    std::string device = ResolvePortName(portName).value_or("");
    std::string where = portName;
    if (!device.empty() && device != portName) where += " (" + device + ")";
    OutcomeText text{"no file written: " + where + " did not open: " + PortErrorText(error), {}};
    if (const char* hint = PortErrorHint(error)) text.hint = hint;
    // Windows has no port map folder: PortMapDirectory() is empty there.
    if (error == PortError::Missing && !portName.starts_with("/") && !PortMapDirectory().empty()) {
        text.hint += " (port map folder: " + PortMapDirectory() + ")";
    }
    return text;
}

}  // namespace

OutcomeText DescribeDecoding(const SavedLog& saved, std::size_t byteCount,
                             const std::string& source, const std::string& outputDirectory) {
    switch (saved.outcome) {
        case DownloadOutcome::FileWritten:
            return {"wrote " + kmlPath(outputDirectory, saved.kml.fileName) + " (" +
                        pointsText(saved.pointCount) + ")",
                    {}};
        case DownloadOutcome::FileNotWritten:
            return {notWritten(saved.kml, outputDirectory) + " (" + pointsText(saved.pointCount) +
                        " decoded)",
                    {}};
        case DownloadOutcome::NoPosition:
        default:
            return {"no file written: " + source + " holds no position (" +
                        std::to_string(byteCount) + " bytes)",
                    {}};
    }
}

OutcomeText DescribeDownload(const DownloadReport& report, const std::string& portName,
                             const std::string& outputDirectory) {
    switch (report.outcome) {
        case DownloadOutcome::PortNotOpened:
            return portNotOpened(report, portName);
        case DownloadOutcome::NoReply:
            return {"no file written: no reply to PING from the logger on " + portName,
                    "check that the logger is switched on and connected to " + portName};
        case DownloadOutcome::HandshakeRejected:
            return {
                "no file written: the logger's five replies to PING were all rejected "
                "(none ended in \"PONG\" and one more byte)",
                {}};
        case DownloadOutcome::NoPosition:
        case DownloadOutcome::FileNotWritten:
        case DownloadOutcome::FileWritten:
            return DescribeDecoding({report.outcome, report.pointCount, report.kml},
                                    report.received.size(), "the log", outputDirectory);
    }
    return {"no file written", {}};
}

std::string EscapedText(const std::string& text) {
    std::string out;
    for (char c : text) {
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
        if (byte < 0x20 || byte >= 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}
