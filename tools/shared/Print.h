// The one way ventrix-cli prints its errors, warnings and outcomes: each line
// of an error or a warning begins with the program's name.
#pragma once

#include <cstdio>
#include <string>

namespace ventrix {

// Declared, not included: the book's server prints through this header, and on
// Windows its HTTP library brings windows.h, whose types the job's Win32
// shapes (platform/WinTypes.h) stand in for.
struct OutcomeText;

// "ventrix-cli: " + line, and "ventrix-cli: warning: " + line.
void PrintError(std::FILE* err, const std::string& line);
void PrintWarning(std::FILE* err, const std::string& line);

// Prints text: on out when a file was written, else as an error on err; its
// detail and hint follow on err.
void PrintOutcome(const OutcomeText& text, bool written, std::FILE* out, std::FILE* err);

}  // namespace ventrix
