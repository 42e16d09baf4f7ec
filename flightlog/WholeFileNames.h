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

// The name of backup number (from 1) of name; no backup replaces another.
// On Windows the file's ending stays last, for Explorer: "1435150608~.kml",
// then "1435150608~2.kml", ...; elsewhere as GNU's tools number backups:
// "1435150608.kml~", then "1435150608.kml.~2~", ...
std::string BackupName(const std::string& name, int number);

// The number of the backup of name that entry is (1 for the first), or 0
// when entry is none.
int BackupNumber(std::string_view entry, const std::string& name);

// The number of the next backup of name among the regular files of a folder:
// 1 when it has no backup of name, else one more than the highest (2 after "NAME~").
int NextBackupNumber(const std::string& name, const std::vector<std::string>& files);

// WriteWholeFileFrom for a folder (nullptr: the current one) and a name.
WholeFileResult WriteWholeFilePiecesIn(const char* folder, const std::string& name,
                                       const WholeFilePieces& pieces);

}  // namespace ventrix
