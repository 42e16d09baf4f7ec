// Which point lines give a position, decoded as a download decodes them.
#include <gtest/gtest.h>

#include <string>

#include "flightlog/FlightLog.h"
#include "flightlog/Positions.h"

using namespace ventrix;

namespace {

FlightLog decoded(std::string log) { return DecodeFlightLog(log); }

struct PositionCase {
    const char* name;
    const char* line;
    bool position;
};

// clang-format off
const PositionCase kCases[] = {
    {"Plain",                 "8.5,46.9,1000",     true},
    {"AtZeroZero",            "0,0,0",             true},
    {"NoAltitude",            "8.5,46.9",          true},
    {"EdgesOfTheGlobe",       "180,-90,0",         true},
    {"OtherEdges",            "-180,90,0",         true},
    {"LatitudeNinetyFive",    "8.7,95,1300",       false},
    {"LatitudeJustPastPole",  "0,-90.000001,0",    false},
    {"LongitudeFiveHundred",  "500,46.9,1400",     false},
    {"LongitudeJustPast",     "180.000001,0,0",    false},
    {"NotANumber",            "nan,46.9,1100",     false},
    {"Infinite",              "8.6,inf,1200",      false},
    {"MinusInfinite",         "-inf,0,1",          false},
    {"TooLargeForADouble",    "1e400,1,1",         false},
    {"NoNumbers",             "hello",             false},
    {"LongitudeOnly",         "8.5",               false},
};
// clang-format on

class IsPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(IsPositionTest, OfTheDecodedLine) {
    const FlightLog log = decoded(std::string("<\n1435150608\n") + GetParam().line + "\n>\n");
    ASSERT_EQ(log.pointCount, 1);
    EXPECT_EQ(ventrix::IsPosition(log.points[0]), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Lines, IsPositionTest, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PositionsOf, KeepsThePositionsInOrderAndTheHeader) {
    const FlightLog log = decoded("<\n1435150608\nhello\n1,2,3\nnan,1,1\n4,5,6\n1,95,2\n>\n");
    ASSERT_EQ(log.pointCount, 5);
    const FlightLog positions = ventrix::PositionsOf(log);
    ASSERT_EQ(positions.pointCount, 2);
    EXPECT_EQ(positions.points[0].longitude, 1);
    EXPECT_EQ(positions.points[0].altitude, 3);
    EXPECT_EQ(positions.points[1].latitude, 5);
    EXPECT_STREQ(positions.headerText, "1435150608");
    EXPECT_EQ(positions.dateTime.year, 2008);
}

TEST(PositionsOf, NoneLeft) {
    EXPECT_EQ(ventrix::PositionsOf(decoded("<\n1435150608\nhello\nnan,nan,1\n>\n")).pointCount, 0);
}

}  // namespace
