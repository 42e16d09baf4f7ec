// The best triangle of a rule set: three turnpoints in flight order, closed
// by a start fix before the first and a finish fix after the third. Branch
// and bound over three ranges of the fix tree, every triangle row at once.
#pragma once

#include <span>

#include "score/ClosingGap.h"
#include "score/FixTree.h"
#include "score/RouteBounds.h"
#include "score/Search.h"
#include "score/SearchClock.h"
#include "score/Track.h"

namespace ventrix::score {

// The best triangle of `rows` (triangle rows) that scores more than
// `toBeat` points; none found when no triangle does. Stops at the clock's
// limit with the best so far.
SearchOutcome FindTriangle(const FixTree& tree, const RouteBounds& bounds, Legs& legs,
                           ClosingGap& gaps, std::span<const RuleRow* const> rows,
                           std::int64_t toBeat, SearchClock& clock);

}  // namespace ventrix::score
