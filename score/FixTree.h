// A binary tree of index ranges of the fixes, each with the boxes that hold
// its points: the search's ranges, and what bounds every distance between
// two of them.
//
// Each range has an axis-aligned box, and one turned to lie along it (from
// its first fix to its last, across, and up), whose corners stay close to a
// straight stretch of track in any direction. Each also has a bound on how
// far the track in it ever flies back against that direction: for fixes
// p before q in the range, geodesic(p, q) <= along . (q - p) + doubling back.
// The track flown from p to q is no shorter than the geodesic, and each of
// its legs is no shorter than its shift along the axis, so the track flown
// over the whole range less its shift from first fix to last is such a bound:
// for a straight stretch, nearly nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "score/Geodesy.h"

namespace ventrix::score {

// An axis-aligned box in Earth-centred metres.
struct Box {
    Ecef lo, hi;
};

// The chords between a point of one box and a point of the other lie in
// [MinChord, MaxChord].
double MinChord(const Box& a, const Box& b);
double MaxChord(const Box& a, const Box& b);
double DiagonalSquared(const Box& box);

double Dot(const Ecef& a, const Ecef& b);
Ecef Minus(const Ecef& a, const Ecef& b);

using NodeId = std::uint32_t;

// The corners of a range's turned box; a single fix is its only corner.
struct Corners {
    std::array<Ecef, 8> points;
    int count = 0;
};

class FixTree {
  public:
    static constexpr NodeId kRoot = 0;

    // Points in flight order; at least one.
    explicit FixTree(std::span<const Ecef> points);

    // The most the track can have flown from a fix of range `from` to a fix
    // of the same or a later range `to`.
    double FlownBetween(NodeId from, NodeId to) const;

    std::uint32_t First(NodeId id) const { return nodes_[id].first; }
    std::uint32_t Last(NodeId id) const { return nodes_[id].last; }  // inclusive
    bool IsSingle(NodeId id) const { return nodes_[id].first == nodes_[id].last; }
    const Box& BoxOf(NodeId id) const { return nodes_[id].box; }
    double Diagonal2(NodeId id) const { return nodes_[id].diagonal2; }
    const Corners& CornersOf(NodeId id) const { return nodes_[id].corners; }
    const Ecef& Along(NodeId id) const { return nodes_[id].along; }
    double DoublingBack(NodeId id) const { return nodes_[id].doublingBack; }
    // Two halves of a range that is not single: the earlier fixes first.
    NodeId Left(NodeId id) const { return nodes_[id].left; }
    NodeId Right(NodeId id) const { return nodes_[id].right; }

    // Whether the ranges can hold fixes in flight order, one from each.
    bool InFlightOrder(std::span<const NodeId> ranges) const;
    // The index of the widest range that is not single, the one a search
    // splits next; -1 when every range is a single fix.
    int WidestOf(std::span<const NodeId> ranges) const;

  private:
    struct Node {
        Box box;
        Corners corners;
        Ecef along{1, 0, 0};
        double doublingBack = 0;
        double diagonal2 = 0;
        std::uint32_t first = 0, last = 0;
        NodeId left = 0, right = 0;
    };

    NodeId build(std::span<const Ecef> points, std::uint32_t first, std::uint32_t last);
    double flown(std::uint32_t first, std::uint32_t last) const;

    std::vector<Node> nodes_;
    std::vector<double> flown_;  // [i]: the most the track flew from its first fix to fix i
};

}  // namespace ventrix::score
