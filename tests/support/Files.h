// Whole files read and written as bytes, for checking what the code under test
// left on disk.
#pragma once

#include <set>
#include <string>

namespace ventrix {

// The bytes of path; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Replaces path with bytes; false when that failed.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// True when path names anything, a dangling link included.
bool FileExists(const std::string& path);
// The names in folder dir, without "." and "..", as the system gives them
// (on Windows, in the ANSI code page); empty when it cannot be read.
std::set<std::string> FolderEntries(const std::string& dir);

}  // namespace ventrix
