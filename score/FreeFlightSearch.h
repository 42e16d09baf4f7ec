// The best free flight: start, up to three turnpoints and finish in flight
// order, the legs summed. Branch and bound over five ranges of the fix tree.
#pragma once

#include "score/FixTree.h"
#include "score/RouteBounds.h"
#include "score/Search.h"
#include "score/SearchClock.h"
#include "score/Track.h"

namespace ventrix::score {

// The best route of `row` (a route row) in the track; stops at the clock's
// limit with the best so far.
SearchOutcome FindFreeFlight(const Track& track, const FixTree& tree, const RouteBounds& bounds,
                             Legs& legs, const RuleRow& row, SearchClock& clock);

}  // namespace ventrix::score
