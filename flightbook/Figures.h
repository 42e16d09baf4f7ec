// The figures of one flight as the flight book shows them: distances on a
// sphere, altitudes and height gained. Computed when a flight enters the
// book, from its decoded positions (and again when a book made before a
// change of these rules is opened: BookSchema.cpp).
#pragma once

#include <cstdint>
#include <span>

#include "flightlog/FlightLog.h"
#include "flightlog/GreatCircle.h"
#include "flightlog/TimedFix.h"

namespace ventrix {

// The track, the altitudes, Launch, Land and High-point are taken among the
// positions (IsPosition) alone, as the GPX, GeoJSON and CSV documents and the
// drawings take them; only the KML document marks its own among every point
// it shows. A log of no position at all keeps its first, last and highest
// points as its marks.
struct FlightFigures {
    int points = 0;               // every point the log holds, positions or not
    double trackMetres = 0.0;     // sum of the great-circle distances between consecutive positions
    double straightMetres = 0.0;  // the same from Launch to Land
    std::int32_t maxAltitude = 0;
    std::int32_t minAltitude = 0;
    std::int64_t gainMetres = 0;  // sum of the rises from each position to the next
    TrackPoint launch;            // the first position
    TrackPoint land;              // the last position
    TrackPoint high;              // the highest position, as HighPointIndex chooses
};

// The figures of log (pointCount at least 1).
FlightFigures ComputeFigures(const FlightLog& log);

// The figures of every fix of a timed track (not empty), each at its
// measured altitude (AltitudeOf); points is the count of the log drawn from
// them. A track of no position keeps its figures at 0.
FlightFigures ComputeFixFigures(std::span<const TimedFix> fixes, int points);

}  // namespace ventrix
