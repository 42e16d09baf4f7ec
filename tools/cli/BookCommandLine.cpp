#include "tools/cli/BookCommandLine.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "flightbook/Airtime.h"
#include "flightbook/BookJson.h"
#include "flightbook/FlightEditRead.h"
#include "flightbook/FlightFilter.h"
#include "flightbook/FlightIds.h"
#include "flightlog/TrackFormats.h"
#include "tools/cli/ArgumentReader.h"

namespace ventrix {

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
    "  edit ID...         set a flight's site, glider, notes, airtime or start\n"
    "  sites              the launch sites, each with its number of flights\n"
    "  site rename SITE NAME  rename a site for every flight there\n"
    "  gliders            per glider its flights, km, airtime, first and last flight\n"
    "  stats              totals per year, month, site or glider\n"
    "  backup FILE        write a consistent copy of the book to FILE\n"
    "  restore FILE       take a copy back as the book, keeping the book as BOOK~\n"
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
    "Usage: ventrix-cli book add FILE... [--glider NAME] [--book FILE]\n"
    "Adds each FILE to the flight book: a raw capture (saved by download --raw) or\n"
    "a KML file that Ventrix wrote (any other KML file is refused). Each file gets\n"
    "one line: added as N, updated N, or already in the book as N, and why.\n"
    "Two copies are one flight when their start and their positions (six\n"
    "decimals, whole metres) agree, whatever their header or file name: the copy\n"
    "with more of the flight is kept under its id (raw bytes over a KML file, a\n"
    "complete log over an incomplete one); anything else is added. A flight from\n"
    "a KML file keeps the file's points, its date from the Launch description and\n"
    "its header from the file name (an export's name gives back its header).\n"
    "A new flight's site is the nearest of the book's sites within 300 m of its\n"
    "Launch, else a new \"Unnamed site N\" there.\n"
    "\n"
    "  --glider NAME     the glider flown, for each flight added\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when every file is in the book, 1 when one was not (no\n"
    "position, unreadable, not a file Ventrix wrote), 2 on wrong usage.\n";

const char kListUsage[] =
    "Usage: ventrix-cli book list [filters] [--json] [--book FILE]\n"
    "Lists the flights, oldest first: id, date and time (UTC), positions, track\n"
    "length, straight distance from Launch to Land, highest and lowest altitude,\n"
    "height gained, and whether the log was complete; then a total line per\n"
    "year and one for the book: flights, km, highest altitude.\n"
    "\n"
    "  --json            one JSON array of flight objects instead\n"
    "  --year YYYY       only the flights of that year\n"
    "  --from YYYY-MM-DD only the flights from that day on\n"
    "  --to YYYY-MM-DD   only the flights up to that day\n"
    "  --site NAME       only the flights at that site\n"
    "  --glider NAME     only the flights on that glider\n"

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
    "  --all             every flight in the book (those the filters take)\n"
    "  --format FORMAT   kml, gpx, geojson, csv or igc\n"
    "  --year YYYY       with --all: only the flights of that year\n"
    "  --from YYYY-MM-DD with --all: only the flights from that day on\n"
    "  --to YYYY-MM-DD   with --all: only the flights up to that day\n"
    "  --site NAME       with --all: only the flights at that site\n"
    "  --glider NAME     with --all: only the flights on that glider\n"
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
    "Usage: ventrix-cli book report [filters] [--output FILE] [--book FILE]\n"
    "Writes the whole book as one HTML page: the totals per season and for the\n"
    "book, a map of the launch sites with their flights, the flights and km per\n"
    "month, site and glider, and per flight, oldest first, a card titled by its\n"
    "site and start with its figures, its track seen from above with Launch,\n"
    "Land and High-point marked, and its altitude over the distance flown. The\n"
    "page holds everything it shows (no script, nothing fetched from a network),\n"
    "so it opens in any browser offline and prints one flight to a block.\n"
    "\n"
    "  --output FILE     the page to write (default: flightbook.html in the\n"
    "                    current directory), replaced only by a complete new one\n"
    "  --year YYYY       only the flights of that year\n"
    "  --from YYYY-MM-DD only the flights from that day on\n"
    "  --to YYYY-MM-DD   only the flights up to that day\n"
    "  --site NAME       only the flights at that site\n"
    "  --glider NAME     only the flights on that glider\n"

    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when written, 1 when the page could not be written (or the\n"
    "book could not be read), 2 on wrong usage.\n";

const char kEditUsage[] =
    "Usage: ventrix-cli book edit ID... [options] [--json] [--book FILE]\n"
    "Sets what a pilot writes down on each flight ID; an empty value clears it.\n"
    "\n"
    "  --site NAME       the launch site: a site of the book by name, or a new\n"
    "                    one of that name at the flight's Launch\n"
    "  --glider NAME     the glider flown\n"
    "  --notes TEXT      the pilot's notes\n"
    "  --airtime TIME    the time in the air, as 1h35, 95m or 1:35 (the logger\n"
    "                    records no time per position: never computed)\n"
    "  --start YYYY-MM-DDTHH:MMZ  the start in UTC where the logger's clock was\n"
    "                    wrong; the header stays as it was\n"
    "  --json            the flights afterwards as a JSON array\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when every flight was changed, 1 when one is not in the book\n"
    "(then none is changed), 2 on wrong usage.\n";

const char kStatsUsage[] =
    "Usage: ventrix-cli book stats [--by year|month|site|glider] [filters] [--json]\n"
    "                              [--book FILE]\n"
    "Per year (or month, site or glider): the flights, km along their tracks, the\n"
    "airtime entered (and how many flights lack it) and the highest altitude.\n"
    "\n"
    "  --by KEY          year (the default), month, site or glider\n"
    "  --year YYYY       only the flights of that year\n"
    "  --from YYYY-MM-DD only the flights from that day on\n"
    "  --to YYYY-MM-DD   only the flights up to that day\n"
    "  --site NAME       only the flights at that site\n"
    "  --glider NAME     only the flights on that glider\n"
    "  --json            a JSON array of {key, flights, track_m, airtime_s,\n"
    "                    without_airtime, max_alt_m}\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 once shown, 1 when the book could not be read, 2 on wrong usage.\n";

const char kBackupUsage[] =
    "Usage: ventrix-cli book backup FILE [--book FILE]\n"
    "Writes a consistent copy of the book to FILE, also while another command adds\n"
    "to it; FILE appears whole or not at all.\n"
    "\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when written, 1 when the copy could not be made, 2 on wrong\n"
    "usage.\n";

const char kRestoreUsage[] =
    "Usage: ventrix-cli book restore FILE [--book FILE]\n"
    "Takes the copy FILE back as the book, when it is a sound flight book (its\n"
    "integrity checked, a book version this release knows); the book it replaces\n"
    "is kept beside it, its name with \"~\" added. Anything else is refused and the\n"
    "book left as it is.\n"
    "\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when restored, 1 when FILE was refused or the book could not\n"
    "be written, 2 on wrong usage.\n";

const char kSitesUsage[] =
    "Usage: ventrix-cli book sites [--json] [--book FILE]\n"
    "Lists the launch sites: id, name, position and number of flights.\n"
    "\n"
    "  --json            a JSON array of {id, name, lon, lat, flights}\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 once listed, 1 when the book could not be read, 2 on wrong usage.\n";

const char kSiteUsage[] =
    "Usage: ventrix-cli book site rename SITE NAME [--book FILE]\n"
    "Renames the site SITE (its id or its name) to NAME, for every flight there.\n"
    "\n"
    "Commands:\n"
    "  rename SITE NAME  give the site SITE the name NAME\n"
    "\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 when renamed, 1 when there is no such site or NAME is another\n"
    "site's, 2 on wrong usage.\n";

const char kGlidersUsage[] =
    "Usage: ventrix-cli book gliders [--json] [--book FILE]\n"
    "Per glider: its flights, km along their tracks, the airtime entered (and how\n"
    "many flights lack it), and the first and last flight; flights without a\n"
    "glider last.\n"
    "\n"
    "  --json            a JSON array of {name, flights, track_m, airtime_s,\n"
    "                    without_airtime, first, last}\n"
    "  --book FILE       the book to use\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 once listed, 1 when the book could not be read, 2 on wrong usage.\n";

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
    "with its drawings and exports, set its site, glider, airtime, start and\n"
    "notes, rename sites, add files, remove flights and download from a logger\n"
    "into the book. Serves until Ctrl-C, SIGTERM, the page's Stop, or 30 minutes\n"
    "without a request.\n"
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
    kGliderOption = 1u << 5,
    kEditOptions = 1u << 6,    // --site, --notes, --airtime, --start
    kFilterOptions = 1u << 7,  // --year, --from, --to, --site, --glider
    kByOption = 1u << 8,
    kServeOptions = 1u << 9,  // --port, --open
};

enum class Operands { Files, OneFile, OneId, Ids, Words };

struct Subcommand {
    const char* name;
    BookCommand command;
    const char* usage;
    unsigned options;
    Operands operands;
};

// clang-format off
constexpr Subcommand kSubcommands[] = {
    {"add",    BookCommand::Add,    kAddUsage,    kGliderOption,                                Operands::Files},
    {"list",   BookCommand::List,   kListUsage,   kJsonOption | kFilterOptions,                 Operands::Ids},
    {"show",   BookCommand::Show,   kShowUsage,   kJsonOption,                                  Operands::OneId},
    {"export", BookCommand::Export, kExportUsage, kAllOption | kFormatOption | kOutputDirOption | kFilterOptions, Operands::Ids},
    {"remove", BookCommand::Remove, kRemoveUsage, kNoOptions,                                   Operands::OneId},
    {"report", BookCommand::Report, kReportUsage, kOutputOption | kFilterOptions,               Operands::Ids},
    {"edit",   BookCommand::Edit,   kEditUsage,   kJsonOption | kGliderOption | kEditOptions,   Operands::Ids},
    {"sites",  BookCommand::Sites,  kSitesUsage,  kJsonOption,                                  Operands::Ids},
    {"site",   BookCommand::Site,   kSiteUsage,   kNoOptions,                                   Operands::Words},
    {"gliders", BookCommand::Gliders, kGlidersUsage, kJsonOption,                               Operands::Ids},
    {"backup", BookCommand::Backup, kBackupUsage, kNoOptions,                                   Operands::OneFile},
    {"restore", BookCommand::Restore, kRestoreUsage, kNoOptions,                                Operands::OneFile},
    {"stats",  BookCommand::Stats,  kStatsUsage,  kJsonOption | kFilterOptions | kByOption,     Operands::Ids},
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

class BookParser {
  public:
    BookParser(const Subcommand& subcommand, const std::vector<std::string>& args)
        : subcommand_(subcommand), reader_({args.begin() + 1, args.end()}) {
        result_.command = subcommand.command;
        result_.options.command = subcommand.command;
    }

    BookCommandLine run() {
        result_.action =
            ActionOf(reader_.Read([this](std::string_view name) { return option(name); },
                                  [this](const auto& operands) { return takeOperands(operands); }));
        if (result_.action == CliAction::BadUsage) result_.error = reader_.Error();
        if (result_.action == CliAction::Run) checkFilter();
        if (result_.action == CliAction::Run) checkTexts();
        return result_;
    }

  private:
    bool takes(unsigned option) const { return (subcommand_.options & option) != 0; }

    // What the pilot writes, read by the book's one rule (an edit's fields,
    // or the glider of an add).
    void checkTexts() {
        const BookOptions& o = result_.options;
        if (o.command != BookCommand::Edit && o.command != BookCommand::Add) return;
        const ventrix::FlightEditRead read =
            o.command == BookCommand::Edit
                ? ventrix::ReadFlightEdit({o.site, o.glider, o.notes, o.airtime, o.start})
                : ventrix::ReadFlightEdit(
                      {std::nullopt, o.glider, std::nullopt, std::nullopt, std::nullopt});
        if (read.edit) return;
        result_.action = CliAction::BadUsage;
        result_.error = read.error;
    }

    // The filter read by the book's one rule, in the command line's words.
    void checkFilter() {
        const BookOptions& o = result_.options;
        const ventrix::FlightFilterRead read =
            ventrix::ReadFlightFilter({o.year, o.from, o.to, std::nullopt, std::nullopt}, "--");
        if (read.filter) return;
        result_.action = CliAction::BadUsage;
        result_.error = read.error;
    }

    // False to stop reading: at --help, or at wrong usage.
    bool option(std::string_view name) {
        BookOptions& o = result_.options;
        if (name == "--book") return reader_.Value(name, o.book);
        if (name == "--output-dir" && takes(kOutputDirOption))
            return reader_.Value(name, o.outputDirectory);
        if (name == "--output" && takes(kOutputOption)) return reader_.Value(name, o.output);
        if (name == "--format" && takes(kFormatOption)) return format(name);
        if (name == "--json" && takes(kJsonOption)) return flag(name, o.json);
        if (name == "--all" && takes(kAllOption)) return flag(name, o.all);
        if (name == "--open" && takes(kServeOptions)) return flag(name, o.open);
        if (name == "--port" && takes(kServeOptions)) return port(name);
        const bool filters = takes(kFilterOptions);
        if (name == "--glider" && (takes(kGliderOption) || filters))
            return optional(name, o.glider);
        if (name == "--site" && (takes(kEditOptions) || filters)) return optional(name, o.site);
        if (name == "--year" && filters) return reader_.Value(name, o.year.emplace());
        if (name == "--from" && filters) return reader_.Value(name, o.from.emplace());
        if (name == "--to" && filters) return reader_.Value(name, o.to.emplace());
        if (name == "--by" && takes(kByOption)) return statsKey(name);
        if (name == "--notes" && takes(kEditOptions)) return optional(name, o.notes);
        if (name == "--airtime" && takes(kEditOptions)) return airtime(name);
        if (name == "--start" && takes(kEditOptions)) return start(name);
        return reader_.Fail("unknown option " + std::string(name));
    }

    bool optional(std::string_view name, std::optional<std::string>& target) {
        std::string value;
        if (!reader_.ValueOrEmpty(name, value)) return false;
        target = std::move(value);
        return true;
    }

    bool airtime(std::string_view name) {
        std::optional<std::string>& a = result_.options.airtime;
        if (!optional(name, a)) return false;
        const std::string why = AirtimeRefusal(*a);
        return why.empty() || reader_.Fail(why);
    }

    bool start(std::string_view name) {
        std::optional<std::string>& t = result_.options.start;
        if (!optional(name, t)) return false;
        const std::string why = StartRefusal(*t);
        return why.empty() || reader_.Fail(why);
    }

    bool statsKey(std::string_view name) {
        std::string& by = result_.options.by;
        if (!reader_.Value(name, by)) return false;
        if (ventrix::StatsByOf(by)) return true;
        return reader_.Fail("--by takes year, month, site or glider, not \"" + by + "\"");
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
        if (ventrix::FindTrackFormat(f) == nullptr)
            return reader_.Fail("unknown format \"" + f + "\": use kml, gpx, geojson, csv or igc");
        return true;
    }

    bool takeOperands(const std::vector<std::string_view>& operands) {
        BookOptions& o = result_.options;
        if (subcommand_.operands == Operands::Words) {
            if (operands.size() != 3 || operands[0] != "rename")
                return reader_.Fail("use: site rename SITE NAME");
            o.words.assign(operands.begin() + 1, operands.end());
            return true;
        }
        if (subcommand_.operands == Operands::OneFile) {
            if (operands.size() != 1)
                return reader_.Fail(operands.empty() ? "missing FILE" : "give one FILE");
            o.files.assign(operands.begin(), operands.end());
            return true;
        }
        if (subcommand_.operands == Operands::Files) {
            if (operands.empty()) return reader_.Fail("missing FILE");
            o.files.assign(operands.begin(), operands.end());
            return true;
        }
        for (std::string_view operand : operands) {
            std::optional<std::int64_t> id = ventrix::ReadFlightId(operand);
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
            case BookCommand::Sites:
            case BookCommand::Gliders:
            case BookCommand::Stats:
                if (!o.ids.empty())
                    return reader_.Fail(std::string(subcommand_.name) + " takes no argument");
                return true;
            case BookCommand::Export:
                if (o.format.empty())
                    return reader_.Fail("missing --format kml|gpx|geojson|csv|igc");
                if (o.all && !o.ids.empty())
                    return reader_.Fail("give flight ids or --all, not both");
                if (!o.all && o.ids.empty()) return reader_.Fail("missing ID (or --all)");
                return true;
            case BookCommand::Edit:
                if (o.ids.empty()) return reader_.Fail("missing ID");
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

}  // namespace ventrix
