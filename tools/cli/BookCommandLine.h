// The command line of "ventrix-cli book": a book subcommand, its operands and
// its options. Parsing only reads argv; it opens nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli/CommandLine.h"

namespace ventrix {

enum class BookCommand {
    Add,
    List,
    Show,
    Export,
    Remove,
    Report,
    Edit,
    Sites,
    Site,
    Gliders,
    Stats,
    Backup,
    Restore,
    Check,
    Serve
};

struct BookOptions {
    BookCommand command = BookCommand::List;
    std::string book;                   // --book FILE; empty: the default book
    std::vector<std::string> files;     // add
    std::vector<std::int64_t> ids;      // show, export, remove
    bool all = false;                   // export: every flight
    bool json = false;                  // list, show
    std::string format;                 // export: kml, gpx, geojson, csv or igc
    std::string outputDirectory;        // export: empty for the current directory
    std::string output;                 // report: empty for flightbook.html
    std::optional<std::string> glider;  // add, edit: --glider
    // edit: what is set (an empty value clears); airtime and start as given.
    std::optional<std::string> site;
    std::optional<std::string> notes;
    std::optional<std::string> airtime;
    std::optional<std::string> start;
    std::vector<std::string> words;  // site: rename SITE NAME
    // list, stats, export --all, report: which flights; --site and --glider
    // above name the site and glider there.
    std::optional<std::string> year;
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::string by = "year";  // stats: year, month, site or glider
    int port = 0;             // serve: the port on 127.0.0.1; 0 for a free one
    bool open = false;        // serve: open the page in the user's browser
};

struct BookCommandLine {
    CliAction action = CliAction::BadUsage;
    std::optional<BookCommand> command;  // the subcommand named, if any
    BookOptions options;
    std::string error;  // for BadUsage
};

// args: what follows "book" on the command line.
BookCommandLine ParseBookCommandLine(const std::vector<std::string>& args);

// The help text of one book subcommand, or of "book" itself.
const char* BookUsageText(std::optional<BookCommand> command);

// "ventrix-cli book" or "ventrix-cli book add".
std::string BookProgramName(std::optional<BookCommand> command);

}  // namespace ventrix
