// Upper bounds on the geodesic length of a route whose fixes are drawn from
// ranges of the fix tree: a free flight's chain of five ranges, a triangle's
// cycle of three.
//
// Every leg's bound is convex in both its ends: GeodesicAtMost of the chord
// between ranges apart, and along . (q - p) + doubling back (FixTree.h)
// between two fixes of one range. So the sum over a route is convex in all
// its points together and greatest at corners of the ranges' turned boxes.
// Trying the corners (a chain by dynamic programming) bounds the route as a
// whole: where legs share a turnpoint, no leg gets a corner the next leg
// cannot share. Summing each leg's own farthest pair instead would count a
// turnpoint's box once forwards and once backwards, which never shrinks
// along a straight glide. Tracks wider than kConvexChordMeters get the
// per-leg sum.
//
// No route is longer than the track flown between its first fix and its
// last, either: each leg is the shortest way between fixes the track joins.
#pragma once

#include <array>
#include <span>

#include "score/FixTree.h"

namespace ventrix::score {

class RouteBounds {
  public:
    explicit RouteBounds(const FixTree& tree);

    // Quick bounds from the ranges' plain boxes and the track flown; the
    // corners' bounds, dearer, are never above them.
    double QuickAlong(std::span<const NodeId> chain) const;
    double QuickAround(const std::array<NodeId, 3>& corners) const;
    double MostAlong(std::span<const NodeId> chain) const;
    double MostAround(const std::array<NodeId, 3>& corners) const;

  private:
    // The most a leg from corner i of range `from` to corner j of the later
    // (or the same) range `to` can be.
    struct LegBound {
        std::array<double, 64> most;
    };
    LegBound legBound(NodeId from, NodeId to) const;
    double farthest(NodeId from, NodeId to) const;
    double cornersAlong(std::span<const NodeId> chain) const;
    double cornersAround(const std::array<NodeId, 3>& corners) const;

    const FixTree& tree_;
    bool convex_;
};

}  // namespace ventrix::score
