// "ventrix-cli ports --probe": whether a free port has the logger on it,
// found by one pass of the download's own handshake (one PING, one read).
#pragma once

#include <string>

// What the port named name (COMn) answered, in words for the port's line:
// "answers PING as a logger", "no answer to PING", or the reply that is not
// the logger's. Empty when the port did not open.
std::string ProbeForLogger(const std::string& name);
