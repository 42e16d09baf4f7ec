#include "score/RouteBounds.h"

#include <algorithm>
#include <cmath>

namespace ventrix::score {

RouteBounds::RouteBounds(const FixTree& tree)
    : tree_(tree),
      convex_(tree.Diagonal2(FixTree::kRoot) < kConvexChordMeters * kConvexChordMeters) {}

double RouteBounds::QuickAlong(std::span<const NodeId> chain) const {
    double most = 0;
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        most += farthest(chain[k], chain[k + 1]);
    }
    return std::min(most, tree_.FlownBetween(chain.front(), chain.back()));
}

double RouteBounds::QuickAround(const std::array<NodeId, 3>& corners) const {
    // The way back from the third turnpoint to the first is one leg.
    const double back = farthest(corners[0], corners[2]);
    return std::min(farthest(corners[0], corners[1]) + farthest(corners[1], corners[2]) + back,
                    tree_.FlownBetween(corners[0], corners[2]) + back);
}

double RouteBounds::MostAlong(std::span<const NodeId> chain) const {
    const double quick = QuickAlong(chain);
    return convex_ ? std::min(quick, cornersAlong(chain)) : quick;
}

double RouteBounds::MostAround(const std::array<NodeId, 3>& corners) const {
    const double quick = QuickAround(corners);
    return convex_ ? std::min(quick, cornersAround(corners)) : quick;
}

double RouteBounds::farthest(NodeId from, NodeId to) const {
    return GeodesicAtMost(MaxChord(tree_.BoxOf(from), tree_.BoxOf(to)));
}

RouteBounds::LegBound RouteBounds::legBound(NodeId from, NodeId to) const {
    const Corners& early = tree_.CornersOf(from);
    const Corners& late = tree_.CornersOf(to);
    LegBound bound{};
    const bool apart = tree_.Last(from) < tree_.First(to) || tree_.Last(to) < tree_.First(from);
    // Ranges of the tree that share a fix lie one inside the other.
    const NodeId outer =
        tree_.Last(from) - tree_.First(from) >= tree_.Last(to) - tree_.First(to) ? from : to;
    // Where the track in the range doubles back more than the range is wide,
    // the plain chord bound is the closer one.
    const bool alongAxis =
        !apart && tree_.DoublingBack(outer) * tree_.DoublingBack(outer) < tree_.Diagonal2(outer);
    for (int i = 0; i < early.count; ++i) {
        for (int j = 0; j < late.count; ++j) {
            const Ecef shift = Minus(late.points[j], early.points[i]);
            bound.most[i * 8 + j] = alongAxis
                                        ? Dot(tree_.Along(outer), shift) + tree_.DoublingBack(outer)
                                        : GeodesicAtMost(std::sqrt(Dot(shift, shift)));
        }
    }
    return bound;
}

double RouteBounds::cornersAlong(std::span<const NodeId> chain) const {
    // The longest route so far ending at each corner of the latest range.
    std::array<double, 8> longest{};
    int count = tree_.CornersOf(chain[0]).count;
    for (std::size_t k = 1; k < chain.size(); ++k) {
        const LegBound leg = legBound(chain[k - 1], chain[k]);
        const int next = tree_.CornersOf(chain[k]).count;
        std::array<double, 8> reached;
        reached.fill(-1e300);
        for (int j = 0; j < next; ++j) {
            for (int i = 0; i < count; ++i) {
                reached[j] = std::max(reached[j], longest[i] + leg.most[i * 8 + j]);
            }
        }
        longest = reached;
        count = next;
    }
    return *std::max_element(longest.begin(), longest.begin() + count);
}

double RouteBounds::cornersAround(const std::array<NodeId, 3>& corners) const {
    // The first turnpoint comes before the third: its leg is from the first.
    const LegBound first = legBound(corners[0], corners[1]);
    const LegBound second = legBound(corners[1], corners[2]);
    const LegBound back = legBound(corners[0], corners[2]);
    const int a = tree_.CornersOf(corners[0]).count, b = tree_.CornersOf(corners[1]).count,
              c = tree_.CornersOf(corners[2]).count;
    double most = 0;
    for (int i = 0; i < a; ++i) {
        for (int j = 0; j < b; ++j) {
            for (int k = 0; k < c; ++k) {
                most = std::max(
                    most, first.most[i * 8 + j] + second.most[j * 8 + k] + back.most[i * 8 + k]);
            }
        }
    }
    return most;
}

}  // namespace ventrix::score
