#include "score/FixTree.h"

#include <algorithm>
#include <cmath>

namespace ventrix::score {
namespace {

double gapOnAxis(double aLo, double aHi, double bLo, double bHi) {
    return std::max({0.0, aLo - bHi, bLo - aHi});
}

double spanOnAxis(double aLo, double aHi, double bLo, double bHi) {
    return std::max(aHi - bLo, bHi - aLo);
}

Ecef plus(const Ecef& a, const Ecef& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Ecef times(const Ecef& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

Ecef cross(const Ecef& a, const Ecef& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The vector scaled to length 1, or `otherwise` for one too short to have a
// direction.
Ecef unit(const Ecef& a, const Ecef& otherwise) {
    const double length = std::sqrt(Dot(a, a));
    return length > 1e-6 ? times(a, 1 / length) : otherwise;
}

// Axes along the range (first fix to last), across it and up: any three
// orthonormal axes bound the points; these make a thin box of a straight
// stretch.
std::array<Ecef, 3> axesOf(std::span<const Ecef> points) {
    const Ecef up = unit(plus(points.front(), points.back()), {0, 0, 1});
    const Ecef along =
        unit(Minus(points.back(), points.front()), unit(cross(up, {0, 0, 1}), {1, 0, 0}));
    const Ecef across = unit(cross(up, along), unit(cross(along, {0, 1, 0}), {0, 0, 1}));
    return {along, across, cross(along, across)};
}

Corners turnedBox(std::span<const Ecef> points, const std::array<Ecef, 3>& axes) {
    std::array<double, 3> lo{}, hi{};
    for (int k = 0; k < 3; ++k) {
        lo[k] = hi[k] = Dot(points.front(), axes[k]);
    }
    for (const Ecef& p : points) {
        for (int k = 0; k < 3; ++k) {
            const double along = Dot(p, axes[k]);
            lo[k] = std::min(lo[k], along);
            hi[k] = std::max(hi[k], along);
        }
    }
    Corners corners;
    for (int c = 0; c < 8; ++c) {
        Ecef corner{};
        for (int k = 0; k < 3; ++k) {
            corner = plus(corner, times(axes[k], (c >> k) & 1 ? hi[k] : lo[k]));
        }
        corners.points[c] = corner;
    }
    corners.count = 8;
    return corners;
}

Box unite(const Box& a, const Box& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y), std::min(a.lo.z, b.lo.z)},
            {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y), std::max(a.hi.z, b.hi.z)}};
}

}  // namespace

double Dot(const Ecef& a, const Ecef& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Ecef Minus(const Ecef& a, const Ecef& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double MinChord(const Box& a, const Box& b) {
    const double dx = gapOnAxis(a.lo.x, a.hi.x, b.lo.x, b.hi.x);
    const double dy = gapOnAxis(a.lo.y, a.hi.y, b.lo.y, b.hi.y);
    const double dz = gapOnAxis(a.lo.z, a.hi.z, b.lo.z, b.hi.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double MaxChord(const Box& a, const Box& b) {
    const double dx = spanOnAxis(a.lo.x, a.hi.x, b.lo.x, b.hi.x);
    const double dy = spanOnAxis(a.lo.y, a.hi.y, b.lo.y, b.hi.y);
    const double dz = spanOnAxis(a.lo.z, a.hi.z, b.lo.z, b.hi.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double DiagonalSquared(const Box& box) {
    const double dx = box.hi.x - box.lo.x, dy = box.hi.y - box.lo.y, dz = box.hi.z - box.lo.z;
    return dx * dx + dy * dy + dz * dz;
}

FixTree::FixTree(std::span<const Ecef> points) {
    flown_.assign(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        flown_[i] = flown_[i - 1] + GeodesicAtMost(ChordMeters(points[i - 1], points[i]));
    }
    nodes_.reserve(2 * points.size());
    build(points, 0, static_cast<std::uint32_t>(points.size() - 1));
}

NodeId FixTree::build(std::span<const Ecef> points, std::uint32_t first, std::uint32_t last) {
    const auto id = static_cast<NodeId>(nodes_.size());
    nodes_.push_back({});
    Node node;
    node.first = first;
    node.last = last;
    if (first == last) {
        node.box = {points[first], points[first]};
        node.corners.points[0] = points[first];
        node.corners.count = 1;
        node.doublingBack = GeodesicAtMost(0);
    } else {
        const std::uint32_t middle = first + (last - first) / 2;
        node.left = build(points, first, middle);
        node.right = build(points, middle + 1, last);
        node.box = unite(nodes_[node.left].box, nodes_[node.right].box);
        const std::array<Ecef, 3> axes = axesOf(points.subspan(first, last - first + 1));
        node.corners = turnedBox(points.subspan(first, last - first + 1), axes);
        node.along = axes[0];
        node.doublingBack = flown(first, last) - Dot(axes[0], Minus(points[last], points[first])) +
                            GeodesicAtMost(0);
    }
    node.diagonal2 = DiagonalSquared(node.box);
    nodes_[id] = node;
    return id;
}

double FixTree::flown(std::uint32_t first, std::uint32_t last) const {
    // Summed in order, the partial sums round by far less than this.
    return last > first ? (flown_[last] - flown_[first]) * (1 + 1e-12) + 1e-3 : 0.0;
}

double FixTree::FlownBetween(NodeId from, NodeId to) const { return flown(First(from), Last(to)); }

bool FixTree::InFlightOrder(std::span<const NodeId> ranges) const {
    std::uint32_t earliest = 0;
    for (NodeId id : ranges) {
        earliest = std::max(earliest, First(id));
        if (earliest > Last(id)) return false;
    }
    return true;
}

int FixTree::WidestOf(std::span<const NodeId> ranges) const {
    int widest = -1;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        if (!IsSingle(ranges[k]) &&
            (widest < 0 ||
             Diagonal2(ranges[k]) > Diagonal2(ranges[static_cast<std::size_t>(widest)]))) {
            widest = static_cast<int>(k);
        }
    }
    return widest;
}

}  // namespace ventrix::score
