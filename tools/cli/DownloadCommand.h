// "ventrix-cli download PORT": the job's steps 3 to 9 on PORT, with progress
// on standard error and one line at the end that says what happened.
#pragma once

#include <cstdio>
#include <string>

#include "tools/cli/CommandLine.h"

// Returns the exit status: 0 when the KML file was written (and the raw bytes
// saved, when asked for), 1 otherwise.
int RunDownloadCommand(const CliOptions& options, std::FILE* out, std::FILE* err);

// False, with a line on err, when directory is given but is no folder: found
// before the download rather than after two minutes of it.
bool CheckOutputDirectory(const std::string& directory, std::FILE* err);
