#include "flightbook/Figures.h"

#include <algorithm>

#include "flightlog/Positions.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

FlightFigures ComputeFigures(const FlightLog& log) {
    FlightFigures f;
    f.points = log.pointCount;
    // The track, its altitudes and its marks run through the positions,
    // passing over points that are none (a line of no numbers would count as
    // 0,0 at 0 m, a last line of one number would land at latitude 0).
    const FlightLog track = PositionsOf(log);
    const FlightLog& marked = track.pointCount > 0 ? track : log;
    f.launch = marked.points[0];
    f.land = marked.points[marked.pointCount - 1];
    f.high = marked.points[HighPointIndex(marked)];
    f.maxAltitude = f.minAltitude = f.launch.altitude;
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
