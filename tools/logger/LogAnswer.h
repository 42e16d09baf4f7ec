// What the logger sends in answer to GETLOG, shaped by the fault options.
#pragma once

#include <string>
#include <string_view>

#include "tools/logger/Options.h"

namespace ventrix::logger {

// The log with noise before it (--garbage), without its end line
// (--no-end-line), and padded (--pad, --oversize), in that order.
std::string BuildLogAnswer(std::string_view log, const LoggerOptions& options);

// The noise --garbage puts before the log: a late "PONG", control bytes, a zero
// byte and a ">" line, but no "<".
std::string_view GarbageLeadIn();

// The log up to its end line (a line beginning with ">" after the header line).
std::string_view WithoutEndLine(std::string_view log);

}  // namespace ventrix::logger
