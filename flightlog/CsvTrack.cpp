// The flight as CSV: a header row, then one row per position in the order
// the logger stored them, numbered by the point's place in the log from 1 (a
// point that is no position leaves its number out). Rows end in CR LF, as RFC 4180
// sets out; no field needs quoting, since every one is a number.

#include <string>

#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/Positions.h"
#include "flightlog/TimedFigures.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/UtcTime.h"

namespace ventrix {

std::string FormatCsvTrack(const FlightLog& log) {
    CLocaleScope cLocale;
    std::string csv = "point,longitude,latitude,altitude_m\r\n";
    for (int i = 0; i < log.pointCount; ++i) {
        const TrackPoint& point = log.points[i];
        if (!IsPosition(point)) continue;
        csv += std::to_string(i + 1) + "," + DegreesText(point.longitude) + "," +
               DegreesText(point.latitude) + "," + AltitudeText(point.altitude) + "\r\n";
    }
    return csv;
}

std::string FormatCsvFixes(std::span<const TimedFix> fixes) {
    CLocaleScope cLocale;
    std::string csv =
        "fix,time_utc,longitude,latitude,altitude_m,pressure_altitude_m,gnss_altitude_m,valid\r\n";
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const TimedFix& fix = fixes[i];
        if (!IsPosition({fix.longitude, fix.latitude, 0})) continue;
        csv += std::to_string(i + 1) + "," + UtcTimeText(fix.time) + "," +
               DegreesText(fix.longitude) + "," + DegreesText(fix.latitude) + "," +
               AltitudeText(AltitudeOf(fix)) + "," + AltitudeText(fix.pressureAltitude) + "," +
               AltitudeText(fix.gnssAltitude) + "," + (fix.valid ? "A" : "V") + "\r\n";
    }
    return csv;
}

}  // namespace ventrix
