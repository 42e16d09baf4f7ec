// "ventrix-cli ports --probe": whether a free port has the logger on it,
// found by one pass of the download's own handshake (one PING, one read).
#pragma once

#include <string>

namespace ventrix {

struct LoggerAnswer {
    bool opened = false;  // the port opened for the probe
    bool logger = false;  // the reply was the logger's to PING
    std::string reply;    // what came back, when it was not the logger's
};

// Sends one PING on the port named name (COMn) and reads one reply.
LoggerAnswer AskForLogger(const std::string& name);

// answer in words for the port's line: "answers PING as a logger", "no answer
// to PING", or the reply that is not the logger's. Empty when the port did
// not open.
std::string LoggerAnswerText(const LoggerAnswer& answer);

// LoggerAnswerText of AskForLogger.
std::string ProbeForLogger(const std::string& name);

}  // namespace ventrix
