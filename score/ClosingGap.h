// A triangle's closing gap: the shortest leg from a fix at or before its first
// turnpoint (a) to a fix at or after its third (b), in metres. It only shrinks
// as a moves later or b earlier, which is what lets a coarse table bound it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "score/FixTree.h"
#include "score/Track.h"

namespace ventrix::score {

struct Gap {
    double meters = 0;
    std::uint32_t start = 0, finish = 0;
};

class ClosingGap {
  public:
    ClosingGap(const Track& track, const FixTree& tree, Legs& legs);

    // Never more than the gap of any a' <= a and b' >= b; 0 when a >= b.
    double AtLeast(std::uint32_t a, std::uint32_t b) const;
    // The gap itself and the fixes that make it, for a <= b.
    Gap Exact(std::uint32_t a, std::uint32_t b);

  private:
    Gap search(std::uint32_t a, std::uint32_t b);

    const FixTree& tree_;
    Legs& legs_;
    std::uint32_t blockSize_ = 1;
    std::uint32_t blocks_ = 0;
    // [i * blocks_ + j], i <= j: a bound for a in block i and b in block j.
    std::vector<double> table_;
    std::unordered_map<std::uint64_t, Gap> known_;
};

}  // namespace ventrix::score
