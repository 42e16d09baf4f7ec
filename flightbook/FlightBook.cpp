#include "flightbook/FlightBook.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "flightbook/BookFile.h"
#include "flightlog/KmlRead.h"
#include "flightlog/WholeFile.h"

namespace ventrix {

namespace {

// The schema, one step per version from the first: step N brings a book of
// user_version N to N + 1. A step, once released, is never changed. Degrees
// and distances can be NaN (a point line "nan"), which SQLite keeps as NULL.
constexpr const char* kSchemaSteps[] = {
    // 0 -> 1: the flights, their identity and their figures.
    "CREATE TABLE flight ("
    "  id INTEGER PRIMARY KEY,"
    "  source TEXT NOT NULL CHECK (source IN ('raw', 'download', 'kml')),"
    "  header BLOB NOT NULL,"
    "  year INTEGER NOT NULL, month INTEGER NOT NULL, day INTEGER NOT NULL,"
    "  hour INTEGER NOT NULL, minute INTEGER NOT NULL,"
    "  complete INTEGER CHECK (complete IN (0, 1)),"
    "  bytes BLOB NOT NULL,"
    "  points INTEGER NOT NULL CHECK (points BETWEEN 1 AND 100),"
    "  track_m REAL, straight_m REAL,"
    "  max_alt_m INTEGER NOT NULL, min_alt_m INTEGER NOT NULL, gain_m INTEGER NOT NULL,"
    "  launch_lon REAL, launch_lat REAL, launch_alt INTEGER NOT NULL,"
    "  land_lon REAL, land_lat REAL, land_alt INTEGER NOT NULL,"
    "  high_lon REAL, high_lat REAL, high_alt INTEGER NOT NULL,"
    "  added TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')));"
    "CREATE INDEX flight_identity ON flight (header, year, month, day, hour, minute,"
    "  launch_lon, launch_lat, launch_alt);"
    "CREATE INDEX flight_start ON flight (year, month, day, hour, minute, id);",
};
constexpr int kSchemaVersion = static_cast<int>(std::size(kSchemaSteps));

constexpr const char* kSummaryColumns =
    "id, source, header, year, month, day, hour, minute, complete, points, track_m, "
    "straight_m, max_alt_m, min_alt_m, gain_m, launch_lon, launch_lat, launch_alt, land_lon, "
    "land_lat, land_alt, high_lon, high_lat, high_alt";

FlightSource sourceNamed(const std::string& name) {
    if (name == "download") return FlightSource::Download;
    if (name == "kml") return FlightSource::Kml;
    return FlightSource::Raw;
}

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
        throw FlightBookError("cannot make the folder " + folder.string() +
                              " for the book: " + error.message());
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
    const auto made = makeFolders(std::filesystem::path(path).parent_path());
    try {
        SqliteDatabase empty(path, true);
    } catch (const FlightBookError&) {
        removeFolders(made);
        throw;
    }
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
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::error_code error;
    const bool unchanging = access == BookAccess::Read && ProbeFolderForWriting(folder) != 0 &&
                            !std::filesystem::exists(path + "-wal", error);
    return {unchanging};
}

TrackPoint pointAt(const SqliteStatement& row, int column) {
    return {row.Real(column), row.Real(column + 1),
            static_cast<std::int32_t>(row.Integer(column + 2))};
}

FlightSummary summaryOf(const SqliteStatement& row) {
    FlightSummary s;
    s.id = row.Integer(0);
    s.source = sourceNamed(row.Blob(1));
    s.header = row.Blob(2);
    s.dateTime.year = static_cast<std::int32_t>(row.Integer(3));
    s.dateTime.month = static_cast<std::int32_t>(row.Integer(4));
    s.dateTime.day = static_cast<std::int32_t>(row.Integer(5));
    s.dateTime.hour = static_cast<std::int32_t>(row.Integer(6));
    s.dateTime.minute = static_cast<std::int32_t>(row.Integer(7));
    if (auto complete = row.OptionalInteger(8)) s.complete = *complete != 0;
    FlightFigures& f = s.figures;
    f.points = static_cast<int>(row.Integer(9));
    f.trackMetres = row.Real(10);
    f.straightMetres = row.Real(11);
    f.maxAltitude = static_cast<std::int32_t>(row.Integer(12));
    f.minAltitude = static_cast<std::int32_t>(row.Integer(13));
    f.gainMetres = row.Integer(14);
    f.launch = pointAt(row, 15);
    f.land = pointAt(row, 18);
    f.high = pointAt(row, 21);
    return s;
}

std::string_view headerOf(const FlightLog& log) {
    return {log.headerText, ::strnlen(log.headerText, kMaxHeaderTextLength)};
}

// The log stored bytes decode to, by the decoder or the KML reader.
FlightLog decodeStored(FlightSource source, const std::string& bytes, const std::string& header) {
    if (source == FlightSource::Kml) {
        if (auto log = ReadKmlTrack(bytes, header)) return *log;
        throw FlightBookError("a stored KML flight no longer reads back");
    }
    std::string copy = bytes;  // the decoder writes into its buffer
    return DecodeFlightLog(copy.data(), copy.size());
}

// Degrees as the book compares them: a NaN (a point line "nan") is the same as another.
bool sameDegrees(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// True when the first points of longer are the points of shorter.
bool startsWith(const FlightLog& longer, const FlightLog& shorter) {
    if (shorter.pointCount > longer.pointCount) return false;
    for (int i = 0; i < shorter.pointCount; ++i) {
        const TrackPoint& a = longer.points[i];
        const TrackPoint& b = shorter.points[i];
        if (!sameDegrees(a.longitude, b.longitude) || !sameDegrees(a.latitude, b.latitude) ||
            a.altitude != b.altitude) {
            return false;
        }
    }
    return true;
}

// Only the book's own schema, at its version, is used: read before anything is written.
void refuseForeignBook(SqliteDatabase& db, const std::string& path) {
    std::int64_t version = 0;
    BookSchema schema = BookSchema::Foreign;
    try {
        schema = CheckBookSchema(db, kSchemaSteps, version);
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

struct StoredCopy {
    std::int64_t id = 0;
    std::string bytes;
    std::optional<bool> complete;
    FlightLog log;
};

// The entry's figures and identity as parameters 1 to 24 of an insert or update.
void bindFlight(SqliteStatement& s, const FlightEntry& entry, const FlightFigures& f) {
    const LogDateTime& t = entry.log.dateTime;
    s.Bind(1, std::string_view(FlightSourceName(entry.source)))
        .BindBlob(2, headerOf(entry.log))
        .Bind(3, std::int64_t{t.year})
        .Bind(4, std::int64_t{t.month})
        .Bind(5, std::int64_t{t.day})
        .Bind(6, std::int64_t{t.hour})
        .Bind(7, std::int64_t{t.minute})
        .BindBlob(9, entry.bytes)
        .Bind(10, std::int64_t{f.points})
        .Bind(11, f.trackMetres)
        .Bind(12, f.straightMetres)
        .Bind(13, std::int64_t{f.maxAltitude})
        .Bind(14, std::int64_t{f.minAltitude})
        .Bind(15, f.gainMetres);
    if (entry.complete) {
        s.Bind(8, std::int64_t{*entry.complete ? 1 : 0});
    } else {
        s.BindNull(8);
    }
    int column = 16;
    for (const TrackPoint* p : {&f.launch, &f.land, &f.high}) {
        s.Bind(column, p->longitude).Bind(column + 1, p->latitude);
        s.Bind(column + 2, std::int64_t{p->altitude});
        column += 3;
    }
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
    entry.bytes = std::move(bytes);
    return entry;
}

KmlFlightEntry KmlFileEntry(std::string bytes, const std::string& fileName) {
    std::string stem = std::filesystem::path(fileName).filename().string();
    if (stem.ends_with(".kml")) stem.resize(stem.size() - 4);
    std::optional<FlightLog> log = ReadKmlTrack(bytes, stem);
    if (!log) return {std::nullopt, "a KML file that Ventrix did not write (its layout differs)"};
    FlightEntry entry;
    entry.source = FlightSource::Kml;
    entry.log = *log;
    entry.bytes = std::move(bytes);
    return {std::move(entry), {}};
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
    if (userVersion(db_) == kSchemaVersion) return;
    db_.UseWalJournal();
    SqliteTransaction migration(db_);
    // Read again under the lock: another process may have made the book meanwhile.
    for (auto step = userVersion(db_); step < kSchemaVersion; ++step) {
        db_.Execute(kSchemaSteps[step]);
    }
    db_.Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
    migration.Commit();
}

AddResult FlightBook::Add(const FlightEntry& entry) {
    SqliteTransaction transaction(db_);
    const LogDateTime& t = entry.log.dateTime;
    const TrackPoint& first = entry.log.points[0];
    SqliteStatement same(
        db_,
        "SELECT id, source, header, bytes, complete FROM flight WHERE header = ?1 "
        "AND year = ?2 AND month = ?3 AND day = ?4 AND hour = ?5 AND minute = ?6 "
        "AND launch_lon IS ?7 AND launch_lat IS ?8 AND launch_alt = ?9 ORDER BY id");
    same.BindBlob(1, headerOf(entry.log))
        .Bind(2, std::int64_t{t.year})
        .Bind(3, std::int64_t{t.month})
        .Bind(4, std::int64_t{t.day})
        .Bind(5, std::int64_t{t.hour})
        .Bind(6, std::int64_t{t.minute})
        .Bind(7, first.longitude)
        .Bind(8, first.latitude)
        .Bind(9, std::int64_t{first.altitude});
    std::vector<StoredCopy> copies;
    while (same.Step()) {
        StoredCopy copy{same.Integer(0), same.Blob(3), {}, {}};
        if (auto complete = same.OptionalInteger(4)) copy.complete = *complete != 0;
        copy.log = decodeStored(sourceNamed(same.Blob(1)), copy.bytes, same.Blob(2));
        copies.push_back(std::move(copy));
    }
    for (const StoredCopy& copy : copies) {
        if (copy.bytes == entry.bytes) return {AddOutcome::AlreadyThere, copy.id};
    }
    const FlightFigures figures = ComputeFigures(entry.log);
    if (entry.complete == true) {
        for (const StoredCopy& copy : copies) {
            if (copy.complete != false || !startsWith(entry.log, copy.log)) continue;
            SqliteStatement update(
                db_,
                "UPDATE flight SET source = ?1, header = ?2, year = ?3, month = ?4, day = ?5, "
                "hour = ?6, minute = ?7, complete = ?8, bytes = ?9, points = ?10, track_m = ?11, "
                "straight_m = ?12, max_alt_m = ?13, min_alt_m = ?14, gain_m = ?15, "
                "launch_lon = ?16, launch_lat = ?17, launch_alt = ?18, land_lon = ?19, "
                "land_lat = ?20, land_alt = ?21, high_lon = ?22, high_lat = ?23, high_alt = ?24 "
                "WHERE id = ?25");
            bindFlight(update, entry, figures);
            update.Bind(25, copy.id).Run();
            transaction.Commit();
            return {AddOutcome::Updated, copy.id};
        }
    }
    if (entry.complete == false) {
        for (const StoredCopy& copy : copies) {
            if (startsWith(copy.log, entry.log)) return {AddOutcome::FullerCopyThere, copy.id};
        }
    }
    SqliteStatement insert(
        db_,
        "INSERT INTO flight (source, header, year, month, day, hour, minute, complete, bytes, "
        "points, track_m, straight_m, max_alt_m, min_alt_m, gain_m, launch_lon, launch_lat, "
        "launch_alt, land_lon, land_lat, land_alt, high_lon, high_lat, high_alt) VALUES "
        "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
        "?20, ?21, ?22, ?23, ?24)");
    bindFlight(insert, entry, figures);
    insert.Run();
    const std::int64_t id = sqlite3_last_insert_rowid(db_.handle());
    transaction.Commit();
    return {AddOutcome::Added, id};
}

std::vector<FlightSummary> FlightBook::List() {
    SqliteStatement rows(db_, (std::string("SELECT ") + kSummaryColumns +
                               " FROM flight ORDER BY year, month, day, hour, minute, id")
                                  .c_str());
    std::vector<FlightSummary> flights;
    while (rows.Step()) flights.push_back(summaryOf(rows));
    return flights;
}

std::optional<StoredFlight> FlightBook::Find(std::int64_t id) {
    SqliteStatement row(
        db_,
        (std::string("SELECT ") + kSummaryColumns + ", bytes FROM flight WHERE id = ?1").c_str());
    row.Bind(1, id);
    if (!row.Step()) return std::nullopt;
    StoredFlight flight{summaryOf(row), {}};
    flight.log = decodeStored(flight.summary.source, row.Blob(24), flight.summary.header);
    return flight;
}

bool FlightBook::Remove(std::int64_t id) {
    SqliteTransaction transaction(db_);
    SqliteStatement remove(db_, "DELETE FROM flight WHERE id = ?1");
    remove.Bind(1, id).Run();
    const bool removed = sqlite3_changes(db_.handle()) > 0;
    transaction.Commit();
    return removed;
}

std::vector<ReportFlight> FlightBook::LoadReportFlights() {
    ReportFlightReader reader(*this);
    std::vector<ReportFlight> flights;
    for (ReportFlight flight; reader.Next(flight);) flights.push_back(flight);
    return flights;
}

ReportFlightReader::ReportFlightReader(FlightBook& book)
    : rows_(book.db_, (std::string("SELECT ") + kSummaryColumns +
                       ", bytes FROM flight ORDER BY year, month, day, hour, minute, id")
                          .c_str()) {}

bool ReportFlightReader::Next(ReportFlight& flight) {
    if (!rows_.Step()) return false;
    FlightSummary summary = summaryOf(rows_);
    flight = {summary.id, decodeStored(summary.source, rows_.Blob(24), summary.header),
              summary.figures};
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
