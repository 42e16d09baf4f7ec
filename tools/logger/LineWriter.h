// Sends bursts to the line at its real speed, by the clock.
//
// Byte i of a burst is due at the burst's origin + i byte times (10 bits at
// 115200 bit/s), a fixed schedule on the monotonic clock; the writer wakes
// every few bytes and writes what is due. When the line is full (nobody
// reads), it waits for room and starts the schedule again from then, so it
// never bursts ahead of the line speed to catch up. At full speed every byte
// is due at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "tools/logger/Burst.h"

namespace ventrix::logger {

using Clock = std::chrono::steady_clock;

inline constexpr std::chrono::nanoseconds kByteTime{86806};  // 10 bits at 115200 bit/s

struct SentBurst {
    Burst burst;
    std::chrono::microseconds took;  // from its first byte to its last
};

struct WriteResult {
    std::vector<SentBurst> sent;
    int error = 0;  // errno of a failed write; the line is then unusable
};

class LineWriter {
  public:
    LineWriter(int fd, bool fullSpeed) : fd_(fd), fullSpeed_(fullSpeed) {}

    void enqueue(std::vector<Burst> bursts, Clock::time_point now);
    // Drops whatever has not been sent yet.
    void discard();
    // Writes what is due at now.
    WriteResult run(Clock::time_point now);
    // The line had no room; it now has.
    void writable(Clock::time_point now);

    bool idle() const { return queue_.empty(); }
    bool waitingForRoom() const { return blocked_; }
    // When run should next be called; nothing while idle or waiting for room.
    std::optional<Clock::time_point> nextWake() const;

  private:
    bool writeDue(Clock::time_point now, int& error);
    std::size_t dueCount(Clock::time_point now) const;
    void start();

    int fd_;
    bool fullSpeed_;
    std::deque<Burst> queue_;
    bool started_ = false;  // the head burst has its origin
    bool blocked_ = false;
    std::size_t sent_ = 0;  // bytes of the head burst written
    Clock::time_point origin_{};
    Clock::time_point firstByte_{};
    Clock::time_point lineFreeAt_{};  // when the last scheduled byte has left
};

}  // namespace ventrix::logger
