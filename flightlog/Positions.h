// Which decoded points are positions on the Earth. The decoder keeps every
// point line as it reads it ("nan", a latitude of 95, a line of no numbers);
// the KML document shows them as the window writes them, while the other
// track documents, the figures and the drawings pass over what is no position.
#pragma once

#include "flightlog/FlightLog.h"

namespace ventrix {

inline constexpr double kLatitudeLimit = 90.0;
inline constexpr double kLongitudeLimit = 180.0;

// A place the logger could have been at: longitude and latitude read from the
// line, finite, the latitude within -90 to 90 and the longitude within -180
// to 180 degrees.
bool IsPosition(const TrackPoint& point);

// log with only the points that are positions, in their order; the header
// text and the date and time as they are. pointCount is 0 when none is.
FlightLog PositionsOf(const FlightLog& log);

}  // namespace ventrix
