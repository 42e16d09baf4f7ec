// Haversine distances on a sphere: exact enough for a flight's few hundred
// kilometres, and the same number on every machine for the same points.

#include "flightbook/Figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A point line that read as "nan" or "inf" holds no position to measure from.
bool isPosition(const TrackPoint& p) {
    return std::isfinite(p.longitude) && std::isfinite(p.latitude);
}

}  // namespace

double GreatCircleMetres(const TrackPoint& from, const TrackPoint& to) {
    const double dLat = radians(to.latitude - from.latitude);
    const double dLon = radians(to.longitude - from.longitude);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radians(from.latitude)) * std::cos(radians(to.latitude)) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Clamped against rounding only: a position that is not a number stays one.
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

FlightFigures ComputeFigures(const FlightLog& log) {
    FlightFigures f;
    f.points = log.pointCount;
    f.launch = log.points[0];
    f.land = log.points[log.pointCount - 1];
    f.high = log.points[HighPointIndex(log)];
    f.maxAltitude = f.minAltitude = f.launch.altitude;
    // The track runs through the positions, passing over points that are none.
    const TrackPoint* lastPosition = isPosition(f.launch) ? &log.points[0] : nullptr;
    for (int i = 1; i < log.pointCount; ++i) {
        const TrackPoint& before = log.points[i - 1];
        const TrackPoint& point = log.points[i];
        if (isPosition(point)) {
            if (lastPosition != nullptr) f.trackMetres += GreatCircleMetres(*lastPosition, point);
            lastPosition = &point;
        }
        f.maxAltitude = std::max(f.maxAltitude, point.altitude);
        f.minAltitude = std::min(f.minAltitude, point.altitude);
        if (point.altitude > before.altitude)
            f.gainMetres += std::int64_t{point.altitude} - before.altitude;
    }
    f.straightMetres = GreatCircleMetres(f.launch, f.land);
    return f;
}

}  // namespace ventrix
