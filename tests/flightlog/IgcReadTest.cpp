// Reading IGC files record by record. Expected values are worked out by hand
// from the record text: a latitude "5206343N" is 52 degrees and 6.343
// minutes; times are seconds since 1970 as `date -u +%s` gives them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flightlog/Igc.h"

using namespace ventrix;

namespace {

// 2008-06-15 00:00:00 UTC.
constexpr std::int64_t kJune15th2008 = 1213488000;
constexpr double kMinute = 1.0 / 60;
constexpr double kExact = 1e-9;

std::string lines(const std::vector<std::string>& records) {
    std::string text;
    for (const std::string& record : records) text += record + "\r\n";
    return text;
}

// A file of records after its A record and its date.
std::string file(const std::vector<std::string>& records) {
    return lines({"AXXXABC", "HFDTE150608"}) + lines(records);
}

const std::string kFix = "B1101355206343N00006198WA0058700558";

TEST(ReadIgc, ReadsTheHeadersAndFixesOfAFile) {
    const IgcReadResult read = ReadIgc(lines({
        "AXCTK7Q flight 1",
        "HFDTEDATE:150608,02",
        "HFPLTPILOTINCHARGE: Jane Doe",
        "HFGTYGLIDERTYPE:Alpha 3",
        "HFGIDGLIDERID:D-1234",
        "HFDTMGPSDATUM:WGS84",
        "HFRFWFIRMWAREVERSION:2.4",
        "HFRHWHARDWAREVERSION:1.1",
        "HFFTYFRTYPE:Maker,Model X",
        "HFTZNTIMEZONE:-3.50",
        "HOCIDCOMPETITIONID:AB",
        "I023638FXA3940SIU",
        "LXCTon the hill",
        "B1101355206343N00006198WA0058700558012 7",
        "E110136PEV",
        "B1101365206343S12345678EV-001200000015 8",
        "GA1B2C3",
    }));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    EXPECT_TRUE(read.warnings.empty());
    const IgcFile& f = read.file;
    EXPECT_EQ(f.maker, "XCT");
    EXPECT_EQ(f.serial, "K7Q");
    EXPECT_EQ(f.aRecordText, " flight 1");
    ASSERT_TRUE(f.date);
    EXPECT_EQ(f.date->year, 2008);
    EXPECT_EQ(f.date->month, 6);
    EXPECT_EQ(f.date->day, 15);
    EXPECT_EQ(f.flightOfDay, "02");
    EXPECT_EQ(f.pilot, "Jane Doe");
    EXPECT_EQ(f.gliderType, "Alpha 3");
    EXPECT_EQ(f.gliderId, "D-1234");
    EXPECT_EQ(f.datum, "WGS84");
    EXPECT_EQ(f.firmware, "2.4");
    EXPECT_EQ(f.hardware, "1.1");
    EXPECT_EQ(f.recorderType, "Maker,Model X");
    EXPECT_EQ(f.timeZoneMinutes, -210);
    ASSERT_EQ(f.headers.size(), 10u);
    EXPECT_EQ(f.headers[9].source, 'O');
    EXPECT_EQ(f.headers[9].code, "CID");
    EXPECT_EQ(f.headers[9].value, "AB");

    ASSERT_EQ(f.fixes.size(), 2u);
    const TimedFix& first = f.fixes[0];
    EXPECT_EQ(first.time, kJune15th2008 + 11 * 3600 + 1 * 60 + 35);
    EXPECT_NEAR(first.latitude, 52 + 6.343 * kMinute, kExact);
    EXPECT_NEAR(first.longitude, -6.198 * kMinute, kExact);
    EXPECT_TRUE(first.valid);
    EXPECT_EQ(first.pressureAltitude, 587);
    EXPECT_EQ(first.gnssAltitude, 558);
    const TimedFix& second = f.fixes[1];
    EXPECT_EQ(second.time, kJune15th2008 + 11 * 3600 + 1 * 60 + 36);
    EXPECT_NEAR(second.latitude, -(52 + 6.343 * kMinute), kExact);
    EXPECT_NEAR(second.longitude, 123 + 45.678 * kMinute, kExact);
    EXPECT_FALSE(second.valid);
    EXPECT_EQ(second.pressureAltitude, -12);
    EXPECT_EQ(second.gnssAltitude, 0);

    ASSERT_EQ(f.fixExtensions.size(), 2u);
    EXPECT_EQ(f.fixExtensions[1].code, "SIU");
    EXPECT_EQ(f.fixExtensions[1].first, 39u);
    EXPECT_EQ(f.fixExtensions[1].last, 40u);
    EXPECT_EQ(f.extensionValues.at("FXA"), (std::vector<std::string>{"012", "015"}));
    EXPECT_EQ(f.extensionValues.at("SIU"), (std::vector<std::string>{" 7", " 8"}));
    EXPECT_EQ(f.otherRecords,
              (std::vector<std::string>{"LXCTon the hill", "E110136PEV", "GA1B2C3"}));
}

// The fixed fields stay where they are whatever the extensions: here the
// first extension starts later than usual, and the bytes between are no field.
TEST(ReadIgc, TakesExtensionsFromTheirBytes) {
    const IgcReadResult read = ReadIgc(file({"I024042FXA4646ENL", kFix + "xxxx123xxx9"}));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.file.extensionValues.at("FXA"), std::vector<std::string>{"123"});
    EXPECT_EQ(read.file.extensionValues.at("ENL"), std::vector<std::string>{"9"});
    ASSERT_EQ(read.file.fixes.size(), 1u);
    EXPECT_EQ(read.file.fixes[0].gnssAltitude, 558);
}

TEST(ReadIgc, ReadsTheOldDateFormAndTwoDigitYears) {
    // clang-format off
    const struct { const char* record; int year, month, day; } kDates[] = {
        {"HFDTE150608", 2008, 6, 15},
        {"HFDTEDATE:290224", 2024, 2, 29},
        {"HFDTEDATE:311299,01", 1999, 12, 31},
        {"HFDTE010180", 1980, 1, 1},
        {"HFDTE311279", 2079, 12, 31},
    };
    // clang-format on
    for (const auto& row : kDates) {
        const IgcReadResult read = ReadIgc(lines({"AXXXABC", row.record, kFix}));
        ASSERT_TRUE(read.file.date) << row.record;
        EXPECT_EQ(read.file.date->year, row.year) << row.record;
        EXPECT_EQ(read.file.date->month, row.month) << row.record;
        EXPECT_EQ(read.file.date->day, row.day) << row.record;
    }
}

TEST(ReadIgc, ReadsLineFeedsAndPassesOverEmptyLines) {
    const IgcReadResult read = ReadIgc("AXXXABC\nHFDTE150608\n\n" + kFix + "\n\r\n");
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(read.file.fixes.size(), 1u);
}

struct FixCase {
    const char* name;
    std::string record;
    double latitude;
    double longitude;
    bool valid;
    std::int32_t pressureAltitude;
    std::int32_t gnssAltitude;
    std::int64_t secondOfDay;
};

void PrintTo(const FixCase& row, std::ostream* out) { *out << row.name; }

class IgcFixTest : public testing::TestWithParam<FixCase> {};

TEST_P(IgcFixTest, ReadsTheFixedFields) {
    const FixCase& row = GetParam();
    const IgcReadResult read = ReadIgc(file({row.record}));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    EXPECT_TRUE(read.warnings.empty());
    ASSERT_EQ(read.file.fixes.size(), 1u);
    const TimedFix& fix = read.file.fixes[0];
    EXPECT_EQ(fix.time, kJune15th2008 + row.secondOfDay);
    EXPECT_NEAR(fix.latitude, row.latitude, kExact);
    EXPECT_NEAR(fix.longitude, row.longitude, kExact);
    EXPECT_EQ(fix.valid, row.valid);
    EXPECT_EQ(fix.pressureAltitude, row.pressureAltitude);
    EXPECT_EQ(fix.gnssAltitude, row.gnssAltitude);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IgcFixTest, testing::ValuesIn(std::vector<FixCase>{
    {"NorthWest", "B1101355206343N00006198WA0058700558",
     52 + 6.343 * kMinute, -6.198 * kMinute, true, 587, 558, 11 * 3600 + 60 + 35},
    {"SouthEast", "B0000003352100S15112345EA0001200034",
     -(33 + 52.1 * kMinute), 151 + 12.345 * kMinute, true, 12, 34, 0},
    {"BelowSeaLevel", "B2359593130000N03530000EA-0390-0412",
     31 + 30 * kMinute, 35 + 30 * kMinute, true, -390, -412, 23 * 3600 + 59 * 60 + 59},
    {"NoThreeDimensionalFix", "B1200004600000N00800000EV0123400000",
     46, 8, false, 1234, 0, 12 * 3600},
    {"LastMinuteOfArc", "B1200008959999N17959999WA9999999999",
     89 + 59.999 * kMinute, -(179 + 59.999 * kMinute), true, 99999, 99999, 12 * 3600},
    {"Poles", "B1200009000000S18000000EA0000000000", -90, 180, true, 0, 0, 12 * 3600},
    {"Equator", "B1200000000000N00000000EA0000000000", 0, 0, true, 0, 0, 12 * 3600},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct WarningCase {
    const char* name;
    std::vector<std::string> records;  // after "AXXXABC" and the date: from line 3
    IgcWarningKind kind;
    std::string text;
    std::size_t fixes;  // read despite the warning
};

void PrintTo(const WarningCase& row, std::ostream* out) { *out << row.name; }

class IgcWarningTest : public testing::TestWithParam<WarningCase> {};

TEST_P(IgcWarningTest, SaysWhatItPassedOver) {
    const WarningCase& row = GetParam();
    const IgcReadResult read = ReadIgc(file(row.records));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0].kind, row.kind);
    EXPECT_EQ(read.warnings[0].text, row.text);
    EXPECT_EQ(read.file.fixes.size(), row.fixes);
}

using enum IgcWarningKind;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IgcWarningTest, testing::ValuesIn(std::vector<WarningCase>{
    {"UnknownLetter", {kFix, "X110135"}, NotARecord, "line 4: not an IGC record", 1},
    {"LowerCaseRecord", {"b110135", kFix}, NotARecord, "line 3: not an IGC record", 1},
    {"TextOfAnotherProgram", {kFix, "", "<?xml version=\"1.0\"?>"}, NotARecord,
     "line 5: not an IGC record", 1},
    {"ShortFix", {"B11013552063", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"SixtyMinutes", {"B1101355260000N00006198WA0058700558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"LatitudeBeyond90", {"B1101359000001N00006198WA0058700558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"LongitudeBeyond180", {"B1101355206343N18000001WA0058700558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"NoHemisphere", {"B1101355206343X00006198WA0058700558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"NoValidity", {"B1101355206343N00006198WX0058700558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"Hour24", {"B2401355206343N00006198WA0058700558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"MinusInsideAltitude", {"B1101355206343N00006198WA00-1200558", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"BlankInAltitude", {"B1101355206343N00006198WA0058700 58", kFix}, UnreadableRecord,
     "line 3: a B record that does not read as a fix", 1},
    {"TimeZoneNoNumber", {"HFTZNTIMEZONE:UTC+1", kFix}, UnreadableRecord,
     "line 3: HFTZN holds no offset in hours", 1},
    {"TimeZoneOfManyDigits", {"HFTZNTIMEZONE:12345678901.5", kFix}, UnreadableRecord,
     "line 3: HFTZN holds no offset in hours", 1},
    {"HeaderWithoutCode", {"HFD", kFix}, UnreadableRecord,
     "line 3: an H record without a three-letter code", 1},
    {"SecondARecord", {kFix, "AXXXDEF"}, UnreadableRecord,
     "line 4: an A record after the first line", 1},
    {"ExtensionOverFixedFields", {"I013538FXA", kFix}, UnreadableRecord,
     "line 3: an I record that does not read; the B records' extensions are not read", 1},
    {"ExtensionEndsBeforeStart", {"I013836FXA", kFix}, UnreadableRecord,
     "line 3: an I record that does not read; the B records' extensions are not read", 1},
    {"ExtensionsOverlap", {"I023638FXA3839SIU", kFix}, UnreadableRecord,
     "line 3: an I record that does not read; the B records' extensions are not read", 1},
    {"ExtensionCountWrong", {"I023638FXA", kFix}, UnreadableRecord,
     "line 3: an I record that does not read; the B records' extensions are not read", 1},
    {"SecondIRecord", {"I013638FXA", "I013638ENL", kFix + "123"}, UnreadableRecord,
     "line 4: a second I record, passed over", 1},
    {"FixEndsBeforeExtension", {"I023638FXA3940SIU", kFix + "0120"}, ShortForExtensions,
     "line 4: a B record that ends before its SIU (bytes 39 to 40)", 1},
    {"OutOfOrder", {"B1101375206343N00006198WA0058700558", kFix}, OutOfOrder,
     "line 4: a fix of 11:01:35 after one of 11:01:37; put in time order", 2},
    {"Duplicate", {kFix, kFix}, Duplicate, "line 4: the same fix as line 3; read once", 1},
    {"SameTimeElsewhere", {kFix, "B1101355206344N00006198WA0058700558"}, SameTimeElsewhere,
     "line 4: a second fix of 11:01:35, elsewhere than line 3's; line 3's kept", 1},
    {"SameTimeOtherAltitude", {kFix, "B1101355206343N00006198WA0058700559"}, SameTimeElsewhere,
     "line 4: a second fix of 11:01:35, elsewhere than line 3's; line 3's kept", 1},
    {"Gap", {kFix, "B1103365206343N00006198WA0058700558"}, Gap,
     "line 4: 121 s without a fix before this one", 2},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ReadIgc, WithoutADateSaysSoAndCountsFrom1970) {
    const IgcReadResult read = ReadIgc(lines({"AXXXABC", "HFPLTPILOTINCHARGE:X", kFix}));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    ASSERT_EQ(read.warnings.size(), 1u);
    EXPECT_EQ(read.warnings[0].kind, NoDate);
    EXPECT_EQ(read.warnings[0].line, 0u);
    EXPECT_EQ(read.warnings[0].text, "no HFDTE date: the fixes are dated 1 January 1970");
    EXPECT_EQ(read.file.fixes.at(0).time, 11 * 3600 + 60 + 35);
}

TEST(ReadIgc, SaysWhenTheDateDoesNotRead) {
    const IgcReadResult read = ReadIgc(lines({"AXXXABC", "HFDTE320608", kFix}));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    EXPECT_FALSE(read.file.date);
    ASSERT_EQ(read.warnings.size(), 2u);
    EXPECT_EQ(read.warnings[0].kind, NoDate);
    EXPECT_EQ(read.warnings[1].text, "line 2: HFDTE holds no date DDMMYY");
}

TEST(ReadIgc, GivesWarningsInTheOrderOfTheirLines) {
    const IgcReadResult read =
        ReadIgc(file({kFix, "B1101345206343N00006198WA0058700558", "Z", kFix}));
    ASSERT_EQ(read.warnings.size(), 3u);
    EXPECT_EQ(read.warnings[0].text,
              "line 4: a fix of 11:01:34 after one of 11:01:35; put in time order");
    EXPECT_EQ(read.warnings[1].text, "line 5: not an IGC record");
    EXPECT_EQ(read.warnings[2].text, "line 6: the same fix as line 3; read once");
}

// Times of day in the order of the file, and the times they must be read as.
struct OrderCase {
    const char* name;
    std::vector<std::string> times;  // HHMMSS
    std::vector<std::int64_t> read;  // seconds after 2008-06-15 00:00 UTC
    std::vector<IgcWarningKind> warnings;
};

void PrintTo(const OrderCase& row, std::ostream* out) { *out << row.name; }

class IgcOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(IgcOrderTest, DatesEachFixAndPutsThemInOrder) {
    const OrderCase& row = GetParam();
    std::vector<std::string> records;
    for (const std::string& time : row.times) {
        records.push_back("B" + time + "5206343N00006198WA0058700558");
    }
    const IgcReadResult read = ReadIgc(file(records));
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    std::vector<std::int64_t> times;
    for (const TimedFix& fix : read.file.fixes) times.push_back(fix.time - kJune15th2008);
    EXPECT_EQ(times, row.read);
    std::vector<IgcWarningKind> kinds;
    for (const IgcWarning& warning : read.warnings) kinds.push_back(warning.kind);
    EXPECT_EQ(kinds, row.warnings);
}

constexpr std::int64_t kDay = 86400;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IgcOrderTest, testing::ValuesIn(std::vector<OrderCase>{
    {"PastMidnight", {"235958", "235959", "000000", "000001"},
     {kDay - 2, kDay - 1, kDay, kDay + 1}, {}},
    {"LateFixAcrossMidnight", {"235958", "000000", "235959", "000001"},
     {kDay - 2, kDay - 1, kDay, kDay + 1}, {OutOfOrder}},
    {"EarlierByHoursIsOutOfOrder", {"150000", "100000", "150001"},
     {10 * 3600, 15 * 3600, 15 * 3600 + 1}, {Gap, OutOfOrder}},
    {"OneFixFarAhead", {"100000", "100010", "100001", "100002"},
     {36000, 36001, 36002, 36010}, {OutOfOrder}},
    {"GapOfExactlySixtySecondsIsNone", {"100000", "100100"}, {36000, 36060}, {}},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

struct NotIgcCase {
    const char* name;
    std::string bytes;
    IgcReadStatus status;
};

void PrintTo(const NotIgcCase& row, std::ostream* out) { *out << row.name; }

class NotIgcTest : public testing::TestWithParam<NotIgcCase> {};

TEST_P(NotIgcTest, IsRefused) {
    const NotIgcCase& row = GetParam();
    const IgcReadResult read = ReadIgc(row.bytes);
    EXPECT_EQ(read.status, row.status);
    EXPECT_TRUE(read.file.fixes.empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, NotIgcTest, testing::ValuesIn(std::vector<NotIgcCase>{
    {"Empty", "", IgcReadStatus::NoARecord},
    {"RawCapture", "<\n1435150608\n8.5,46.9,1000\n>END\n", IgcReadStatus::NoARecord},
    {"Kml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml>", IgcReadStatus::NoARecord},
    {"FixesWithoutARecord", "HFDTE150608\r\n" + kFix + "\r\n", IgcReadStatus::NoARecord},
    {"ARecordLater", "\r\nAXXXABC\r\nHFDTE150608\r\n" + kFix + "\r\n",
     IgcReadStatus::NoARecord},
    {"ShortARecord", "AXX\r\nHFDTE150608\r\n" + kFix + "\r\n", IgcReadStatus::NoARecord},
    {"HeadersOnly", "AXXXABC\r\nHFDTE150608\r\nHFPLTPILOTINCHARGE:X\r\n",
     IgcReadStatus::NoFixes},
    {"NoFixReads", "AXXXABC\r\nHFDTE150608\r\nB1101355206343N\r\n", IgcReadStatus::NoFixes},
    {"TextThatBeginsWithA", "A flight of mine\nwas long\n", IgcReadStatus::NoFixes},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(LooksLikeIgc, SeesAnARecordFollowedByAHeader) {
    EXPECT_TRUE(LooksLikeIgc("AXXXABC\r\nHFDTE150608\r\n"));
    EXPECT_TRUE(LooksLikeIgc("AXCT7a1 flight\nHFDTEDATE:150608,01\n"));
    EXPECT_FALSE(LooksLikeIgc(""));
    EXPECT_FALSE(LooksLikeIgc("AXXXABC"));
    EXPECT_FALSE(LooksLikeIgc("AXXXABC\r\n"));
    EXPECT_FALSE(LooksLikeIgc("AXX\r\nHFDTE150608\r\n"));
    EXPECT_FALSE(LooksLikeIgc("AX X1\r\nHFDTE150608\r\n"));
    EXPECT_FALSE(LooksLikeIgc("AXXXABC\r\n" + kFix + "\r\n"));
    EXPECT_FALSE(LooksLikeIgc("<\n1435150608\n8.5,46.9,1000\n"));
    EXPECT_FALSE(LooksLikeIgc("A flight of mine\nHere\n"));
}

}  // namespace
