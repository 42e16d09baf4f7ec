// How many positions a log held past the point table's 100, counted as the
// decoder reads the log: up to its end line, or to the last line feed of a
// log cut short.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flightlog/PositionCount.h"

using namespace ventrix;

namespace {

std::string logOf(int positions, const std::string& end) {
    std::string log = "PONG\n<\n1205100623\n";
    for (int i = 0; i < positions; ++i) log += "6.2" + std::to_string(i) + ",45.9,2000\n";
    return log + end;
}

struct CountCase {
    const char* name;
    std::string bytes;
    int leftOut;
};

void PrintTo(const CountCase& row, std::ostream* out) { *out << row.name; }

class PositionCountTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(PositionCountTest, CountsThePointLinesPastTheTable) {
    EXPECT_EQ(ventrix::PositionsLeftOut(GetParam().bytes), GetParam().leftOut);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Logs, PositionCountTest, ::testing::ValuesIn(std::vector<CountCase>{
    {"Exactly100",          logOf(100, ">\n"),              0},
    {"Held225",             logOf(225, ">\n"),              125},
    {"Held101",             logOf(101, ">END"),             1},
    {"CutShortMidLine",     logOf(150, "6.9,45"),           50},
    {"LinesAfterTheEnd",    logOf(100, ">\n1,2,3\n4,5,6\n"), 0},
    {"NoHeader",            "1,2,3\n",                       0},
    {"Empty",               "",                              0},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(PositionCount, TheWarningSaysHowMany) {
    EXPECT_EQ(ventrix::PositionsLeftOutText("the log", 125),
              "the log holds 125 positions past the 100 of the point table; they are left out");
    EXPECT_EQ(ventrix::PositionsLeftOutText("x.raw", 1),
              "x.raw holds 1 position past the 100 of the point table; it is left out");
}

}  // namespace
