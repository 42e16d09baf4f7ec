// The search's time limit, read every so many steps so that reading the
// clock costs nothing next to the search.
#pragma once

#include <chrono>
#include <cstdint>

namespace ventrix::score {

class SearchClock {
  public:
    explicit SearchClock(std::chrono::milliseconds limit)
        : deadline_(std::chrono::steady_clock::now() + limit) {}

    // Counts a step; true from the first step read at or after the deadline.
    bool Expired() {
        if (expired_) {
            return true;
        }
        if (++steps_ % kStepsPerReading != 0) {
            return false;
        }
        expired_ = std::chrono::steady_clock::now() >= deadline_;
        return expired_;
    }

  private:
    static constexpr std::uint32_t kStepsPerReading = 256;

    std::chrono::steady_clock::time_point deadline_;
    std::uint32_t steps_ = 0;
    bool expired_ = false;
};

}  // namespace ventrix::score
