// The one way ventrix-cli prints its errors, warnings and outcomes: each line
// of an error or a warning begins with the program's name.
#pragma once

#include <cstdio>
#include <string>

#include "job/OutcomeText.h"

namespace ventrix {

// "ventrix-cli: " + line, and "ventrix-cli: warning: " + line.
void PrintError(std::FILE* err, const std::string& line);
void PrintWarning(std::FILE* err, const std::string& line);

// Prints text: on out when a file was written, else as an error on err; its
// detail and hint follow on err.
void PrintOutcome(const OutcomeText& text, bool written, std::FILE* out, std::FILE* err);

}  // namespace ventrix
