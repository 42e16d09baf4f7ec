// The flight table's columns, once: each row names a column and says how a
// flight's value is bound to it and read from it. Every read, insert and
// update of a flight is made from this table; the schema's steps make the
// columns, in the book's history.
#pragma once

#include <string>

#include "flightbook/FlightBook.h"
#include "flightbook/FlightFilter.h"
#include "flightbook/Sqlite.h"

namespace ventrix {

// A flight's start as "YYYY-MM-DDTHH:MMZ": the one a pilot corrected, else
// the logger's. The index flight_summary is ordered by it, and holds every
// column of FlightColumns::Summary: a column added there needs a schema step
// that makes the index again with it.
inline constexpr const char* kFlightStartSql =
    "COALESCE(start_utc, printf('%04d-%02d-%02dT%02d:%02dZ', year, month, day, hour, minute))";

// The airtime a flight counts with in totals, as CountedAirtime gives it:
// the pilot's where entered, else the one measured from an IGC file's times
// (NULL unless a flight was found in them).
inline constexpr const char* kCountedAirtimeSql = "COALESCE(airtime_s, airtime_measured_s)";

// A flight as its row holds it.
struct FlightRecord {
    FlightSummary summary;  // id aside
    std::string bytes;      // as added
    std::string track;      // the positions decoded at add (TrackBlob)
    std::string fixes;      // every fix of an IGC file (FixBlob); empty for the logger's
};

enum class FlightColumns {
    Summary,  // what list and show print: the log's, then the pilot's
    Stored,   // the summary's columns, then the bytes and the track
};

// "source, header, ...": the columns of the set, in the table's order.
std::string FlightColumnList(FlightColumns set);

// "INSERT INTO flight (...) VALUES (?1, ...)" of the stored columns.
std::string InsertFlightSql();
// "UPDATE flight SET source = ?1, ... WHERE id = ?N" of the log's columns
// only (a fuller copy keeps what the pilot wrote down); N one past them.
std::string UpdateFlightSql();
int LogColumnCount();

// Binds the stored columns to the parameters of InsertFlightSql().
void BindFlightColumns(SqliteStatement& statement, const FlightRecord& flight);
// Binds the log's columns to the parameters of UpdateFlightSql().
void BindLogColumns(SqliteStatement& statement, const FlightRecord& flight);

// Binds the filter's values to ?1, ?2, ...
void BindFilter(SqliteStatement& statement, const FilterSql& filter);

// Reads the set's columns from the row, the first at column first.
void ReadFlightColumns(const SqliteStatement& row, int first, FlightColumns set,
                       FlightRecord& flight);

}  // namespace ventrix
