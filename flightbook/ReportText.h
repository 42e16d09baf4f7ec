// Numbers as the flight book's pages and report write them: in the "C"
// locale, whatever the process's. Markup and its escaping are Html.h's.
#pragma once

#include <string>

namespace ventrix {

// One number through a printf format. The caller holds a CLocaleScope, so
// that a decimal comma of the process locale never reaches the page.
std::string Formatted(const char* format, double value);
std::string Formatted(const char* format, long long value);

}  // namespace ventrix
