#include "tools/cli/ConvertCommand.h"

#include <cstring>

#include "flightlog/PathText.h"
#include "flightlog/PointCheck.h"
#include "flightlog/PositionCount.h"
#include "job/Download.h"
#include "job/OutcomeText.h"
#include "job/Protocol.h"
#include "platform/console/Console.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/shared/OutputFolder.h"
#include "tools/shared/Print.h"
#include "tools/shared/RawCapture.h"

namespace ventrix {

namespace {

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
    const std::string shown = ventrix::PathText(options.file);
    if (capture.error != 0) {
        PrintError(err,
                   "no file written: cannot read " + shown + ": " + std::strerror(capture.error));
        return kExitNoFile;
    }
    if (capture.kind != FileKind::Regular) {
        PrintError(err, "no file written: " + shown + " is " + kindName(capture.kind) +
                            ", not a file saved with --raw");
        return kExitNoFile;
    }
    if (capture.truncated) {
        PrintWarning(err, shown + " holds " + std::to_string(capture.fileSize) +
                              " bytes, more than a download stores; decoding the first " +
                              std::to_string(kReceiveBufferSize));
    }

    SavedLog saved = SaveFlightLog({capture.bytes.data(), capture.bytes.size()},
                                   options.outputDirectory, KmlReplace::KeepBackup);
    if (saved.pointCount > 0) {
        std::vector<std::size_t> lines =
            UnreadablePointLines(capture.bytes.data(), capture.bytes.size());
        if (!lines.empty()) PrintWarning(err, PointLinesWarning(lines));
        const int leftOut = ventrix::PositionsLeftOut({capture.bytes.data(), capture.bytes.size()});
        if (leftOut > 0) PrintWarning(err, ventrix::PositionsLeftOutText(shown, leftOut));
    }
    const std::string backup = BackupText(saved.kml, options.outputDirectory);
    if (!backup.empty()) ventrix::PrintText(err, "%s\n", backup.c_str());
    const std::string hidden = HiddenFileWarning(saved.kml, options.outputDirectory);
    if (!hidden.empty()) PrintWarning(err, hidden);
    OutcomeText text =
        DescribeDecoding(saved, capture.bytes.size(), shown, options.outputDirectory);
    const bool written = saved.outcome == DownloadOutcome::FileWritten;
    PrintOutcome(text, written, out, err);
    if (!written) return kExitNoFile;
    return saved.endLineArrived ? kExitWritten : kExitIncomplete;
}

}  // namespace ventrix
