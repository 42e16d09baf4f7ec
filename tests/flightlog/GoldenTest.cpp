// Whole documents against their golden files, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "Golden.h"
#include "flightlog/FlightLog.h"

using namespace ventrix;

namespace {

class KmlGoldenTest : public testing::TestWithParam<const char*> {};

TEST_P(KmlGoldenTest, DocumentMatchesGolden) {
    std::string name = GetParam();
    std::string log = ReadFileBytes(GoldenPath(name + ".log"));
    ASSERT_FALSE(log.empty()) << "missing " << GoldenPath(name + ".log");
    FlightLog flight = DecodeFlightLog(log);
    ASSERT_GE(flight.pointCount, 1);

    std::string document = FormatKmlTrack(flight);
    if (UpdatingGoldens()) WriteFileBytes(GoldenPath(name + ".kml"), document);
    EXPECT_EQ(document, ReadFileBytes(GoldenPath(name + ".kml")));

    // The line layout holds for any number of points: N + 22 lines, each CR LF.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < document.size(); ++i) {
        if (document[i] != '\n') continue;
        ++lines;
        EXPECT_TRUE(i > 0 && document[i - 1] == '\r') << "bare line feed at byte " << i;
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(flight.pointCount) + 22);
    EXPECT_EQ(document.substr(document.size() - 2), "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Goldens, KmlGoldenTest,
                         testing::Values("one-point", "no-altitude-above-zero", "equal-highest",
                                         "sample-1435150608", "negative-and-rounding",
                                         "cut-inside-point", "odd-header", "not-positions"),
                         [](const auto& row) {
                             std::string name = row.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

TEST(FormatKmlTrack, MonthZeroShowsPlaceholderName) {
    char log[] = "<\n0000\n1,2,3\n>";
    FlightLog flight = DecodeFlightLog({log, sizeof log - 1});
    EXPECT_NE(FormatKmlTrack(flight).find("Date:  0 ??? 2000\r\nTime: 00:00 UTC]]>"),
              std::string::npos);
}

TEST(FormatKmlTrack, ExtremeValuesAreWrittenWhole) {
    FlightLog flight;
    flight.pointCount = 1;
    flight.points[0] = {-1.7976931348623157e308, 1e300, INT32_MIN};
    std::string document = FormatKmlTrack(flight);
    EXPECT_NE(document.find(",-2147483648\r\n</coordinates></LineString>"), std::string::npos);
    EXPECT_NE(document.find("Altitude: -2147483648m"), std::string::npos);
    // 309 integer digits of the longitude survive whole.
    EXPECT_NE(document.find("\r\n-17976931348623157"), std::string::npos);
}

}  // namespace
