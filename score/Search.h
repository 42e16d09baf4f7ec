// What the route searches share: their best route, and how they end.
// Distances and points in hundredths, as rounded; the gap in metres.
#pragma once

#include <array>
#include <cstdint>

#include "score/RuleTable.h"

namespace ventrix::score {

struct FoundRoute {
    const RuleRow* row = nullptr;  // none until a route scores
    // Points of the track in flight order: a free flight's start, turnpoints
    // and finish (repeats where it has fewer turnpoints); a triangle's start
    // fix, three turnpoints and finish fix.
    std::array<std::uint32_t, 5> route{};
    std::int64_t distance = 0;
    std::int64_t points = 0;
    double gapMeters = 0;
};

struct SearchOutcome {
    FoundRoute best;
    // The most any route of the search could score: best.points when complete.
    std::int64_t upperBound = 0;
    bool complete = true;
};

}  // namespace ventrix::score
