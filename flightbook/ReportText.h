// Text as the flight book's page writes it: bytes from the logger made safe
// for HTML, and numbers in the "C" locale.
#pragma once

#include <string>
#include <string_view>

namespace ventrix {

// bytes as HTML text, safe in an element and in a quoted attribute: the five
// markup characters as references, control characters, format characters and
// bytes that are not printable UTF-8 as visible "\xNN" escapes (as the command-line tool shows
// them); printable UTF-8 stays as it is.
std::string HtmlEscaped(std::string_view bytes);

// One number through a printf format. The caller holds a CLocaleScope, so
// that a decimal comma of the process locale never reaches the page.
std::string Formatted(const char* format, double value);
std::string Formatted(const char* format, long long value);

}  // namespace ventrix
