#include "score/FreeFlightSearch.h"

#include <algorithm>
#include <vector>

namespace ventrix::score {
namespace {

constexpr int kSlots = 5;
// The first route comes from this many evenly spread fixes, worked out in
// full on the chord, then moved fix by fix while that lengthens it.
constexpr std::uint32_t kSampledFixes = 400;
constexpr int kRefiningRounds = 4;

using Slots = std::array<NodeId, kSlots>;
using Route = std::array<std::uint32_t, kSlots>;

struct Pending {
    Slots slots;
    std::int64_t bound;
};

class Search {
  public:
    Search(const Track& track, const FixTree& tree, const RouteBounds& bounds, Legs& legs,
           const RuleRow& row, SearchClock& clock)
        : track_(track), tree_(tree), bounds_(bounds), legs_(legs), row_(row), clock_(clock) {}

    SearchOutcome Run() {
        seed();
        Slots root;
        root.fill(FixTree::kRoot);
        std::vector<Pending> stack{{root, bound(root)}};
        while (!stack.empty()) {
            if (clock_.Expired()) {
                return stopped(stack);
            }
            const Pending node = stack.back();
            stack.pop_back();
            if (node.bound > outcome_.best.points) {
                branch(node.slots, stack);
            }
        }
        outcome_.upperBound = outcome_.best.points;
        return outcome_;
    }

  private:
    double chord(std::uint32_t a, std::uint32_t b) const {
        return ChordMeters(track_.points[a], track_.points[b]);
    }

    // The quick bound first: it cuts many ranges already.
    std::int64_t bound(const Slots& slots) const {
        const std::int64_t quick = RowPoints(row_, CentiKm(bounds_.QuickAlong(slots)));
        if (quick <= outcome_.best.points) {
            return quick;
        }
        return RowPoints(row_, CentiKm(bounds_.MostAlong(slots)));
    }

    bool ordered(const Slots& slots) const { return tree_.InFlightOrder(slots); }

    // The widest range is split; none left means one route to work out.
    void branch(const Slots& slots, std::vector<Pending>& stack) {
        const int widest = tree_.WidestOf(slots);
        if (widest < 0) {
            Route route;
            std::transform(slots.begin(), slots.end(), route.begin(),
                           [this](NodeId id) { return tree_.First(id); });
            consider(route);
            return;
        }
        std::array<Pending, 2> halves;
        int count = 0;
        for (NodeId half : {tree_.Left(slots[widest]), tree_.Right(slots[widest])}) {
            Slots child = slots;
            child[widest] = half;
            if (!ordered(child)) {
                continue;
            }
            const std::int64_t most = bound(child);
            if (most > outcome_.best.points) {
                halves[count++] = {child, most};
            }
        }
        if (count == 2 && halves[0].bound > halves[1].bound) {
            std::swap(halves[0], halves[1]);
        }
        stack.insert(stack.end(), halves.begin(), halves.begin() + count);
    }

    void consider(const Route& route) {
        double meters = 0;
        for (int k = 0; k + 1 < kSlots; ++k) {
            meters += legs_.Meters(route[k], route[k + 1]);
        }
        const std::int64_t distance = CentiKm(meters);
        const std::int64_t points = RowPoints(row_, distance);
        if (points > outcome_.best.points) {
            outcome_.best = {&row_, route, distance, points, 0};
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

    // A good first route lets the bounds cut most of the tree at once.
    void seed() {
        const auto count = static_cast<std::uint32_t>(track_.points.size());
        if (count < 2) {
            return;
        }
        Route route = sampledRoute(std::min(count, kSampledFixes));
        for (int round = 0; round < kRefiningRounds; ++round) {
            refine(route);
        }
        consider(route);
    }

    // The longest route through the sampled fixes, on the chord.
    Route sampledRoute(std::uint32_t samples) const {
        const auto count = static_cast<std::uint64_t>(track_.points.size());
        std::vector<std::uint32_t> fixes(samples);
        for (std::uint32_t j = 0; j < samples; ++j) {
            fixes[j] = static_cast<std::uint32_t>(j * (count - 1) / (samples - 1));
        }
        std::vector<double> length(samples, 0.0), next(samples);
        std::vector<std::vector<std::uint32_t>> from(kSlots, std::vector<std::uint32_t>(samples));
        for (int k = 1; k < kSlots; ++k) {
            for (std::uint32_t j = 0; j < samples; ++j) {
                next[j] = -1;
                for (std::uint32_t i = 0; i <= j; ++i) {
                    const double through = length[i] + chord(fixes[i], fixes[j]);
                    if (through > next[j]) {
                        next[j] = through;
                        from[k][j] = i;
                    }
                }
            }
            length.swap(next);
        }
        std::uint32_t last = static_cast<std::uint32_t>(
            std::max_element(length.begin(), length.end()) - length.begin());
        Route route;
        for (int k = kSlots - 1; k >= 0; --k) {
            route[k] = fixes[last];
            last = from[k][last];
        }
        return route;
    }

    // Each turnpoint moved to the fix between its neighbours that makes its two
    // legs longest; the start and finish to the fix farthest from their one.
    void refine(Route& route) const {
        const auto count = static_cast<std::uint32_t>(track_.points.size());
        for (int k = 0; k < kSlots; ++k) {
            const std::uint32_t first = k == 0 ? 0 : route[k - 1];
            const std::uint32_t last = k == kSlots - 1 ? count - 1 : route[k + 1];
            double longest = -1;
            for (std::uint32_t i = first; i <= last; ++i) {
                const double through = (k > 0 ? chord(route[k - 1], i) : 0.0) +
                                       (k < kSlots - 1 ? chord(i, route[k + 1]) : 0.0);
                if (through > longest) {
                    longest = through;
                    route[k] = i;
                }
            }
        }
    }

    const Track& track_;
    const FixTree& tree_;
    const RouteBounds& bounds_;
    Legs& legs_;
    const RuleRow& row_;
    SearchClock& clock_;
    SearchOutcome outcome_;
};

}  // namespace

SearchOutcome FindFreeFlight(const Track& track, const FixTree& tree, const RouteBounds& bounds,
                             Legs& legs, const RuleRow& row, SearchClock& clock) {
    return Search(track, tree, bounds, legs, row, clock).Run();
}

}  // namespace ventrix::score
