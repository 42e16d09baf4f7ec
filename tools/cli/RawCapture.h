// The received bytes of a download, saved as they came and read back for
// conversion.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Saves bytes as path, whole or not at all, with the writer of the KML file.
// Returns 0 or the errno.
int SaveRawCapture(const std::string& path, const std::vector<char>& bytes);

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
