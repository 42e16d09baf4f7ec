// Files that appear whole or not at all: the KML document and a download's raw
// bytes are both stored through the writer here.
//
// The bytes go to a temporary file in the target folder; only a complete,
// flushed file gets the name, in one step that replaces a file of that name.
// On Linux the temporary is unnamed (O_TMPFILE), or, where the file system has
// none (FAT, some network mounts), a hidden ".NAME.PID-N.tmp" there; a process
// killed half-way can leave a hidden file behind, and the next write of the
// same name in that folder removes those whose process is gone. On Windows the
// temporary is always the hidden name, renamed over the target by
// MoveFileEx(MOVEFILE_REPLACE_EXISTING); one left by a killed process stays.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrix {

enum class WholeFileStatus {
    Written,
    CreateFailed,  // no temporary file, or it could not be given the name
    WriteFailed,   // writing or flushing failed; nothing left behind
};

struct WholeFileResult {
    WholeFileStatus status = WholeFileStatus::CreateFailed;
    int error = 0;  // errno of the failure, 0 when written
};

// Stores data as name in folder (nullptr: the current one), replacing a file
// of that name only by the complete new one.
WholeFileResult WriteWholeFileIn(const char* folder, const std::string& name,
                                 std::string_view data);

// The same for a path: its folder, or the current one when it has none.
WholeFileResult WriteWholeFileAt(const std::string& path, std::string_view data);

// Gives the next piece of a file that is written as it is made; false once
// there is no more. It may throw: nothing is then left behind.
using WholeFilePieces = std::function<bool(std::string& piece)>;

// As WriteWholeFileAt, with the bytes given piece by piece, so that a large
// file is never held whole (on Linux; on Windows the pieces are gathered).
WholeFileResult WriteWholeFileFrom(const std::string& path, const WholeFilePieces& pieces);

// Writes many files into one folder as WriteWholeFileIn writes each, with the
// folder looked through for stale temporaries once rather than at every file,
// so that writing n files takes time in proportion to n.
class WholeFileFolder {
  public:
    explicit WholeFileFolder(const char* folder);  // nullptr: the current one
    WholeFileResult Write(const std::string& name, std::string_view data);

  private:
    std::string folder_;
    bool current_ = true;
    bool listed_ = false;
    std::vector<std::string> temporaries_;  // the hidden temporaries there, sorted
};

// Keeps the regular file name in folder (nullptr: the current one) under the
// next backup name (BackupName: "name~", then "name.~2~", ...; on Windows
// "stem~.ending", "stem~2.ending", ...), never replacing another
// file, so that writing name afterwards loses nothing. backup: the name it was
// kept as, or failed to be kept as; empty when there is no such file. 0 when
// kept or when there is none; otherwise the errno (EEXIST: something that is
// not a regular file stands at the backup's name).
int KeepAsBackupIn(const char* folder, const std::string& name, std::string& backup);

// The same for a path: its folder, or the current one when it has none;
// backup is then the path of the backup, spelt as path is.
int KeepAsBackupAt(const std::string& path, std::string& backup);

// 0 when a file can be created in folder (tried with a real temporary file,
// which is gone again at once); otherwise the errno.
int ProbeFolderForWriting(const std::string& folder);

#ifndef _WIN32
// The same relative to a folder open as directory (AT_FDCWD: the current one).

// How the bytes reach the name. Unnamed falls back to Hidden by itself where
// the file system lacks unnamed files; Hidden is that fallback alone.
enum class TemporaryKind { Unnamed, Hidden };

WholeFileResult WriteWholeFile(int directory, const std::string& name, std::string_view data,
                               TemporaryKind kind = TemporaryKind::Unnamed);

int KeepAsBackup(int directory, const std::string& name, std::string& backup);

// Removes the hidden temporaries of name in directory whose process is gone.
void RemoveStaleTemporaries(int directory, const std::string& name);
// The same among entries, the directory's names, listed before.
void RemoveStaleTemporariesAmong(int directory, const std::string& name,
                                 const std::vector<std::string>& entries);
#endif

}  // namespace ventrix
