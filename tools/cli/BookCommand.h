// "ventrix-cli book ...": the flight book's commands, and the one step a
// download takes to add its bytes to the book.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace ventrix {

// args: what follows "book". Parses, shows help or usage errors, and runs.
// Returns the exit status: 0 done, 1 failed, 2 wrong usage.
int RunBookCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Adds a download's received bytes to the book at bookOption (empty: the
// default book), with glider (empty: none), and its one line on out, ending
// with noKml when no KML file was written ("; no KML file: the header holds
// ':'"). False, with the reason on err, when they are not in the book afterwards.
bool AddDownloadToBook(const std::vector<char>& received, const std::string& bookOption,
                       const std::string& glider, std::FILE* out, std::FILE* err,
                       const std::string& noKml = {});

}  // namespace ventrix
