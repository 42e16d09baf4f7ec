// Tracks for the scorer's tests: fixes placed by GeographicLib at exact
// geodesic distances, and random tracks of several shapes from a seed.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "score/Score.h"

namespace ventrix::score::test {

Fix At(double latitude, double longitude);
// The fix this many metres from `from` along the geodesic leaving it at this
// azimuth (degrees clockwise from north).
Fix Toward(const Fix& from, double azimuth, double meters);
double MetersBetween(const Fix& a, const Fix& b);
// Metres rounded half up to hundredths of a kilometre, as distances are
// counted.
std::int64_t CentiKm(double meters);
// The perimeter of three fixes, in metres.
double Around(const Fix& a, const Fix& b, const Fix& c);

// Fixes every `step` metres along the geodesic from the last fix of `track`
// to `to`, ending at `to` itself.
void FlyTo(std::vector<Fix>& track, const Fix& to, double step);

enum class RandomShape { Walk, Course, Scatter, Thermals };
std::vector<Fix> RandomTrack(std::mt19937& random, RandomShape shape, int fixes);

}  // namespace ventrix::score::test
