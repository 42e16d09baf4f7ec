// Whether a folder takes the files a command is about to write, tried with a
// real temporary file: found before a download rather than after two minutes
// of it.
#pragma once

#include <cstdio>
#include <string>

namespace ventrix {

// Why no file can be created in directory (empty: the current one); empty
// when one can.
std::string OutputDirectoryProblem(const std::string& directory);

// False, with OutputDirectoryProblem's line on err, when no file can be created there.
bool CheckOutputDirectory(const std::string& directory, std::FILE* err);

}  // namespace ventrix
