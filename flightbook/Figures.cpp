#include "flightbook/Figures.h"

#include <algorithm>
#include <vector>

#include "flightlog/Positions.h"
#include "flightlog/TimedFigures.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

// The track, its altitudes and its marks along positions (not empty), in order.
void measure(std::span<const TrackPoint> track, FlightFigures& f) {
    f.launch = track.front();
    f.land = track.back();
    f.high = track[HighPointIndex(track)];
    f.maxAltitude = f.minAltitude = f.launch.altitude;
    for (std::size_t i = 1; i < track.size(); ++i) {
        const TrackPoint& before = track[i - 1];
        const TrackPoint& point = track[i];
        f.trackMetres += GreatCircleMetres(before, point);
        f.maxAltitude = std::max(f.maxAltitude, point.altitude);
        f.minAltitude = std::min(f.minAltitude, point.altitude);
        if (point.altitude > before.altitude)
            f.gainMetres += std::int64_t{point.altitude} - before.altitude;
    }
    f.straightMetres = GreatCircleMetres(f.launch, f.land);
}

}  // namespace

FlightFigures ComputeFigures(const FlightLog& log) {
    FlightFigures f;
    f.points = log.pointCount;
    // The track, its altitudes and its marks run through the positions,
    // passing over points that are none (a line of no numbers would count as
    // 0,0 at 0 m, a last line of one number would land at latitude 0).
    const FlightLog track = PositionsOf(log);
    const FlightLog& marked = track.pointCount > 0 ? track : log;
    measure(std::span<const TrackPoint>(marked.points, static_cast<std::size_t>(marked.pointCount)),
            f);
    if (track.pointCount == 0) {
        // Marks without a track: no distance and the Launch's altitude alone.
        f.trackMetres = 0.0;
        f.gainMetres = 0;
        f.maxAltitude = f.minAltitude = f.launch.altitude;
    }
    return f;
}

FlightFigures ComputeFixFigures(std::span<const TimedFix> fixes, int points) {
    std::vector<TrackPoint> track;
    track.reserve(fixes.size());
    for (const TimedFix& fix : fixes) {
        const TrackPoint point{fix.longitude, fix.latitude, AltitudeOf(fix)};
        if (IsPosition(point)) track.push_back(point);
    }
    FlightFigures f;
    if (!track.empty()) measure(track, f);
    f.points = points;
    return f;
}

}  // namespace ventrix
