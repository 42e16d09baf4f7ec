#include "tools/cli/ConvertCommand.h"

#include <cstring>

#include "job/Download.h"
#include "job/Protocol.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/OutcomeText.h"
#include "tools/cli/RawCapture.h"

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

    std::vector<char> buffer = capture.bytes;  // the decoder writes into its buffer
    SavedLog saved = SaveFlightLog(buffer.data(), buffer.size(), options.outputDirectory);
    OutcomeText text =
        DescribeDecoding(saved, capture.bytes.size(), options.file, options.outputDirectory);
    const bool written = saved.outcome == DownloadOutcome::FileWritten;
    std::fprintf(written ? out : err, "%s\n", text.line.c_str());
    return written ? 0 : 1;
}
