// Every book command opens the book, does its one job and closes it again; a
// failure of the book (damaged, read-only, a full disk) ends that command with
// status 1 and leaves the book as the last finished command left it.

#include "tools/cli/BookCommand.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "flightbook/BookBackup.h"
#include "flightbook/BookFile.h"
#include "flightbook/BookJson.h"
#include "flightbook/BookLocation.h"
#include "flightbook/BookReport.h"
#include "flightbook/FlightBook.h"
#include "flightbook/FlightEditRead.h"
#include "flightbook/FlightIds.h"
#include "flightbook/TrackFileKind.h"
#include "flightlog/Igc.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PathText.h"
#include "flightlog/PositionCount.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/Utf8.h"
#include "flightlog/WholeFile.h"
#include "job/Protocol.h"
#include "tools/cli/BookCommandLine.h"
#include "tools/cli/BookFailure.h"
#include "tools/cli/BookText.h"
#include "tools/cli/DownloadCommand.h"
#include "tools/cli/OutputGuard.h"
#include "tools/serve/BookServer.h"
#include "tools/shared/BookEntries.h"
#include "tools/shared/OutputFolder.h"
#include "tools/shared/Print.h"
#include "tools/shared/RawCapture.h"

namespace ventrix {

namespace {

constexpr const char* kDefaultReportName = "flightbook.html";

// A path as printed, escaped where its bytes may be anything; on Windows a
// "\" is the separator, printed once, and no name holds a control character.
std::string shownPath(const std::string& path) {
    if (ventrix::kSystemPathStyle == ventrix::PathStyle::Windows) return ventrix::PathText(path);
    return EscapedText(path);
}

// The bytes of one file to add; else nothing, with the reason in why.
std::optional<std::string> bytesOf(const std::string& file, std::string& why) {
    RawCapture capture = LoadRawCapture(file, kLargestBookFile);
    if (capture.error != 0) {
        why = std::string("cannot read it: ") + std::strerror(capture.error);
        return std::nullopt;
    }
    if (capture.kind != FileKind::Regular) {
        why = "it is not a regular file";
        return std::nullopt;
    }
    std::string bytes(capture.bytes.begin(), capture.bytes.end());
    // The start of an IGC file would be a flight cut short without a word.
    if (capture.fileSize > bytes.size() && ventrix::LooksLikeIgc(bytes)) {
        why = "an IGC file larger than " + std::to_string(kLargestBookFile >> 20) + " MiB";
        return std::nullopt;
    }
    return bytes;
}

// A failure of the book stops the command; the files it did not reach are
// named in failure.stopped, so that each file still gets its line.
int runAdd(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err,
           BookFailure& failure) {
    int status = kExitOk;
    for (std::size_t at = 0; at < options.files.size(); ++at) {
        const std::string& file = options.files[at];
        std::string why;
        std::optional<std::string> bytes = bytesOf(file, why);
        if (!bytes) {
            PrintError(err, shownPath(file) + ": not added: " + why);
            status = kExitFailed;
            continue;
        }
        try {
            const AddedFile added =
                AddFileToBook(book, std::move(*bytes), file, shownPath(file), options.glider);
            for (const std::string& warning : added.warnings) PrintWarning(err, warning);
            if (!added.id) {
                PrintError(err, added.line);
                status = kExitFailed;
                continue;
            }
            std::fprintf(out, "%s\n", added.line.c_str());
            failure.added.push_back(shownPath(file));
        } catch (const FlightBookError&) {
            for (std::size_t left = at; left < options.files.size(); ++left) {
                failure.stopped.push_back(options.files[left]);
            }
            throw;
        }
    }
    return status;
}

ventrix::FlightFilter filterOf(const BookOptions& options) {
    return {options.year, options.from, options.to, options.site, options.glider};
}

// Written as the flights are read, so that a list of any size needs little memory.
int runList(FlightBook& book, const BookOptions& options, std::FILE* out) {
    if (!options.json) {
        ventrix::FlightListWriter writer;
        std::fputs(ventrix::FlightListWriter::Heading().c_str(), out);
        book.ForEachFlight(filterOf(options), [&](const ventrix::FlightSummary& flight) {
            std::fputs(writer.Row(flight).c_str(), out);
        });
        std::fputs(writer.End().c_str(), out);
        return kExitOk;
    }
    ventrix::JsonArrayWriter writer;
    book.ForEachFlight(filterOf(options), [&](const ventrix::FlightSummary& flight) {
        std::fputs(writer.Element(ventrix::FlightObject(flight)).c_str(), out);
    });
    std::fputs(writer.End().c_str(), out);
    return kExitOk;
}

std::optional<ventrix::StoredFlight> findFlight(FlightBook& book, std::int64_t id, std::FILE* err) {
    std::optional<ventrix::StoredFlight> flight = book.Find(id);
    if (!flight) PrintError(err, ventrix::NoFlightText(std::to_string(id)));
    return flight;
}

int runShow(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    std::optional<ventrix::StoredFlight> flight = findFlight(book, options.ids[0], err);
    if (!flight) return kExitFailed;
    if (options.json) {
        std::fprintf(out, "%s\n",
                     ventrix::JsonLine(ventrix::FlightObject(flight->summary)).c_str());
    } else {
        std::fputs(ventrix::FlightShowText(*flight).c_str(), out);
    }
    return kExitOk;
}

std::string pathIn(const std::string& folder, const std::string& name) {
    return ventrix::JoinPath(shownPath(folder), EscapedText(name));
}

int runExport(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err,
              BookFailure& failure) {
    if (!CheckOutputDirectory(options.outputDirectory, err)) return kExitFailed;
    std::vector<std::int64_t> ids = options.ids;
    if (options.all) {
        for (const ventrix::FlightSummary& flight : book.List(filterOf(options))) {
            ids.push_back(flight.id);
        }
    }
    WholeFileFolder folder(options.outputDirectory.empty() ? nullptr
                                                           : options.outputDirectory.c_str());
    int status = kExitOk;
    std::set<std::string> namesWritten;
    for (std::int64_t id : ids) {
        std::optional<ventrix::StoredFlight> flight = findFlight(book, id, err);
        if (!flight) {
            status = kExitFailed;
            continue;
        }
        std::string name = ExportName(flight->summary, options.format);
        // Two flights of the same header and minute: the later one is not
        // written over the earlier one's file, but beside it with its id.
        if (!namesWritten.insert(name).second) {
            name.insert(name.size() - options.format.size() - 1, "_" + std::to_string(id));
        }
        const std::string path = ventrix::JoinPath(options.outputDirectory, name);
        const std::string shown = pathIn(options.outputDirectory, name);
        if (const std::string refusal = CheckOutput(path, shown, failure.book); !refusal.empty()) {
            PrintError(err, refusal);
            status = kExitFailed;
            continue;
        }
        std::string why;
        const std::optional<std::string> document = ExportDocument(*flight, options.format, why);
        if (!document) {
            PrintError(err, "could not write " + shown + ": " + why);
            status = kExitFailed;
            continue;
        }
        WholeFileResult written = folder.Write(name, *document);
        if (written.status != WholeFileStatus::Written) {
            PrintError(err, "could not write " + shown + ": " + std::strerror(written.error));
            status = kExitFailed;
            continue;
        }
        ++failure.written;
        const int points = flight->log.pointCount;
        std::fprintf(out, "wrote %s (flight %lld, %d %s)\n", shown.c_str(),
                     static_cast<long long>(id), points, points == 1 ? "point" : "points");
    }
    return status;
}

int runRemove(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    const std::int64_t id = options.ids[0];
    if (!book.Remove(id)) {
        PrintError(err, ventrix::NoFlightText(std::to_string(id)));
        return kExitFailed;
    }
    std::fprintf(out, "removed flight %lld\n", static_cast<long long>(id));
    return kExitOk;
}

int runReport(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err,
              const std::string& bookPath) {
    const std::string path = options.output.empty() ? kDefaultReportName : options.output;
    if (const std::string refusal = CheckOutput(path, shownPath(path), bookPath);
        !refusal.empty()) {
        PrintError(err, refusal);
        return kExitFailed;
    }
    ventrix::BookReport report = ventrix::MakeBookReport(book, filterOf(options));
    const WholeFileResult written = WriteWholeFileFrom(path, report.pieces);
    if (written.status != WholeFileStatus::Written) {
        PrintError(err, "could not write " + shownPath(path) + ": " + std::strerror(written.error));
        return kExitFailed;
    }
    std::fprintf(out, "wrote %s (%zu %s)\n", shownPath(path).c_str(), report.flights,
                 report.flights == 1 ? "flight" : "flights");
    return kExitOk;
}

int runCheck(FlightBook& book, std::FILE* out) {
    const std::string answer = book.IntegrityCheck();
    std::fprintf(out, "%s\n", answer.c_str());
    return answer == "ok" ? kExitOk : kExitFailed;
}

ventrix::FlightEdit editOf(const BookOptions& options) {
    // The options were read by the same rules: the edit is there.
    return *ReadFlightEdit(
                {options.site, options.glider, options.notes, options.airtime, options.start})
                .edit;
}

int runEdit(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    const ventrix::EditResult result = book.Edit(options.ids, editOf(options));
    if (result.refusal != ventrix::Refusal::None) {
        PrintError(err, EditRefusalText(result.why));
        return kExitFailed;
    }
    if (options.json) {
        std::fputs(ventrix::JsonArrayOf(result.edited, ventrix::FlightObject).c_str(), out);
        return kExitOk;
    }
    for (const ventrix::FlightSummary& flight : result.edited) {
        std::fprintf(out, "edited flight %lld\n", static_cast<long long>(flight.id));
    }
    return kExitOk;
}

int runSites(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const std::vector<ventrix::SiteSummary> sites = book.Sites();
    if (!options.json) {
        std::fputs(ventrix::SiteListText(sites).c_str(), out);
        return kExitOk;
    }
    std::fputs(ventrix::JsonArrayOf(sites, ventrix::SiteObject).c_str(), out);
    return kExitOk;
}

int runSite(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err) {
    const ventrix::RenameResult renamed = book.RenameSite(options.words[0], options.words[1]);
    if (!renamed.site) {
        PrintError(err, renamed.why + "; no site was renamed");
        return kExitFailed;
    }
    std::fprintf(out, "renamed site %lld to %s\n", static_cast<long long>(renamed.site->id),
                 NameText(renamed.site->name).c_str());
    return kExitOk;
}

int runGliders(FlightBook& book, const BookOptions& options, std::FILE* out) {
    const std::vector<ventrix::GliderSummary> gliders = book.Gliders();
    if (!options.json) {
        std::fputs(ventrix::GliderListText(gliders).c_str(), out);
        return kExitOk;
    }
    std::fputs(ventrix::JsonArrayOf(gliders, ventrix::GliderObject).c_str(), out);
    return kExitOk;
}

int runStats(FlightBook& book, const BookOptions& options, std::FILE* out) {
    // The command line took only a word StatsByOf knows.
    const ventrix::StatsBy by = ventrix::StatsByOf(options.by).value_or(ventrix::StatsBy::Year);
    const std::vector<ventrix::StatsRow> rows = book.Stats(by, filterOf(options));
    if (!options.json) {
        std::fputs(ventrix::StatsText(rows, options.by).c_str(), out);
        return kExitOk;
    }
    std::fputs(
        ventrix::JsonArrayOf(
            rows, [by](const ventrix::StatsRow& row) { return ventrix::StatsObject(row, by); })
            .c_str(),
        out);
    return kExitOk;
}

std::string flightsText(int flights) {
    return std::to_string(flights) + (flights == 1 ? " flight" : " flights");
}

int runBackup(const std::string& path, const BookOptions& options, std::FILE* out, std::FILE* err) {
    const std::string& file = options.files[0];
    if (const std::string refusal = CheckOutput(file, shownPath(file), path); !refusal.empty()) {
        PrintError(err, refusal);
        return kExitFailed;
    }
    const ventrix::BackupResult copy = ventrix::BackupFlightBook(path, options.files[0]);
    std::fprintf(out, "wrote %s (%s)\n", shownPath(copy.file).c_str(),
                 flightsText(copy.flights).c_str());
    return kExitOk;
}

int runRestore(const std::string& path, const BookOptions& options, std::FILE* out) {
    const ventrix::RestoreResult restored = ventrix::RestoreFlightBook(path, options.files[0]);
    std::fprintf(out, "restored the book from %s (%s); the book it replaced is kept as %s\n",
                 shownPath(options.files[0]).c_str(), flightsText(restored.flights).c_str(),
                 shownPath(restored.kept).c_str());
    return kExitOk;
}

int runOn(FlightBook& book, const BookOptions& options, std::FILE* out, std::FILE* err,
          BookFailure& failure) {
    switch (options.command) {
        case BookCommand::Add:
            return runAdd(book, options, out, err, failure);
        case BookCommand::List:
            return runList(book, options, out);
        case BookCommand::Show:
            return runShow(book, options, out, err);
        case BookCommand::Export:
            return runExport(book, options, out, err, failure);
        case BookCommand::Remove:
            return runRemove(book, options, out, err);
        case BookCommand::Report:
            return runReport(book, options, out, err, failure.book);
        case BookCommand::Check:
            return runCheck(book, out);
        case BookCommand::Serve:
            break;  // opens the book itself; see run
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

ventrix::BookAccess accessOf(BookCommand command) {
    const bool changes = command == BookCommand::Add || command == BookCommand::Remove ||
                         command == BookCommand::Edit || command == BookCommand::Site;
    return changes ? ventrix::BookAccess::Write : ventrix::BookAccess::Read;
}

// The sentence for a failure of the book once it was open: damage found on
// the way is said as the integrity check finds it.
std::string failureText(FlightBook& book, const FlightBookError& error, BookFailure& failure) {
    if (!ventrix::IsDamageCode(error.sqliteCode())) return BookFailureText(failure);
    std::string verdict;
    try {
        verdict = book.IntegrityCheck();
    } catch (const FlightBookError& check) {
        verdict = check.what();
    }
    if (verdict == "ok") verdict = error.what();
    return ventrix::DamagedBookText(failure.book, verdict.substr(0, verdict.find('\n')));
}

// Each file a failure of the book stopped gets its line.
void tellNotAdded(std::FILE* err, const std::vector<std::string>& files,
                  const FlightBookError& error) {
    const std::string reason = NotAddedReason(error.sqliteCode(), error.what());
    for (const std::string& file : files) {
        PrintError(err, shownPath(file) + ": not added: " + reason);
    }
}

// What failed in the book once it was open is said with its path, and what
// the command had done by then; each file the failure stopped gets its line.
int run(const BookOptions& options, std::FILE* out, std::FILE* err) {
    // The server keeps one connection of its own for as long as it serves.
    if (options.command == BookCommand::Serve) {
        return RunBookServer({options.book, options.port, options.open}, out, err);
    }
    BookFailure failure;
    failure.command = options.command;
    failure.book = ventrix::FlightBookPath(options.book);
    // Backup and restore work on the book's file, not on an open book.
    if (options.command == BookCommand::Backup) return runBackup(failure.book, options, out, err);
    if (options.command == BookCommand::Restore) return runRestore(failure.book, options, out);
    if (!options.ids.empty()) failure.id = options.ids[0];
    std::optional<FlightBook> book;
    try {
        book.emplace(failure.book, accessOf(options.command));
    } catch (const FlightBookError& error) {
        PrintError(err, error.what());
        // A path refused as no book is said once; a disk or a lock that failed
        // the opening stops each file.
        const bool sqliteFailed = error.sqliteCode() != 0;
        if (options.command == BookCommand::Add && sqliteFailed) {
            tellNotAdded(err, options.files, error);
        }
        return kExitFailed;
    }
    warnOfJournal(*book, failure.book, err);
    try {
        return runOn(*book, options, out, err, failure);
    } catch (const FlightBookError& error) {
        failure.what = error.what();
        PrintError(err, failureText(*book, error, failure));
        tellNotAdded(err, failure.stopped, error);
        return kExitFailed;
    }
}

}  // namespace

int RunBookCommandLine(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    const BookCommandLine commandLine = ParseBookCommandLine(args);
    switch (commandLine.action) {
        case CliAction::Help:
            std::fputs(BookUsageText(commandLine.command), out);
            return kExitOk;
        case CliAction::BadUsage:
            PrintUsageError(err, BookProgramName(commandLine.command), commandLine.error);
            return kExitBadUsage;
        case CliAction::Version:
        case CliAction::Run:
            break;
    }
    try {
        return run(commandLine.options, out, err);
    } catch (const FlightBookError& error) {
        PrintError(err, error.what());
        return kExitFailed;
    }
}

}  // namespace ventrix
