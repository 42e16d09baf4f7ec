// The rules written out plainly, apart from the scorer, with the leagues'
// published numbers: what the exhaustive search and the route checks count.
// Legs and gaps in metres; distances and points in hundredths.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "score/Score.h"

namespace ventrix::score::test {

// Every route of every kind of the rule set tried, the best points returned.
std::int64_t BestPointsByTrying(std::span<const Fix> fixes, Rules rules);

struct Counted {
    std::int64_t distance = 0, points = 0;
};

// The distance and points of the route a score names, counted again from its
// fixes; nothing when the route is not one of its kind (out of order, not
// closed, not FAI).
std::optional<Counted> CountRoute(std::span<const Fix> fixes, const Score& score);

// A figure of the score in hundredths.
std::int64_t Centi(double figure);

}  // namespace ventrix::score::test
