// A piece of output for the line: bytes sent back to back after a pause.
#pragma once

#include <chrono>
#include <string>

namespace ventrix::logger {

struct Burst {
    std::string bytes;
    std::chrono::milliseconds pauseBefore{0};  // silence on the line before the first byte
    const char* what = "reply";                // for the event line
    bool hangUpAfter = false;                  // the line goes away once these bytes are read
};

}  // namespace ventrix::logger
