// "ventrix-cli book ...": the flight book's commands on the terminal.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ventrix {

// args: what follows "book". Parses, shows help or usage errors, and runs.
// Returns the exit status: 0 done, 1 failed, 2 wrong usage.
int RunBookCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

}  // namespace ventrix
