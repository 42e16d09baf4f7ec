#include "flightlog/Positions.h"

#include <cmath>

namespace ventrix {

bool IsPosition(const TrackPoint& point) {
    // A comparison with "nan" is false, so a not-a-number falls out here too.
    return point.heldNumbers && std::fabs(point.latitude) <= kLatitudeLimit &&
           std::fabs(point.longitude) <= kLongitudeLimit;
}

FlightLog PositionsOf(const FlightLog& log) {
    FlightLog positions = log;
    positions.pointCount = 0;
    for (int i = 0; i < log.pointCount; ++i) {
        if (IsPosition(log.points[i])) positions.points[positions.pointCount++] = log.points[i];
    }
    return positions;
}

}  // namespace ventrix
