// Files that appear whole or not at all: the KML document and a download's raw
// bytes are both stored through WriteWholeFile.
//
// The bytes go to an unnamed temporary file (O_TMPFILE) in the target folder,
// or, where the file system has none (FAT, some network mounts), to a hidden
// ".NAME.PID-N.tmp" there; only a complete, flushed file gets the name. A
// process killed half-way can leave a hidden file behind; the next write of
// the same name in that folder removes those whose process is gone.
#pragma once

#include <string>
#include <string_view>

enum class WholeFileStatus {
    Written,
    CreateFailed,  // no temporary file, or it could not be given the name
    WriteFailed,   // writing or flushing failed; nothing left behind
};

struct WholeFileResult {
    WholeFileStatus status = WholeFileStatus::CreateFailed;
    int error = 0;  // errno of the failure, 0 when written
};

// How the bytes reach the name. Unnamed falls back to Hidden by itself where
// the file system lacks unnamed files; Hidden is that fallback alone.
enum class TemporaryKind { Unnamed, Hidden };

// Stores data as name in the folder open as directory (AT_FDCWD: the current
// one), replacing a file of that name only by the complete new one.
WholeFileResult WriteWholeFile(int directory, const std::string& name, std::string_view data,
                               TemporaryKind kind = TemporaryKind::Unnamed);

// The same for a path: its folder, or the current one when it has no slash.
WholeFileResult WriteWholeFileAt(const std::string& path, std::string_view data);

// Keeps the file name in directory as "name~" (replacing an older copy), so
// that writing name afterwards loses nothing. 0 when kept or when there is no
// such file; otherwise the errno.
int KeepAsBackup(int directory, const std::string& name);

// 0 when a file can be created in folder (tried with a real temporary file,
// which is gone again at once); otherwise the errno.
int ProbeFolderForWriting(const std::string& folder);

// Removes the hidden temporaries of name in directory whose process is gone.
void RemoveStaleTemporaries(int directory, const std::string& name);
