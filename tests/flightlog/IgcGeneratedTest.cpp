// Generated flights read back: the reader must give every fix the generator
// wrote, say each fault it planted where it planted it, and the figures must
// find the takeoff, the landing and the strongest parts the plan flew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "flightlog/GreatCircle.h"
#include "flightlog/Igc.h"
#include "flightlog/TimedFigures.h"
#include "tests/support/IgcGenerator.h"

using namespace ventrix;

namespace {

// The takeoff and landing found from sustained movement, against the
// plan's, and the airtime: within half a minute.
constexpr std::int64_t kAirtimeMargin = 30;
// A position is rounded to a thousandth of a minute, 1.9 m north-south: two
// of them shift a distance by up to about 2.3 m, a 20 s average speed by
// about 0.12 m/s and a vertical one (whole metres) by 0.1 m/s.
constexpr double kDistanceMargin = 2.3;
constexpr double kSpeedMargin = 0.15;
constexpr double kVerticalMargin = 0.1;

struct PlanCase {
    const char* name;
    IgcFlightPlan plan;
};

void PrintTo(const PlanCase& row, std::ostream* out) { *out << row.name; }

IgcFlightPlan typical(int interval) { return TypicalFlight(1.5, interval); }

IgcFlightPlan with(IgcFlightPlan plan, auto change) {
    change(plan);
    return plan;
}

const PlanCase kPlans[] = {
    {"OneSecond", typical(1)},
    {"FiveSeconds", typical(5)},
    {"NewDateForm", with(typical(1), [](IgcFlightPlan& p) { p.dateForm = IgcDateForm::New; })},
    {"Extensions", with(typical(5), [](IgcFlightPlan& p) { p.extensions = true; })},
    {"BelowSeaLevel", with(typical(1),
                           [](IgcFlightPlan& p) {
                               p.altitude = -1000;  // low enough never to be 0 m, which means none
                               p.pressureBelowGnss = -25;
                           })},
    {"InvalidFixes", with(typical(1),
                          [](IgcFlightPlan& p) {
                              p.invalidFrom = 0;  // waiting for the satellites
                              p.invalidTo = 120;
                          })},
    {"InvalidFixesInTheAir", with(typical(1),
                                  [](IgcFlightPlan& p) {
                                      p.invalidFrom = 1000;
                                      p.invalidTo = 1100;
                                  })},
    {"PastMidnight", with(typical(1), [](IgcFlightPlan& p) { p.startSecond = 23 * 3600 + 1800; })},
    {"PastMidnightOfTheYear", with(typical(5),
                                   [](IgcFlightPlan& p) {
                                       p.year = 2023;
                                       p.month = 12;
                                       p.day = 31;
                                       p.startSecond = 23 * 3600 + 2400;
                                   })},
    {"DuplicatedAndLate", with(typical(1),
                               [](IgcFlightPlan& p) {
                                   p.duplicated = {100, 2000};
                                   p.writtenLate = {500, 3000};
                               })},
    {"GapInTheAir", with(typical(1),
                         [](IgcFlightPlan& p) {
                             p.gapFrom = 1500;
                             p.gapTo = 1700;
                         })},
    {"GapFiveSeconds", with(typical(5),
                            [](IgcFlightPlan& p) {
                                p.gapFrom = 300;
                                p.gapTo = 330;
                            })},
};

class GeneratedIgcTest : public testing::TestWithParam<PlanCase> {
  protected:
    void SetUp() override {
        flight_ = GenerateIgc(GetParam().plan);
        read_ = ReadIgc(flight_.text);
        ASSERT_EQ(read_.status, IgcReadStatus::Read);
    }

    GeneratedIgc flight_;
    IgcReadResult read_;
};

TEST_P(GeneratedIgcTest, ReadsEveryFixAsWritten) {
    const std::vector<TimedFix>& fixes = read_.file.fixes;
    ASSERT_EQ(fixes.size(), flight_.fixes.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const TimedFix& want = flight_.fixes[i];
        SCOPED_TRACE("fix of line " + std::to_string(flight_.lines[i]));
        ASSERT_EQ(fixes[i].time, want.time);
        ASSERT_DOUBLE_EQ(fixes[i].latitude, want.latitude);
        ASSERT_DOUBLE_EQ(fixes[i].longitude, want.longitude);
        ASSERT_EQ(fixes[i].valid, want.valid);
        ASSERT_EQ(fixes[i].pressureAltitude, want.pressureAltitude);
        ASSERT_EQ(fixes[i].gnssAltitude, want.gnssAltitude);
    }
    for (const auto& [code, values] : flight_.extensionValues) {
        EXPECT_EQ(read_.file.extensionValues.at(code), values) << code;
    }
    EXPECT_EQ(read_.file.extensionValues.size(), flight_.extensionValues.size());
}

TEST_P(GeneratedIgcTest, SaysEachPlantedFaultAtItsLine) {
    const IgcFlightPlan& plan = GetParam().plan;
    std::set<std::pair<IgcWarningKind, std::size_t>> planted;
    auto lineOf = [this](std::size_t fix) {
        for (std::size_t i = 0; i < flight_.fixes.size(); ++i) {
            if (flight_.fixes[i].time ==
                flight_.fixes[0].time + static_cast<std::int64_t>(fix) * GetParam().plan.interval) {
                return flight_.lines[i];
            }
        }
        return std::size_t{0};
    };
    for (std::size_t fix : plan.duplicated) {
        planted.insert({IgcWarningKind::Duplicate, lineOf(fix) + 1});
    }
    for (std::size_t fix : plan.writtenLate)
        planted.insert({IgcWarningKind::OutOfOrder, lineOf(fix)});
    if (plan.gapTo > plan.gapFrom) planted.insert({IgcWarningKind::Gap, lineOf(plan.gapTo)});
    std::set<std::pair<IgcWarningKind, std::size_t>> said;
    for (const IgcWarning& warning : read_.warnings) said.insert({warning.kind, warning.line});
    EXPECT_EQ(said, planted);
    EXPECT_EQ(read_.warnings.size(), planted.size());
}

TEST_P(GeneratedIgcTest, FindsTheFlightAndItsStrongestParts) {
    const TimedFigures f = ComputeTimedFigures(read_.file.fixes);
    ASSERT_TRUE(f.flew);
    EXPECT_LE(std::abs(f.takeoffTime - flight_.takeoffTime), kAirtimeMargin);
    EXPECT_LE(std::abs(f.landingTime - flight_.landingTime), kAirtimeMargin);
    EXPECT_LE(std::abs(f.airtimeSeconds - (flight_.landingTime - flight_.takeoffTime)),
              kAirtimeMargin);
    EXPECT_EQ(f.fileSeconds, flight_.fixes.back().time - flight_.fixes.front().time);
    EXPECT_NEAR(f.greatestClimb, flight_.greatestClimb, kVerticalMargin);
    EXPECT_NEAR(f.greatestSink, flight_.greatestSink, kVerticalMargin);
    EXPECT_NEAR(f.greatestGroundSpeed, flight_.greatestGlideSpeed, kSpeedMargin);
    const IgcFlightPlan& plan = GetParam().plan;
    EXPECT_EQ(f.altitude,
              plan.invalidTo > plan.invalidFrom ? AltitudeSource::Mixed : AltitudeSource::Gnss);
}

// The first glide leaves launch at 9 m/s for 120 s on a great circle: 1080 m.
TEST_P(GeneratedIgcTest, GivesTheDistanceFlown) {
    const std::vector<TimedFix>& fixes = read_.file.fixes;
    auto at = [&fixes](std::int64_t time) {
        return *std::find_if(fixes.begin(), fixes.end(),
                             [time](const TimedFix& fix) { return fix.time == time; });
    };
    const TimedFix from = at(flight_.takeoffTime);
    const TimedFix to = at(flight_.takeoffTime + 120);
    EXPECT_NEAR(GreatCircleMetres(from.latitude, from.longitude, to.latitude, to.longitude), 1080,
                kDistanceMargin);
}

INSTANTIATE_TEST_SUITE_P(Plans, GeneratedIgcTest, testing::ValuesIn(kPlans),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GeneratedIgc, TenHoursAtOneSecondIsReadWhole) {
    const GeneratedIgc flight = GenerateIgc(TypicalFlight(10, 1));
    const IgcReadResult read = ReadIgc(flight.text);
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_GE(read.file.fixes.size(), 36000u);
    EXPECT_EQ(read.file.fixes.size(), flight.fixes.size());
    const TimedFigures f = ComputeTimedFigures(read.file.fixes);
    EXPECT_LE(std::abs(f.airtimeSeconds - (flight.landingTime - flight.takeoffTime)),
              kAirtimeMargin);
}

}  // namespace
