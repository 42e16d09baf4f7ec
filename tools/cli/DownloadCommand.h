// "ventrix-cli download PORT": the whole download from PORT, with progress
// on standard error and one line at the end that says what happened.
#pragma once

#include <cstdio>
#include <string>

#include "tools/cli/CommandLine.h"

namespace ventrix {

// Returns the exit status: 0 when the KML file was written from a complete log
// (and the raw bytes saved, when asked for), 3 when from an incomplete one, 1
// when none was, 130 or 143 when stopped by SIGINT or SIGTERM.
int RunDownloadCommand(const CliOptions& options, std::FILE* out, std::FILE* err);

}  // namespace ventrix
