#include "tools/cli/ConvertCommand.h"

#include <cstring>

#include "flightlog/FlightLog.h"
#include "job/Download.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/OutcomeText.h"
#include "tools/cli/RawCapture.h"

namespace {

// What a download stores at most: the job's receive buffer.
constexpr std::size_t kReceiveBufferSize = 10000;

}  // namespace

int RunConvertCommand(const CliOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return 1;
    RawCapture capture = LoadRawCapture(options.file, kReceiveBufferSize);
    if (capture.error != 0) {
        std::fprintf(err, "no file written: cannot read %s: %s\n", options.file.c_str(),
                     std::strerror(capture.error));
        return 1;
    }
    if (capture.truncated) {
        std::fprintf(err, "%s: %zu bytes, more than a download stores; decoding the first %zu\n",
                     options.file.c_str(), capture.fileSize, kReceiveBufferSize);
    }

    DownloadReport report;
    report.received = capture.bytes;
    std::vector<char> buffer = capture.bytes;  // the decoder writes into its buffer
    FlightLog log = DecodeFlightLog(buffer.data(), buffer.size());
    report.pointCount = log.pointCount;
    report.outcome = DownloadOutcome::NoPosition;
    if (log.pointCount > 0) {
        const char* directory =
            options.outputDirectory.empty() ? nullptr : options.outputDirectory.c_str();
        report.kml = WriteKmlTrackTo(log, directory);
        report.outcome = report.kml.status == KmlWriteStatus::Written
                             ? DownloadOutcome::FileWritten
                             : DownloadOutcome::FileNotWritten;
    }
    OutcomeText text = DescribeDecoding(report, options.file, options.outputDirectory);
    const bool written = report.outcome == DownloadOutcome::FileWritten;
    std::fprintf(written ? out : err, "%s\n", text.line.c_str());
    return written ? 0 : 1;
}
