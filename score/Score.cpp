#include "score/Score.h"

#include <algorithm>
#include <vector>

#include "score/ClosingGap.h"
#include "score/FixTree.h"
#include "score/FreeFlightSearch.h"
#include "score/RouteBounds.h"
#include "score/TriangleSearch.h"

namespace ventrix::score {
namespace {

double fromCenti(std::int64_t centi) { return static_cast<double>(centi) / 100; }

RoutePoint routePoint(std::span<const Fix> fixes, const Track& track, std::uint32_t point) {
    const std::size_t index = track.source[point];
    return {index, fixes[index].latitude, fixes[index].longitude, fixes[index].timeUtc};
}

// A free flight with fewer than three turnpoints names each of its fixes
// once.
std::vector<RoutePoint> routeOf(std::span<const Fix> fixes, const Track& track,
                                const FoundRoute& found) {
    std::vector<RoutePoint> route;
    for (std::size_t k = 0; k < found.route.size(); ++k) {
        if (found.row->shape == Shape::Route && k > 0 && found.route[k] == found.route[k - 1]) {
            continue;
        }
        route.push_back(routePoint(fixes, track, found.route[k]));
    }
    return route;
}

Score scoreOf(std::span<const Fix> fixes, const Track& track, Rules rules,
              const SearchOutcome& freeFlight, const SearchOutcome& triangle) {
    Score score;
    score.rules = rules;
    score.optimal = freeFlight.complete && triangle.complete;
    score.upperBound = fromCenti(std::max(freeFlight.upperBound, triangle.upperBound));
    const FoundRoute& best =
        triangle.best.points > freeFlight.best.points ? triangle.best : freeFlight.best;
    if (best.row == nullptr) {
        return score;
    }
    score.kind = best.row->kind;
    score.distanceKm = fromCenti(best.distance);
    score.points = fromCenti(best.points);
    score.multiplier = best.row->multiplierTenths / 10.0;
    score.route = routeOf(fixes, track, best);
    score.closingKm = fromCenti(CentiKm(best.gapMeters));
    return score;
}

}  // namespace

Score ScoreFlight(std::span<const Fix> fixes, Rules rules, Limits limits) {
    SearchClock clock(limits.time);
    const Track track = ReduceFixes(fixes);
    if (track.points.empty()) {
        return scoreOf(fixes, track, rules, {}, {});
    }
    const FixTree tree(track.points);
    const RouteBounds bounds(tree);
    Legs legs(track);
    const RuleRow* routeRow = nullptr;
    std::vector<const RuleRow*> triangleRows;
    for (const RuleRow& row : RuleRows(rules)) {
        if (row.shape == Shape::Route) {
            routeRow = &row;
        } else {
            triangleRows.push_back(&row);
        }
    }
    const SearchOutcome freeFlight = FindFreeFlight(track, tree, bounds, legs, *routeRow, clock);
    ClosingGap gaps(track, tree, legs);
    const SearchOutcome triangle =
        FindTriangle(tree, bounds, legs, gaps, triangleRows, freeFlight.best.points, clock);
    return scoreOf(fixes, track, rules, freeFlight, triangle);
}

}  // namespace ventrix::score
