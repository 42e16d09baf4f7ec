// The scorer against every route tried one by one, on random tracks of up to
// 60 fixes from a fixed seed: walks, noisy triangles, scattered fixes and
// thermals, some across the antimeridian.
#include <gtest/gtest.h>

#include <string>

#include "PlainRules.h"
#include "TrackMaker.h"

using namespace ventrix::score;
using namespace ventrix::score::test;

namespace {

struct ExhaustiveCase {
    const char* name;
    Rules rules;
    RandomShape shape;
};

class ExhaustiveTest : public ::testing::TestWithParam<ExhaustiveCase> {};

TEST_P(ExhaustiveTest, ScorerFindsTheBestOfEveryRoute) {
    std::mt19937 random(20240611);
    const int sizes[] = {2, 3, 4, 5, 6, 8, 11, 15, 20, 25, 30, 40, 50, 60};
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int size : sizes) {
            const std::vector<Fix> track = RandomTrack(random, GetParam().shape, size);
            const Score score = ScoreFlight(track, GetParam().rules);
            SCOPED_TRACE("track of " + std::to_string(size) + " fixes, round " +
                         std::to_string(repeat));
            EXPECT_EQ(Centi(score.points), BestPointsByTrying(track, GetParam().rules));
            EXPECT_TRUE(score.optimal);
            EXPECT_EQ(Centi(score.upperBound), Centi(score.points));
            if (score.kind != Kind::None) {
                const std::optional<Counted> route = CountRoute(track, score);
                ASSERT_TRUE(route.has_value());
                EXPECT_EQ(route->points, Centi(score.points));
                EXPECT_EQ(route->distance, Centi(score.distanceKm));
            }
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scorer, ExhaustiveTest, ::testing::Values(
    ExhaustiveCase{"XContestWalk",     Rules::XContest, RandomShape::Walk},
    ExhaustiveCase{"XContestCourse",   Rules::XContest, RandomShape::Course},
    ExhaustiveCase{"XContestScatter",  Rules::XContest, RandomShape::Scatter},
    ExhaustiveCase{"XContestThermals", Rules::XContest, RandomShape::Thermals},
    ExhaustiveCase{"FfvlWalk",         Rules::Ffvl,     RandomShape::Walk},
    ExhaustiveCase{"FfvlCourse",       Rules::Ffvl,     RandomShape::Course},
    ExhaustiveCase{"FfvlScatter",      Rules::Ffvl,     RandomShape::Scatter},
    ExhaustiveCase{"FfvlThermals",     Rules::Ffvl,     RandomShape::Thermals}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
