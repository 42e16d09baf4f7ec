// The flight in the formats that other programs read beside KML: GPX 1.1,
// GeoJSON (RFC 7946) and CSV, and the pieces those share with the flight
// book's JSON. Like the KML writer: a FlightLog in (pointCount at least 1),
// text out, numbers in the "C" locale whatever the process locale is.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flightlog/FlightLog.h"
#include "flightlog/TimedFix.h"

namespace ventrix {

// The point the KML document marks as High-point: the first point of greatest
// altitude, or the first point when no altitude is above 0.
int HighPointIndex(const FlightLog& log);
// The same rule over any points, such as every fix of a timed track.
std::size_t HighPointIndex(std::span<const TrackPoint> points);

// "YYYY-MM-DDTHH:MMZ" when the log's date and time fields are a real date and
// time (a day of its month, 0 to 23 hours, 0 to 59 minutes), else nothing.
std::optional<std::string> LogStartText(const LogDateTime& dateTime);

// bytes as a JSON string literal, quotes included: well-formed UTF-8 as it
// is, control characters escaped, and each byte that is not part of a
// well-formed UTF-8 character read as Latin-1 and written as \u00XX, so that
// the text stays valid JSON whatever the bytes are.
std::string JsonQuoted(std::string_view bytes);

// One member of a JSON object: its name and its value as JSON text.
struct JsonMember {
    std::string name;
    std::string json;
};

// A GPX 1.1 document: one trk named by the header text (made valid XML text
// in UTF-8: bytes that are not UTF-8 read as Latin-1, controls XML cannot hold
// as U+FFFD) with one trkseg, ele on every point, the flight's start in
// metadata/time where it is a real date and time (no time per point: the log
// has none), a trkpt for each position (IsPosition) only. Line ends LF.
std::string FormatGpxTrack(const FlightLog& log);

// A GeoJSON FeatureCollection: the track as a LineString Feature with
// trackProperties, then the Launch, Land and High-point Point Features, each
// with its name as the "name" property; all of them over the positions
// (IsPosition) alone. A flight of one position gives that position twice (a
// LineString has two at least); a flight of none gives each Feature a null
// geometry. Line ends LF.
std::string FormatGeoJsonTrack(const FlightLog& log,
                               const std::vector<JsonMember>& trackProperties);

// One row per position (IsPosition) after the header row
// "point,longitude,latitude,altitude_m", each numbered by its point's place
// in the log from 1; rows end in CR LF.
std::string FormatCsvTrack(const FlightLog& log);

// The same documents of a track with a time on every fix, every fix in
// them (each a position, IsPosition). GPX: a time on every trkpt, the GNSS
// altitude as ele where the fix measured one (AltitudeSourceOf), a fix of
// two dimensions marked <fix>2d</fix>, the pressure altitude in the
// extension vx:pressure_ele of kGpxPressureNamespace. GeoJSON: each
// position at its measured altitude (AltitudeOf) and the times
// ("YYYY-MM-DDTHH:MM:SSZ", one per position) as the track's property
// "times" after trackProperties. CSV: the header row
// "fix,time_utc,longitude,latitude,altitude_m,pressure_altitude_m,
// gnss_altitude_m,valid", each row numbered by its fix from 1.
inline constexpr std::string_view kGpxPressureNamespace = "https://ventrix.invalid/gpx/pressure/1";
std::string FormatGpxFixes(std::string_view header, std::span<const TimedFix> fixes);
std::string FormatGeoJsonFixes(std::span<const TimedFix> fixes,
                               std::vector<JsonMember> trackProperties);
std::string FormatCsvFixes(std::span<const TimedFix> fixes);

// A document a flight can be written as: its name as a command takes it, its
// file name's ending, and its writers (trackProperties go into GeoJSON only):
// write of the log, writeFixes of a timed track's every fix where the
// document holds times. A format with neither ("igc") is a timed track's
// file itself, as it was read.
struct TrackFormat {
    std::string_view name;
    std::string_view extension;
    std::string (*write)(const FlightLog& log, const std::vector<JsonMember>& trackProperties);
    std::string (*writeFixes)(std::string_view header, std::span<const TimedFix> fixes,
                              const std::vector<JsonMember>& trackProperties);
};

// Every format, KML first.
std::span<const TrackFormat> TrackFormatTable();

// The format of that name, or nullptr: an unknown name is no format at all.
const TrackFormat* FindTrackFormat(std::string_view name);

}  // namespace ventrix
