// The flight as CSV: a header row, then one row per position in the order
// the logger stored them, numbered by the point's place in the log from 1 (a
// point that is no position leaves its number out). Rows end in CR LF, as RFC 4180
// sets out; no field needs quoting, since every one is a number.

#include <string>

#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/Positions.h"
#include "flightlog/TrackFormats.h"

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

}  // namespace ventrix
