#include "score/TriangleSearch.h"

#include <algorithm>
#include <vector>

namespace ventrix::score {
namespace {

constexpr int kCorners = 3;

using Corners = std::array<NodeId, kCorners>;
using Sides = std::array<double, kCorners>;

struct Pending {
    Corners corners;
    std::int64_t bound;
};

// What any triangle of three ranges can be, in metres: each side at least
// and at most, the perimeter at most, the closing gap at least.
struct Reach {
    Sides least{}, most{};
    double perimeter = 0;
    double gap = 0;
};

// The most points a row can give a triangle within this reach; 0 when no
// triangle within it is one of the row's.
std::int64_t mostPoints(const RuleRow& row, const Reach& reach) {
    double perimeter = reach.perimeter;
    if (row.minSidePercent > 0) {
        for (int k = 0; k < kCorners; ++k) {
            const double others = reach.least[(k + 1) % kCorners] + reach.least[(k + 2) % kCorners];
            // A side of at least p% of the perimeter: (100 - p) side >= p others.
            if ((100 - row.minSidePercent) * reach.most[k] < row.minSidePercent * others) {
                return 0;
            }
        }
        const double shortest = *std::min_element(reach.most.begin(), reach.most.end());
        perimeter = std::min(perimeter, 100 * shortest / row.minSidePercent);
    }
    if (reach.gap > row.freeGapMeters && 100 * reach.gap > row.closingPercent * perimeter) {
        return 0;
    }
    return RowPoints(row, CentiKm(TriangleDistance(row, perimeter, reach.gap)));
}

class Search {
  public:
    Search(const FixTree& tree, const RouteBounds& bounds, Legs& legs, ClosingGap& gaps,
           std::span<const RuleRow* const> rows, std::int64_t toBeat, SearchClock& clock)
        : tree_(tree),
          bounds_(bounds),
          legs_(legs),
          gaps_(gaps),
          rows_(rows),
          toBeat_(toBeat),
          clock_(clock) {}

    SearchOutcome Run() {
        Corners root;
        root.fill(FixTree::kRoot);
        std::vector<Pending> stack{{root, bound(root)}};
        while (!stack.empty()) {
            if (clock_.Expired()) {
                return stopped(stack);
            }
            const Pending node = stack.back();
            stack.pop_back();
            if (node.bound > beaten()) {
                branch(node.corners, stack);
            }
        }
        outcome_.upperBound = outcome_.best.points;
        return outcome_;
    }

  private:
    std::int64_t beaten() const { return std::max(toBeat_, outcome_.best.points); }

    // The quick bound first: it cuts many ranges already.
    std::int64_t bound(const Corners& corners) {
        Reach reach;
        for (int k = 0; k < kCorners; ++k) {
            const Box& from = tree_.BoxOf(corners[k]);
            const Box& to = tree_.BoxOf(corners[(k + 1) % kCorners]);
            reach.least[k] = GeodesicAtLeast(MinChord(from, to));
            reach.most[k] = GeodesicAtMost(MaxChord(from, to));
        }
        reach.perimeter = bounds_.QuickAround(corners);
        reach.gap = gapAtLeast(corners);
        const std::int64_t quick = mostPointsOf(reach);
        if (quick <= beaten()) {
            return quick;
        }
        reach.perimeter = bounds_.MostAround(corners);
        return mostPointsOf(reach);
    }

    std::int64_t mostPointsOf(const Reach& reach) const {
        std::int64_t most = 0;
        for (const RuleRow* row : rows_) {
            most = std::max(most, mostPoints(*row, reach));
        }
        return most;
    }

    // The turnpoints are in flight order, so the first is no later than the
    // last fix of any range and the third no earlier than the first of any.
    double gapAtLeast(const Corners& corners) {
        if (tree_.IsSingle(corners[0]) && tree_.IsSingle(corners[2])) {
            return gaps_.Exact(tree_.First(corners[0]), tree_.First(corners[2])).meters;
        }
        std::uint32_t latestFirst = tree_.Last(corners[0]), earliestThird = tree_.First(corners[2]);
        for (NodeId id : corners) {
            latestFirst = std::min(latestFirst, tree_.Last(id));
            earliestThird = std::max(earliestThird, tree_.First(id));
        }
        return gaps_.AtLeast(latestFirst, earliestThird);
    }

    bool ordered(const Corners& corners) const { return tree_.InFlightOrder(corners); }

    void branch(const Corners& corners, std::vector<Pending>& stack) {
        const int widest = tree_.WidestOf(corners);
        if (widest < 0) {
            consider(corners);
            return;
        }
        std::array<Pending, 2> halves;
        int count = 0;
        for (NodeId half : {tree_.Left(corners[widest]), tree_.Right(corners[widest])}) {
            Corners child = corners;
            child[widest] = half;
            if (!ordered(child)) {
                continue;
            }
            const std::int64_t most = bound(child);
            if (most > beaten()) {
                halves[count++] = {child, most};
            }
        }
        if (count == 2 && halves[0].bound > halves[1].bound) {
            std::swap(halves[0], halves[1]);
        }
        stack.insert(stack.end(), halves.begin(), halves.begin() + count);
    }

    void consider(const Corners& corners) {
        const std::uint32_t first = tree_.First(corners[0]), second = tree_.First(corners[1]),
                            third = tree_.First(corners[2]);
        const Sides sides{legs_.Meters(first, second), legs_.Meters(second, third),
                          legs_.Meters(third, first)};
        const Gap gap = gaps_.Exact(first, third);
        for (const RuleRow* row : rows_) {
            if (!TriangleQualifies(*row, sides[0], sides[1], sides[2], gap.meters)) {
                continue;
            }
            const std::int64_t distance =
                CentiKm(TriangleDistance(*row, sides[0] + sides[1] + sides[2], gap.meters));
            const std::int64_t points = RowPoints(*row, distance);
            if (points > beaten()) {
                outcome_.best = {row,
                                 {gap.start, first, second, third, gap.finish},
                                 distance,
                                 points,
                                 gap.meters};
            }
        }
    }

    SearchOutcome stopped(const std::vector<Pending>& stack) {
        outcome_.complete = false;
        outcome_.upperBound = outcome_.best.points;
        for (const Pending& node : stack) {
            outcome_.upperBound = std::max(outcome_.upperBound, node.bound);
        }
        return outcome_;
    }

    const FixTree& tree_;
    const RouteBounds& bounds_;
    Legs& legs_;
    ClosingGap& gaps_;
    std::span<const RuleRow* const> rows_;
    std::int64_t toBeat_;
    SearchClock& clock_;
    SearchOutcome outcome_;
};

}  // namespace

SearchOutcome FindTriangle(const FixTree& tree, const RouteBounds& bounds, Legs& legs,
                           ClosingGap& gaps, std::span<const RuleRow* const> rows,
                           std::int64_t toBeat, SearchClock& clock) {
    return Search(tree, bounds, legs, gaps, rows, toBeat, clock).Run();
}

}  // namespace ventrix::score
