// The figures of one flight as the flight book shows them: distances on a
// sphere, altitudes and height gained. Computed once, when a flight enters
// the book, from its decoded positions.
#pragma once

#include <cstdint>

#include "flightlog/FlightLog.h"
#include "flightlog/GreatCircle.h"

namespace ventrix {

// The track and the altitudes are measured over the positions (IsPosition)
// alone; Launch, Land and High-point are the points the KML document marks,
// since the book finds a flight again by its Launch.
struct FlightFigures {
    int points = 0;
    double trackMetres = 0.0;     // sum of the great-circle distances between consecutive positions
    double straightMetres = 0.0;  // the same from Launch to Land
    std::int32_t maxAltitude = 0;
    std::int32_t minAltitude = 0;
    std::int64_t gainMetres = 0;  // sum of the rises from each position to the next
    TrackPoint launch;            // the first point
    TrackPoint land;              // the last point
    TrackPoint high;              // the High-point as the KML document marks it
};

// The figures of log (pointCount at least 1).
FlightFigures ComputeFigures(const FlightLog& log);

}  // namespace ventrix
