// What the whole-file writers of both systems share: the hidden temporary's
// name (WholeFileNames.cpp also splits a path for WriteWholeFileAt and KeepAsBackupAt).
#pragma once

#include <string>
#include <string_view>

// ".NAME.PID-N.tmp": hidden, beside the target, and telling whose it is.
std::string HiddenTemporaryName(const std::string& name, long pid, int attempt);

// The process id in entry when it is a hidden temporary of name; 0 otherwise.
long HiddenTemporaryOwner(std::string_view entry, const std::string& name);

#include "flightlog/WholeFile.h"

// WriteWholeFileFrom for a folder (nullptr: the current one) and a name.
WholeFileResult WriteWholeFilePiecesIn(const char* folder, const std::string& name,
                                       const WholeFilePieces& pieces);
