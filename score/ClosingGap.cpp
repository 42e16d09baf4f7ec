#include "score/ClosingGap.h"

#include <algorithm>
#include <utility>

namespace ventrix::score {
namespace {

// The table's rows and columns: blocks of consecutive fixes, at most this
// many, and at least this many fixes a block.
constexpr std::uint32_t kMostBlocks = 512;
constexpr std::uint32_t kLeastBlockSize = 8;

Box boxOf(const Track& track, std::uint32_t first, std::uint32_t last) {
    Box box{track.points[first], track.points[first]};
    for (std::uint32_t i = first + 1; i <= last; ++i) {
        const Ecef& p = track.points[i];
        box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
        box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
    }
    return box;
}

double atLeast(const Box& a, const Box& b) {
    return std::max(0.0, GeodesicAtLeast(MinChord(a, b)));
}

}  // namespace

ClosingGap::ClosingGap(const Track& track, const FixTree& tree, Legs& legs)
    : tree_(tree), legs_(legs) {
    const auto count = static_cast<std::uint32_t>(track.points.size());
    blockSize_ = std::max(kLeastBlockSize, (count + kMostBlocks - 1) / kMostBlocks);
    blocks_ = (count + blockSize_ - 1) / blockSize_;
    std::vector<Box> boxes(blocks_);
    for (std::uint32_t i = 0; i < blocks_; ++i) {
        boxes[i] = boxOf(track, i * blockSize_, std::min(count, (i + 1) * blockSize_) - 1);
    }
    // Each entry is the least of its own blocks' bound, the one before in the
    // row (an earlier a) and the one after in the column (a later b).
    table_.assign(std::size_t{blocks_} * blocks_, 0);
    for (std::uint32_t i = 0; i < blocks_; ++i) {
        for (std::uint32_t j = blocks_; j-- > i;) {
            double least = atLeast(boxes[i], boxes[j]);
            if (i > 0) {
                least = std::min(least, table_[(i - 1) * blocks_ + j]);
            }
            if (j + 1 < blocks_) {
                least = std::min(least, table_[i * blocks_ + j + 1]);
            }
            table_[i * blocks_ + j] = least;
        }
    }
}

double ClosingGap::AtLeast(std::uint32_t a, std::uint32_t b) const {
    if (a >= b) {
        return 0;
    }
    return table_[(a / blockSize_) * blocks_ + b / blockSize_];
}

Gap ClosingGap::Exact(std::uint32_t a, std::uint32_t b) {
    if (a >= b) {
        return {0, a, a};
    }
    const std::uint64_t key = (std::uint64_t{a} << 32) | b;
    if (auto it = known_.find(key); it != known_.end()) {
        return it->second;
    }
    const Gap gap = search(a, b);
    known_.emplace(key, gap);
    return gap;
}

// Branch and bound over pairs of ranges: starts from the ranges that reach
// fixes up to a, finishes from those that reach fixes from b on.
Gap ClosingGap::search(std::uint32_t a, std::uint32_t b) {
    Gap best{legs_.Meters(a, b), a, b};
    std::vector<std::pair<NodeId, NodeId>> stack{{FixTree::kRoot, FixTree::kRoot}};
    while (!stack.empty()) {
        const auto [starts, finishes] = stack.back();
        stack.pop_back();
        if (tree_.First(starts) > a || tree_.Last(finishes) < b ||
            atLeast(tree_.BoxOf(starts), tree_.BoxOf(finishes)) >= best.meters) {
            continue;
        }
        const bool splitStarts =
            !tree_.IsSingle(starts) &&
            (tree_.IsSingle(finishes) || tree_.Diagonal2(starts) >= tree_.Diagonal2(finishes));
        if (!splitStarts && tree_.IsSingle(finishes)) {
            const std::uint32_t start = tree_.First(starts), finish = tree_.First(finishes);
            const double meters = legs_.Meters(start, finish);
            if (meters < best.meters) {
                best = {meters, start, finish};
            }
            continue;
        }
        std::pair<NodeId, NodeId> near{starts, finishes}, far{starts, finishes};
        if (splitStarts) {
            near.first = tree_.Left(starts);
            far.first = tree_.Right(starts);
        } else {
            near.second = tree_.Left(finishes);
            far.second = tree_.Right(finishes);
        }
        if (MinChord(tree_.BoxOf(near.first), tree_.BoxOf(near.second)) >
            MinChord(tree_.BoxOf(far.first), tree_.BoxOf(far.second))) {
            std::swap(near, far);
        }
        stack.push_back(far);
        stack.push_back(near);
    }
    return best;
}

}  // namespace ventrix::score
