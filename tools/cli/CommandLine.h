// The command line of ventrix-cli: a subcommand, its one argument and its options.
//
// Parsing only reads argv; it opens nothing. Wrong usage is reported as text
// for the caller to print, with exit status 2.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/ArgumentReader.h"

namespace ventrix {

enum class CliCommand { Download, Convert, Ports };

struct CliOptions {
    CliCommand command = CliCommand::Download;
    std::string port;             // download: COMn or a device path
    std::string file;             // convert: the raw capture to decode
    std::string outputDirectory;  // download, convert: empty for the current directory
    std::string rawFile;          // download: where to save the received bytes; empty: nowhere
    bool untilEnd = false;        // download: stop the transfer at the log's end line
    bool probe = false;           // ports: send one PING to each free port
    std::string checkPort;        // ports --check PORT: everything about that port only
    bool addToBook = false;       // download: also add the flight to the flight book
    std::string book;             // download --book=FILE: that book; empty: the default one
    std::string glider;           // download --glider NAME: the glider of the flight added
};

enum class CliAction { Run, Help, Version, BadUsage };

// The exit statuses of ventrix-cli; a stop by a signal ends with 128 + its number.
inline constexpr int kExitWritten = 0;  // the KML file was written from a complete log
inline constexpr int kExitNoFile = 1;   // no file was written (or the raw bytes not saved)
// The book's commands, which write no KML file: done, or not.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadUsage = 2;    // wrong usage
inline constexpr int kExitIncomplete = 3;  // the KML file was written from an incomplete log

struct CliCommandLine {
    CliAction action = CliAction::BadUsage;
    std::optional<CliCommand> command;  // the subcommand named, if any (for Help and BadUsage)
    CliOptions options;
    std::string error;  // for BadUsage
};

// What reading a command's words came to, as an action.
CliAction ActionOf(ventrix::Reading reading);

// args: the words after the command's name.
CliCommandLine ParseCliCommandLine(CliCommand command, const std::vector<std::string>& args);

// The whole of ventrix-cli: args are the words after "ventrix-cli"; the
// command they name parses, shows its help or wrong usage, and runs. Returns
// the exit status.
int RunVentrixCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// "ventrix-cli" or "ventrix-cli download": how messages about usage name the program.
std::string CliProgramName(std::optional<CliCommand> command);

// Prints message about wrong usage of program, and where to read the right usage.
void PrintUsageError(std::FILE* err, const std::string& program, const std::string& message);

}  // namespace ventrix
