// The positions as the book stores them: every value comes back as it went
// in, NaN and the extremes too, and a blob that is no track is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flightbook/TrackBlob.h"

using namespace ventrix;

namespace {

TEST(TrackBlob, GivesBackEveryPositionAsItWas) {
    FlightLog log;
    log.points[0] = {-179.999999, -90.0, std::numeric_limits<std::int32_t>::min()};
    log.points[1] = {std::nan(""), std::numeric_limits<double>::infinity(), 0};
    log.points[2] = {8.521230, 46.9815, std::numeric_limits<std::int32_t>::max()};
    log.points[3] = {0.0, 0.0, 0, false};  // a line "hello": no numbers
    log.pointCount = 4;
    const std::string blob = ventrix::EncodeTrack(log);
    EXPECT_EQ(blob.size(), 4u * 21u);
    // Little-endian whatever the machine: the altitude 2147483647, then the
    // byte that says the line held numbers.
    EXPECT_EQ(blob.substr(58, 5), std::string("\xFF\xFF\xFF\x7F\x01", 5));
    EXPECT_EQ(blob.back(), '\0');
    FlightLog back;
    ASSERT_TRUE(ventrix::DecodeTrack(blob, back));
    ASSERT_EQ(back.pointCount, 4);
    EXPECT_EQ(back.points[0].longitude, -179.999999);
    EXPECT_EQ(back.points[0].altitude, std::numeric_limits<std::int32_t>::min());
    EXPECT_TRUE(std::isnan(back.points[1].longitude));
    EXPECT_TRUE(std::isinf(back.points[1].latitude));
    EXPECT_EQ(back.points[2].latitude, 46.9815);
    EXPECT_TRUE(back.points[2].heldNumbers);
    EXPECT_FALSE(back.points[3].heldNumbers);
}

TEST(TrackBlob, RefusesWhatIsNoWholeTrack) {
    FlightLog log;
    EXPECT_FALSE(ventrix::DecodeTrack("", log));
    EXPECT_FALSE(ventrix::DecodeTrack(std::string(20, '\0'), log));
    EXPECT_FALSE(ventrix::DecodeTrack(std::string(101 * 21, '\0'), log));
    EXPECT_TRUE(ventrix::DecodeTrack(std::string(100 * 21, '\0'), log));
}

}  // namespace
