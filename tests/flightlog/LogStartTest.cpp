// The flight's start as text, only for a real date and time.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "flightlog/FlightLog.h"
#include "flightlog/TrackFormats.h"

using namespace ventrix;

namespace {

struct StartCase {
    const char* name;
    LogDateTime dateTime;  // minute, hour, year, month, day
    std::optional<std::string> text;
};

// clang-format off
const StartCase kStartCases[] = {
    {"Sample",               {35, 14, 2008, 6, 15},  "2008-06-15T14:35Z"},
    {"FirstMoment",          {0, 0, 2000, 1, 1},     "2000-01-01T00:00Z"},
    {"LastMoment",           {59, 23, 2099, 12, 31}, "2099-12-31T23:59Z"},
    {"LeapDay",              {0, 12, 2024, 2, 29},   "2024-02-29T12:00Z"},
    {"LeapDayOfCentury",     {0, 12, 2000, 2, 29},   "2000-02-29T12:00Z"},
    {"NoLeapDay",            {0, 12, 2023, 2, 29},   std::nullopt},
    {"February30",           {0, 12, 2024, 2, 30},   std::nullopt},
    {"April31",              {0, 12, 2015, 4, 31},   std::nullopt},
    {"DecemberHas31",        {0, 12, 2015, 12, 31},  "2015-12-31T12:00Z"},
    {"MonthZero",            {0, 0, 2000, 0, 0},     std::nullopt},
    {"Month13",              {0, 0, 2010, 13, 1},    std::nullopt},
    {"DayZero",              {0, 0, 2010, 5, 0},     std::nullopt},
    {"Hour24",               {0, 24, 2010, 5, 1},    std::nullopt},
    {"Hour99",               {0, 99, 2010, 5, 1},    std::nullopt},
    {"Minute60",             {60, 0, 2010, 5, 1},    std::nullopt},
    {"NegativeMinute",       {-1, 0, 2010, 5, 1},    std::nullopt},
    {"YearBefore2000",       {0, 0, 1999, 5, 1},     std::nullopt},
    {"YearAfter2099",        {0, 0, 2100, 5, 1},     std::nullopt},
};
// clang-format on

class LogStartTextTest : public testing::TestWithParam<StartCase> {};

TEST_P(LogStartTextTest, RealDateAndTimeOnly) {
    EXPECT_EQ(ventrix::LogStartText(GetParam().dateTime), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogStartTextTest, testing::ValuesIn(kStartCases),
                         [](const auto& row) { return std::string(row.param.name); });

// What the decoder makes of a header goes through unchanged: 14:35 on 15 June 2008.
TEST(LogStartText, DecodedHeader) {
    char log[] = "<\n1435150608\n1,2,3\n>";
    FlightLog flight = DecodeFlightLog({log, sizeof log - 1});
    EXPECT_EQ(ventrix::LogStartText(flight.dateTime), "2008-06-15T14:35Z");
}

}  // namespace
