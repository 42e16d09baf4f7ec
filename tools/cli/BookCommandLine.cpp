#include "tools/cli/BookCommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "tools/cli/ArgumentReader.h"

namespace {

const char kBookUsage[] =
    "Usage: ventrix-cli book COMMAND [options]\n"
    "Keeps every flight in one file, the flight book, with its figures: track\n"
    "length, distance from Launch to Land, altitudes and height gained.\n"
    "\n"
    "Commands:\n"
    "  add FILE...        add raw captures (saved with --raw) and KML files Ventrix wrote\n"
    "  list               one row per flight, oldest first, and totals per year\n"
    "  show ID            one flight's figures, Launch, Land, High-point and profile\n"
    "  export ID...|--all write flights as KML, GPX, GeoJSON or CSV files\n"
    "  remove ID          take one flight out of the book\n"
    "  report             one page of every flight with its drawings, for a browser\n"
    "  check              read the whole book and say whether it is sound\n"
    "  serve              the book as pages in the browser, on this computer only\n"
    "\n"
    "  --book FILE        the book to use, on any command; without it $VENTRIX_BOOK,\n"
#ifdef _WIN32
    "                     else %LOCALAPPDATA%\\Ventrix\\flightbook.sqlite, made on first\n"
    "                     use\n"
#else
    "                     else $XDG_DATA_HOME/ventrix/flightbook.sqlite (by default\n"
    "                     ~/.local/share/ventrix/flightbook.sqlite), made on first use\n"
#endif
    "  -h, --help         show this text; COMMAND --help shows a command's options\n"
    "\n"
    "Exit status: 0 when done, 1 when a file or flight could not be added, found or\n"
    "written (or the book could not be used), 2 on wrong usage.\n";

const char kAddUsage[] =
    "Usage: ventrix-cli book add FILE... [--book FILE]\n"
    "Adds each FILE to the flight book: a raw capture (saved by download --raw) or\n"
    "a KML file that Ventrix wrote (any other KML file is refused). Each file gets\n"
    "one line: added as N, updated N, or already in the book as N, and why.\n"
    "A flight is the same when its header, its date and time and its first\n"
    "position are: the same bytes are skipped; a complete copy that continues a\n"
    "stored incomplete one replaces it; an incomplete copy of the start of a\n"
    "stored one is skipped; anything else is added. A flight from a KML file\n"
    "keeps the file's points, its header from the file name and its date from\n"
    "the Launch description.\n"
    "\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when every file is in the book, 1 when one was not (no\n"
    "position, unreadable, not a file Ventrix wrote), 2 on wrong usage.\n";

const char kListUsage[] =
    "Usage: ventrix-cli book list [--json] [--book FILE]\n"
    "Lists the flights, oldest first: id, date and time (UTC), positions, track\n"
    "length, straight distance from Launch to Land, highest and lowest altitude,\n"
    "height gained, and whether the log was complete; then a total line per\n"
    "year and one for the book: flights, km, highest altitude.\n"
    "\n"
    "  --json            one JSON array of flight objects instead\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 once listed, 1 when the book could not be read, 2 on wrong usage.\n";

const char kShowUsage[] =
    "Usage: ventrix-cli book show ID [--json] [--book FILE]\n"
    "Shows one flight: its figures, its Launch, Land and High-point, and its\n"
    "altitude profile as a line of bars.\n"
    "\n"
    "  --json            one JSON object instead\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when shown, 1 when there is no such flight, 2 on wrong usage.\n";

const char kExportUsage[] =
    "Usage: ventrix-cli book export (ID... | --all) --format FORMAT [options]\n"
    "Writes flights as files named YYYY-MM-DD_HHMM_<header>.<format>, made again\n"
    "from the bytes each was added from. FORMAT is kml (byte for byte what the\n"
    "window writes), gpx (GPX 1.1), geojson (RFC 7946) or csv.\n"
    "\n"
    "  --all             every flight in the book\n"
    "  --format FORMAT   kml, gpx, geojson or csv\n"
    "  --output-dir DIR  write into DIR (default: the current directory)\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when every file was written, 1 when one was not (or a flight\n"
    "is not in the book), 2 on wrong usage.\n";

const char kRemoveUsage[] =
    "Usage: ventrix-cli book remove ID [--book FILE]\n"
    "Takes the flight ID out of the book.\n"
    "\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when removed, 1 when there is no such flight, 2 on wrong usage.\n";

const char kReportUsage[] =
    "Usage: ventrix-cli book report [--output FILE] [--book FILE]\n"
    "Writes the whole book as one HTML page: the totals per season and for the\n"
    "book, and per flight its figures, its track seen from above with Launch,\n"
    "Land and High-point marked, and its altitude over the distance flown. The\n"
    "page holds everything it shows (no script, nothing fetched from a network),\n"
    "so it opens in any browser offline and prints one flight to a block.\n"
    "\n"
    "  --output FILE     the page to write (default: flightbook.html in the\n"
    "                    current directory), replaced only by a complete new one\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when written, 1 when the page could not be written (or the\n"
    "book could not be read), 2 on wrong usage.\n";

const char kCheckUsage[] =
    "Usage: ventrix-cli book check [--book FILE]\n"
    "Reads the whole book and prints what SQLite's integrity check answers:\n"
    "\"ok\" for a sound book, else each fault it found. Nothing is changed.\n"
    "\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when the book is sound, 1 when it is damaged (or could not be\n"
    "read), 2 on wrong usage.\n";

const char kServeUsage[] =
    "Usage: ventrix-cli book serve [--port N] [--open] [--book FILE]\n"
    "Serves the flight book as pages for a browser on this computer, at\n"
    "127.0.0.1 only, and prints one line with the address to open,\n"
    "http://127.0.0.1:PORT/?token=TOKEN. The token is new at each start; without\n"
    "it nothing of the book is shown. The pages list the season, show each flight\n"
    "with its drawings and exports, add files, remove flights and download from\n"
    "a logger into the book. Serves until Ctrl-C, SIGTERM, the page's Stop, or\n"
    "30 minutes without a request.\n"
    "\n"
    "  --port N          the port on 127.0.0.1 (default 0: a free one)\n"
    "  --open            also open the page in the user's browser\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 once stopped, 1 when the book could not be used or the port\n"
    "not taken, 2 on wrong usage.\n";

// What a subcommand takes beside --book and --help.
enum OptionSet : unsigned {
    kNoOptions = 0,
    kJsonOption = 1u << 0,
    kAllOption = 1u << 1,
    kFormatOption = 1u << 2,
    kOutputDirOption = 1u << 3,
    kOutputOption = 1u << 4,
    kServeOptions = 1u << 5,  // --port, --open
};

enum class Operands { Files, OneId, Ids };

struct Subcommand {
    const char* name;
    BookCommand command;
    const char* usage;
    unsigned options;
    Operands operands;
};

// clang-format off
constexpr Subcommand kSubcommands[] = {
    {"add",    BookCommand::Add,    kAddUsage,    kNoOptions,                                   Operands::Files},
    {"list",   BookCommand::List,   kListUsage,   kJsonOption,                                  Operands::Ids},
    {"show",   BookCommand::Show,   kShowUsage,   kJsonOption,                                  Operands::OneId},
    {"export", BookCommand::Export, kExportUsage, kAllOption | kFormatOption | kOutputDirOption, Operands::Ids},
    {"remove", BookCommand::Remove, kRemoveUsage, kNoOptions,                                   Operands::OneId},
    {"report", BookCommand::Report, kReportUsage, kOutputOption,                                Operands::Ids},
    {"check",  BookCommand::Check,  kCheckUsage,  kNoOptions,                                   Operands::Ids},
    {"serve",  BookCommand::Serve,  kServeUsage,  kServeOptions,                                Operands::Ids},
};
// clang-format on

const Subcommand* subcommandNamed(std::string_view name) {
    for (const Subcommand& s : kSubcommands) {
        if (name == s.name) return &s;
    }
    return nullptr;
}

const Subcommand* subcommandOf(BookCommand command) {
    for (const Subcommand& s : kSubcommands) {
        if (s.command == command) return &s;
    }
    return nullptr;
}

std::optional<std::int64_t> flightId(std::string_view text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
    return id;
}

class BookParser {
  public:
    BookParser(const Subcommand& subcommand, const std::vector<std::string>& args)
        : subcommand_(subcommand), reader_({args.begin() + 1, args.end()}) {
        result_.command = subcommand.command;
        result_.options.command = subcommand.command;
    }

    BookCommandLine run() {
        const bool read = reader_.ReadAll([this](std::string_view name) { return option(name); });
        if (result_.action == CliAction::Help) return result_;
        if (read && takeOperands(reader_.Operands())) {
            result_.action = CliAction::Run;
        } else {
            result_.error = reader_.Error();
        }
        return result_;
    }

  private:
    bool takes(unsigned option) const { return (subcommand_.options & option) != 0; }

    // False to stop reading: at --help, or at wrong usage.
    bool option(std::string_view name) {
        BookOptions& o = result_.options;
        if (name == "--help" || name == "-h") {
            if (reader_.NoValue(name)) result_.action = CliAction::Help;
            return false;
        }
        if (name == "--book") return reader_.Value(name, o.book);
        if (name == "--output-dir" && takes(kOutputDirOption))
            return reader_.Value(name, o.outputDirectory);
        if (name == "--output" && takes(kOutputOption)) return reader_.Value(name, o.output);
        if (name == "--format" && takes(kFormatOption)) return format(name);
        if (name == "--json" && takes(kJsonOption)) return flag(name, o.json);
        if (name == "--all" && takes(kAllOption)) return flag(name, o.all);
        if (name == "--open" && takes(kServeOptions)) return flag(name, o.open);
        if (name == "--port" && takes(kServeOptions)) return port(name);
        return reader_.Fail("unknown option " + std::string(name));
    }

    bool flag(std::string_view name, bool& target) {
        target = true;
        return reader_.NoValue(name);
    }

    bool port(std::string_view name) {
        std::string text;
        if (!reader_.Value(name, text)) return false;
        int& p = result_.options.port;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), p);
        if (error != std::errc() || end != text.data() + text.size() || p < 0 || p > 65535) {
            return reader_.Fail("\"" + text + "\" is not a port (0 to 65535)");
        }
        return true;
    }

    bool format(std::string_view name) {
        std::string& f = result_.options.format;
        if (!reader_.Value(name, f)) return false;
        const bool known = std::any_of(std::begin(kExportFormats), std::end(kExportFormats),
                                       [&](const char* each) { return f == each; });
        if (!known)
            return reader_.Fail("unknown format \"" + f + "\": use kml, gpx, geojson or csv");
        return true;
    }

    bool takeOperands(const std::vector<std::string_view>& operands) {
        BookOptions& o = result_.options;
        if (subcommand_.operands == Operands::Files) {
            if (operands.empty()) return reader_.Fail("missing FILE");
            o.files.assign(operands.begin(), operands.end());
            return true;
        }
        for (std::string_view operand : operands) {
            std::optional<std::int64_t> id = flightId(operand);
            if (!id) {
                return reader_.Fail("\"" + std::string(operand) +
                                    "\" is not a flight id (1, 2, ...)");
            }
            o.ids.push_back(*id);
        }
        return checkIds();
    }

    bool checkIds() {
        const BookOptions& o = result_.options;
        switch (subcommand_.command) {
            case BookCommand::List:
            case BookCommand::Report:
            case BookCommand::Check:
            case BookCommand::Serve:
                if (!o.ids.empty())
                    return reader_.Fail(std::string(subcommand_.name) + " takes no argument");
                return true;
            case BookCommand::Export:
                if (o.format.empty()) return reader_.Fail("missing --format kml|gpx|geojson|csv");
                if (o.all && !o.ids.empty())
                    return reader_.Fail("give flight ids or --all, not both");
                if (!o.all && o.ids.empty()) return reader_.Fail("missing ID (or --all)");
                return true;
            default:
                if (o.ids.empty()) return reader_.Fail("missing ID");
                if (o.ids.size() > 1)
                    return reader_.Fail("unexpected argument " + std::to_string(o.ids[1]));
                return true;
        }
    }

    const Subcommand& subcommand_;
    ventrix::ArgumentReader reader_;
    BookCommandLine result_;
};

}  // namespace

BookCommandLine ParseBookCommandLine(const std::vector<std::string>& args) {
    BookCommandLine result;
    if (args.empty()) {
        result.error = "missing COMMAND";
        return result;
    }
    const std::string_view first = args[0];
    if (first == "--help" || first == "-h") {
        result.action = CliAction::Help;
        return result;
    }
    const Subcommand* subcommand = subcommandNamed(first);
    if (subcommand == nullptr) {
        result.error = first.starts_with("-") ? "unknown option " + std::string(first)
                                              : "unknown command \"" + std::string(first) + "\"";
        return result;
    }
    return BookParser(*subcommand, args).run();
}

const char* BookUsageText(std::optional<BookCommand> command) {
    const Subcommand* subcommand = command ? subcommandOf(*command) : nullptr;
    return subcommand ? subcommand->usage : kBookUsage;
}

std::string BookProgramName(std::optional<BookCommand> command) {
    const Subcommand* subcommand = command ? subcommandOf(*command) : nullptr;
    if (subcommand == nullptr) return "ventrix-cli book";
    return std::string("ventrix-cli book ") + subcommand->name;
}
