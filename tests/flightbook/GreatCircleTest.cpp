// The book's distance (the haversine on a sphere of the Earth's mean radius,
// 6371008.8 m) against great-circle distances known apart from it: arcs of a
// whole number of degrees worked by hand (R * pi * degrees / 180), and the
// published example from Nashville to Los Angeles. To the centimetre, so that
// a fault of a metre in any total shows here.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "flightbook/Figures.h"

using namespace ventrix;

namespace {

struct DistanceCase {
    const char* name;
    TrackPoint from;
    TrackPoint to;
    double metres;
};

void PrintTo(const DistanceCase& row, std::ostream* out) { *out << row.name; }

class GreatCircleTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(GreatCircleTest, IsTheKnownDistance) {
    EXPECT_NEAR(ventrix::GreatCircleMetres(GetParam().from, GetParam().to), GetParam().metres,
                0.01);
    EXPECT_NEAR(ventrix::GreatCircleMetres(GetParam().to, GetParam().from), GetParam().metres,
                0.01);
}

// Positions as longitude, latitude (degrees), altitude.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Known, GreatCircleTest, ::testing::ValuesIn(std::vector<DistanceCase>{
    {"ThePlaceItself",        {6.2195, 45.8036, 0},  {6.2195, 45.8036, 900}, 0.0},
    {"ElevenMetresNorth",     {6.2195, 45.8036, 0},  {6.2195, 45.8037, 0},   11.1195},
    {"OneDegreeOfTheEquator", {0, 0, 0},             {1, 0, 0},              111195.0802},
    {"EquatorToPole",         {0, 0, 0},             {0, 90, 0},             10007557.2210},
    {"HalfTheEquator",        {0, 0, 0},             {180, 0, 0},            20015114.4420},
    // cos c = sin 45 sin 45 + cos 45 cos 45 cos 90 = 1/2: an arc of 60 degrees.
    {"Along45NorthAQuarter",  {0, 45, 0},            {90, 45, 0},            6671704.8140},
    {"OverThePole",           {0, 60, 0},            {180, 60, 0},           6671704.8140},
    {"AcrossTheEquator",      {10, 45, 0},           {-170, -45, 0},         20015114.4420},
    // 2887.2599506071106 km on a sphere of 6372.8 km, the published example,
    // on this sphere: times 6371.0088 / 6372.8.
    {"NashvilleToLosAngeles", {-86.67, 36.12, 0},    {-118.40, 33.94, 0},    2886448.4298},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
