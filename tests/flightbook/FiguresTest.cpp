// The figures of a flight against numbers worked by hand: on a sphere of
// radius 6371008.8 m one degree of a great circle is 111195.080 m.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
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
    int launchIndex;
    int landIndex;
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
    for (const auto& [mark, index] :
         {std::pair{&f.launch, c.launchIndex}, {&f.land, c.landIndex}, {&f.high, c.highIndex}}) {
        const TrackPoint& expected = c.points[static_cast<std::size_t>(index)];
        EXPECT_EQ(mark->longitude, expected.longitude) << "point " << index;
        EXPECT_EQ(mark->latitude, expected.latitude) << "point " << index;
        EXPECT_EQ(mark->altitude, expected.altitude) << "point " << index;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tracks, FiguresTest, ::testing::ValuesIn(std::vector<FiguresCase>{
    {"OnePoint", {{8.5, 46.9, 1450}}, 0, 0, 1450, 1450, 0, 0, 0, 0},
    // One degree of latitude due north.
    {"TwoPointsOneDegreeApart", {{0, 0, 100}, {0, 1, 100}},
     kMetresPerDegree, kMetresPerDegree, 100, 100, 0, 0, 1, 0},
    // Three steps of 0.001 degree along the equator, up 200, down 100, up 300.
    {"ClimbAndSink", {{0, 0, 100}, {0.001, 0, 300}, {0.002, 0, 200}, {0.003, 0, 500}},
     3 * kMetresPerDegree / 1000, 3 * kMetresPerDegree / 1000, 500, 100, 500, 0, 3, 3},
    // Out and back: the track is twice the way, Launch and Land the same place.
    {"OutAndBack", {{0, 0, 800}, {0.01, 0, 1200}, {0, 0, 600}},
     2 * kMetresPerDegree / 100, 0, 1200, 600, 400, 0, 2, 1},
    // A point line that read as "nan": the track goes on from the position
    // before it; neither its distance nor its altitude counts.
    {"PointThatIsNoPosition", {{0, 0, 100}, {NAN, 0.5, 300}, {0, 1, 700}},
     kMetresPerDegree, kMetresPerDegree, 700, 100, 600, 0, 2, 2},
    // A line of no numbers ("hello") reads as 0,0 at 0 m: no position, and
    // neither its distance nor its altitude counts.
    {"LineOfNoNumbers", {{0, 1, 100}, {0, 0, 0, false}, {0, 2, 300}},
     kMetresPerDegree, kMetresPerDegree, 300, 100, 200, 0, 2, 2},
    {"LatitudeBeyondThePole", {{0, 0, 100}, {0, 95, 50}, {0, 1, 200}},
     kMetresPerDegree, kMetresPerDegree, 200, 100, 100, 0, 2, 2},
    // Launch, Land and High-point are positions: the first, the last and the
    // highest of them, whatever the points that are none hold.
    {"FirstPointIsNoPosition", {{NAN, NAN, 900}, {0, 0, 100}, {0, 1, 300}},
     kMetresPerDegree, kMetresPerDegree, 300, 100, 200, 1, 2, 2},
    // "8.7 ,47.5,1400" reads one number: 8.7,0 at 0 m, no position.
    {"LastPointReadOneNumber", {{0, 0, 100}, {0, 1, 300}, {8.7, 0, 0, false}},
     kMetresPerDegree, kMetresPerDegree, 300, 100, 200, 0, 1, 1},
    {"HighestPointIsNoPosition", {{0, 0, 100}, {0, 1, 300}, {0, 95, 900}, {0, 2, 200}},
     2 * kMetresPerDegree, 2 * kMetresPerDegree, 300, 100, 200, 0, 3, 1},
    {"HighestPointBeyond180", {{0, 0, 100}, {500, 1, 900}, {0, 1, 300}},
     kMetresPerDegree, kMetresPerDegree, 300, 100, 200, 0, 2, 2},
    // No position at all: the marks are the first, the last and the highest
    // point, the altitudes the first point's, as a book has always kept them.
    {"NoPositionAtAll", {{0, 95, 500}, {200, 10, 900}, {0, 0, 0, false}},
     0, 95 * kMetresPerDegree, 500, 500, 0, 0, 2, 1},
    // From 179.5 E to 179.5 W is one degree over the antimeridian, not 359.
    {"AcrossTheAntimeridian", {{179.5, 0, 10}, {-179.5, 0, 20}},
     kMetresPerDegree, kMetresPerDegree, 20, 10, 10, 0, 1, 1},
    // No altitude above 0: the High-point is the first point, as the KML marks it.
    {"BelowSeaLevel", {{35.5, 31.5, -420}, {35.5, 31.5, -400}, {35.5, 31.5, -410}},
     0, 0, -400, -420, 20, 0, 2, 0},
    // ... and the first position when the first point is none.
    {"BelowSeaLevelAfterNoPosition", {{NAN, NAN, 5}, {35.5, 31.5, -420}, {35.5, 31.5, -400}},
     0, 0, -400, -420, 20, 1, 2, 1},
    {"EqualHighestTakesTheEarlier", {{1, 1, 50}, {1, 1, 90}, {1, 1, 90}},
     0, 0, 90, 50, 40, 0, 2, 1},
    {"EqualHighestTakesTheEarlierPosition", {{1, 1, 50}, {1, 95, 90}, {1, 1, 90}, {1, 1, 90}},
     0, 0, 90, 50, 40, 0, 3, 2},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(GreatCircleMetres, OfAPositionThatIsNoNumberIsNoNumber) {
    EXPECT_TRUE(std::isnan(ventrix::GreatCircleMetres({NAN, NAN, 0}, {8.5, 46.9, 0})));
    EXPECT_NEAR(ventrix::GreatCircleMetres({0, 90, 0}, {180, -90, 0}), 180 * kMetresPerDegree, 0.1);
}

// The figures of logs as the logger sends them, decoded first: the marks and
// the straight distance against the positions of their lines.
struct LogCase {
    const char* name;
    std::string bytes;
    TrackPoint launch;
    TrackPoint land;
    TrackPoint high;
    double straightMetres;  // worked out with the haversine on 6371008.8 m
    std::int32_t maxAltitude;
};

void PrintTo(const LogCase& row, std::ostream* out) { *out << row.name; }

// 105 point lines, line n at 6 + n/1000 E, 1000 + n m; lines 91 to 100, the
// last ten the point table holds, at latitude 95 (the rest 45.9 + n/2000 N).
std::string beyondThePoleLog() {
    std::string bytes = "<\n1100160724\n";
    for (int n = 1; n <= 105; ++n) {
        char line[64];
        std::snprintf(line, sizeof line, "%.6f,%.6f,%d\n", 6.0 + n * 0.001,
                      n >= 91 && n <= 100 ? 95.0 : 45.9 + n * 0.0005, 1000 + n);
        bytes += line;
    }
    return bytes + ">\n";
}

class FiguresOfLogTest : public ::testing::TestWithParam<LogCase> {};

TEST_P(FiguresOfLogTest, ChooseTheMarksAmongThePositions) {
    const LogCase& c = GetParam();
    const ventrix::FlightFigures f = ventrix::ComputeFigures(ventrix::DecodeFlightLog(c.bytes));
    for (const auto& [mark, expected] :
         {std::pair{&f.launch, c.launch}, {&f.land, c.land}, {&f.high, c.high}}) {
        EXPECT_EQ(mark->longitude, expected.longitude);
        EXPECT_EQ(mark->latitude, expected.latitude);
        EXPECT_EQ(mark->altitude, expected.altitude);
    }
    EXPECT_NEAR(f.straightMetres, c.straightMetres, 0.01);
    EXPECT_EQ(f.maxAltitude, c.maxAltitude);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Logs, FiguresOfLogTest, ::testing::ValuesIn(std::vector<LogCase>{
    // 13.4 km from 8.6,47.4 to 8.7,47.5; the last line reads one number.
    {"LastLineReadsOneNumber",
     "<\n1400150724\n8.600000,47.400000,1000\n8.625000,47.425000,1300\n"
     "8.650000,47.450000,1600\n8.675000,47.475000,1500\n8.700000,47.500000,1450\n"
     "8.7 ,47.5,1400\n>\n",
     {8.6, 47.4, 1000}, {8.7, 47.5, 1450}, {8.65, 47.45, 1600}, 13423.28, 1600},
    {"LastTenLinesBeyondThePole", beyondThePoleLog(),
     {6.001, 45.9005, 1001}, {6.09, 45.945, 1090}, {6.09, 45.945, 1090}, 8478.00, 1090},
    {"FirstLineHoldsNoNumbers",
     "<\n1000170724\nhello\n7.000000,46.000000,1200\n7.010000,46.010000,1500\n"
     "7.020000,46.000000,1300\n>\n",
     {7.0, 46.0, 1200}, {7.02, 46.0, 1300}, {7.01, 46.01, 1500}, 1544.85, 1500},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
