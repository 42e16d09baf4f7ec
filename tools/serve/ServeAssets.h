// The two files the book's pages load from the server itself: the style
// sheet (the report's, and what the pages add) and the one script, which
// only moves a running download's bar.
#pragma once

#include <string>

namespace ventrix::serve {

std::string ServeStyle();
extern const char* const kServeScript;

}  // namespace ventrix::serve
