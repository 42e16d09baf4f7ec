// What the whole-file writers of both systems share: the hidden temporary's
// name and the backups' names (WholeFileNames.cpp also splits a path for
// WriteWholeFileAt and KeepAsBackupAt).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flightlog/WholeFile.h"

namespace ventrix {

// ".NAME.PID-N.tmp": hidden, beside the target, and telling whose it is.
std::string HiddenTemporaryName(const std::string& name, long pid, int attempt);

// The process id in entry when it is a hidden temporary of name; 0 otherwise.
long HiddenTemporaryOwner(std::string_view entry, const std::string& name);

// Backups are numbered as GNU's tools number them: the first is "NAME~", the
// later ones "NAME.~2~", "NAME.~3~", ..., so that no backup replaces another.
std::string BackupName(const std::string& name, int number);

// The number of the next backup of name among the regular files of a folder:
// 1 when it has no backup of name, else one more than the highest (2 after "NAME~").
int NextBackupNumber(const std::string& name, const std::vector<std::string>& files);

// WriteWholeFileFrom for a folder (nullptr: the current one) and a name.
WholeFileResult WriteWholeFilePiecesIn(const char* folder, const std::string& name,
                                       const WholeFilePieces& pieces);

}  // namespace ventrix
