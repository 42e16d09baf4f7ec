// The fixes as the search sees them: valid positions only, each run of fixes
// at one position kept as its first fix. Runs can go because every route
// through a fix of a run has a twin through its first fix with the same
// positions in the same order, so the same legs, closing gap and score.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "score/Geodesy.h"
#include "score/Score.h"

namespace ventrix::score {

struct Track {
    std::vector<Ecef> points;
    std::vector<double> latitude, longitude;
    std::vector<std::size_t> source;  // index of each point in the fixes given
};

Track ReduceFixes(std::span<const Fix> fixes);

// Geodesic legs between points of the track, in metres, each worked out once.
class Legs {
  public:
    explicit Legs(const Track& track) : track_(track) {}

    double Meters(std::uint32_t a, std::uint32_t b);

  private:
    const Track& track_;
    std::unordered_map<std::uint64_t, double> known_;
};

}  // namespace ventrix::score
