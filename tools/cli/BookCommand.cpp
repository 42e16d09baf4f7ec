// Every book command opens the book, does its one job and closes it again; a
// failure of the book (damaged, read-only, a full disk) ends that command with
// status 1 and leaves the book as the last finished command left it.

#include "tools/cli/BookCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "flightbook/Airtime.h"
#include "flightbook/BookBackup.h"
#include "flightbook/BookLocation.h"
#include "flightbook/FlightBook.h"
#include "flightbook/Report.h"
#include "flightbook/TrackFileKind.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PositionCount.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/WholeFile.h"
#include "job/OutcomeText.h"
#include "job/Protocol.h"
#include "tools/cli/BookCommandLine.h"
#include "tools/cli/BookText.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/RawCapture.h"

using ventrix::AddOutcome;
using ventrix::FlightBook;
using ventrix::FlightBookError;
using ventrix::FlightEntry;
using ventrix::FlightSource;

namespace {

// Larger than any KML document Ventrix writes (100 points of the longest
// numbers), so that a larger file is refused without being read whole.
constexpr std::size_t kLargestKmlFile = 1 << 20;

constexpr const char* kDefaultReportName = "flightbook.html";

constexpr std::string_view kReservedInNames = "<>:\"/\\|?*";

std::string addedLine(const ventrix::AddResult& result, FlightSource source) {
    const std::string id = std::to_string(result.id);
    switch (result.reason) {
        case ventrix::AddReason::OwnFlight:
            break;
        case ventrix::AddReason::Continues:
            return "updated " + id + " (a complete copy that continues the incomplete one there)";
        case ventrix::AddReason::RawOfKmlFlight:
            return "updated " + id + " (the raw capture of the flight there from a KML file)";
        case ventrix::AddReason::SameBytes:
            return "already in the book as " + id + " (the same bytes)";
        case ventrix::AddReason::SamePositions:
            return "already in the book as " + id + " (the same start and positions)";
        case ventrix::AddReason::FullerCopy:
            return "already in the book as " + id + " (the book has a fuller copy)";
        case ventrix::AddReason::RawCaptureThere:
            return "already in the book as " + id + " (the book has its raw capture)";
    }
    if (source == FlightSource::Kml) {
        return "added as " + id +
               " (from a KML file: its points, the header from the file name, the date from its "
               "Launch description)";
    }
    return "added as " + id;
}

// The entry for one file, or the reason it cannot be one.
std::optional<FlightEntry> entryOf(const std::string& file, std::string& why, std::FILE* err) {
    RawCapture capture = LoadRawCapture(file, kLargestKmlFile);
    if (capture.error != 0) {
        why = std::string("cannot read it: ") + std::strerror(capture.error);
        return std::nullopt;
    }
    if (capture.kind != FileKind::Regular) {
        why = "it is not a regular file";
        return std::nullopt;
    }
    std::string bytes(capture.bytes.begin(), capture.bytes.end());
    if (std::optional<std::string> other = ventrix::OtherTrackFormat(bytes)) {
        why = *other + ", not a raw capture or a KML file that Ventrix wrote";
        return std::nullopt;
    }
    if (ventrix::LooksLikeKml(bytes)) {
        ventrix::KmlFlightEntry kml = ventrix::KmlFileEntry(std::move(bytes), file);
        why = kml.error;
        return kml.entry;
    }
    // Only the first bytes a download stores count, as convert reads them.
    if (bytes.size() > kReceiveBufferSize) {
        PrintWarning(err, EscapedText(file) +
                              " holds more bytes than a download stores; adding the first " +
                              std::to_string(kReceiveBufferSize));
        bytes.resize(kReceiveBufferSize);
    }
    std::optional<FlightEntry> entry = ventrix::RawFlightEntry(std::move(bytes), FlightSource::Raw);
    if (!entry) why = "it holds no position";
    return entry;
}

void warnOfPositionsLeftOut(std::FILE* err, const std::string& what, int leftOut) {
    if (leftOut > 0) PrintWarning(err, ventrix::PositionsLeftOutText(what, leftOut));
}

int runAdd(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    int status = kExitWritten;
    for (const std::string& file : options.files) {
        std::string why;
        std::optional<FlightEntry> entry = entryOf(file, why, err);
        if (!entry) {
            PrintError(err, EscapedText(file) + ": not added: " + why);
            status = kExitNoFile;
            continue;
        }
        warnOfPositionsLeftOut(err, EscapedText(file), entry->positionsLeftOut);
        if (options.glider && !options.glider->empty()) entry->glider = options.glider;
        const ventrix::AddResult result = book.Add(*entry);
        std::fprintf(out, "%s: %s\n", EscapedText(file).c_str(),
                     addedLine(result, entry->source).c_str());
    }
    return status;
}

ventrix::FlightFilter filterOf(const BookOptions& options) {
    return {options.year, options.from, options.to, options.site, options.glider};
}

int runList(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const std::vector<ventrix::FlightSummary> flights = book.List(filterOf(options));
    if (!options.json) {
        std::fputs(ventrix::FlightListText(flights).c_str(), out);
        return kExitWritten;
    }
    std::fputs("[", out);
    for (std::size_t i = 0; i < flights.size(); ++i) {
        std::fprintf(out, "%s%s", i == 0 ? "\n" : ",\n", ventrix::FlightJson(flights[i]).c_str());
    }
    std::fputs("\n]\n", out);
    return kExitWritten;
}

std::optional<ventrix::StoredFlight> findFlight(FlightBook& book, std::int64_t id, std::FILE* err) {
    std::optional<ventrix::StoredFlight> flight = book.Find(id);
    if (!flight) PrintError(err, "there is no flight " + std::to_string(id) + " in the book");
    return flight;
}

int runShow(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    std::optional<ventrix::StoredFlight> flight = findFlight(book, options.ids[0], err);
    if (!flight) return kExitNoFile;
    if (options.json) {
        std::fprintf(out, "%s\n", ventrix::FlightJson(flight->summary).c_str());
    } else {
        std::fputs(ventrix::FlightShowText(*flight).c_str(), out);
    }
    return kExitWritten;
}

std::string exportDocument(const ventrix::StoredFlight& flight, const std::string& format) {
    if (format == "gpx") return ventrix::FormatGpxTrack(flight.log);
    if (format == "geojson") {
        return ventrix::FormatGeoJsonTrack(flight.log, ventrix::FlightJsonMembers(flight.summary));
    }
    if (format == "csv") return ventrix::FormatCsvTrack(flight.log);
    return FormatKmlTrack(flight.log);
}

// "YYYY-MM-DD_HHMM_<header>.<format>", with what no file name may hold made "_".
std::string exportName(const ventrix::FlightSummary& flight, const std::string& format) {
    std::string name = ventrix::DateTimeText(flight.dateTime);
    name[10] = '_';
    name.erase(13, 1);
    name += "_";
    for (char c : flight.header) {
        const bool reserved = static_cast<unsigned char>(c) < 0x20 || c == 0x7F ||
                              kReservedInNames.find(c) != std::string_view::npos;
        name += reserved ? '_' : c;
    }
    return name + "." + format;
}

std::string pathIn(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

int runExport(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return kExitNoFile;
    std::vector<std::int64_t> ids = options.ids;
    if (options.all) {
        for (const ventrix::FlightSummary& flight : book.List(filterOf(options))) {
            ids.push_back(flight.id);
        }
    }
    const char* folder =
        options.outputDirectory.empty() ? nullptr : options.outputDirectory.c_str();
    int status = kExitWritten;
    std::set<std::string> namesWritten;
    for (std::int64_t id : ids) {
        std::optional<ventrix::StoredFlight> flight = findFlight(book, id, err);
        if (!flight) {
            status = kExitNoFile;
            continue;
        }
        std::string name = exportName(flight->summary, options.format);
        // Two flights of the same header and minute: the later one is not
        // written over the earlier one's file, but beside it with its id.
        if (!namesWritten.insert(name).second) {
            name.insert(name.size() - options.format.size() - 1, "_" + std::to_string(id));
        }
        const std::string shown = EscapedText(pathIn(options.outputDirectory, name));
        WholeFileResult written =
            WriteWholeFileIn(folder, name, exportDocument(*flight, options.format));
        if (written.status != WholeFileStatus::Written) {
            PrintError(err, "could not write " + shown + ": " + std::strerror(written.error));
            status = kExitNoFile;
            continue;
        }
        const int points = flight->log.pointCount;
        std::fprintf(out, "wrote %s (flight %lld, %d %s)\n", shown.c_str(),
                     static_cast<long long>(id), points, points == 1 ? "point" : "points");
    }
    return status;
}

int runRemove(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    const std::int64_t id = options.ids[0];
    if (!book.Remove(id)) {
        PrintError(err, "there is no flight " + std::to_string(id) + " in the book");
        return kExitNoFile;
    }
    std::fprintf(out, "removed flight %lld\n", static_cast<long long>(id));
    return kExitWritten;
}

int runReport(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    const std::string path = options.output.empty() ? kDefaultReportName : options.output;
    const std::vector<ventrix::ReportFlight> flights = book.LoadReportFlights(filterOf(options));
    const WholeFileResult written =
        WriteWholeFileAt(path, ventrix::FormatFlightBookReport(flights));
    if (written.status != WholeFileStatus::Written) {
        PrintError(err,
                   "could not write " + EscapedText(path) + ": " + std::strerror(written.error));
        return kExitNoFile;
    }
    std::fprintf(out, "wrote %s (%zu %s)\n", EscapedText(path).c_str(), flights.size(),
                 flights.size() == 1 ? "flight" : "flights");
    return kExitWritten;
}

void printJsonArray(const std::vector<std::string>& objects, std::FILE* out) {
    std::fputs("[", out);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::fprintf(out, "%s%s", i == 0 ? "\n" : ",\n", objects[i].c_str());
    }
    std::fputs(objects.empty() ? "]\n" : "\n]\n", out);
}

ventrix::FlightEdit editOf(const BookOptions& options) {
    ventrix::FlightEdit edit;
    edit.site = options.site;
    edit.glider = options.glider;
    edit.notes = options.notes;
    if (options.airtime) edit.airtimeSeconds = ventrix::ParseAirtime(*options.airtime);
    if (options.start) {
        edit.start = options.start->empty() ? std::nullopt : options.start;
    }
    return edit;
}

int runEdit(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    std::vector<ventrix::FlightSummary> edited;
    try {
        edited = book.Edit(options.ids, editOf(options));
    } catch (const FlightBookError& error) {
        if (error.sqliteCode() != 0) throw;
        PrintError(err, std::string(error.what()) + "; no flight was changed");
        return kExitNoFile;
    }
    if (options.json) {
        std::vector<std::string> objects;
        for (const ventrix::FlightSummary& flight : edited)
            objects.push_back(ventrix::FlightJson(flight));
        printJsonArray(objects, out);
        return kExitWritten;
    }
    for (const ventrix::FlightSummary& flight : edited) {
        std::fprintf(out, "edited flight %lld\n", static_cast<long long>(flight.id));
    }
    return kExitWritten;
}

int runSites(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const std::vector<ventrix::SiteSummary> sites = book.Sites();
    if (!options.json) {
        std::fputs(ventrix::SiteListText(sites).c_str(), out);
        return kExitWritten;
    }
    std::vector<std::string> objects;
    for (const ventrix::SiteSummary& site : sites) objects.push_back(ventrix::SiteJson(site));
    printJsonArray(objects, out);
    return kExitWritten;
}

int runSite(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    try {
        const ventrix::SiteSummary site = book.RenameSite(options.words[0], options.words[1]);
        std::fprintf(out, "renamed site %lld to %s\n", static_cast<long long>(site.id),
                     EscapedText(site.name).c_str());
        return kExitWritten;
    } catch (const FlightBookError& error) {
        if (error.sqliteCode() != 0) throw;
        PrintError(err, std::string(error.what()) + "; no site was renamed");
        return kExitNoFile;
    }
}

int runGliders(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const std::vector<ventrix::GliderSummary> gliders = book.Gliders();
    if (!options.json) {
        std::fputs(ventrix::GliderListText(gliders).c_str(), out);
        return kExitWritten;
    }
    std::vector<std::string> objects;
    for (const ventrix::GliderSummary& glider : gliders)
        objects.push_back(ventrix::GliderJson(glider));
    printJsonArray(objects, out);
    return kExitWritten;
}

ventrix::StatsBy statsBy(const std::string& by) {
    if (by == "month") return ventrix::StatsBy::Month;
    if (by == "site") return ventrix::StatsBy::Site;
    if (by == "glider") return ventrix::StatsBy::Glider;
    return ventrix::StatsBy::Year;
}

int runStats(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const ventrix::StatsBy by = statsBy(options.by);
    const std::vector<ventrix::StatsRow> rows = book.Stats(by, filterOf(options));
    if (!options.json) {
        std::fputs(ventrix::StatsText(rows, options.by).c_str(), out);
        return kExitWritten;
    }
    std::vector<std::string> objects;
    for (const ventrix::StatsRow& row : rows)
        objects.push_back(ventrix::StatsJson(row, by == ventrix::StatsBy::Year));
    printJsonArray(objects, out);
    return kExitWritten;
}

std::string flightsText(int flights) {
    return std::to_string(flights) + (flights == 1 ? " flight" : " flights");
}

int runBackup(const std::string& path, const BookOptions& options, std::FILE* out) {
    const ventrix::BackupResult copy = ventrix::BackupFlightBook(path, options.files[0]);
    std::fprintf(out, "wrote %s (%s)\n", EscapedText(copy.file).c_str(),
                 flightsText(copy.flights).c_str());
    return kExitWritten;
}

int runRestore(const std::string& path, const BookOptions& options, std::FILE* out) {
    const ventrix::RestoreResult restored = ventrix::RestoreFlightBook(path, options.files[0]);
    std::fprintf(out, "restored the book from %s (%s); the book it replaced is kept as %s\n",
                 EscapedText(options.files[0]).c_str(), flightsText(restored.flights).c_str(),
                 EscapedText(restored.kept).c_str());
    return kExitWritten;
}

int runOn(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    switch (options.command) {
        case BookCommand::Add:
            return runAdd(book, options, out, err);
        case BookCommand::List:
            return runList(book, options, out);
        case BookCommand::Show:
            return runShow(book, options, out, err);
        case BookCommand::Export:
            return runExport(book, options, out, err);
        case BookCommand::Remove:
            return runRemove(book, options, out, err);
        case BookCommand::Report:
            return runReport(book, options, out, err);
        case BookCommand::Edit:
            return runEdit(book, options, out, err);
        case BookCommand::Sites:
            return runSites(book, options, out);
        case BookCommand::Site:
            return runSite(book, options, out, err);
        case BookCommand::Gliders:
            return runGliders(book, options, out);
        case BookCommand::Stats:
            return runStats(book, options, out);
        case BookCommand::Backup:
        case BookCommand::Restore:
            break;  // on the book's file, not on an open book
    }
    return kExitBadUsage;
}

// A book SQLite could not give the WAL journal (a file system without shared
// memory) still works, but a reader then waits for a writer.
void warnOfJournal(const FlightBook& book, const std::string& path, std::FILE* err) {
    const std::string& mode = book.JournalMode();
    if (mode.empty() || mode == "wal") return;
    PrintWarning(err, "the book " + EscapedText(path) + " keeps the \"" + EscapedText(mode) +
                          "\" journal, not WAL: SQLite cannot use WAL there, so each command "
                          "waits while another writes");
}

// What failed in the book once it was open is said with its path.
int run(const BookOptions& options, std::FILE* out, std::FILE* err) {
    const std::string path = ventrix::FlightBookPath(options.book);
    if (options.command == BookCommand::Backup) return runBackup(path, options, out);
    if (options.command == BookCommand::Restore) return runRestore(path, options, out);
    FlightBook book(path);
    warnOfJournal(book, path, err);
    try {
        return runOn(book, options, out, err);
    } catch (const FlightBookError& error) {
        throw FlightBookError("the book " + path + ": " + error.what() +
                              "; the change was not made");
    }
}

}  // namespace

int RunBookCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const BookCommandLine commandLine = ParseBookCommandLine(args);
    switch (commandLine.action) {
        case CliAction::Help:
            std::fputs(BookUsageText(commandLine.command), out);
            return kExitWritten;
        case CliAction::BadUsage: {
            const std::string program = BookProgramName(commandLine.command);
            std::fprintf(err, "%s: %s\nTry \"%s --help\".\n", program.c_str(),
                         commandLine.error.c_str(), program.c_str());
            return kExitBadUsage;
        }
        case CliAction::Version:
        case CliAction::Run:
            break;
    }
    try {
        return run(commandLine.options, out, err);
    } catch (const FlightBookError& error) {
        PrintError(err, error.what());
        return kExitNoFile;
    }
}

bool AddDownloadToBook(const std::vector<char>& received, const std::string& bookOption,
                       const std::string& glider, std::FILE* out, std::FILE* err) {
    std::optional<FlightEntry> entry = ventrix::RawFlightEntry(
        std::string(received.begin(), received.end()), FlightSource::Download);
    if (!entry) return true;  // no position: the download already said so
    if (!glider.empty()) entry->glider = glider;
    try {
        const std::string path = ventrix::FlightBookPath(bookOption);
        FlightBook book(path);
        warnOfJournal(book, path, err);
        const ventrix::AddResult result = book.Add(*entry);
        std::fprintf(out, "flight book: %s\n", addedLine(result, FlightSource::Download).c_str());
        return true;
    } catch (const FlightBookError& error) {
        PrintError(err, std::string("not added to the flight book: ") + error.what());
        return false;
    }
}
