// A timed track as the book stores it: every fix comes back as the IGC
// reader gave it, and a blob that is damaged anywhere is refused with a
// reason, never read as another track.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "flightbook/FixBlob.h"
#include "flightlog/Igc.h"
#include "tests/support/IgcGenerator.h"

using namespace ventrix;

namespace {

void expectSameFixes(const std::vector<TimedFix>& got, const std::vector<TimedFix>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("fix " + std::to_string(i));
        ASSERT_EQ(got[i].time, want[i].time);
        ASSERT_EQ(got[i].latitude, want[i].latitude);
        ASSERT_EQ(got[i].longitude, want[i].longitude);
        ASSERT_EQ(got[i].valid, want[i].valid);
        ASSERT_EQ(got[i].pressureAltitude, want[i].pressureAltitude);
        ASSERT_EQ(got[i].gnssAltitude, want[i].gnssAltitude);
    }
}

std::vector<TimedFix> readFixes(const IgcFlightPlan& plan) {
    return ReadIgc(GenerateIgc(plan).text).file.fixes;
}

TEST(FixBlob, GivesBackTenHoursOfFixesAsTheReaderGaveThem) {
    IgcFlightPlan plan = TypicalFlight(10, 1);
    plan.invalidFrom = 0;
    plan.invalidTo = 200;
    plan.gapFrom = 5000;
    plan.gapTo = 5600;
    const std::vector<TimedFix> fixes = readFixes(plan);
    ASSERT_GT(fixes.size(), 35000u);  // ten hours but the gap
    const std::string blob = EncodeFixes(fixes);
    // One second, a few metres and a metre up or down fit a byte each.
    EXPECT_LT(blob.size(), 6 * fixes.size());
    const DecodedFixes back = DecodeFixes(blob);
    EXPECT_EQ(back.error, "");
    expectSameFixes(back.fixes, fixes);
}

TEST(FixBlob, GivesBackTheExtremes) {
    const std::vector<TimedFix> fixes{
        {0, -90, -180, false, std::numeric_limits<std::int32_t>::min(),
         std::numeric_limits<std::int32_t>::max()},
        {4102444800, 90, 180, true, std::numeric_limits<std::int32_t>::max(),
         std::numeric_limits<std::int32_t>::min()},
        {-86400, 52 + 6.343 / 60, -6.198 / 60, true, -12, 0},
        {-86400, 52 + 6.343 / 60, -6.198 / 60, true, -12, 0},
    };
    const DecodedFixes back = DecodeFixes(EncodeFixes(fixes));
    EXPECT_EQ(back.error, "");
    ASSERT_EQ(back.fixes.size(), fixes.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        EXPECT_EQ(back.fixes[i].time, fixes[i].time);
        EXPECT_NEAR(back.fixes[i].latitude, fixes[i].latitude, 1e-12);
        EXPECT_NEAR(back.fixes[i].longitude, fixes[i].longitude, 1e-12);
        EXPECT_EQ(back.fixes[i].valid, fixes[i].valid);
        EXPECT_EQ(back.fixes[i].pressureAltitude, fixes[i].pressureAltitude);
        EXPECT_EQ(back.fixes[i].gnssAltitude, fixes[i].gnssAltitude);
    }
}

TEST(FixBlob, OfNoFixes) {
    const DecodedFixes back = DecodeFixes(EncodeFixes({}));
    EXPECT_EQ(back.error, "");
    EXPECT_TRUE(back.fixes.empty());
}

// A literal with zero bytes inside, whole.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

// A little-endian FNV-1a checksum of 32 bits after body, as the blob ends.
std::string sealed(std::string body) {
    std::uint32_t hash = 2166136261u;
    for (char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    for (int i = 0; i < 4; ++i) body += static_cast<char>(hash >> (8 * i));
    return body;
}

TEST(FixBlob, RefusesEveryCutAndEveryChangedByte) {
    const std::string blob = EncodeFixes(readFixes(TypicalFlight(0.3, 5)));
    for (std::size_t size = 0; size < blob.size(); ++size) {
        const DecodedFixes back = DecodeFixes(blob.substr(0, size));
        ASSERT_NE(back.error, "") << "cut to " << size;
        ASSERT_TRUE(back.fixes.empty());
    }
    for (std::size_t at = 0; at < blob.size(); ++at) {
        std::string damaged = blob;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
        ASSERT_NE(DecodeFixes(damaged).error, "") << "byte " << at;
    }
    EXPECT_EQ(DecodeFixes(blob + '\0').error, "the stored track's checksum does not match");
}

struct DamageCase {
    const char* name;
    std::string blob;
    std::string error;
};

void PrintTo(const DamageCase& row, std::ostream* out) { *out << row.name; }

class FixBlobDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(FixBlobDamageTest, SaysWhy) {
    const DecodedFixes back = DecodeFixes(GetParam().blob);
    EXPECT_EQ(back.error, GetParam().error);
    EXPECT_TRUE(back.fixes.empty());
}

// Blobs of version 1 made by hand: the count, then per fix the time step
// (zigzag, shifted, the validity in bit 0), and the zigzag differences of
// latitude and longitude (thousandths of a minute) and of both altitudes.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FixBlobDamageTest, testing::ValuesIn(std::vector<DamageCase>{
    {"Empty", "", "the stored track is empty"},
    {"NewerVersion", sealed(bytes("\x02\x00")),
     "the stored track is of version 2, which this program does not read"},
    {"NoChecksum", bytes("\x01\x00"), "the stored track is too short"},
    {"WrongChecksum", bytes("\x01\x00\x00\x00\x00\x00"),
     "the stored track's checksum does not match"},
    {"CountBeyondItsBytes", sealed(bytes("\x01\x02\x05\x00\x00\x00\x00")),
     "the stored track is too short for its 2 fixes"},
    {"CountBeyond64Bits", sealed(bytes("\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F")),
     "a number is beyond 64 bits"},
    {"CountEndsInside", sealed(bytes("\x01\x80")), "the stored track ends inside a number"},
    {"FixEndsInside", sealed(bytes("\x01\x01\x05\x00\x00\x00\x80")),
     "the stored track ends inside a number"},
    {"LatitudeBeyond90", sealed(bytes("\x01\x01\x05\x82\x97\x93\x05\x00\x00\x00")),
     "a latitude is beyond 90 degrees"},
    {"LongitudeBeyond180", sealed(bytes("\x01\x01\x05\x00\x82\xAE\xA6\x0A\x00\x00")),
     "a longitude is beyond 180 degrees"},
    {"AltitudeBeyond32Bits", sealed(bytes("\x01\x01\x05\x00\x00\x80\x80\x80\x80\x10\x00")),
     "an altitude is beyond 32 bits"},
    {"BytesAfterTheLastFix", sealed(bytes("\x01\x01\x05\x00\x00\x00\x00\x00")),
     "bytes follow the stored track's last fix"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(FixBlob, ReadsAHandMadeBlob) {
    // One valid fix a second after 1970 at 0.001' N, 0.002' W, 3 m and -1 m.
    const DecodedFixes back = DecodeFixes(sealed(bytes("\x01\x01\x05\x02\x03\x06\x01")));
    EXPECT_EQ(back.error, "");
    ASSERT_EQ(back.fixes.size(), 1u);
    EXPECT_EQ(back.fixes[0].time, 1);
    EXPECT_TRUE(back.fixes[0].valid);
    EXPECT_NEAR(back.fixes[0].latitude, 0.001 / 60, 1e-15);
    EXPECT_NEAR(back.fixes[0].longitude, -0.002 / 60, 1e-15);
    EXPECT_EQ(back.fixes[0].pressureAltitude, 3);
    EXPECT_EQ(back.fixes[0].gnssAltitude, -1);
}

}  // namespace
