#include "tools/cli/ConvertCommand.h"

#include <cstring>

#include "flightlog/FlightLog.h"
#include "flightlog/PointCheck.h"
#include "job/Download.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/OutcomeText.h"
#include "tools/cli/RawCapture.h"

namespace {

// What a download stores at most: the job's receive buffer.
constexpr std::size_t kReceiveBufferSize = 10000;

const char* kindName(FileKind kind) {
    switch (kind) {
        case FileKind::Folder:
            return "a folder";
        case FileKind::Pipe:
            return "a named pipe";
        case FileKind::Socket:
            return "a socket";
        case FileKind::Device:
            return "a device";
        case FileKind::Regular:
            break;
    }
    return "a file";
}

}  // namespace

int RunConvertCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return kExitNoFile;
    RawCapture capture = LoadRawCapture(options.file, kReceiveBufferSize);
    if (capture.error != 0) {
        PrintError(err, "no file written: cannot read " + options.file + ": " +
                            std::strerror(capture.error));
        return kExitNoFile;
    }
    if (capture.kind != FileKind::Regular) {
        PrintError(err, "no file written: " + options.file + " is " + kindName(capture.kind) +
                            ", not a file saved with --raw");
        return kExitNoFile;
    }
    if (capture.truncated) {
        PrintWarning(err, options.file + " holds " + std::to_string(capture.fileSize) +
                              " bytes, more than a download stores; decoding the first " +
                              std::to_string(kReceiveBufferSize));
    }

    DownloadReport report;
    report.received = capture.bytes;
    std::vector<char> buffer = capture.bytes;  // the decoder writes into its buffer
    report.endLineArrived = HoldsEndLine(buffer.data(), buffer.size());
    FlightLog log = DecodeFlightLog(buffer.data(), buffer.size());
    report.pointCount = log.pointCount;
    report.outcome = DownloadOutcome::NoPosition;
    if (log.pointCount > 0) {
        const char* directory =
            options.outputDirectory.empty() ? nullptr : options.outputDirectory.c_str();
        report.kml = WriteKmlTrackTo(
            log, directory, report.endLineArrived ? KmlReplace::Overwrite : KmlReplace::KeepBackup);
        report.outcome = report.kml.status == KmlWriteStatus::Written
                             ? DownloadOutcome::FileWritten
                             : DownloadOutcome::FileNotWritten;
        std::vector<std::size_t> lines =
            UnreadablePointLines(report.received.data(), report.received.size());
        if (!lines.empty()) PrintWarning(err, PointLinesWarning(lines));
    }
    const std::string backup = BackupText(report, options.outputDirectory);
    if (!backup.empty()) std::fprintf(err, "%s\n", backup.c_str());
    OutcomeText text = DescribeDecoding(report, options.file, options.outputDirectory);
    const bool written = report.outcome == DownloadOutcome::FileWritten;
    PrintOutcome(text, written, out, err);
    if (!written) return kExitNoFile;
    return report.endLineArrived ? kExitWritten : kExitIncomplete;
}
