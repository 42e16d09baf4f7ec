#include "flightbook/Figures.h"

#include <algorithm>

#include "flightlog/Positions.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

FlightFigures ComputeFigures(const FlightLog& log) {
    FlightFigures f;
    f.points = log.pointCount;
    f.launch = log.points[0];
    f.land = log.points[log.pointCount - 1];
    f.high = log.points[HighPointIndex(log)];
    // The track and its altitudes run through the positions, passing over
    // points that are none (a line of no numbers would count as 0,0 at 0 m).
    const FlightLog track = PositionsOf(log);
    f.maxAltitude = f.minAltitude =
        track.pointCount > 0 ? track.points[0].altitude : f.launch.altitude;
    for (int i = 1; i < track.pointCount; ++i) {
        const TrackPoint& before = track.points[i - 1];
        const TrackPoint& point = track.points[i];
        f.trackMetres += GreatCircleMetres(before, point);
        f.maxAltitude = std::max(f.maxAltitude, point.altitude);
        f.minAltitude = std::min(f.minAltitude, point.altitude);
        if (point.altitude > before.altitude)
            f.gainMetres += std::int64_t{point.altitude} - before.altitude;
    }
    f.straightMetres = GreatCircleMetres(f.launch, f.land);
    return f;
}

}  // namespace ventrix
