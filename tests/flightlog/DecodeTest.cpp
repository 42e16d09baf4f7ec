// Decoding, case by case. Each input is copied into a buffer of exactly its
// stored count, so a read past the stored bytes shows under AddressSanitizer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "flightlog/FlightLog.h"

using namespace ventrix;

namespace {

struct Point {
    double longitude;
    double latitude;
    int altitude;
};

struct DecodeCase {
    const char* name;
    std::string log;
    std::size_t storedCount;  // npos: the whole log
    std::string headerText;
    LogDateTime dateTime;  // minute, hour, year, month, day
    std::vector<Point> points;
};

constexpr std::size_t kWhole = std::string::npos;
constexpr LogDateTime kSample{35, 14, 2008, 6, 15};
constexpr LogDateTime kZero{0, 0, 2000, 0, 0};

// A literal with zero bytes inside, whole.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::string pointLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += std::to_string(i) + ".5,1,2\n";
    return lines;
}

std::vector<Point> expectedPoints(int count) {
    std::vector<Point> points;
    for (int i = 0; i < count; ++i) points.push_back({i + 0.5, 1, 2});
    return points;
}

// clang-format off
const DecodeCase kCases[] = {
    {"SampleLog", "<\n1435150608\n1.5,2.5,100\n3,4,200\n>\n", kWhole, "1435150608", kSample,
     {{1.5, 2.5, 100}, {3, 4, 200}}},
    {"LeadInIsPassedOver", "xPONG\n\r<\n1435150608\n1,2,3\n>", kWhole, "1435150608", kSample,
     {{1, 2, 3}}},
    {"HeaderRightAfterMarkLosesFirstCharacter", "<1435150608\n1,2,3\n>", kWhole, "435150608",
     {35, 4, 2008, 6, 15}, {{1, 2, 3}}},
    {"NineDigitHeader", "<\n935150608\n1,2,3\n>", kWhole, "935150608", {35, 9, 2008, 6, 15},
     {{1, 2, 3}}},
    {"MonthAbove12BecomesJanuary", "<\n1435159908\n1,2,3\n>", kWhole, "1435159908",
     {35, 14, 2008, 1, 15}, {{1, 2, 3}}},
    {"DayHourMinuteTakenAsTheyCome", "<\n3075450108\n1,2,3\n>", kWhole, "3075450108",
     {75, 30, 2008, 1, 45}, {{1, 2, 3}}},
    {"HeaderCarriageReturnStaysInText", "<\n1435150608\r\n1,2,3\r\n>", kWhole, "1435150608\r",
     kSample, {{1, 2, 3}}},
    {"TextAroundHeaderDigits", "<\n \t1435150608 flight\n1,2,3\n>", kWhole, " \t1435150608 fl",
     kSample, {{1, 2, 3}}},
    {"ZeroByteEndsHeaderText", bytes("<\n14351\00050608\n1,2,3\n>"), kWhole, "14351",
     {0, 0, 2051, 1, 1}, {{1, 2, 3}}},
    {"HeaderAboveRangeSaturates", "<\n4300000000\n1,2,3\n>", kWhole, "4300000000",
     {94, 42, 2095, 1, 96}, {{1, 2, 3}}},
    {"NegativeHeaderWrapsModulo32Bits", "<\n-4294967295\n1,2,3\n>", kWhole, "-4294967295",
     {0, 0, 2001, 0, 0}, {{1, 2, 3}}},
    {"NegativeHeaderBeyondRangeSaturates", "<\n-9999999999\n1,2,3\n>", kWhole, "-9999999999",
     {94, 42, 2095, 1, 96}, {{1, 2, 3}}},
    {"PlusSignAccepted", "<\n+1435150608\n1,2,3\n>", kWhole, "+1435150608", kSample, {{1, 2, 3}}},
    {"HeaderWithoutNumber", "<\nflight\n1,2,3\n>", kWhole, "flight", kZero, {{1, 2, 3}}},
    {"LongHeaderKeepsFifteenCharacters", "<\n1435150608ABCDEFGHIJ\n1,2,3\n>", kWhole,
     "1435150608ABCDE", kSample, {{1, 2, 3}}},
    {"EndLineRightAfterHeader", "<\n1435150608\n>\n", kWhole, "1435150608", kSample, {}},
    {"BlanksAfterCommas", "<\n1435150608\n1.5, 2.5,\t100\n>", kWhole, "1435150608", kSample,
     {{1.5, 2.5, 100}}},
    {"BlankBeforeCommaLeavesLaterFieldsZero", "<\n1435150608\n1.5 ,2.5,100\n>", kWhole,
     "1435150608", kSample, {{1.5, 0, 0}}},
    {"AltitudeWithDecimalsKeepsWholeMetres", "<\n1435150608\n1,2,345.67\n>", kWhole,
     "1435150608", kSample, {{1, 2, 345}}},
    {"FourthNumberIgnored", "<\n1435150608\n1,2,3,4\n>", kWhole, "1435150608", kSample,
     {{1, 2, 3}}},
    {"ExponentsAndSigns", "<\n1435150608\n1e1,-2.5E-1,+7\n>", kWhole, "1435150608", kSample,
     {{10, -0.25, 7}}},
    {"EmptyLineRepeatsNextPosition", "<\n1435150608\n1,2,3\n\n4,5,6\n7,8,9\n>", kWhole,
     "1435150608", kSample, {{1, 2, 3}, {4, 5, 6}, {4, 5, 6}, {7, 8, 9}}},
    {"LineWithoutNumbersCountsAsZeroPoint", "<\n1435150608\nnone\n1,2,3\n>", kWhole,
     "1435150608", kSample, {{0, 0, 0}, {1, 2, 3}}},
    {"EndMarkInsideLineDoesNotEnd", "<\n1435150608\n1,2,3 >\n4,5,6\n>", kWhole, "1435150608",
     kSample, {{1, 2, 3}, {4, 5, 6}}},
    {"ExactlyHundredPoints", "<\n1435150608\n" + pointLines(100) + ">", kWhole, "1435150608",
     kSample, expectedPoints(100)},
    {"BeyondHundredPointsIgnored", "<\n1435150608\n" + pointLines(130) + ">", kWhole,
     "1435150608", kSample, expectedPoints(100)},
    {"AltitudeAboveRangeClamped", "<\n1435150608\n1,2,99999999999\n1,2,-99999999999\n>", kWhole,
     "1435150608", kSample, {{1, 2, INT32_MAX}, {1, 2, INT32_MIN}}},
    {"ZeroByteInPointLine", bytes("<\n1435150608\n1,2\000,3\n4,5,6\n>"), kWhole, "1435150608",
     kSample, {{1, 2, 0}, {4, 5, 6}}},
    // Without an end line the whole lines are kept; a last line cut off before
    // its line feed is not a position.
    {"NoEndLine", "<\n1435150608\n1,2,3\n4,5,6\n", kWhole, "1435150608", kSample,
     {{1, 2, 3}, {4, 5, 6}}},
    {"LastLineWithoutLineFeed", "<\n1435150608\n1,2,3\n4,5,6", kWhole, "1435150608", kSample,
     {{1, 2, 3}}},
    {"StoredCountCutsLastLine", "<\n1435150608\n1,2,3\n4,5,6\n>", 22, "1435150608", kSample,
     {{1, 2, 3}}},
    {"CutInsideLatitude", "<\n1435150608\n11.3,47.2,1200\n11.387917,47", kWhole, "1435150608",
     kSample, {{11.3, 47.2, 1200}}},
    {"CutLineNotReadIntoLastWholeLine", "<\n1435150608\n1,2,\n77", kWhole, "1435150608",
     kSample, {{1, 2, 0}}},
    {"CutRightAfterHeader", "<\n1435150608\n1,2", kWhole, "1435150608", kSample, {}},
    {"StoredCountBeforeHeaderLineFeed", "<\n1435150608\n1,2,3\n>", 12, "", {}, {}},
    {"NoStartMark", "1435150608\n1,2,3\n>", kWhole, "", {}, {}},
    {"StartMarkIsLastByte", "PONG\n<", kWhole, "", {}, {}},
    {"NoLineFeedAfterHeader", "<\n1435150608", kWhole, "", {}, {}},
    {"NothingStored", "<\n1435150608\n1,2,3\n>", 0, "", {}, {}},
    // Line feed then carriage return: no line starts with ">", so the end line
    // reads as a position without numbers; the carriage return after the last
    // line feed is not a line.
    {"LineFeedCarriageReturnEnds", "<\n1435150608\n\r1,2,3\n\r>\n\r", kWhole, "1435150608",
     kSample, {{1, 2, 3}, {0, 0, 0}}},
};
// clang-format on

// Rows print by name in test listings.
void PrintTo(const DecodeCase& row, std::ostream* out) { *out << row.name; }

class DecodeFlightLogTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeFlightLogTest, Decodes) {
    const DecodeCase& c = GetParam();
    std::size_t stored = c.storedCount == kWhole ? c.log.size() : c.storedCount;
    auto buffer = std::make_unique<char[]>(stored ? stored : 1);
    std::memcpy(buffer.get(), c.log.data(), stored);

    FlightLog log = DecodeFlightLog({buffer.get(), stored});

    EXPECT_EQ(std::string(log.headerText), c.headerText);
    if (c.dateTime.year != 0) {
        EXPECT_EQ(log.dateTime.minute, c.dateTime.minute);
        EXPECT_EQ(log.dateTime.hour, c.dateTime.hour);
        EXPECT_EQ(log.dateTime.year, c.dateTime.year);
        EXPECT_EQ(log.dateTime.month, c.dateTime.month);
        EXPECT_EQ(log.dateTime.day, c.dateTime.day);
    }
    ASSERT_EQ(log.pointCount, static_cast<int>(c.points.size()));
    for (std::size_t i = 0; i < c.points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(log.points[i].longitude, c.points[i].longitude);
        EXPECT_EQ(log.points[i].latitude, c.points[i].latitude);
        EXPECT_EQ(log.points[i].altitude, c.points[i].altitude);
    }
    for (int i = log.pointCount; i < kMaxTrackPoints; ++i) {
        EXPECT_EQ(log.points[i].altitude, 0) << "unused entry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeFlightLogTest, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The bytes a download received stay as they came: the raw capture and the
// book keep them, and a second decoding gives the same flight.
TEST(DecodeFlightLog, LeavesTheBytesAsTheyAre) {
    const std::string log = "<\n1435150608\n1,2,3\n>";
    const std::string before = log;
    FlightLog flight = DecodeFlightLog(log);
    EXPECT_EQ(log, before);
    EXPECT_EQ(log[12], '\n');
    EXPECT_EQ(flight.pointCount, 1);
    EXPECT_STREQ(flight.headerText, "1435150608");
}

TEST(MonthName, NamesMonthsOneToTwelveAndMarksOthers) {
    const char* names[] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "???"};
    for (int month = 0; month <= 13; ++month) EXPECT_STREQ(MonthName(month), names[month]);
    EXPECT_STREQ(MonthName(-1), "???");
}

struct EndLineCase {
    const char* name;
    std::string log;
    bool holdsEndLine;
};

// Rows print by name in test listings.
void PrintTo(const EndLineCase& row, std::ostream* out) { *out << row.name; }

class HoldsEndLineTest : public testing::TestWithParam<EndLineCase> {};

TEST_P(HoldsEndLineTest, FindsEndLineOnlyAtLineStartAfterHeader) {
    const EndLineCase& c = GetParam();
    auto buffer = std::make_unique<char[]>(c.log.size() + 1);
    std::memcpy(buffer.get(), c.log.data(), c.log.size());
    EXPECT_EQ(HoldsEndLine(buffer.get(), c.log.size()), c.holdsEndLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldsEndLineTest,
                         testing::ValuesIn(std::vector<EndLineCase>{
                             {"Complete", "<\n1435150608\n1,2,3\n>", true},
                             {"EndRightAfterHeader", "x<\n1435150608\n>", true},
                             {"NotYetArrived", "<\n1435150608\n1,2,3\n", false},
                             {"MarkInsideLine", "<\n1435150608\n1,2,3>\n", false},
                             {"MarkInHeaderLine", "<\n>1435150608\n1,2,3\n", false},
                             {"MarkBeforeStart", ">\n<\n1435150608\n", false},
                             {"NoStartMark", "1435150608\n>\n", false},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
