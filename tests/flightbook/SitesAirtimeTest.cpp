// What a pilot writes down, decided without the book: which site a Launch
// belongs to (the nearest within 300 m), and the airtime forms pilots write.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "flightbook/Airtime.h"
#include "flightbook/Figures.h"
#include "flightbook/Sites.h"

using namespace ventrix;

namespace {

struct AirtimeCase {
    const char* name;
    const char* text;
    std::optional<std::int64_t> seconds;
};

void PrintTo(const AirtimeCase& row, std::ostream* out) { *out << row.name; }

class AirtimeTest : public ::testing::TestWithParam<AirtimeCase> {};

TEST_P(AirtimeTest, ReadsThePilotsForms) {
    EXPECT_EQ(ventrix::ParseAirtime(GetParam().text), GetParam().seconds);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, AirtimeTest, ::testing::ValuesIn(std::vector<AirtimeCase>{
    {"HoursAndMinutes", "1h35",  5700},
    {"HoursOnly",       "2h",    7200},
    {"WithMinuteMark",  "1h35m", 5700},
    {"Minutes",         "95m",   5700},
    {"Clock",           "1:35",  5700},
    {"ClockUnderAnHour","0:05",  300},
    {"LastMinuteOfHour","1h59",  7140},
    {"ClockLastMinute", "1:59",  7140},
    {"MinutesOfAnHour", "60m",   3600},
    {"SixtyMinutesPast","1h60",  std::nullopt},
    {"ClockSixtyPast",  "1:60",  std::nullopt},
    {"SixtyWithMark",   "1h60m", std::nullopt},
    {"MinutesPastHour", "1h75",  std::nullopt},
    {"ClockPastHour",   "1:75",  std::nullopt},
    {"ClockOneDigit",   "1:5",   std::nullopt},
    {"BareNumber",      "95",    std::nullopt},
    {"Negative",        "-5m",   std::nullopt},
    {"Words",           "long",  std::nullopt},
    {"Empty",           "",      std::nullopt},
    {"Spaces",          "1h 35", std::nullopt},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(Airtime, IsWrittenAsHoursAndMinutes) {
    EXPECT_EQ(ventrix::AirtimeText(5700), "1h35");
    EXPECT_EQ(ventrix::AirtimeText(300), "0h05");
}

// Forclaz at 6.2195 E, 45.8036 N; 0.001 degree of latitude is about 111 m.
const std::vector<ventrix::Site> kSites = {
    {1, "Forclaz", 6.2195, 45.8036},
    {2, "Planfait", 6.2195, 45.8076},  // 445 m north of Forclaz
    // Made at a Launch that was no position; the haversine puts 10 E, 95 N at
    // 170 W, 85 N.
    {3, "Unnamed site 3", 10.0, 95.0},
};

struct SiteCase {
    const char* name;
    TrackPoint launch;
    std::optional<std::int64_t> site;
};

void PrintTo(const SiteCase& row, std::ostream* out) { *out << row.name; }

class SiteOfLaunchTest : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteOfLaunchTest, TakesTheNearestWithin300Metres) {
    EXPECT_EQ(ventrix::SiteOfLaunch(GetParam().launch, kSites), GetParam().site);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Launches, SiteOfLaunchTest, ::testing::ValuesIn(std::vector<SiteCase>{
    {"AtTheSite",          {6.2195, 45.8036, 1200},  1},
    {"Within222Metres",    {6.2195, 45.8056, 1200},  1},
    {"NearerOfTwoWithin",  {6.2195, 45.8058, 1200},  2},  // 245 m and 200 m
    {"Beyond333Metres",    {6.2195, 45.8006, 1200},  std::nullopt},
    {"FarAway",            {-70.0, -33.0, 3000},     std::nullopt},
    {"NoPosition",         {std::nan(""), 45.8036, 0}, std::nullopt},
    {"SiteAtNoPosition",   {-170.0, 85.0, 500},      std::nullopt},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// Within 300 m means at most 300 m (SiteOfLaunch, the README): each side of
// the boundary, the launch placed north or south of the site by the
// haversine's own inverse along a meridian, an arc of metres / R radians.
constexpr double kMeanRadiusMetres = 6371008.8;

TrackPoint northOf(const ventrix::Site& site, double metres) {
    return {site.longitude, site.latitude + metres / kMeanRadiusMetres * 180.0 / std::numbers::pi,
            1200};
}

// Where the equator meets the prime meridian a latitude is fine enough for a
// launch exactly 300 m from the site, to the last bit of the distance.
const ventrix::Site kOnTheEquator{7, "Equator", 0.0, 0.0};

struct BoundaryCase {
    const char* name;
    ventrix::Site site;
    double metresNorth;
    std::optional<std::int64_t> joins;
};

void PrintTo(const BoundaryCase& row, std::ostream* out) { *out << row.name; }

class SiteBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(SiteBoundaryTest, JoinsUpTo300MetresAndNoFurther) {
    const BoundaryCase& row = GetParam();
    const TrackPoint launch = northOf(row.site, row.metresNorth);
    const TrackPoint site{row.site.longitude, row.site.latitude, 0};
    ASSERT_NEAR(ventrix::GreatCircleMetres(launch, site), std::abs(row.metresNorth), 1e-6);
    EXPECT_EQ(ventrix::SiteOfLaunch(launch, {row.site}), row.joins);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boundary, SiteBoundaryTest, ::testing::ValuesIn(std::vector<BoundaryCase>{
    {"EquatorJustWithin",  kOnTheEquator, 299.9, 7},
    {"EquatorJustBeyond",  kOnTheEquator, 300.1, std::nullopt},
    {"ForclazJustWithin",  kSites[0],     -299.9, 1},
    {"ForclazJustBeyond",  kSites[0],     -300.1, std::nullopt},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(SiteOfLaunch, ExactlyAt300MetresJoins) {
    const TrackPoint launch = northOf(kOnTheEquator, 300.0);
    ASSERT_EQ(ventrix::GreatCircleMetres(launch, {0.0, 0.0, 0}), 300.0)
        << "the launch is not on the boundary itself";
    EXPECT_EQ(ventrix::SiteOfLaunch(launch, {kOnTheEquator}), 7);
}

TEST(SiteOfLaunch, NoSitesNoSite) {
    EXPECT_EQ(ventrix::SiteOfLaunch({6.2195, 45.8036, 0}, {}), std::nullopt);
    EXPECT_EQ(ventrix::UnnamedSiteName(3), "Unnamed site 3");
}

}  // namespace
