// Distances on the WGS84 ellipsoid: the geodesic (GeographicLib, Karney's
// method) for the figures, and safe bounds on it from the straight chord
// through the Earth for the search.
//
// Why the chord bounds the geodesic from both sides: the chord is the
// shortest of all paths, so it is never longer. And a geodesic of length L
// bends in space only as the surface does, by at most the ellipsoid's largest
// curvature 1/R (R = a(1 - e^2), across the equator along the meridian);
// Schur's comparison theorem then gives chord >= 2R sin(L / 2R) while
// L <= pi R, so L <= 2R asin(chord / 2R). The two differ by about
// chord^3 / (24 R^2): a metre on 100 km.
#pragma once

#include <cstdint>

namespace ventrix::score {

// A point of the ellipsoid's surface in Earth-centred Cartesian metres.
struct Ecef {
    double x = 0, y = 0, z = 0;
};

Ecef ToEcef(double latitude, double longitude);
double ChordMeters(const Ecef& a, const Ecef& b);

// The geodesic between two points whose chord is this long is at least
// GeodesicAtLeast(chord) and at most GeodesicAtMost(chord) metres.
double GeodesicAtLeast(double chordMeters);
double GeodesicAtMost(double chordMeters);
// Up to this chord GeodesicAtMost is convex and increasing, so that a sum of
// it over the legs of a route through boxes is greatest at their corners.
constexpr double kConvexChordMeters = 6'000'000;

// The shortest geodesic between two positions, in metres.
double GeodesicMeters(double latitude1, double longitude1, double latitude2, double longitude2);

// Metres rounded half up to hundredths of a kilometre. Monotone, so bounds
// in metres stay bounds once rounded.
std::int64_t CentiKm(double meters);

}  // namespace ventrix::score
