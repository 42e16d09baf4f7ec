#include "flightbook/FlightBook.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "flightbook/BookColumns.h"
#include "flightbook/BookFile.h"
#include "flightbook/BookSchema.h"
#include "flightbook/FixBlob.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/KmlFileName.h"
#include "flightbook/SiteRows.h"
#include "flightbook/TrackBlob.h"
#include "flightlog/Igc.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PathText.h"
#include "flightlog/PositionCount.h"
#include "flightlog/WholeFile.h"

namespace ventrix {

namespace {

// Folders made for a new book, deepest first, so that a failure can take them away again.
std::vector<std::filesystem::path> makeFolders(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> made;
    std::error_code error;
    if (folder.empty()) return made;
    for (auto at = folder; !at.empty() && !std::filesystem::exists(at, error);
         at = at.parent_path()) {
        made.push_back(at);
        if (at == at.parent_path()) break;
    }
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw FlightBookError("cannot make the folder " + Utf8OfPath(folder) +
                              " for the book: " + error.message());
    }
    // The pilot's flights are the pilot's to read: the folders made for the
    // book are open to their user alone.
    for (const auto& madeFolder : made) {
        std::filesystem::permissions(madeFolder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    return made;
}

void removeFolders(const std::vector<std::filesystem::path>& folders) {
    std::error_code error;
    for (const auto& folder : folders) std::filesystem::remove(folder, error);
}

// A new book is made as an empty file first, so that a path SQLite cannot
// open leaves no folder behind.
void makeBookFile(const std::string& path) {
    const auto made = makeFolders(PathFromUtf8(path).parent_path());
    try {
        SqliteDatabase empty(path, true);
    } catch (const FlightBookError&) {
        removeFolders(made);
        throw;
    }
    // SQLite gives the files it keeps beside the book (-wal, -shm) the book's
    // own mode.
    std::error_code error;
    std::filesystem::permissions(
        PathFromUtf8(path),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, error);
}

}  // namespace

// How the book is opened, decided before SQLite is handed the file.
struct BookOpening {
    bool unchanging = false;  // read only, without files beside it
};

namespace {

BookOpening openBookFile(const std::string& path, BookAccess access) {
    const BookFileFacts facts = ExamineBookFile(path);
    if (const std::string refusal = BookFileRefusal(path, facts); !refusal.empty()) {
        throw FlightBookError(refusal);
    }
    if (facts.kind == BookFileKind::Missing) {
        makeBookFile(path);
        return {};
    }
    // SQLite's WAL needs its -shm file beside the book, which such a folder
    // cannot take.
    const std::string folder = Utf8OfPath(PathFromUtf8(path).parent_path());
    std::error_code error;
    const bool unchanging = access == BookAccess::Read && ProbeFolderForWriting(folder) != 0 &&
                            !std::filesystem::exists(PathFromUtf8(path + "-wal"), error);
    return {unchanging};
}

std::int32_t int32Of(const SqliteStatement& row, int column) {
    return static_cast<std::int32_t>(row.Integer(column));
}

std::string_view headerOf(const FlightLog& log) {
    return {log.headerText, ::strnlen(log.headerText, kMaxHeaderTextLength)};
}

// The log of a stored flight: its header, start and positions as decoded at add.
FlightLog logOf(const FlightRecord& flight) {
    FlightLog log;
    const FlightSummary& s = flight.summary;
    std::memcpy(log.headerText, s.header.data(), std::min(s.header.size(), kMaxHeaderTextLength));
    log.dateTime = s.dateTime;
    if (!DecodeTrack(flight.track, log)) {
        throw FlightBookError("the positions of flight " + std::to_string(s.id) + " are damaged");
    }
    return log;
}

std::vector<TimedFix> fixesOf(const FlightRecord& flight) {
    DecodedFixes decoded = DecodeFixes(flight.fixes);
    if (!decoded.error.empty()) {
        throw FlightBookError("the fixes of flight " + std::to_string(flight.summary.id) +
                              " are damaged: " + decoded.error);
    }
    return std::move(decoded.fixes);
}

FlightCopy copyOf(const FlightEntry& entry) {
    return {0,
            entry.source,
            entry.complete,
            entry.log.dateTime,
            PositionsAsWritten(entry.log),
            entry.bytes,
            entry.fixes};
}

FlightRecord recordOf(const FlightEntry& entry) {
    FlightRecord record;
    FlightSummary& s = record.summary;
    s.source = entry.source;
    s.header = std::string(headerOf(entry.log));
    s.dateTime = entry.log.dateTime;
    s.complete = entry.complete;
    s.figures = entry.fixFigures ? *entry.fixFigures : ComputeFigures(entry.log);
    s.positionsLeftOut = entry.positionsLeftOut;
    s.timed = entry.timed;
    record.bytes = entry.bytes;
    record.track = EncodeTrack(entry.log);
    record.fixes = entry.fixes;
    return record;
}

// One row of "SELECT id, <set's columns>".
FlightRecord recordAt(const SqliteStatement& row, FlightColumns set) {
    FlightRecord record;
    record.summary.id = row.Integer(0);
    ReadFlightColumns(row, 1, set, record);
    return record;
}

std::string selectFlights(FlightColumns set, const std::string& rest) {
    return "SELECT id, " + FlightColumnList(set) + " FROM flight " + rest;
}

// The flights of the other kind of instrument than the one just added
// (record, as id) that started within kOtherInstrumentMinutes of it.
std::optional<NearbyFlight> otherInstrument(SqliteDatabase& db, std::int64_t id,
                                            const FlightRecord& record) {
    const FlightSummary& s = record.summary;
    const std::int64_t start = MinutesSinceEpoch(s.dateTime);
    SqliteStatement rows(db,
                         (std::string("SELECT id, source, launch_lon, launch_lat, year, "
                                      "month, day, hour, minute, start_utc FROM flight WHERE ") +
                          kFlightStartSql + " BETWEEN ?1 AND ?2 AND id <> ?3")
                             .c_str());
    const std::string from = StartTextOfMinutes(start - kOtherInstrumentMinutes);
    const std::string to = StartTextOfMinutes(start + kOtherInstrumentMinutes);
    rows.Bind(1, std::string_view(from)).Bind(2, std::string_view(to)).Bind(3, id);
    std::vector<LaunchFacts> others;
    while (rows.Step()) {
        const LogDateTime logged{int32Of(rows, 8), int32Of(rows, 7), int32Of(rows, 4),
                                 int32Of(rows, 5), int32Of(rows, 6)};
        std::optional<std::string> corrected;
        if (!rows.IsNull(9)) corrected = rows.Blob(9);
        others.push_back({rows.Integer(0),
                          rows.Blob(1) == "igc",
                          MinutesSinceEpoch(ShownStart(corrected, logged)),
                          {rows.Real(2), rows.Real(3), 0}});
    }
    return OtherInstrumentFlight({id, s.timed.has_value(), start, s.figures.launch}, others);
}

std::map<std::int64_t, std::string> siteNames(SqliteDatabase& db) {
    SqliteStatement rows(db, "SELECT id, name FROM site");
    std::map<std::int64_t, std::string> names;
    while (rows.Step()) names[rows.Integer(0)] = rows.Blob(1);
    return names;
}

std::map<std::int64_t, TrackPoint> sitePositions(SqliteDatabase& db) {
    SqliteStatement rows(db, "SELECT id, lon, lat FROM site");
    std::map<std::int64_t, TrackPoint> positions;
    while (rows.Step()) positions[rows.Integer(0)] = {rows.Real(1), rows.Real(2), 0};
    return positions;
}

FlightSummary named(FlightSummary flight, const std::map<std::int64_t, std::string>& sites) {
    if (flight.siteId) {
        if (auto site = sites.find(*flight.siteId); site != sites.end()) flight.site = site->second;
    }
    return flight;
}

const std::string kOldestFirst = std::string("ORDER BY ") + kFlightStartSql + ", id";

// Only the book's own schema, at its version, is used: read before anything is written.
void refuseForeignBook(SqliteDatabase& db, const std::string& path) {
    std::int64_t version = 0;
    BookSchema schema = BookSchema::Foreign;
    try {
        schema = CheckBookSchema(db, version);
    } catch (const FlightBookError& error) {
        if (IsDamageCode(error.sqliteCode()))
            throw FlightBookError(DamagedBookText(path, error.what()));
        throw FlightBookError(
            "cannot use the book " + path + ": " + error.what() + "; left as it is",
            error.sqliteCode());
    }
    if (schema == BookSchema::Newer) {
        throw FlightBookError(path + " was made by a newer Ventrix (book version " +
                              std::to_string(version) + "); left as it is");
    }
    if (schema == BookSchema::Foreign) {
        throw FlightBookError(path +
                              " is not a flight book (another SQLite database); left as it is");
    }
}

std::int64_t userVersion(SqliteDatabase& db) {
    SqliteStatement version(db, "PRAGMA user_version");
    version.Step();
    return version.Integer(0);
}

}  // namespace

const char* FlightSourceName(FlightSource source) {
    switch (source) {
        case FlightSource::Download:
            return "download";
        case FlightSource::Kml:
            return "kml";
        case FlightSource::Igc:
            return "igc";
        case FlightSource::Raw:
            break;
    }
    return "raw";
}

std::optional<FlightEntry> RawFlightEntry(std::string bytes, FlightSource source) {
    FlightEntry entry;
    entry.source = source;
    entry.complete = HoldsEndLine(bytes.data(), bytes.size());
    entry.log = DecodeFlightLog(bytes);
    if (entry.log.pointCount < 1) return std::nullopt;
    entry.positionsLeftOut = PositionsLeftOut(bytes);
    entry.bytes = std::move(bytes);
    return entry;
}

KmlFlightEntry KmlFileEntry(std::string bytes, const std::string& fileName) {
    std::optional<FlightLog> log = ReadKmlTrack(bytes, {});
    if (!log) return {std::nullopt, "a KML file that Ventrix did not write (its layout differs)"};
    FlightEntry entry;
    entry.source = FlightSource::Kml;
    entry.log = *log;
    const std::string header = HeaderOfKmlFile(fileName, log->dateTime);
    std::memcpy(entry.log.headerText, header.data(), std::min(header.size(), kMaxHeaderTextLength));
    entry.bytes = std::move(bytes);
    return {std::move(entry), {}};
}

IgcFlightEntry IgcFileEntry(std::string bytes) {
    IgcReadResult read = ReadIgc(bytes);
    IgcFlightEntry made;
    for (const IgcWarning& warning : read.warnings) made.warnings.push_back(warning.text);
    if (read.status != IgcReadStatus::Read) {
        made.error = read.status == IgcReadStatus::NoFixes ? "an IGC file of no fix"
                                                           : "an IGC file without its A record";
        return made;
    }
    const std::vector<TimedFix>& fixes = read.file.fixes;
    FlightEntry entry;
    entry.source = FlightSource::Igc;
    entry.log = SimplifiedLog(fixes);
    entry.fixFigures = ComputeFixFigures(fixes, entry.log.pointCount);
    entry.timed = SummaryOfTimed(ComputeTimedFigures(fixes), fixes.size());
    entry.fixes = EncodeFixes(fixes);
    if (!read.file.gliderType.empty()) entry.glider = read.file.gliderType;
    entry.bytes = std::move(bytes);
    made.entry = std::move(entry);
    return made;
}

FlightBook::FlightBook(const std::string& path, BookAccess access)
    : FlightBook(path, openBookFile(path, access)) {}

FlightBook::FlightBook(const std::string& path, const BookOpening& opening)
    : db_(path, false, opening.unchanging) {
    refuseForeignBook(db_, path);
    if (opening.unchanging) return;
    // With the WAL journal a commit is safe from a killed process without a
    // sync of its own; a power cut can lose the last commits, never the book.
    db_.Execute("PRAGMA synchronous = NORMAL");
    if (userVersion(db_) == BookSchemaVersion()) return;
    journalMode_ = db_.UseWalJournal();
    SqliteTransaction migration(db_);
    // Read again under the lock: another process may have made the book meanwhile.
    for (auto step = userVersion(db_); step < BookSchemaVersion(); ++step) {
        RunSchemaStep(db_, static_cast<int>(step));
    }
    db_.Execute(("PRAGMA user_version = " + std::to_string(BookSchemaVersion())).c_str());
    migration.Commit();
}

AddResult FlightBook::Add(const FlightEntry& entry) {
    SqliteTransaction transaction(db_);
    const LogDateTime& t = entry.log.dateTime;
    SqliteStatement same(db_, selectFlights(FlightColumns::Stored,
                                            "WHERE year = ?1 AND month = ?2 AND day = ?3 AND "
                                            "hour = ?4 AND minute = ?5 ORDER BY id")
                                  .c_str());
    same.Bind(1, std::int64_t{t.year})
        .Bind(2, std::int64_t{t.month})
        .Bind(3, std::int64_t{t.day})
        .Bind(4, std::int64_t{t.hour})
        .Bind(5, std::int64_t{t.minute});
    std::vector<FlightCopy> copies;
    while (same.Step()) {
        const FlightRecord stored = recordAt(same, FlightColumns::Stored);
        const FlightSummary& s = stored.summary;
        copies.push_back({s.id, s.source, s.complete, s.dateTime, PositionsAsWritten(logOf(stored)),
                          stored.bytes, stored.fixes});
    }
    const AddDecision decision = DecideAdd(copyOf(entry), copies);
    switch (decision.outcome) {
        case AddOutcome::Added: {
            FlightRecord record = recordOf(entry);
            record.summary.siteId = SiteForLaunch(db_, record.summary.figures.launch);
            record.summary.glider = entry.glider;
            SqliteStatement insert(db_, InsertFlightSql().c_str());
            BindFlightColumns(insert, record);
            insert.Run();
            const std::int64_t id = db_.LastInsertId();
            std::optional<NearbyFlight> other = otherInstrument(db_, id, record);
            transaction.Commit();
            return {AddOutcome::Added, id, decision.reason, other};
        }
        case AddOutcome::Updated: {
            SqliteStatement update(db_, UpdateFlightSql().c_str());
            BindLogColumns(update, recordOf(entry));
            update.Bind(LogColumnCount() + 1, decision.id).Run();
            transaction.Commit();
            break;
        }
        case AddOutcome::AlreadyThere:
        case AddOutcome::FullerCopyThere:
            break;
    }
    return {decision.outcome, decision.id, decision.reason, std::nullopt};
}

std::vector<FlightSummary> FlightBook::List(const FlightFilter& filter) {
    std::vector<FlightSummary> flights;
    ForEachFlight(filter,
                  [&flights](FlightSummary flight) { flights.push_back(std::move(flight)); });
    return flights;
}

void FlightBook::ForEachFlight(const FlightFilter& filter,
                               const std::function<void(FlightSummary)>& take) {
    const FilterSql where = FilterClause(filter, kFlightStartSql);
    SqliteStatement rows(db_,
                         selectFlights(FlightColumns::Summary, where.where + kOldestFirst).c_str());
    BindFilter(rows, where);
    const std::map<std::int64_t, std::string> sites = siteNames(db_);
    while (rows.Step())
        take(named(std::move(recordAt(rows, FlightColumns::Summary).summary), sites));
}

std::optional<StoredFlight> FlightBook::Find(std::int64_t id) {
    SqliteStatement row(db_, selectFlights(FlightColumns::Stored, "WHERE id = ?1").c_str());
    row.Bind(1, id);
    if (!row.Step()) return std::nullopt;
    const FlightRecord record = recordAt(row, FlightColumns::Stored);
    StoredFlight flight{named(record.summary, siteNames(db_)), logOf(record), record.bytes, {}};
    if (record.summary.timed) flight.fixes = fixesOf(record);
    return flight;
}

bool FlightBook::Remove(std::int64_t id) {
    SqliteTransaction transaction(db_);
    SqliteStatement remove(db_, "DELETE FROM flight WHERE id = ?1");
    remove.Bind(1, id).Run();
    const bool removed = db_.Changes() > 0;
    transaction.Commit();
    return removed;
}

std::vector<ReportFlight> FlightBook::LoadReportFlights(const FlightFilter& filter) {
    ReportFlightReader reader(*this, filter);
    std::vector<ReportFlight> flights;
    for (ReportFlight flight; reader.Next(flight);) flights.push_back(flight);
    return flights;
}

ReportFlightReader::ReportFlightReader(FlightBook& book, const FlightFilter& filter)
    : rows_(book.db_, selectFlights(FlightColumns::Stored,
                                    FilterClause(filter, kFlightStartSql).where + kOldestFirst)
                          .c_str()),
      sites_(siteNames(book.db_)),
      sitePositions_(sitePositions(book.db_)) {
    BindFilter(rows_, FilterClause(filter, kFlightStartSql));
}

bool ReportFlightReader::Next(ReportFlight& flight) {
    if (!rows_.Step()) return false;
    const FlightRecord record = recordAt(rows_, FlightColumns::Stored);
    const FlightSummary s = named(record.summary, sites_);
    flight = {};
    flight.id = s.id;
    flight.log = logOf(record);
    flight.figures = s.figures;
    flight.complete = s.complete;
    flight.positionsLeftOut = s.positionsLeftOut;
    flight.site = s.site;
    if (s.siteId) {
        if (auto at = sitePositions_.find(*s.siteId); at != sitePositions_.end()) {
            flight.siteLongitude = at->second.longitude;
            flight.siteLatitude = at->second.latitude;
        }
    }
    flight.correctedStart = s.correctedStart;
    flight.glider = s.glider;
    flight.airtimeSeconds = CountedAirtime(s.airtimeSeconds, s.timed);
    flight.notes = s.notes;
    return true;
}

std::string FlightBook::IntegrityCheck() {
    std::string answer;
    try {
        SqliteStatement check(db_, "PRAGMA integrity_check");
        while (check.Step()) answer += (answer.empty() ? "" : "\n") + check.Blob(0);
    } catch (const FlightBookError& error) {
        // Damage that stops the check is its answer too.
        if (!IsDamageCode(error.sqliteCode())) throw;
        answer += (answer.empty() ? "" : "\n") + std::string(error.what());
    }
    return answer;
}

}  // namespace ventrix
