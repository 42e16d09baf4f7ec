// The command line of ventrix-logger: which port it takes, what it serves, and
// which fault of a real line it imitates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace ventrix::logger {

// How the logger answers a PING once it is ready to answer it (see pongOn).
enum class PingReply {
    Accepted,  // "PONG\n": "PONG" and one byte, what the job accepts
    Bare,      // "PONG" alone: rejected, one byte short
    TwoBytes,  // "PONG\r\n": rejected, one byte too many
    Split,     // "PO", a pause longer than the job's 10 ms gap, "NG\n"
};

// The logger stands for a device of its own and shares no code with the job:
// what it knows of the job (the 10000 bytes a download stores, the commands it
// answers) it keeps in its own copy, so a change to the job cannot move it too.
inline constexpr std::size_t kReceiveBufferSize = 10000;
// Enough to fill every one of the job's 101 reads of 100 bytes.
inline constexpr std::size_t kOversizeAnswer = 10100;

struct LoggerOptions {
    std::string port = "COM1";
    std::string logFile;  // empty: the built-in sample flight
    bool fullSpeed = false;
    int pongOn = 1;  // PINGs before this one (counted per opening of the port) get "PONG" alone
    PingReply reply = PingReply::Accepted;
    bool silent = false;                     // answers nothing at all
    std::size_t padTo = 0;                   // pad the GETLOG answer to this many bytes; 0: none
    bool garbage = false;                    // noise before the log's "<"
    bool noEndLine = false;                  // the log loses its ">" line and all after it
    std::optional<std::size_t> hangUpAfter;  // close the line after this many log bytes
};

enum class ParseStatus { Run, Help, Version, BadUsage };

struct ParsedCommandLine {
    ParseStatus status = ParseStatus::BadUsage;
    LoggerOptions options;
    std::string error;  // for BadUsage
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);

const char* UsageText();

}  // namespace ventrix::logger
