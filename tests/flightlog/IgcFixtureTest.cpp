// The hand-made IGC files of tests/flightlog/igc (its README tells each
// one's story), read with the values worked out from their records.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flightlog/Igc.h"
#include "tests/support/Files.h"

using namespace ventrix;

namespace {

constexpr double kMinute = 1.0 / 60;
constexpr double kExact = 1e-9;

IgcReadResult readFixture(const std::string& name) {
    const std::string bytes = ReadFileBytes(std::string(VENTRIX_IGC_FIXTURES) + "/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return ReadIgc(bytes);
}

struct FixtureCase {
    const char* file;
    IgcReadStatus status;
    std::size_t fixes;
    std::vector<std::string> warnings;
};

void PrintTo(const FixtureCase& row, std::ostream* out) { *out << row.file; }

class IgcFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(IgcFixtureTest, ReadsAsItsStorySays) {
    const FixtureCase& row = GetParam();
    const IgcReadResult read = readFixture(row.file);
    EXPECT_EQ(read.status, row.status);
    EXPECT_EQ(read.file.fixes.size(), row.fixes);
    std::vector<std::string> warnings;
    for (const IgcWarning& warning : read.warnings) warnings.push_back(warning.text);
    EXPECT_EQ(warnings, row.warnings);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, IgcFixtureTest, testing::ValuesIn(std::vector<FixtureCase>{
    {"minimal.igc", IgcReadStatus::Read, 3, {}},
    {"new-date-extensions.igc", IgcReadStatus::Read, 3, {}},
    {"past-midnight.igc", IgcReadStatus::Read, 4, {}},
    {"faults.igc", IgcReadStatus::Read, 5, {
        "line 5: the same fix as line 4; read once",
        "line 7: a fix of 11:01:37 after one of 11:01:38; put in time order",
        "line 8: not an IGC record",
        "line 9: a B record that does not read as a fix",
        "line 10: 142 s without a fix before this one"}},
    {"headers-only.igc", IgcReadStatus::NoFixes, 0, {}},
}), [](const auto& row) {
    std::string name = row.param.file;
    name = name.substr(0, name.find('.'));
    std::erase(name, '-');
    return name;
});
// clang-format on

TEST(IgcFixtures, MinimalFixesAreFiveSecondsApart) {
    const std::vector<TimedFix> fixes = readFixture("minimal.igc").file.fixes;
    ASSERT_EQ(fixes.size(), 3u);
    EXPECT_EQ(fixes[0].time, 1213527695);  // 2008-06-15 11:01:35 UTC
    EXPECT_EQ(fixes[2].time, 1213527705);
    EXPECT_NEAR(fixes[1].latitude, 52 + 6.4 * kMinute, kExact);
    EXPECT_NEAR(fixes[2].longitude, -6.002 * kMinute, kExact);
    EXPECT_EQ(fixes[2].pressureAltitude, 593);
    EXPECT_EQ(fixes[2].gnssAltitude, 564);
}

TEST(IgcFixtures, ExtensionsAndOtherRecords) {
    const IgcFile file = readFixture("new-date-extensions.igc").file;
    EXPECT_EQ(file.maker, "XCT");
    EXPECT_EQ(file.serial, "K7Q");
    EXPECT_EQ(file.aRecordText, "FLIGHT:1");
    EXPECT_EQ(file.flightOfDay, "01");
    EXPECT_EQ(file.timeZoneMinutes, 120);
    EXPECT_EQ(file.pilot, "Jane Doe");
    ASSERT_EQ(file.fixes.size(), 3u);
    EXPECT_EQ(file.fixes[0].time, 1562061600);  // 2019-07-02 10:00:00 UTC
    EXPECT_NEAR(file.fixes[0].latitude, 46 + 12.345 * kMinute, kExact);
    EXPECT_NEAR(file.fixes[2].longitude, 8 + 12.349 * kMinute, kExact);
    EXPECT_EQ(file.fixes[2].gnssAltitude, 1302);
    EXPECT_EQ(file.extensionValues.at("FXA"), (std::vector<std::string>{"025", "025", "026"}));
    EXPECT_EQ(file.extensionValues.at("SIU"), (std::vector<std::string>{"09", "10", "11"}));
    EXPECT_EQ(file.extensionValues.at("ENL"), (std::vector<std::string>{"012", "011", "010"}));
    EXPECT_EQ(file.otherRecords,
              (std::vector<std::string>{"LXCTlaunch at the north take-off", "F10000001020304",
                                        "E100001PEV", "GABCDEF0123456789", "GFEDCBA9876543210"}));
}

TEST(IgcFixtures, PastMidnightOnNewYearsEve) {
    const std::vector<TimedFix> fixes = readFixture("past-midnight.igc").file.fixes;
    ASSERT_EQ(fixes.size(), 4u);
    EXPECT_EQ(fixes[0].time, 1704067198);  // 2023-12-31 23:59:58 UTC
    EXPECT_EQ(fixes[2].time, 1704067200);  // 2024-01-01 00:00:00 UTC
    EXPECT_EQ(fixes[3].time, 1704067201);
    EXPECT_FALSE(fixes[0].valid);
    EXPECT_EQ(fixes[0].gnssAltitude, 0);
    EXPECT_EQ(fixes[0].pressureAltitude, -390);
    EXPECT_EQ(fixes[3].gnssAltitude, -414);
}

}  // namespace
