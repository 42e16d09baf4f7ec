// The flight book: every flight a pilot added, in one SQLite file.
//
// A flight keeps the bytes it was decoded from (a raw capture, or the KML
// file Ventrix wrote), and its positions and figures as they were decoded and
// computed once, when it was added. Each change is one
// transaction, so a command that fails or is killed leaves the book as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/DecideAdd.h"
#include "flightbook/Figures.h"
#include "flightbook/FlightFilter.h"
#include "flightbook/Report.h"
#include "flightbook/Sqlite.h"
#include "flightbook/TimedTrack.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

// "raw", "download", "kml" or "igc": as the book stores it and --json shows it.
const char* FlightSourceName(FlightSource source);

// A flight as it enters the book: its bytes and what they decode to.
struct FlightEntry {
    FlightSource source = FlightSource::Raw;
    std::string bytes;
    FlightLog log;                      // decoded from bytes, pointCount at least 1
    std::optional<bool> complete;       // the end line arrived; unknown for KML
    int positionsLeftOut = 0;           // point lines past the point table's 100
    std::optional<std::string> glider;  // as the pilot names it on add
    // An IGC file's: every fix (FixBlob), the figures measured over all of
    // them (log is simplified from them) and the timed figures.
    std::string fixes;
    std::optional<FlightFigures> fixFigures;
    std::optional<TimedSummary> timed;
};

// Makes the entry for a raw capture (or a download's received bytes):
// nothing when they hold no position.
std::optional<FlightEntry> RawFlightEntry(std::string bytes, FlightSource source);

// Makes the entry for a KML file Ventrix wrote, named fileName; the reason
// when it is not one.
struct KmlFlightEntry {
    std::optional<FlightEntry> entry;
    std::string error;
};
KmlFlightEntry KmlFileEntry(std::string bytes, const std::string& fileName);

// Makes the entry for an IGC file; the reason when it holds no fix, and in
// warnings what the reader put right or passed over, each "line N: ...".
struct IgcFlightEntry {
    std::optional<FlightEntry> entry;
    std::string error;
    std::vector<std::string> warnings;
};
IgcFlightEntry IgcFileEntry(std::string bytes);

struct AddResult {
    AddOutcome outcome = AddOutcome::Added;
    std::int64_t id = 0;  // the flight added, updated or found
    AddReason reason = AddReason::OwnFlight;
    std::optional<NearbyFlight> otherInstrument;  // when added
};

// One flight as list and show print it: no decoding needed.
struct FlightSummary {
    std::int64_t id = 0;
    FlightSource source = FlightSource::Raw;
    std::string header;
    LogDateTime dateTime;
    std::optional<bool> complete;
    FlightFigures figures;
    int positionsLeftOut = 0;
    // What the pilot wrote down; the airtime is unknown unless entered (the
    // logger records no time per position) or measured (timed, CountedAirtime).
    std::optional<std::int64_t> siteId;
    std::string site;  // the site's name; empty without a site
    std::optional<std::string> glider;
    std::optional<std::string> notes;
    std::optional<std::int64_t> airtimeSeconds;
    std::optional<std::string> correctedStart;  // "YYYY-MM-DDTHH:MMZ" in place of the logger's
    std::optional<TimedSummary> timed;          // an IGC file's flight only
};

// A change to flights: each field given is set; an empty value clears it.
struct FlightEdit {
    std::optional<std::string> site;  // a site's name: that site, or a new one at the Launch
    std::optional<std::string> glider;
    std::optional<std::string> notes;
    std::optional<std::optional<std::int64_t>> airtimeSeconds;
    std::optional<std::optional<std::string>> start;  // "YYYY-MM-DDTHH:MMZ"
};

struct SiteSummary {
    std::int64_t id = 0;
    std::string name;
    double longitude = 0.0;
    double latitude = 0.0;
    int flights = 0;
};

enum class StatsBy { Year, Month, Site, Glider };

struct StatsRow {
    std::optional<std::string> key;  // "YYYY", "YYYY-MM", a site's or a glider's name
    int flights = 0;
    double trackMetres = 0.0;  // of the tracks that could be measured
    std::int64_t airtimeSeconds = 0;
    int withoutAirtime = 0;
    std::int32_t maxAltitude = 0;
};

struct GliderSummary {
    std::optional<std::string> name;  // nothing for the flights without a glider
    int flights = 0;
    double trackMetres = 0.0;         // of the tracks that could be measured
    std::int64_t airtimeSeconds = 0;  // of the flights whose airtime is known
    int withoutAirtime = 0;
    std::string first;  // the start of the first and the last flight
    std::string last;
};

// Why the book refused a change the pilot asked for: a refusal is a value,
// said in the pilot's words with the book left as it was; a failure of the
// database or the system is thrown (FlightBookError).
enum class Refusal { None, NoSuchFlight, NoSuchSite, EmptyName, NameTaken };

struct EditResult {
    std::vector<FlightSummary> edited;  // as they are afterwards, in the order asked
    Refusal refusal = Refusal::None;
    std::string why;  // the refusal in words
};

struct RenameResult {
    std::optional<SiteSummary> site;  // as it is afterwards
    Refusal refusal = Refusal::None;
    std::string why;
};

// A flight with its bytes decoded again.
struct StoredFlight {
    FlightSummary summary;
    FlightLog log;
    std::string bytes;            // as added
    std::vector<TimedFix> fixes;  // every fix of an IGC file's flight; empty for the logger's
};

// Read: the command only reads, so a book in a folder that cannot be written
// is still read. Write: it changes the book.
enum class BookAccess { Read, Write };

struct BookOpening;

class FlightBook {
  public:
    // Opens the book at path, creating it (and its folder) when it does not
    // exist. Anything but a book (see BookFile.h) is refused unchanged; damage
    // beyond the schema is found by the command that reads it.
    explicit FlightBook(const std::string& path, BookAccess access = BookAccess::Write);

    AddResult Add(const FlightEntry& entry);
    // Oldest first (by the start, then id), those the filter takes.
    std::vector<FlightSummary> List(const FlightFilter& filter = {});
    // The same flights one at a time, for a caller that keeps only a part of
    // each (the report's totals at any size).
    void ForEachFlight(const FlightFilter& filter, const std::function<void(FlightSummary)>& take);
    std::optional<StoredFlight> Find(std::int64_t id);
    // False when there is no such flight.
    bool Remove(std::int64_t id);
    // Every flight, decoded, oldest first: what the report shows.
    std::vector<ReportFlight> LoadReportFlights(const FlightFilter& filter = {});

    // Sets what edit gives on each flight, all or none: refused, the book
    // unchanged, when one of ids is no flight.
    EditResult Edit(const std::vector<std::int64_t>& ids, const FlightEdit& edit);
    // The sites by id, each with its number of flights.
    std::vector<SiteSummary> Sites();
    // Renames the site named site (its id or its name); refused when there
    // is none, name is empty or another site's.
    RenameResult RenameSite(const std::string& site, const std::string& name);
    // Per glider by name, the flights without one last.
    std::vector<GliderSummary> Gliders();
    // The totals per year, month, site or glider of the flights the filter takes.
    std::vector<StatsRow> Stats(StatsBy by, const FlightFilter& filter = {});
    // The journal SQLite answered when this open switched the book to WAL
    // ("wal", or what a file system without shared memory keeps); empty when
    // the book had been made before.
    const std::string& JournalMode() const { return journalMode_; }

    // PRAGMA integrity_check's answer, its lines joined by line feeds: "ok"
    // for a sound book; SQLite's words when damage stops the check.
    std::string IntegrityCheck();

  private:
    friend class ReportFlightReader;
    FlightBook(const std::string& path, const BookOpening& opening);

    SqliteDatabase db_;
    std::string journalMode_;
};

// The report's flights one at a time, oldest first, so that a page of any
// size is written without holding every flight.
class ReportFlightReader {
  public:
    ReportFlightReader(FlightBook& book, const FlightFilter& filter);
    // The next flight, decoded; false after the last.
    bool Next(ReportFlight& flight);

  private:
    SqliteStatement rows_;
    std::map<std::int64_t, std::string> sites_;         // names by id
    std::map<std::int64_t, TrackPoint> sitePositions_;  // by id
};

}  // namespace ventrix
