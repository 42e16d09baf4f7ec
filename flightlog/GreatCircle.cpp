#include "flightlog/GreatCircle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ventrix {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

double GreatCircleMetres(double fromLatitude, double fromLongitude, double toLatitude,
                         double toLongitude) {
    const double dLat = radians(toLatitude - fromLatitude);
    const double dLon = radians(toLongitude - fromLongitude);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(radians(fromLatitude)) * std::cos(radians(toLatitude)) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    // Clamped against rounding only: a position that is not a number stays one.
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::clamp(a, 0.0, 1.0)));
}

double GreatCircleMetres(const TrackPoint& from, const TrackPoint& to) {
    return GreatCircleMetres(from.latitude, from.longitude, to.latitude, to.longitude);
}

}  // namespace ventrix
