// The figures of a flight against numbers worked by hand: on a sphere of
// radius 6371008.8 m one degree of a great circle is 111195.080 m.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "flightbook/Figures.h"

using namespace ventrix;

namespace {

constexpr double kMetresPerDegree = 111195.0802;  // 6371008.8 m * pi / 180

struct FiguresCase {
    const char* name;
    std::vector<TrackPoint> points;
    double trackMetres;
    double straightMetres;
    std::int32_t maxAltitude;
    std::int32_t minAltitude;
    std::int64_t gainMetres;
    int highIndex;
};

void PrintTo(const FiguresCase& row, std::ostream* out) { *out << row.name; }

class FiguresTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(FiguresTest, MatchTheHandWorkedNumbers) {
    const FiguresCase& c = GetParam();
    FlightLog log;
    for (const TrackPoint& p : c.points) log.points[log.pointCount++] = p;
    const ventrix::FlightFigures f = ventrix::ComputeFigures(log);
    EXPECT_EQ(f.points, static_cast<int>(c.points.size()));
    EXPECT_NEAR(f.trackMetres, c.trackMetres, 0.01);
    EXPECT_NEAR(f.straightMetres, c.straightMetres, 0.01);
    EXPECT_EQ(f.maxAltitude, c.maxAltitude);
    EXPECT_EQ(f.minAltitude, c.minAltitude);
    EXPECT_EQ(f.gainMetres, c.gainMetres);
    EXPECT_EQ(f.launch.longitude, c.points.front().longitude);
    EXPECT_EQ(f.land.latitude, c.points.back().latitude);
    EXPECT_EQ(f.high.altitude, c.points[c.highIndex].altitude);
    EXPECT_EQ(f.high.longitude, c.points[c.highIndex].longitude);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tracks, FiguresTest, ::testing::ValuesIn(std::vector<FiguresCase>{
    {"OnePoint", {{8.5, 46.9, 1450}}, 0, 0, 1450, 1450, 0, 0},
    // One degree of latitude due north.
    {"TwoPointsOneDegreeApart", {{0, 0, 100}, {0, 1, 100}},
     kMetresPerDegree, kMetresPerDegree, 100, 100, 0, 0},
    // Three steps of 0.001 degree along the equator, up 200, down 100, up 300.
    {"ClimbAndSink", {{0, 0, 100}, {0.001, 0, 300}, {0.002, 0, 200}, {0.003, 0, 500}},
     3 * kMetresPerDegree / 1000, 3 * kMetresPerDegree / 1000, 500, 100, 500, 3},
    // Out and back: the track is twice the way, Launch and Land the same place.
    {"OutAndBack", {{0, 0, 800}, {0.01, 0, 1200}, {0, 0, 600}},
     2 * kMetresPerDegree / 100, 0, 1200, 600, 400, 1},
    // A point line that read as "nan": the track goes on from the position
    // before it; its altitude still counts.
    {"PointThatIsNoPosition", {{0, 0, 100}, {NAN, 0.5, 300}, {0, 1, 700}},
     kMetresPerDegree, kMetresPerDegree, 700, 100, 600, 2},
    // A line of no numbers ("hello") reads as 0,0 at 0 m: no position, and
    // neither its distance nor its altitude counts.
    {"LineOfNoNumbers", {{0, 1, 100}, {0, 0, 0, false}, {0, 2, 300}},
     kMetresPerDegree, kMetresPerDegree, 300, 100, 200, 2},
    {"LatitudeBeyondThePole", {{0, 0, 100}, {0, 95, 50}, {0, 1, 200}},
     kMetresPerDegree, kMetresPerDegree, 200, 100, 100, 2},
    // From 179.5 E to 179.5 W is one degree over the antimeridian, not 359.
    {"AcrossTheAntimeridian", {{179.5, 0, 10}, {-179.5, 0, 20}},
     kMetresPerDegree, kMetresPerDegree, 20, 10, 10, 1},
    // No altitude above 0: the High-point is the first point, as the KML marks it.
    {"BelowSeaLevel", {{35.5, 31.5, -420}, {35.5, 31.5, -400}, {35.5, 31.5, -410}},
     0, 0, -400, -420, 20, 0},
    {"EqualHighestTakesTheEarlier", {{1, 1, 50}, {1, 1, 90}, {1, 1, 90}},
     0, 0, 90, 50, 40, 1},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(GreatCircleMetres, OfAPositionThatIsNoNumberIsNoNumber) {
    EXPECT_TRUE(std::isnan(ventrix::GreatCircleMetres({NAN, NAN, 0}, {8.5, 46.9, 0})));
    EXPECT_NEAR(ventrix::GreatCircleMetres({0, 90, 0}, {180, -90, 0}), 180 * kMetresPerDegree, 0.1);
}

}  // namespace
