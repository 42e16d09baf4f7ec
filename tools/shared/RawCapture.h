// The received bytes of a download, saved as they came and read back for
// conversion.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ventrix {

struct RawSaveResult {
    int error = 0;              // 0 when saved, else the errno
    bool backupFailed = false;  // error is of making backup; nothing was saved
    std::string backup;         // the backup's path ("path~", "path.~2~", ...) made or tried
};

// Saves bytes as path, whole or not at all, with the writer of the KML file.
// With keepBackup (an incomplete capture) an existing file is first kept as
// its next backup, which replaces no other.
RawSaveResult SaveRawCapture(const std::string& path, const std::vector<char>& bytes,
                             bool keepBackup);

enum class RawTargetProblem {
    None,
    Folder,       // path is a folder: no capture can take its name
    MayBeTheKml,  // a .kml name in the output folder: the KML file may be written there
};

// What stands in the way of saving a capture as path beside the KML files
// written into outputDirectory (empty: the current folder), links resolved.
RawTargetProblem CheckRawTarget(const std::string& path, const std::string& outputDirectory);

enum class FileKind { Regular, Folder, Pipe, Socket, Device };

struct RawCapture {
    FileKind kind = FileKind::Regular;  // anything else is not read at all
    std::vector<char> bytes;            // at most the limit given
    bool truncated = false;             // the file holds more than that
    std::size_t fileSize = 0;           // the whole file's size
    int error = 0;                      // errno when the file could not be read
};

// Reads at most limit bytes of path, and whether there were more; only a
// regular file is opened.
RawCapture LoadRawCapture(const std::string& path, std::size_t limit);

}  // namespace ventrix
