// "ventrix-cli book serve": the flight book as pages and JSON, served on
// 127.0.0.1 to the browser of this computer's user.
#pragma once

#include <cstdio>

#include "tools/cli/BookCommandLine.h"

namespace ventrix {

// Serves until SIGINT, SIGTERM, the page's Stop or 30 minutes without a
// request. Returns the exit status: 0 once stopped, 1 when the port could not
// be taken.
int RunBookServer(const BookOptions& options, std::FILE* out, std::FILE* err);

}  // namespace ventrix
