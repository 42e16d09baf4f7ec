// What the scorer is given beyond flights: nothing to score, fixes that are
// no positions, a time limit that stops it, and the names of the rules.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "PlainRules.h"
#include "TrackMaker.h"

using namespace ventrix::score;
using namespace ventrix::score::test;

namespace {

struct NothingCase {
    const char* name;
    std::vector<Fix> fixes;
};

class NothingToScoreTest : public ::testing::TestWithParam<NothingCase> {};

TEST_P(NothingToScoreTest, ScoresZero) {
    for (Rules rules : {Rules::XContest, Rules::Ffvl}) {
        const Score score = ScoreFlight(GetParam().fixes, rules);
        EXPECT_EQ(score.kind, Kind::None);
        EXPECT_EQ(score.points, 0.0);
        EXPECT_EQ(score.distanceKm, 0.0);
        EXPECT_TRUE(score.route.empty());
        EXPECT_TRUE(score.optimal);
        EXPECT_EQ(score.upperBound, 0.0);
    }
}

const double kNan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Scorer, NothingToScoreTest,
    ::testing::Values(NothingCase{"NoFix", {}}, NothingCase{"OneFix", {At(46, 7)}},
                      NothingCase{"TwoFixesAtOneSpot", {At(46, 7), At(46, 7)}},
                      NothingCase{"AllFixesAtOneSpot", std::vector<Fix>(5000, At(-33.9, 18.4))},
                      NothingCase{"NoPositions",
                                  {At(kNan, 7), At(46, kNan), At(91, 7), At(46, 181)}}),
    [](const auto& row) { return std::string(row.param.name); });

// Fixes that are no positions are passed over; the route's indices are still
// those of the fixes given.
TEST(InputTest, FixesThatAreNoPositionsAreLeftOut) {
    const Fix start = At(46.5, 8.0);
    const std::vector<Fix> track = {At(kNan, kNan), start, At(95, 8.0), Toward(start, 90, 12340)};
    const Score score = ScoreFlight(track, Rules::XContest);
    EXPECT_DOUBLE_EQ(score.distanceKm, 12.34);
    ASSERT_EQ(score.route.size(), 2u);
    EXPECT_EQ(score.route[0].index, 1u);
    EXPECT_EQ(score.route[1].index, 3u);
}

// Two fixes apart are a free flight of one leg.
TEST(InputTest, TwoFixesApartAreOneLeg) {
    const Fix start = At(-20.1, 57.5);
    const Score score = ScoreFlight(std::vector<Fix>{start, Toward(start, 200, 7770)}, Rules::Ffvl);
    EXPECT_EQ(score.kind, Kind::FreeFlight);
    EXPECT_DOUBLE_EQ(score.points, 7.77);
}

// No time at all: the search stops at once with a score that is a lower
// bound and a bound above what the whole search finds.
TEST(InputTest, TimeLimitGivesABoundOnEachSide) {
    std::mt19937 random(77);
    const std::vector<Fix> track = RandomTrack(random, RandomShape::Thermals, 5000);
    const Score whole = ScoreFlight(track, Rules::XContest);
    ASSERT_TRUE(whole.optimal);
    const Score stopped = ScoreFlight(track, Rules::XContest, Limits{std::chrono::milliseconds(0)});
    EXPECT_FALSE(stopped.optimal);
    EXPECT_LE(stopped.points, whole.points);
    EXPECT_GE(stopped.upperBound, whole.points);
    if (stopped.kind != Kind::None) {
        const std::optional<Counted> route = CountRoute(track, stopped);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(route->points, Centi(stopped.points));
    }
}

TEST(InputTest, RulesAreNamedAndParsed) {
    EXPECT_EQ(ParseRules("xcontest"), Rules::XContest);
    EXPECT_EQ(ParseRules("ffvl"), Rules::Ffvl);
    EXPECT_EQ(ParseRules("FFVL"), std::nullopt);
    EXPECT_EQ(ParseRules(""), std::nullopt);
    EXPECT_EQ(RulesName(Rules::XContest), "xcontest");
    EXPECT_EQ(RulesName(Rules::Ffvl), "ffvl");
    EXPECT_EQ(KindName(Rules::XContest, Kind::ClosedFaiTriangle), "closed FAI triangle");
    EXPECT_EQ(KindName(Rules::Ffvl, Kind::FreeFlight), "distance through 3 points");
    EXPECT_EQ(KindName(Rules::Ffvl, Kind::ClosedFreeTriangle), "none");
    EXPECT_EQ(KindName(Rules::XContest, Kind::None), "none");
}

}  // namespace
