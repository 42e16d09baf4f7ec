#include "flightbook/FlightBook.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "flightbook/BookColumns.h"
#include "flightbook/BookSchema.h"
#include "flightbook/KmlFileName.h"
#include "flightbook/SiteRows.h"
#include "flightbook/TrackBlob.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PositionCount.h"

namespace ventrix {

namespace {

// The first 16 bytes of every SQLite database file.
constexpr char kSqliteMagic[] = "SQLite format 3";

// A file that is there is refused unless it starts as SQLite files do: never
// handed to SQLite, so nothing can write to it.
void refuseForeignFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return;  // not there: the book is made
    char head[sizeof kSqliteMagic] = {};
    file.read(head, sizeof head);
    if (file.gcount() == 0) return;  // empty: SQLite makes a book of it
    if (file.gcount() < static_cast<std::streamsize>(sizeof head) ||
        std::memcmp(head, kSqliteMagic, sizeof head) != 0) {
        throw FlightBookError(path +
                              " is not a flight book (not an SQLite database); left as it is");
    }
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string openBookFile(const std::string& path) {
    refuseForeignFile(path);
    if (!fileExists(path)) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        std::error_code error;
        if (!folder.empty()) std::filesystem::create_directories(folder, error);
        if (error) {
            throw FlightBookError("cannot make the folder " + folder.string() +
                                  " for the book: " + error.message());
        }
    }
    return path;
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

FlightCopy copyOf(const FlightEntry& entry) {
    return {
        0,          entry.source, entry.complete, entry.log.dateTime, PositionsAsWritten(entry.log),
        entry.bytes};
}

FlightRecord recordOf(const FlightEntry& entry) {
    FlightRecord record;
    FlightSummary& s = record.summary;
    s.source = entry.source;
    s.header = std::string(headerOf(entry.log));
    s.dateTime = entry.log.dateTime;
    s.complete = entry.complete;
    s.figures = ComputeFigures(entry.log);
    s.positionsLeftOut = entry.positionsLeftOut;
    record.bytes = entry.bytes;
    record.track = EncodeTrack(entry.log);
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

std::map<std::int64_t, std::string> siteNames(SqliteDatabase& db) {
    SqliteStatement rows(db, "SELECT id, name FROM site");
    std::map<std::int64_t, std::string> names;
    while (rows.Step()) names[rows.Integer(0)] = rows.Blob(1);
    return names;
}

FlightSummary named(FlightSummary flight, const std::map<std::int64_t, std::string>& sites) {
    if (flight.siteId) {
        if (auto site = sites.find(*flight.siteId); site != sites.end()) flight.site = site->second;
    }
    return flight;
}

const std::string kOldestFirst = std::string("ORDER BY ") + kFlightStartSql + ", id";

// A damaged file is refused before anything could write to it.
void refuseDamagedFile(SqliteDatabase& db, const std::string& path) {
    std::string verdict;
    try {
        SqliteStatement check(db, "PRAGMA quick_check");
        if (check.Step()) verdict = check.Blob(0);
    } catch (const FlightBookError& error) {
        const int code = error.sqliteCode();
        if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) {
            throw FlightBookError("cannot use the book " + path + ": " + error.what() +
                                  "; left as it is");
        }
        verdict = error.what();
    }
    if (verdict != "ok") {
        throw FlightBookError(path + " is damaged (" + verdict + "); left as it is");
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
        case FlightSource::Raw:
            break;
    }
    return "raw";
}

std::optional<FlightEntry> RawFlightEntry(std::string bytes, FlightSource source) {
    FlightEntry entry;
    entry.source = source;
    entry.complete = HoldsEndLine(bytes.data(), bytes.size());
    std::string copy = bytes;
    entry.log = DecodeFlightLog(copy.data(), copy.size());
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

FlightBook::FlightBook(const std::string& path) : db_(openBookFile(path), true) {
    refuseDamagedFile(db_, path);
    // With the WAL journal a commit is safe from a killed process without a
    // sync of its own; a power cut can lose the last commits, never the book.
    db_.Execute("PRAGMA synchronous = NORMAL");
    const std::int64_t version = userVersion(db_);
    if (version > BookSchemaVersion()) {
        throw FlightBookError(path + " was made by a newer Ventrix (book version " +
                              std::to_string(version) + "); left as it is");
    }
    if (version == BookSchemaVersion()) return;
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
                          stored.bytes});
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
            transaction.Commit();
            return {AddOutcome::Added, id, decision.reason};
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
    return {decision.outcome, decision.id, decision.reason};
}

std::vector<FlightSummary> FlightBook::List(const FlightFilter& filter) {
    const FilterSql where = FilterClause(filter, kFlightStartSql);
    SqliteStatement rows(db_,
                         selectFlights(FlightColumns::Summary, where.where + kOldestFirst).c_str());
    BindFilter(rows, where);
    std::vector<FlightSummary> flights;
    const std::map<std::int64_t, std::string> sites = siteNames(db_);
    while (rows.Step()) {
        flights.push_back(named(recordAt(rows, FlightColumns::Summary).summary, sites));
    }
    return flights;
}

std::optional<StoredFlight> FlightBook::Find(std::int64_t id) {
    SqliteStatement row(db_, selectFlights(FlightColumns::Stored, "WHERE id = ?1").c_str());
    row.Bind(1, id);
    if (!row.Step()) return std::nullopt;
    const FlightRecord record = recordAt(row, FlightColumns::Stored);
    return StoredFlight{named(record.summary, siteNames(db_)), logOf(record)};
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
    const FilterSql where = FilterClause(filter, kFlightStartSql);
    SqliteStatement rows(db_,
                         selectFlights(FlightColumns::Stored, where.where + kOldestFirst).c_str());
    BindFilter(rows, where);
    const std::map<std::int64_t, std::string> sites = siteNames(db_);
    std::vector<ReportFlight> flights;
    while (rows.Step()) {
        const FlightRecord record = recordAt(rows, FlightColumns::Stored);
        const FlightSummary s = named(record.summary, sites);
        flights.push_back({s.id, logOf(record), s.figures, s.complete, s.positionsLeftOut, s.site,
                           s.glider, s.airtimeSeconds, s.notes});
    }
    return flights;
}

}  // namespace ventrix
