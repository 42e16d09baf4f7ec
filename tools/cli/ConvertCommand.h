// "ventrix-cli convert FILE": the decoding and writing steps of a download,
// run on bytes saved by "download --raw".
#pragma once

#include <cstdio>

#include "tools/cli/CommandLine.h"

namespace ventrix {

// Returns the exit status: 0 when the KML file was written, 1 otherwise.
int RunConvertCommand(const CliOptions& options, std::FILE* out, std::FILE* err);

}  // namespace ventrix
