// The figures a track with times gives: when the glider took off and landed,
// its airtime, and its greatest climb, sink and ground speed.
//
// The flight is found by sustained movement. A step from one fix to the next
// moves when its ground speed is above kMovingGroundSpeed or its altitude
// changes faster than kMovingVerticalSpeed; the flight runs from the first
// fix of the first run of moving steps lasting kSustainedMovementSeconds or
// more to the last fix of the last such run. A wait on launch and a walk
// after landing are too slow to count, and a pause in the air (soaring on
// the spot) does not end the flight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "flightlog/TimedFix.h"

namespace ventrix {

inline constexpr double kMovingGroundSpeed = 15.0 / 3.6;  // metres per second (15 km/h)
inline constexpr double kMovingVerticalSpeed = 1.5;       // metres per second, up or down
inline constexpr std::int64_t kSustainedMovementSeconds = 30;
// The greatest climb, sink and ground speed are averages over this long.
inline constexpr std::int64_t kFigureWindowSeconds = 20;

// Which altitude a fix is measured by: its GNSS altitude where the fix is
// valid and that altitude is not 0, else its pressure altitude. Vertical
// speeds are taken only between two fixes measured alike, so that a switch
// from one to the other is no climb.
enum class AltitudeSource {
    Gnss,      // every fix by its GNSS altitude
    Pressure,  // every fix by its pressure altitude
    Mixed,     // some fixes by each
};

AltitudeSource AltitudeSourceOf(const TimedFix& fix);
std::int32_t AltitudeOf(const TimedFix& fix);

struct TimedFigures {
    // Whether a flight was found; without one the takeoff and landing are
    // the first and last fixes, the airtime 0, and the greatest climb, sink
    // and ground speed those of the whole track.
    bool flew = false;
    std::size_t takeoffIndex = 0;  // into the fixes
    std::size_t landingIndex = 0;
    std::int64_t takeoffTime = 0;  // seconds since the Unix epoch, UTC
    std::int64_t landingTime = 0;
    std::int64_t airtimeSeconds = 0;  // landing - takeoff
    std::int64_t fileSeconds = 0;     // last fix - first fix
    // Over kFigureWindowSeconds within the flight, in metres per second;
    // the sink as a positive number. 0 where no window of the flight has one.
    double greatestClimb = 0.0;
    double greatestSink = 0.0;
    // Between two valid fixes only: an invalid fix's position may be nowhere.
    double greatestGroundSpeed = 0.0;
    AltitudeSource altitude = AltitudeSource::Gnss;
};

// The figures of fixes in time order, each time once (as ReadIgc gives
// them); fixes not empty.
TimedFigures ComputeTimedFigures(std::span<const TimedFix> fixes);

}  // namespace ventrix
