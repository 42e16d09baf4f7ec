// The received bytes of a download, saved as they came and read back for
// conversion.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Saves bytes as path, whole or not at all: a hidden temporary in the same
// folder is renamed to path once written and flushed. Returns 0 or the errno.
int SaveRawCapture(const std::string& path, const std::vector<char>& bytes);

struct RawCapture {
    std::vector<char> bytes;   // at most the limit given
    bool truncated = false;    // the file holds more than that
    std::size_t fileSize = 0;  // the whole file's size, when it is a regular file
    int error = 0;             // errno when the file could not be read
};

// Reads at most limit bytes of path, and whether there were more.
RawCapture LoadRawCapture(const std::string& path, std::size_t limit);
