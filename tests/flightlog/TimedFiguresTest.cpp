// The timed figures of small tracks built here, one fix a second, going
// north: the rule for takeoff and landing at the edges of its speeds and
// times, the 20 s averages, and which altitude is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "flightlog/TimedFigures.h"

using namespace ventrix;

namespace {

// Metres in a degree of latitude on the sphere of the Earth's mean radius.
constexpr double kMetresPerDegree = 111195.08;
constexpr std::int64_t kStart = 1213527600;  // 2008-06-15 11:00 UTC

// A stretch of a track: this many seconds north at this speed, climbing so.
struct Stretch {
    int seconds = 0;
    double speed = 0.0;  // metres per second
    int climb = 0;       // metres per second
    bool valid = true;
};

std::vector<TimedFix> track(const std::vector<Stretch>& stretches) {
    std::vector<TimedFix> fixes{{kStart, 46.0, 8.0, stretches.front().valid, 960, 1000}};
    for (const Stretch& s : stretches) {
        for (int i = 0; i < s.seconds; ++i) {
            TimedFix fix = fixes.back();
            fix.time += 1;
            fix.latitude += s.speed / kMetresPerDegree;
            fix.pressureAltitude += s.climb;
            fix.gnssAltitude += s.climb;
            fix.valid = s.valid;
            fixes.push_back(fix);
        }
    }
    return fixes;
}

struct FlightCase {
    const char* name;
    std::vector<Stretch> stretches;
    bool flew;
    std::int64_t takeoff;  // seconds after the first fix
    std::int64_t landing;
};

void PrintTo(const FlightCase& row, std::ostream* out) { *out << row.name; }

class TakeoffAndLandingTest : public testing::TestWithParam<FlightCase> {};

TEST_P(TakeoffAndLandingTest, FollowSustainedMovement) {
    const FlightCase& row = GetParam();
    const std::vector<TimedFix> fixes = track(row.stretches);
    const TimedFigures f = ComputeTimedFigures(fixes);
    EXPECT_EQ(f.flew, row.flew);
    EXPECT_EQ(f.takeoffTime - kStart, row.takeoff);
    EXPECT_EQ(f.landingTime - kStart, row.landing);
    EXPECT_EQ(f.airtimeSeconds, row.flew ? row.landing - row.takeoff : 0);
    EXPECT_EQ(f.fileSeconds, fixes.back().time - kStart);
}

// 15 km/h is 4.17 m/s.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TakeoffAndLandingTest, testing::ValuesIn(std::vector<FlightCase>{
    {"StillIsNoFlight", {{600, 0, 0}}, false, 0, 600},
    {"FastForUnder30s", {{60, 0, 0}, {29, 10, 0}, {60, 0, 0}}, false, 0, 149},
    {"FastFor30s", {{60, 0, 0}, {30, 10, 0}, {60, 0, 0}}, true, 60, 90},
    {"JustBelow15Kmh", {{60, 0, 0}, {120, 4.1, 0}, {60, 0, 0}}, false, 0, 240},
    {"JustAbove15Kmh", {{60, 0, 0}, {120, 4.3, 0}, {60, 0, 0}}, true, 60, 180},
    {"ClimbOnTheSpotBelow1.5", {{60, 0, 0}, {120, 0, 1}, {60, 0, 0}}, false, 0, 240},
    {"ClimbOnTheSpotAbove1.5", {{60, 0, 0}, {120, 0, 2}, {60, 0, 0}}, true, 60, 180},
    {"SinkOnTheSpotAbove1.5", {{60, 0, 0}, {120, 0, -2}, {60, 0, 0}}, true, 60, 180},
    {"WaitFlightWalk", {{300, 0.5, 0}, {900, 10, -1}, {300, 1.3, 0}}, true, 300, 1200},
    {"PauseInTheAirKeepsTheFlight",
     {{60, 0, 0}, {100, 10, 0}, {200, 0, 0}, {100, 10, 0}, {60, 1.2, 0}}, true, 60, 460},
    {"ShortHopBeforeTheFlightIsNone",
     {{60, 0, 0}, {20, 6, 0}, {60, 0, 0}, {100, 10, -1}, {60, 0, 0}}, true, 140, 240},
    {"FlyingFromTheFirstFix", {{120, 10, 0}, {60, 0, 0}}, true, 0, 120},
    // Without a valid fix the position says nothing: only the altitude moves.
    {"InvalidFixesMoveOnlyByAltitude",
     {{60, 0, 0, false}, {120, 10, 0, false}, {60, 0, 2, false}}, true, 180, 240},
}), [](const auto& row) {
    std::string name = row.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});
// clang-format on

TEST(ComputeTimedFigures, AveragesOver20Seconds) {
    // A burst of 10 s in a 20 s window counts for half.
    const TimedFigures f = ComputeTimedFigures(
        track({{60, 10, 2}, {10, 30, 8}, {60, 10, 2}, {10, 10, -6}, {60, 10, -1}}));
    ASSERT_TRUE(f.flew);
    EXPECT_NEAR(f.greatestClimb, (10 * 8 + 10 * 2) / 20.0, 1e-9);
    EXPECT_NEAR(f.greatestSink, (10 * 6 + 10 * 1) / 20.0, 1e-9);
    EXPECT_NEAR(f.greatestGroundSpeed, (10 * 30 + 10 * 10) / 20.0, 1e-6);
    EXPECT_EQ(f.altitude, AltitudeSource::Gnss);
}

TEST(ComputeTimedFigures, MeasuresOnlyTheFlight) {
    // Before takeoff, 10 s of being carried fast and up: too short to be a
    // flight, but its 20 s windows would be the fastest and steepest.
    const TimedFigures f =
        ComputeTimedFigures(track({{60, 0, 0}, {10, 30, 4}, {60, 0, 0}, {300, 10, 1}, {60, 1, 0}}));
    ASSERT_TRUE(f.flew);
    EXPECT_EQ(f.takeoffTime - kStart, 130);
    EXPECT_NEAR(f.greatestClimb, 1, 1e-9);
    EXPECT_NEAR(f.greatestGroundSpeed, 10, 1e-6);
}

TEST(ComputeTimedFigures, TakesNoWindowAcrossAGap) {
    std::vector<TimedFix> fixes = track({{60, 10, 1}});
    std::vector<TimedFix> after = track({{60, 10, 1}});
    for (TimedFix& fix : after) {
        fix.time += 60 + 61;  // 61 s after the last fix before
        fix.gnssAltitude += 500;
    }
    fixes.insert(fixes.end(), after.begin(), after.end());
    const TimedFigures f = ComputeTimedFigures(fixes);
    EXPECT_NEAR(f.greatestClimb, 1, 1e-9);
    EXPECT_NEAR(f.greatestGroundSpeed, 10, 1e-6);
}

TEST(AltitudeSourceOf, IsGnssWhereValidAndNotZero) {
    EXPECT_EQ(AltitudeSourceOf({0, 46, 8, true, 960, 1000}), AltitudeSource::Gnss);
    EXPECT_EQ(AltitudeSourceOf({0, 46, 8, true, 960, -10}), AltitudeSource::Gnss);
    EXPECT_EQ(AltitudeSourceOf({0, 46, 8, true, 960, 0}), AltitudeSource::Pressure);
    EXPECT_EQ(AltitudeSourceOf({0, 46, 8, false, 960, 1000}), AltitudeSource::Pressure);
    EXPECT_EQ(AltitudeOf({0, 46, 8, true, 960, 1000}), 1000);
    EXPECT_EQ(AltitudeOf({0, 46, 8, false, 960, 1000}), 960);
}

TEST(ComputeTimedFigures, SaysWhichAltitudeItUsed) {
    EXPECT_EQ(ComputeTimedFigures(track({{60, 10, 0, false}})).altitude, AltitudeSource::Pressure);
    EXPECT_EQ(ComputeTimedFigures(track({{60, 10, 0, true}, {60, 10, 0, false}})).altitude,
              AltitudeSource::Mixed);
}

TEST(ComputeTimedFigures, CountsNoClimbWhereTheAltitudeChangesItsSource) {
    // GNSS 1000 m, then fixes without a valid GNSS altitude at their
    // pressure altitude of 960 m, then valid ones again.
    const TimedFigures f =
        ComputeTimedFigures(track({{60, 10, 0, true}, {60, 10, 0, false}, {60, 10, 0, true}}));
    EXPECT_EQ(f.altitude, AltitudeSource::Mixed);
    EXPECT_EQ(f.greatestClimb, 0);
    EXPECT_EQ(f.greatestSink, 0);
}

TEST(ComputeTimedFigures, TakesNoSpeedFromAnInvalidPosition) {
    std::vector<TimedFix> fixes = track({{120, 10, 0}});
    fixes[60].valid = false;
    fixes[60].latitude = 0;
    fixes[60].longitude = 0;
    const TimedFigures f = ComputeTimedFigures(fixes);
    EXPECT_NEAR(f.greatestGroundSpeed, 10, 1e-6);
}

TEST(ComputeTimedFigures, OfOneFix) {
    const TimedFigures f = ComputeTimedFigures(track({{0, 0, 0}}));
    EXPECT_FALSE(f.flew);
    EXPECT_EQ(f.fileSeconds, 0);
    EXPECT_EQ(f.takeoffIndex, 0u);
    EXPECT_EQ(f.landingIndex, 0u);
}

}  // namespace
