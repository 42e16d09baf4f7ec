// The rules at their boundaries, on tracks of four fixes so that no other
// route gets in the way: turnpoints A, B and C, then a finish F short of A by
// the closing gap, on the line back from C. A gap 1 cm inside the limit
// closes the triangle, 1 cm past it does not; the FAI side's 28 % likewise.
#include <gtest/gtest.h>

#include "PlainRules.h"
#include "TrackMaker.h"

using namespace ventrix::score;
using namespace ventrix::score::test;

namespace {

const Fix kA = At(45.9, 6.9);
constexpr double kCentimetre = 0.01;

std::int64_t times(std::int64_t centiKm, int tenths) { return (centiKm * tenths + 5) / 10; }

struct ClosingCase {
    const char* name;
    Rules rules;
    double side;      // metres, of the equilateral triangle
    double share;     // the limit as a share of the perimeter, or
    double fixedGap;  // as a gap in metres
    bool deducted;    // whether a gap at the limit is deducted
    Kind inside;
    int multiplierTenths;
    Kind past;  // the best route once the gap is past the limit
};

class ClosingLimitTest : public ::testing::TestWithParam<ClosingCase> {};

TEST_P(ClosingLimitTest, GapInsideTheLimitClosesAndPastItDoesNot) {
    const ClosingCase& c = GetParam();
    const Fix b = Toward(kA, 0, c.side), third = Toward(kA, 60, c.side);
    const double around = Around(kA, b, third);
    const double limit = c.share > 0 ? around * c.share : c.fixedGap;

    const double gap = limit - kCentimetre;
    const Score closed = ScoreFlight(std::vector<Fix>{kA, b, third, Toward(kA, 60, gap)}, c.rules);
    EXPECT_EQ(closed.kind, c.inside);
    EXPECT_EQ(Centi(closed.closingKm), CentiKm(gap));
    EXPECT_EQ(Centi(closed.points),
              times(CentiKm(c.deducted ? around - gap : around), c.multiplierTenths));

    const Score open =
        ScoreFlight(std::vector<Fix>{kA, b, third, Toward(kA, 60, limit + kCentimetre)}, c.rules);
    EXPECT_EQ(open.kind, c.past);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scorer, ClosingLimitTest, ::testing::Values(
    ClosingCase{"XContestTwentyPercent", Rules::XContest, 10000,  0.20, 0,    true,  Kind::FaiTriangle,       14, Kind::FreeFlight},
    ClosingCase{"XContestFivePercent",   Rules::XContest, 10000,  0.05, 0,    true,  Kind::ClosedFaiTriangle, 16, Kind::FaiTriangle},
    ClosingCase{"FfvlThreeKilometres",   Rules::Ffvl,     10000,  0,    3000, false, Kind::FaiTriangle,       14, Kind::FreeFlight},
    ClosingCase{"FfvlFivePercent",       Rules::Ffvl,     100000, 0.05, 0,    true,  Kind::FaiTriangle,       14, Kind::FreeFlight}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Up to 3 km the FFVL gap is free; past it the whole gap is deducted, and the
// distance is rounded after the deduction.
TEST(BoundaryTest, FfvlDeductsAGapOverThreeKilometresWhole) {
    const Fix b = Toward(kA, 0, 100000), third = Toward(kA, 60, 100000);
    const double around = Around(kA, b, third);
    const double within = 3000 - kCentimetre, past = 3000 + kCentimetre;
    const Score free =
        ScoreFlight(std::vector<Fix>{kA, b, third, Toward(kA, 60, within)}, Rules::Ffvl);
    EXPECT_EQ(Centi(free.distanceKm), CentiKm(around));
    EXPECT_EQ(Centi(free.points), times(CentiKm(around), 14));
    const Score deducted =
        ScoreFlight(std::vector<Fix>{kA, b, third, Toward(kA, 60, past)}, Rules::Ffvl);
    EXPECT_EQ(Centi(deducted.distanceKm), CentiKm(around - past));
    EXPECT_EQ(Centi(deducted.points), times(CentiKm(around - past), 14));
}

// A closed isosceles triangle whose short side is 28 % of its perimeter at
// one opening angle (found by halving): a little wider it is FAI, a little
// narrower it is not.
TEST(BoundaryTest, FaiNeedsEverySideAtLeast28PercentOfThePerimeter) {
    const double legs = 20000;
    auto corners = [&](double angle) {
        return std::vector<Fix>{kA, Toward(kA, 0, legs), Toward(kA, angle, legs), kA};
    };
    auto shortShare = [&](double angle) {
        const std::vector<Fix> t = corners(angle);
        return MetersBetween(t[1], t[2]) / Around(t[0], t[1], t[2]);
    };
    double below = 30, above = 60;
    ASSERT_LT(shortShare(below), 0.28);
    ASSERT_GT(shortShare(above), 0.28);
    while (above - below > 1e-9) {
        const double middle = (above + below) / 2;
        (shortShare(middle) >= 0.28 ? above : below) = middle;
    }
    struct Expected {
        Rules rules;
        Kind fai, flat;
        int faiTenths, flatTenths;
    };
    for (const Expected& e :
         {Expected{Rules::XContest, Kind::ClosedFaiTriangle, Kind::ClosedFreeTriangle, 16, 14},
          Expected{Rules::Ffvl, Kind::FaiTriangle, Kind::FreeTriangle, 14, 12}}) {
        for (bool wider : {true, false}) {
            const std::vector<Fix> track = corners(wider ? above + 1e-4 : below - 1e-4);
            const Score score = ScoreFlight(track, e.rules);
            EXPECT_EQ(score.kind, wider ? e.fai : e.flat);
            EXPECT_EQ(Centi(score.points), times(CentiKm(Around(track[0], track[1], track[2])),
                                                 wider ? e.faiTenths : e.flatTenths));
        }
    }
}

}  // namespace
