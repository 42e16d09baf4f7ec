#include "flightbook/BookSchema.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "flightbook/Figures.h"
#include "flightbook/SiteRows.h"
#include "flightbook/TrackBlob.h"
#include "flightlog/KmlRead.h"
#include "flightlog/PositionCount.h"
#include "flightlog/Positions.h"

namespace ventrix {

namespace {

struct StoredBytes {
    std::int64_t id = 0;
    std::string source;
    std::string header;
    std::string bytes;
};

std::vector<StoredBytes> storedBytes(SqliteDatabase& db) {
    SqliteStatement rows(db, "SELECT id, source, header, bytes FROM flight ORDER BY id");
    std::vector<StoredBytes> flights;
    while (rows.Step()) {
        flights.push_back({rows.Integer(0), rows.Blob(1), rows.Blob(2), rows.Blob(3)});
    }
    return flights;
}

// The positions of a flight added before they were stored decoded, read from
// its bytes as that release read them.
void fillTracks(SqliteDatabase& db) {
    for (const StoredBytes& flight : storedBytes(db)) {
        FlightLog log;
        if (flight.source == "kml") {
            std::optional<FlightLog> read = ReadKmlTrack(flight.bytes, flight.header);
            if (!read) {
                throw FlightBookError("flight " + std::to_string(flight.id) +
                                      ", from a KML file, no longer reads back");
            }
            log = *read;
        } else {
            log = DecodeFlightLog(flight.bytes);
        }
        SqliteStatement update(db, "UPDATE flight SET track = ?1 WHERE id = ?2");
        update.BindBlob(1, EncodeTrack(log)).Bind(2, flight.id).Run();
    }
}

void fillPositionsLeftOut(SqliteDatabase& db) {
    for (const StoredBytes& flight : storedBytes(db)) {
        if (flight.source == "kml") continue;  // the file holds what the window wrote
        const int leftOut = PositionsLeftOut(flight.bytes);
        if (leftOut == 0) continue;
        SqliteStatement update(db, "UPDATE flight SET positions_left_out = ?1 WHERE id = ?2");
        update.Bind(1, std::int64_t{leftOut}).Bind(2, flight.id).Run();
    }
}

// The launch site of every flight, oldest first, as an add finds it.
void fillSites(SqliteDatabase& db) {
    std::vector<std::pair<std::int64_t, TrackPoint>> launches;
    {
        SqliteStatement rows(db,
                             "SELECT id, launch_lon, launch_lat FROM flight "
                             "ORDER BY year, month, day, hour, minute, id");
        while (rows.Step()) launches.push_back({rows.Integer(0), {rows.Real(1), rows.Real(2), 0}});
    }
    for (const auto& [id, launch] : launches) {
        SqliteStatement update(db, "UPDATE flight SET site_id = ?1 WHERE id = ?2");
        update.Bind(1, SiteForLaunch(db, launch)).Bind(2, id).Run();
    }
}

struct StoredTrack {
    std::int64_t id = 0;
    std::string track;
    std::optional<std::int64_t> site;
    TrackPoint sitePlace;
};

// Oldest first, as an add would have met them.
std::vector<StoredTrack> storedTracks(SqliteDatabase& db) {
    SqliteStatement rows(db,
                         "SELECT flight.id, flight.track, flight.site_id, site.lon, site.lat "
                         "FROM flight LEFT JOIN site ON site.id = flight.site_id "
                         "ORDER BY year, month, day, hour, minute, flight.id");
    std::vector<StoredTrack> flights;
    while (rows.Step()) {
        flights.push_back({rows.Integer(0),
                           rows.Blob(1),
                           rows.OptionalInteger(2),
                           {rows.Real(3), rows.Real(4), 0}});
    }
    return flights;
}

// SQLite keeps a NaN as NULL, read back as NaN: one such place is another.
bool samePlace(const TrackPoint& a, const TrackPoint& b) {
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return same(a.longitude, b.longitude) && same(a.latitude, b.latitude);
}

// The columns as this step found them: a later step that adds a figure fills
// it itself.
void storeFigures(SqliteDatabase& db, std::int64_t id, const FlightFigures& f) {
    SqliteStatement update(db,
                           "UPDATE flight SET track_m = ?1, straight_m = ?2, max_alt_m = ?3, "
                           "min_alt_m = ?4, gain_m = ?5, launch_lon = ?6, launch_lat = ?7, "
                           "launch_alt = ?8, land_lon = ?9, land_lat = ?10, land_alt = ?11, "
                           "high_lon = ?12, high_lat = ?13, high_alt = ?14 WHERE id = ?15");
    update.Bind(1, f.trackMetres)
        .Bind(2, f.straightMetres)
        .Bind(3, std::int64_t{f.maxAltitude})
        .Bind(4, std::int64_t{f.minAltitude})
        .Bind(5, f.gainMetres);
    int column = 6;
    for (const TrackPoint* point : {&f.launch, &f.land, &f.high}) {
        update.Bind(column, point->longitude)
            .Bind(column + 1, point->latitude)
            .Bind(column + 2, std::int64_t{point->altitude});
        column += 3;
    }
    update.Bind(column, id).Run();
}

// Every flight's figures computed again, by today's rules, from the positions
// stored at add: Launch, Land and High-point were the log's first, last and
// highest points, positions or not. Each flight keeps its site; a site made at
// a Launch that was no position (it stands exactly there) takes the new
// Launch of the oldest flight there, so that it is somewhere. A track that no
// longer decodes keeps its figures: the command that reads it says so.
void chooseFiguresAmongPositions(SqliteDatabase& db) {
    std::set<std::int64_t> placed;
    for (const StoredTrack& flight : storedTracks(db)) {
        FlightLog log;
        if (!DecodeTrack(flight.track, log)) continue;
        const FlightFigures figures = ComputeFigures(log);
        storeFigures(db, flight.id, figures);
        const TrackPoint& launchBefore = log.points[0];
        if (!flight.site || IsPosition(launchBefore) || !IsPosition(figures.launch) ||
            !samePlace(flight.sitePlace, launchBefore) || !placed.insert(*flight.site).second) {
            continue;
        }
        SqliteStatement place(db, "UPDATE site SET lon = ?1, lat = ?2 WHERE id = ?3");
        place.Bind(1, figures.launch.longitude)
            .Bind(2, figures.launch.latitude)
            .Bind(3, *flight.site)
            .Run();
    }
}

struct SchemaStep {
    const char* sql;  // nullptr for a step that only fills
    void (*fill)(SqliteDatabase&);
};

// Degrees and distances can be NaN (a point line "nan"), which SQLite keeps as NULL.
constexpr SchemaStep kSchemaSteps[] = {
    // 0 -> 1: the flights, their identity and their figures.
    {"CREATE TABLE flight ("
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
     nullptr},
    // 1 -> 2: an id is never given out again once its flight was removed.
    // SQLite keeps the highest id given in sqlite_sequence only for a table
    // made with AUTOINCREMENT, so the table is made again; the copies of one
    // flight are found by their start, which flight_start serves.
    {"CREATE TABLE flight_ids ("
     "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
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
     "INSERT INTO flight_ids SELECT * FROM flight ORDER BY id;"
     "DROP TABLE flight;"
     "ALTER TABLE flight_ids RENAME TO flight;"
     "CREATE INDEX flight_start ON flight (year, month, day, hour, minute, id);",
     nullptr},
    // 2 -> 3: the positions decoded once, at add.
    {"ALTER TABLE flight ADD COLUMN track BLOB NOT NULL DEFAULT x'';", fillTracks},
    // 3 -> 4: how many positions the log held past the point table.
    {"ALTER TABLE flight ADD COLUMN positions_left_out INTEGER NOT NULL DEFAULT 0"
     "  CHECK (positions_left_out >= 0);",
     fillPositionsLeftOut},
    // 4 -> 5: each flight's launch site, one of the pilot's sites.
    {"CREATE TABLE site ("
     "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
     "  name TEXT NOT NULL UNIQUE,"
     "  lon REAL, lat REAL);"
     "ALTER TABLE flight ADD COLUMN site_id INTEGER REFERENCES site (id);"
     "CREATE INDEX flight_site ON flight (site_id);",
     fillSites},
    // 5 -> 6: what the pilot writes down; start_utc corrects a logger's clock.
    {"ALTER TABLE flight ADD COLUMN glider TEXT;"
     "ALTER TABLE flight ADD COLUMN notes TEXT;"
     "ALTER TABLE flight ADD COLUMN airtime_s INTEGER CHECK (airtime_s >= 0);"
     "ALTER TABLE flight ADD COLUMN start_utc TEXT;",
     nullptr},
    // 6 -> 7: the summaries of the flights, oldest first, apart from their
    // bytes and tracks: a list or a total reads this index alone instead of
    // every flight's pages (a row with its bytes and track fills a page or
    // more). It holds every column a summary is read from; the first is the
    // start as a pilot corrected it.
    {"CREATE INDEX flight_summary ON flight ("
     "  COALESCE(start_utc, printf('%04d-%02d-%02dT%02d:%02dZ', year, month, day, hour, minute)),"
     "  id, source, header, year, month, day, hour, minute, complete, points,"
     "  track_m, straight_m, max_alt_m, min_alt_m, gain_m,"
     "  launch_lon, launch_lat, launch_alt, land_lon, land_lat, land_alt,"
     "  high_lon, high_lat, high_alt, positions_left_out,"
     "  site_id, glider, notes, airtime_s, start_utc);",
     nullptr},
    // 7 -> 8: Launch, Land, High-point and the straight distance chosen among
    // the positions, as the track and the altitudes already were; the
    // figures of every flight computed again.
    {nullptr, chooseFiguresAmongPositions},
    // 8 -> 9: flights from IGC files: source 'igc', every fix (FixBlob) and
    // the figures their times give, NULL for the logger's flights. A CHECK
    // cannot be changed in place, so the table is made again, AUTOINCREMENT
    // as before and the highest id given carried over; the indexes are made again, the
    // summary's with the timed figures, so that a list still reads it alone.
    {"CREATE TABLE flight_timed ("
     "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
     "  source TEXT NOT NULL CHECK (source IN ('raw', 'download', 'kml', 'igc')),"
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
     "  added TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
     "  track BLOB NOT NULL DEFAULT x'',"
     "  positions_left_out INTEGER NOT NULL DEFAULT 0 CHECK (positions_left_out >= 0),"
     "  site_id INTEGER REFERENCES site (id),"
     "  glider TEXT, notes TEXT, airtime_s INTEGER CHECK (airtime_s >= 0), start_utc TEXT,"
     "  fixes BLOB NOT NULL DEFAULT x'',"
     "  fix_count INTEGER CHECK (fix_count >= 1),"
     "  takeoff_utc INTEGER, landing_utc INTEGER,"
     "  airtime_measured_s INTEGER CHECK (airtime_measured_s >= 0),"
     "  file_s INTEGER, climb_mps REAL, sink_mps REAL, speed_mps REAL,"
     "  altitude_source TEXT CHECK (altitude_source IN ('gnss', 'pressure', 'mixed')),"
     "  CHECK ((source = 'igc') = (fix_count IS NOT NULL)));"
     "INSERT INTO flight_timed (id, source, header, year, month, day, hour, minute, complete,"
     "  bytes, points, track_m, straight_m, max_alt_m, min_alt_m, gain_m,"
     "  launch_lon, launch_lat, launch_alt, land_lon, land_lat, land_alt,"
     "  high_lon, high_lat, high_alt, added, track, positions_left_out,"
     "  site_id, glider, notes, airtime_s, start_utc)"
     "  SELECT id, source, header, year, month, day, hour, minute, complete,"
     "  bytes, points, track_m, straight_m, max_alt_m, min_alt_m, gain_m,"
     "  launch_lon, launch_lat, launch_alt, land_lon, land_lat, land_alt,"
     "  high_lon, high_lat, high_alt, added, track, positions_left_out,"
     "  site_id, glider, notes, airtime_s, start_utc FROM flight ORDER BY id;"
     "DELETE FROM sqlite_sequence WHERE name = 'flight_timed';"
     "UPDATE sqlite_sequence SET name = 'flight_timed' WHERE name = 'flight';"
     "DROP TABLE flight;"
     "ALTER TABLE flight_timed RENAME TO flight;"
     "CREATE INDEX flight_start ON flight (year, month, day, hour, minute, id);"
     "CREATE INDEX flight_site ON flight (site_id);"
     "CREATE INDEX flight_summary ON flight ("
     "  COALESCE(start_utc, printf('%04d-%02d-%02dT%02d:%02dZ', year, month, day, hour, minute)),"
     "  id, source, header, year, month, day, hour, minute, complete, points,"
     "  track_m, straight_m, max_alt_m, min_alt_m, gain_m,"
     "  launch_lon, launch_lat, launch_alt, land_lon, land_lat, land_alt,"
     "  high_lon, high_lat, high_alt, positions_left_out,"
     "  fix_count, takeoff_utc, landing_utc, airtime_measured_s, file_s,"
     "  climb_mps, sink_mps, speed_mps, altitude_source,"
     "  site_id, glider, notes, airtime_s, start_utc);",
     nullptr},
};

}  // namespace

int BookSchemaVersion() { return static_cast<int>(std::size(kSchemaSteps)); }

void RunSchemaStep(SqliteDatabase& db, int version) {
    const SchemaStep& step = kSchemaSteps[version];
    if (step.sql != nullptr) db.Execute(step.sql);
    if (step.fill != nullptr) step.fill(db);
}

}  // namespace ventrix
