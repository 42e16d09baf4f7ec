// Tracks whose best route is known: straight glides, an out-and-return,
// zigzags, triangles flown around their turnpoints, a flight back over its
// launch after each turnpoint; and how the distance is rounded, on literals.
// Fixes lie on geodesics every 100 m.
#include <gtest/gtest.h>

#include "PlainRules.h"
#include "TrackMaker.h"

using namespace ventrix::score;
using namespace ventrix::score::test;

namespace {

constexpr double kStep = 100;
const Fix kLaunch = At(46.5, 8.0);

std::vector<Fix> flight(std::initializer_list<Fix> turnpoints) {
    std::vector<Fix> track{*turnpoints.begin()};
    for (auto it = turnpoints.begin() + 1; it != turnpoints.end(); ++it) {
        FlyTo(track, *it, kStep);
    }
    return track;
}

std::int64_t times(std::int64_t centiKm, int tenths) { return (centiKm * tenths + 5) / 10; }

TEST(KnownRouteTest, StraightGlideIsOneLegOfItsLength) {
    const std::vector<Fix> track = flight({kLaunch, Toward(kLaunch, 45, 50000)});
    for (Rules rules : {Rules::XContest, Rules::Ffvl}) {
        const Score score = ScoreFlight(track, rules);
        EXPECT_EQ(score.kind, Kind::FreeFlight);
        EXPECT_DOUBLE_EQ(score.distanceKm, 50.00);
        EXPECT_DOUBLE_EQ(score.points, 50.00);
        // Turnpoints on the line add nothing, and may be named or not.
        ASSERT_GE(score.route.size(), 2u);
        EXPECT_EQ(score.route.front().index, 0u);
        EXPECT_EQ(score.route.back().index, track.size() - 1);
    }
}

TEST(KnownRouteTest, OutAndReturnIsAClosedFlatTriangle) {
    const Fix turn = Toward(kLaunch, 300, 20000);
    const std::vector<Fix> track = flight({kLaunch, turn, kLaunch});
    const Score xcontest = ScoreFlight(track, Rules::XContest);
    EXPECT_EQ(xcontest.kind, Kind::ClosedFreeTriangle);
    EXPECT_DOUBLE_EQ(xcontest.distanceKm, 40.00);
    EXPECT_DOUBLE_EQ(xcontest.points, 56.00);
    EXPECT_DOUBLE_EQ(xcontest.closingKm, 0.0);
    const Score ffvl = ScoreFlight(track, Rules::Ffvl);
    EXPECT_EQ(ffvl.kind, Kind::FreeTriangle);
    EXPECT_EQ(KindName(Rules::Ffvl, ffvl.kind), "flat triangle");
    EXPECT_DOUBLE_EQ(ffvl.distanceKm, 40.00);
    EXPECT_DOUBLE_EQ(ffvl.points, 48.00);
}

TEST(KnownRouteTest, ZigzagCountsFourLegs) {
    const Fix far = Toward(kLaunch, 10, 10000);
    const std::vector<Fix> track = flight({kLaunch, far, kLaunch, far, kLaunch, far, kLaunch});
    for (Rules rules : {Rules::XContest, Rules::Ffvl}) {
        const Score score = ScoreFlight(track, rules);
        EXPECT_EQ(score.kind, Kind::FreeFlight);
        EXPECT_DOUBLE_EQ(score.distanceKm, 40.00);
        EXPECT_EQ(score.route.size(), 5u);
    }
}

struct TriangleCase {
    const char* name;
    double secondAzimuth, secondMeters;  // the third turnpoint is 30 km north
    Rules rules;
    Kind kind;
    int multiplierTenths;
};

class FlownTriangleTest : public ::testing::TestWithParam<TriangleCase> {};

// Flown from the first turnpoint round the other two and back to it: the
// best route is the three turnpoints, closed with no gap.
TEST_P(FlownTriangleTest, ScoresItsTurnpoints) {
    const TriangleCase& c = GetParam();
    const Fix second = Toward(kLaunch, 0, 30000);
    const Fix third = Toward(kLaunch, c.secondAzimuth, c.secondMeters);
    std::vector<Fix> track = flight({kLaunch, second, third, kLaunch});
    for (std::size_t i = 0; i < track.size(); ++i) {
        track[i].timeUtc = 1'700'000'000 + static_cast<std::int64_t>(i);
    }
    const Score score = ScoreFlight(track, c.rules);
    const std::int64_t around = CentiKm(Around(kLaunch, second, third));
    EXPECT_EQ(score.kind, c.kind);
    EXPECT_EQ(Centi(score.distanceKm), around);
    EXPECT_EQ(Centi(score.points), times(around, c.multiplierTenths));
    EXPECT_DOUBLE_EQ(score.multiplier, c.multiplierTenths / 10.0);
    EXPECT_DOUBLE_EQ(score.closingKm, 0.0);
    ASSERT_EQ(score.route.size(), 5u);
    // The start fix and the finish fix close it: both at the launch.
    EXPECT_EQ(MetersBetween(At(score.route[0].latitude, score.route[0].longitude),
                            At(score.route[4].latitude, score.route[4].longitude)),
              0.0);
    for (const RoutePoint& point : score.route) {
        EXPECT_EQ(point.timeUtc, 1'700'000'000 + static_cast<std::int64_t>(point.index));
        EXPECT_DOUBLE_EQ(point.latitude, track[point.index].latitude);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scorer, FlownTriangleTest, ::testing::Values(
    TriangleCase{"XContestFai",  60, 30000, Rules::XContest, Kind::ClosedFaiTriangle,  16},
    TriangleCase{"XContestFlat", 90, 8000,  Rules::XContest, Kind::ClosedFreeTriangle, 14},
    TriangleCase{"FfvlFai",      60, 30000, Rules::Ffvl,     Kind::FaiTriangle,        14},
    TriangleCase{"FfvlFlat",     90, 8000,  Rules::Ffvl,     Kind::FreeTriangle,       12}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Out to a turnpoint and back over the launch, three times: any of the
// passes closes the triangle of the three turnpoints.
TEST(KnownRouteTest, BackOverLaunchAfterEachTurnpointClosesTheTriangle) {
    const Fix first = Toward(kLaunch, 0, 10000);
    const Fix second = Toward(kLaunch, 120, 10000);
    const Fix third = Toward(kLaunch, 240, 10000);
    const std::vector<Fix> track =
        flight({kLaunch, first, kLaunch, second, kLaunch, third, kLaunch});
    const Score score = ScoreFlight(track, Rules::XContest);
    EXPECT_EQ(score.kind, Kind::ClosedFaiTriangle);
    EXPECT_EQ(Centi(score.points), times(CentiKm(Around(first, second, third)), 16));
    EXPECT_DOUBLE_EQ(score.closingKm, 0.0);
}

// The legs are summed in metres and the sum rounded once: two legs of
// 1004.4 m at a right angle are 2.01 km (2.0088 km), not 1.00 + 1.00.
TEST(KnownRouteTest, DistanceIsRoundedOnceAfterTheLegsAreSummed) {
    const Fix turn = Toward(kLaunch, 0, 1004.4);
    const std::vector<Fix> track = {kLaunch, turn, Toward(turn, 90, 1004.4)};
    const Score score = ScoreFlight(track, Rules::XContest);
    EXPECT_DOUBLE_EQ(score.distanceKm, 2.01);
    EXPECT_DOUBLE_EQ(score.points, 2.01);
    EXPECT_EQ(score.route.size(), 3u);
}

// GeographicLib's documented route from JFK to Singapore Changi: 15,347,628 m.
TEST(KnownRouteTest, LongLegIsTheEllipsoidsGeodesic) {
    const std::vector<Fix> track = {
        At(40 + 38 / 60.0 + 23 / 3600.0, -(73 + 46 / 60.0 + 44 / 3600.0)),
        At(1 + 21 / 60.0 + 33 / 3600.0, 103 + 59 / 60.0 + 22 / 3600.0)};
    const Score score = ScoreFlight(track, Rules::XContest);
    EXPECT_EQ(score.kind, Kind::FreeFlight);
    EXPECT_DOUBLE_EQ(score.distanceKm, 15347.63);
}

}  // namespace
