// KML documents read back: every golden document Ventrix wrote gives its
// flight again, and any other document is refused.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "Golden.h"
#include "flightlog/KmlRead.h"

using namespace ventrix;

namespace {

class KmlReadBackTest : public testing::TestWithParam<const char*> {};

TEST_P(KmlReadBackTest, GivesTheDecodedFlightAgain) {
    const std::string name = GetParam();
    std::string log = ReadFileBytes(GoldenPath(name + ".log"));
    const FlightLog decoded = DecodeFlightLog(log);
    const std::string kml = ReadFileBytes(GoldenPath(name + ".kml"));

    std::optional<FlightLog> read = ventrix::ReadKmlTrack(kml, "from-the-name");
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->headerText, "from-the-name");
    EXPECT_EQ(read->pointCount, decoded.pointCount);
    EXPECT_EQ(read->dateTime.year, decoded.dateTime.year);
    EXPECT_EQ(read->dateTime.month, decoded.dateTime.month);
    EXPECT_EQ(read->dateTime.day, decoded.dateTime.day);
    EXPECT_EQ(read->dateTime.hour, decoded.dateTime.hour);
    EXPECT_EQ(read->dateTime.minute, decoded.dateTime.minute);
    EXPECT_EQ(read->points[read->pointCount - 1].altitude,
              decoded.points[decoded.pointCount - 1].altitude);
    EXPECT_EQ(FormatKmlTrack(*read), kml);
}

INSTANTIATE_TEST_SUITE_P(Goldens, KmlReadBackTest,
                         testing::Values("one-point", "no-altitude-above-zero", "equal-highest",
                                         "sample-1435150608", "negative-and-rounding"),
                         [](const auto& row) {
                             std::string name = row.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

TEST(ReadKmlTrack, CutsAHeaderFromALongNameToTheField) {
    const std::string kml = ReadFileBytes(GoldenPath("one-point.kml"));
    std::optional<FlightLog> read = ventrix::ReadKmlTrack(kml, "a-name-longer-than-fifteen");
    ASSERT_TRUE(read);
    EXPECT_STREQ(read->headerText, "a-name-longer-t");
}

struct ForeignCase {
    const char* name;
    std::function<std::string(std::string)> change;  // of the sample document
};

void PrintTo(const ForeignCase& row, std::ostream* out) { *out << row.name; }

class ForeignKmlTest : public testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignKmlTest, IsRefused) {
    const std::string kml = GetParam().change(ReadFileBytes(GoldenPath("sample-1435150608.kml")));
    EXPECT_FALSE(ventrix::ReadKmlTrack(kml, "1435150608"));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string withoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Changes, ForeignKmlTest, testing::ValuesIn(std::vector<ForeignCase>{
    {"Empty", [](std::string) { return std::string(); }},
    {"LineFeedsOnly", withoutCarriageReturns},
    {"ANamespace", [](std::string k) { return replaced(k, "<kml>", "<kml xmlns=\"http://www.opengis.net/kml/2.2\">"); }},
    {"AnotherColour", [](std::string k) { return replaced(k, "7f00ffff", "ff0000ff"); }},
    {"ANamedDocument", [](std::string k) { return replaced(k, "<Document>", "<Document><name>x</name>"); }},
    {"LandMoved", [](std::string k) { return replaced(k, "Land</name>", "Land</name> "); }},
    {"ACoordinateWithMoreDecimals", [](std::string k) { return replaced(k, "8.520000,", "8.5200001,"); }},
    {"AnUnknownMonth", [](std::string k) { return replaced(k, "Jun", "Jux"); }},
    {"AHighPointThatIsNot", [](std::string k) { return replaced(k, "Altitude: 1611m", "Altitude: 1612m"); }},
    {"CutShort", [](std::string k) { return k.substr(0, k.size() - 8); }},
    {"TextAfterTheEnd", [](std::string k) { return k + "\r\n"; }},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ReadKmlTrack, RefusesMoreThanTheDecoderKeeps) {
    FlightLog log;
    log.pointCount = kMaxTrackPoints;
    std::string kml = FormatKmlTrack(log);
    const std::string line = "0.000000,0.000000,0\r\n";
    kml.insert(kml.find(line), line);
    EXPECT_FALSE(ventrix::ReadKmlTrack(kml, "x"));
}

TEST(LooksLikeKml, TellsDocumentsFromRawLogs) {
    EXPECT_TRUE(ventrix::LooksLikeKml("<?xml version=\"1.0\"?><kml>"));
    EXPECT_TRUE(ventrix::LooksLikeKml("\n<kml xmlns=\"x\">"));
    EXPECT_FALSE(ventrix::LooksLikeKml("PONG\n<\n1435150608\n8.5,46.9,1400\n>"));
}

}  // namespace
