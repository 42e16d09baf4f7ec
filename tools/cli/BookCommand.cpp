// Every book command opens the book, does its one job and closes it again; a
// failure of the book (damaged, read-only, a full disk) ends that command with
// status 1 and leaves the book as the last finished command left it.

#include "tools/cli/BookCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "flightbook/BookLocation.h"
#include "flightbook/FlightBook.h"
#include "flightbook/Report.h"
#include "flightbook/TrackFileKind.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PathText.h"
#include "flightlog/PositionCount.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/Utf8.h"
#include "flightlog/WholeFile.h"
#include "job/NameOnDisk.h"
#include "job/Protocol.h"
#include "tools/cli/BookCommandLine.h"
#include "tools/cli/BookEntries.h"
#include "tools/cli/BookText.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/Print.h"
#include "tools/cli/RawCapture.h"
#include "tools/cli/serve/BookServer.h"

using ventrix::AddOutcome;
using ventrix::EscapedText;
using ventrix::FlightBook;
using ventrix::FlightBookError;
using ventrix::FlightEntry;
using ventrix::FlightSource;

namespace {

constexpr const char* kDefaultReportName = "flightbook.html";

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
    std::string warning;
    std::optional<FlightEntry> entry =
        EntryOfBytes(std::string(capture.bytes.begin(), capture.bytes.end()), file, why, warning);
    if (!warning.empty()) PrintWarning(err, EscapedText(file) + warning);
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
        const ventrix::AddResult result = book.Add(*entry);
        std::fprintf(out, "%s: %s\n", EscapedText(file).c_str(),
                     AddedLine(result, entry->source).c_str());
    }
    return status;
}

int runList(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const std::vector<ventrix::FlightSummary> flights = book.List();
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

// A path as printed, escaped where its bytes may be anything; on Windows a
// "\" is the separator, printed once, and no name holds a control character.
std::string shownPath(const std::string& path) {
    if (ventrix::kSystemPathStyle == ventrix::PathStyle::Windows) return ventrix::PathText(path);
    return EscapedText(path);
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return ventrix::JoinPath(shownPath(folder), EscapedText(name));
}

int runExport(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return kExitNoFile;
    std::vector<std::int64_t> ids = options.ids;
    if (options.all) {
        for (const ventrix::FlightSummary& flight : book.List()) ids.push_back(flight.id);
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
        std::string name = ExportName(flight->summary, options.format);
        // Two flights of the same header and minute: the later one is not
        // written over the earlier one's file, but beside it with its id.
        if (!namesWritten.insert(name).second) {
            name.insert(name.size() - options.format.size() - 1, "_" + std::to_string(id));
        }
        const std::string shown = pathIn(options.outputDirectory, name);
        WholeFileResult written =
            WriteWholeFileIn(folder, name, ExportDocument(*flight, options.format));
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
    const std::vector<ventrix::ReportFlight> flights = book.LoadReportFlights();
    const WholeFileResult written =
        WriteWholeFileAt(path, ventrix::FormatFlightBookReport(flights));
    if (written.status != WholeFileStatus::Written) {
        PrintError(err, "could not write " + shownPath(path) + ": " + std::strerror(written.error));
        return kExitNoFile;
    }
    std::fprintf(out, "wrote %s (%zu %s)\n", shownPath(path).c_str(), flights.size(),
                 flights.size() == 1 ? "flight" : "flights");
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
        case BookCommand::Serve:
            break;  // opens the book itself; see run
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
    // The server keeps one connection of its own for as long as it serves.
    if (options.command == BookCommand::Serve) return RunBookServer(options, out, err);
    // SQLite takes the book's name in UTF-8; Windows gives the command line
    // in the ANSI code page.
    const std::string path = ventrix::FlightBookPath(NameOnDisk(options.book));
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
                       std::FILE* out, std::FILE* err) {
    std::optional<FlightEntry> entry = ventrix::RawFlightEntry(
        std::string(received.begin(), received.end()), FlightSource::Download);
    if (!entry) return true;  // no position: the download already said so
    try {
        const std::string path = ventrix::FlightBookPath(NameOnDisk(bookOption));
        FlightBook book(path);
        warnOfJournal(book, path, err);
        const ventrix::AddResult result = book.Add(*entry);
        std::fprintf(out, "flight book: %s\n", AddedLine(result, FlightSource::Download).c_str());
        return true;
    } catch (const FlightBookError& error) {
        PrintError(err, std::string("not added to the flight book: ") + error.what());
        return false;
    }
}
