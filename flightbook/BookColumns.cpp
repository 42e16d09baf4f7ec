#include "flightbook/BookColumns.h"

#include <iterator>
#include <type_traits>

namespace ventrix {

namespace {

FlightSource sourceNamed(const std::string& name) {
    if (name == "download") return FlightSource::Download;
    if (name == "kml") return FlightSource::Kml;
    if (name == "igc") return FlightSource::Igc;
    return FlightSource::Raw;
}

std::int32_t int32At(const SqliteStatement& row, int column) {
    return static_cast<std::int32_t>(row.Integer(column));
}

void bindOptional(SqliteStatement& s, int index, const std::optional<bool>& value) {
    if (value) {
        s.Bind(index, std::int64_t{*value ? 1 : 0});
    } else {
        s.BindNull(index);
    }
}

void bindOptional(SqliteStatement& s, int index, const std::optional<std::int64_t>& value) {
    if (value) {
        s.Bind(index, *value);
    } else {
        s.BindNull(index);
    }
}

void bindOptional(SqliteStatement& s, int index, const std::optional<std::string>& value) {
    if (value) {
        s.Bind(index, std::string_view(*value));
    } else {
        s.BindNull(index);
    }
}

std::optional<std::string> optionalText(const SqliteStatement& r, int column) {
    if (r.IsNull(column)) return std::nullopt;
    return r.Blob(column);
}

using Bind = void (*)(SqliteStatement&, int, const FlightRecord&);
using Read = void (*)(const SqliteStatement&, int, FlightRecord&);

struct FlightColumn {
    const char* name;
    Bind bind;
    Read read;
};

// A TrackPoint member of the figures as three columns: _lon, _lat, _alt.
template <TrackPoint FlightFigures::*point>
constexpr FlightColumn lonColumn(const char* name) {
    return {name,
            [](SqliteStatement& s, int i, const FlightRecord& f) {
                s.Bind(i, (f.summary.figures.*point).longitude);
            },
            [](const SqliteStatement& r, int c, FlightRecord& f) {
                (f.summary.figures.*point).longitude = r.Real(c);
            }};
}
template <TrackPoint FlightFigures::*point>
constexpr FlightColumn latColumn(const char* name) {
    return {name,
            [](SqliteStatement& s, int i, const FlightRecord& f) {
                s.Bind(i, (f.summary.figures.*point).latitude);
            },
            [](const SqliteStatement& r, int c, FlightRecord& f) {
                (f.summary.figures.*point).latitude = r.Real(c);
            }};
}
template <TrackPoint FlightFigures::*point>
constexpr FlightColumn altColumn(const char* name) {
    return {name,
            [](SqliteStatement& s, int i, const FlightRecord& f) {
                s.Bind(i, std::int64_t{(f.summary.figures.*point).altitude});
            },
            [](const SqliteStatement& r, int c, FlightRecord& f) {
                (f.summary.figures.*point).altitude = int32At(r, c);
            }};
}

// A field of the start's date and time.
template <std::int32_t LogDateTime::*field>
constexpr FlightColumn dateColumn(const char* name) {
    return {name,
            [](SqliteStatement& s, int i, const FlightRecord& f) {
                s.Bind(i, std::int64_t{f.summary.dateTime.*field});
            },
            [](const SqliteStatement& r, int c, FlightRecord& f) {
                f.summary.dateTime.*field = int32At(r, c);
            }};
}

// A member of an IGC flight's timed figures: NULL for the logger's flights.
// fix_count is read first and says whether the others are there.
template <typename T, T TimedSummary::*member>
constexpr FlightColumn timedColumn(const char* name) {
    return {name,
            [](SqliteStatement& s, int i, const FlightRecord& f) {
                const auto& timed = f.summary.timed;
                if (!timed) {
                    s.BindNull(i);
                } else if constexpr (std::is_same_v<T, double>) {
                    s.Bind(i, (*timed).*member);
                } else {
                    s.Bind(i, std::int64_t{(*timed).*member});
                }
            },
            [](const SqliteStatement& r, int c, FlightRecord& f) {
                if (!f.summary.timed || r.IsNull(c)) return;
                if constexpr (std::is_same_v<T, double>) {
                    (*f.summary.timed).*member = r.Real(c);
                } else {
                    (*f.summary.timed).*member = static_cast<T>(r.Integer(c));
                }
            }};
}

// Only a flight that flew has a takeoff and a landing.
template <std::int64_t TimedSummary::*member>
constexpr FlightColumn flownColumn(const char* name) {
    return {name,
            [](SqliteStatement& s, int i, const FlightRecord& f) {
                const auto& timed = f.summary.timed;
                if (timed && timed->flew) {
                    s.Bind(i, (*timed).*member);
                } else {
                    s.BindNull(i);
                }
            },
            [](const SqliteStatement& r, int c, FlightRecord& f) {
                if (!f.summary.timed || r.IsNull(c)) return;
                f.summary.timed->flew = true;
                (*f.summary.timed).*member = r.Integer(c);
            }};
}

// clang-format off
constexpr FlightColumn kSummaryColumns[] = {
    {"source",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, std::string_view(FlightSourceName(f.summary.source))); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.source = sourceNamed(r.Blob(c)); }},
    {"header",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.BindBlob(i, f.summary.header); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.header = r.Blob(c); }},
    dateColumn<&LogDateTime::year>("year"),
    dateColumn<&LogDateTime::month>("month"),
    dateColumn<&LogDateTime::day>("day"),
    dateColumn<&LogDateTime::hour>("hour"),
    dateColumn<&LogDateTime::minute>("minute"),
    {"complete",
     [](SqliteStatement& s, int i, const FlightRecord& f) { bindOptional(s, i, f.summary.complete); },
     [](const SqliteStatement& r, int c, FlightRecord& f) {
         if (auto complete = r.OptionalInteger(c)) f.summary.complete = *complete != 0;
     }},
    {"points",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, std::int64_t{f.summary.figures.points}); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.figures.points = int32At(r, c); }},
    {"track_m",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, f.summary.figures.trackMetres); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.figures.trackMetres = r.Real(c); }},
    {"straight_m",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, f.summary.figures.straightMetres); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.figures.straightMetres = r.Real(c); }},
    {"max_alt_m",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, std::int64_t{f.summary.figures.maxAltitude}); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.figures.maxAltitude = int32At(r, c); }},
    {"min_alt_m",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, std::int64_t{f.summary.figures.minAltitude}); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.figures.minAltitude = int32At(r, c); }},
    {"gain_m",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, f.summary.figures.gainMetres); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.figures.gainMetres = r.Integer(c); }},
    lonColumn<&FlightFigures::launch>("launch_lon"),
    latColumn<&FlightFigures::launch>("launch_lat"),
    altColumn<&FlightFigures::launch>("launch_alt"),
    lonColumn<&FlightFigures::land>("land_lon"),
    latColumn<&FlightFigures::land>("land_lat"),
    altColumn<&FlightFigures::land>("land_alt"),
    lonColumn<&FlightFigures::high>("high_lon"),
    latColumn<&FlightFigures::high>("high_lat"),
    altColumn<&FlightFigures::high>("high_alt"),
    {"positions_left_out",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.Bind(i, std::int64_t{f.summary.positionsLeftOut}); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.positionsLeftOut = int32At(r, c); }},
    {"fix_count",
     [](SqliteStatement& s, int i, const FlightRecord& f) {
         if (f.summary.timed) { s.Bind(i, f.summary.timed->fixCount); } else { s.BindNull(i); }
     },
     [](const SqliteStatement& r, int c, FlightRecord& f) {
         f.summary.timed.reset();
         if (!r.IsNull(c)) f.summary.timed = TimedSummary{r.Integer(c)};
     }},
    flownColumn<&TimedSummary::takeoffTime>("takeoff_utc"),
    flownColumn<&TimedSummary::landingTime>("landing_utc"),
    flownColumn<&TimedSummary::airtimeSeconds>("airtime_measured_s"),
    timedColumn<std::int64_t, &TimedSummary::fileSeconds>("file_s"),
    timedColumn<double, &TimedSummary::greatestClimb>("climb_mps"),
    timedColumn<double, &TimedSummary::greatestSink>("sink_mps"),
    timedColumn<double, &TimedSummary::greatestGroundSpeed>("speed_mps"),
    {"altitude_source",
     [](SqliteStatement& s, int i, const FlightRecord& f) {
         if (f.summary.timed) { s.Bind(i, std::string_view(AltitudeSourceName(f.summary.timed->altitude))); } else { s.BindNull(i); }
     },
     [](const SqliteStatement& r, int c, FlightRecord& f) {
         if (f.summary.timed && !r.IsNull(c)) f.summary.timed->altitude = AltitudeSourceNamed(r.Blob(c));
     }},
};

// What the pilot wrote down: kept when a fuller copy replaces the log's columns.
constexpr FlightColumn kPilotColumns[] = {
    {"site_id",
     [](SqliteStatement& s, int i, const FlightRecord& f) { bindOptional(s, i, f.summary.siteId); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.siteId = r.OptionalInteger(c); }},
    {"glider",
     [](SqliteStatement& s, int i, const FlightRecord& f) { bindOptional(s, i, f.summary.glider); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.glider = optionalText(r, c); }},
    {"notes",
     [](SqliteStatement& s, int i, const FlightRecord& f) { bindOptional(s, i, f.summary.notes); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.notes = optionalText(r, c); }},
    {"airtime_s",
     [](SqliteStatement& s, int i, const FlightRecord& f) { bindOptional(s, i, f.summary.airtimeSeconds); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.airtimeSeconds = r.OptionalInteger(c); }},
    {"start_utc",
     [](SqliteStatement& s, int i, const FlightRecord& f) { bindOptional(s, i, f.summary.correctedStart); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.summary.correctedStart = optionalText(r, c); }},
};

// Read only where the positions are needed: large beside the summary.
constexpr FlightColumn kStoredOnlyColumns[] = {
    {"bytes",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.BindBlob(i, f.bytes); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.bytes = r.Blob(c); }},
    {"track",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.BindBlob(i, f.track); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.track = r.Blob(c); }},
    {"fixes",
     [](SqliteStatement& s, int i, const FlightRecord& f) { s.BindBlob(i, f.fixes); },
     [](const SqliteStatement& r, int c, FlightRecord& f) { f.fixes = r.Blob(c); }},
};
// clang-format on

constexpr int kLogCount = static_cast<int>(std::size(kSummaryColumns));
constexpr int kSummaryCount = kLogCount + static_cast<int>(std::size(kPilotColumns));
constexpr int kStoredCount = kSummaryCount + static_cast<int>(std::size(kStoredOnlyColumns));

// In the order of a SELECT: the log's, the pilot's, then the stored-only columns.
const FlightColumn& columnAt(int index) {
    if (index < kLogCount) return kSummaryColumns[index];
    if (index < kSummaryCount) return kPilotColumns[index - kLogCount];
    return kStoredOnlyColumns[index - kSummaryCount];
}

bool isPilotColumn(int index) { return index >= kLogCount && index < kSummaryCount; }

int countOf(FlightColumns set) {
    return set == FlightColumns::Summary ? kSummaryCount : kStoredCount;
}

}  // namespace

std::string FlightColumnList(FlightColumns set) {
    std::string list;
    for (int i = 0; i < countOf(set); ++i) {
        if (i > 0) list += ", ";
        list += columnAt(i).name;
    }
    return list;
}

std::string InsertFlightSql() {
    std::string values;
    for (int i = 1; i <= kStoredCount; ++i) {
        values += (i > 1 ? ", ?" : "?") + std::to_string(i);
    }
    return "INSERT INTO flight (" + FlightColumnList(FlightColumns::Stored) + ") VALUES (" +
           values + ")";
}

std::string UpdateFlightSql() {
    std::string set;
    int parameter = 0;
    for (int i = 0; i < kStoredCount; ++i) {
        if (isPilotColumn(i)) continue;
        if (parameter > 0) set += ", ";
        set += std::string(columnAt(i).name) + " = ?" + std::to_string(++parameter);
    }
    return "UPDATE flight SET " + set + " WHERE id = ?" + std::to_string(parameter + 1);
}

int LogColumnCount() { return kStoredCount - (kSummaryCount - kLogCount); }

void BindFlightColumns(SqliteStatement& statement, const FlightRecord& flight) {
    for (int i = 0; i < kStoredCount; ++i) columnAt(i).bind(statement, i + 1, flight);
}

void BindLogColumns(SqliteStatement& statement, const FlightRecord& flight) {
    int parameter = 0;
    for (int i = 0; i < kStoredCount; ++i) {
        if (!isPilotColumn(i)) columnAt(i).bind(statement, ++parameter, flight);
    }
}

void ReadFlightColumns(const SqliteStatement& row, int first, FlightColumns set,
                       FlightRecord& flight) {
    for (int i = 0; i < countOf(set); ++i) columnAt(i).read(row, first + i, flight);
}

void BindFilter(SqliteStatement& statement, const FilterSql& filter) {
    for (std::size_t i = 0; i < filter.values.size(); ++i) {
        statement.Bind(static_cast<int>(i + 1), std::string_view(filter.values[i]));
    }
}

}  // namespace ventrix
