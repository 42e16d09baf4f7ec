// "ventrix-cli download PORT": the whole download from PORT, with progress
// on standard error and one line at the end that says what happened.
#pragma once

#include <cstdio>
#include <string>

#include "tools/cli/CommandLine.h"

// Returns the exit status: 0 when the KML file was written (and the raw bytes
// saved, when asked for), 1 otherwise.
int RunDownloadCommand(const CliOptions& options, std::FILE* out, std::FILE* err);

// False, with a line on err, when directory is given but is not a folder: found
// before the download rather than after two minutes of it.
bool CheckOutputDirectory(const std::string& directory, std::FILE* err);
