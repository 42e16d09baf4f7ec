#include "score/Geodesy.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <numbers>

namespace ventrix::score {
namespace {

const double kA = GeographicLib::Constants::WGS84_a();
const double kF = GeographicLib::Constants::WGS84_f();
const double kE2 = kF * (2 - kF);
// The smallest radius of curvature of the ellipsoid: the meridian's at the
// equator.
const double kMinRadius = kA * (1 - kE2);
// Far above any rounding of the chord or of GeographicLib (nanometres).
constexpr double kMarginMeters = 1e-3;
// No shortest geodesic is longer than half a meridian (20,003.93 km).
constexpr double kLongestGeodesic = 20'004'000;
// Below this chord the geodesic is shorter than pi R, where the asin bound
// holds (a geodesic of pi R has a chord of at least 2R sin(pi/2) = 12,670 km).
constexpr double kChordOfBoundedArc = 12'000'000;

}  // namespace

Ecef ToEcef(double latitude, double longitude) {
    const double phi = latitude * std::numbers::pi / 180;
    const double lambda = longitude * std::numbers::pi / 180;
    const double sinPhi = std::sin(phi);
    const double n = kA / std::sqrt(1 - kE2 * sinPhi * sinPhi);
    return {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
            n * (1 - kE2) * sinPhi};
}

double ChordMeters(const Ecef& a, const Ecef& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double GeodesicAtLeast(double chordMeters) { return chordMeters - kMarginMeters; }

double GeodesicAtMost(double chordMeters) {
    if (chordMeters >= kChordOfBoundedArc) {
        return kLongestGeodesic;
    }
    // 2R asin(x) <= 2R (x + x^3 / (6 (1 - x^2))): past x^3 / 6, no term of
    // the series of asin has a coefficient above 1/6.
    const double x = chordMeters / (2 * kMinRadius);
    const double arc = chordMeters + chordMeters * chordMeters * chordMeters /
                                         (24 * kMinRadius * kMinRadius * (1 - x * x));
    return arc * (1 + 1e-12) + kMarginMeters;
}

double GeodesicMeters(double latitude1, double longitude1, double latitude2, double longitude2) {
    double meters = 0;
    GeographicLib::Geodesic::WGS84().Inverse(latitude1, longitude1, latitude2, longitude2, meters);
    return meters;
}

std::int64_t CentiKm(double meters) {
    return static_cast<std::int64_t>(std::floor(meters / 10 + 0.5));
}

}  // namespace ventrix::score
