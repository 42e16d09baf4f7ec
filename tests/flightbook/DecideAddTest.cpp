// Which copy of a flight the book keeps, decided without a database: every
// pair of copies a pilot makes of one flight (the raw capture, the window's
// KML file, an export added back, a log cut short), either way round.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "flightbook/DecideAdd.h"

using namespace ventrix;

namespace {

using ventrix::AddOutcome;
using ventrix::AddReason;
using ventrix::FlightCopy;
using ventrix::FlightSource;

const std::vector<std::string> kFive = {"8.500000,46.980000,1400", "8.501000,46.980000,1410",
                                        "8.502000,46.980000,1420", "8.503000,46.980000,1430",
                                        "8.504000,46.980000,1440"};
const std::vector<std::string> kThree(kFive.begin(), kFive.begin() + 3);
const std::vector<std::string> kFiveOther = {"8.500000,46.980000,1400", "8.501000,46.980000,1411",
                                             "8.502000,46.980000,1420", "8.503000,46.980000,1430",
                                             "8.504000,46.980000,1440"};

LogDateTime at(int hour, int minute) {
    LogDateTime t;
    t.year = 2024;
    t.month = 7;
    t.day = 4;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// Bytes as they differ between copies unless a row gives its own.
std::string bytesOf(const char* kind, const std::vector<std::string>& positions, bool complete) {
    std::string bytes = kind;
    for (const std::string& p : positions) bytes += "\n" + p;
    return complete ? bytes + "\n>" : bytes;
}

FlightCopy raw(std::vector<std::string> positions, bool complete, std::string bytes = {}) {
    if (bytes.empty()) bytes = bytesOf("<", positions, complete);
    return {0, FlightSource::Raw, complete, at(18, 30), std::move(positions), std::move(bytes), {}};
}

FlightCopy kml(std::vector<std::string> positions, std::string bytes = {}) {
    if (bytes.empty()) bytes = bytesOf("<?xml", positions, false);
    return {0, FlightSource::Kml, std::nullopt, at(18, 30), std::move(positions), std::move(bytes),
            {}};
}

// An IGC file's copy: its fixes stand for the blob, its bytes for the file.
FlightCopy igc(std::string fixes, std::string bytes) {
    return {0,     FlightSource::Igc, std::nullopt,    at(18, 30),
            kFive, std::move(bytes),  std::move(fixes)};
}

FlightCopy stored(FlightCopy copy, std::int64_t id) {
    copy.id = id;
    return copy;
}

FlightCopy laterStart(FlightCopy copy) {
    copy.start = at(18, 31);
    return copy;
}

struct DecideCase {
    const char* name;
    std::vector<FlightCopy> stored;
    FlightCopy added;
    AddOutcome outcome;
    AddReason reason;
    std::int64_t id;
};

void PrintTo(const DecideCase& row, std::ostream* out) { *out << row.name; }

class DecideAddTest : public ::testing::TestWithParam<DecideCase> {};

TEST_P(DecideAddTest, KeepsTheFullerCopyUnderItsId) {
    const DecideCase& c = GetParam();
    const ventrix::AddDecision decision = ventrix::DecideAdd(c.added, c.stored);
    EXPECT_EQ(decision.outcome, c.outcome);
    EXPECT_EQ(decision.reason, c.reason);
    EXPECT_EQ(decision.id, c.id);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, DecideAddTest, ::testing::ValuesIn(std::vector<DecideCase>{
    {"EmptyBook",               {},                                      raw(kFive, true),   AddOutcome::Added,           AddReason::OwnFlight,       0},
    {"SameBytes",               {stored(raw(kFive, true), 4)},           raw(kFive, true),   AddOutcome::AlreadyThere,    AddReason::SameBytes,       4},
    {"RawAfterItsKml",          {stored(kml(kFive), 2)},                 raw(kFive, true),   AddOutcome::Updated,         AddReason::RawOfKmlFlight,  2},
    {"KmlAfterItsRaw",          {stored(raw(kFive, true), 2)},           kml(kFive),         AddOutcome::FullerCopyThere, AddReason::RawCaptureThere, 2},
    {"CutShortRawAfterItsKml",  {stored(kml(kThree), 3)},                raw(kThree, false), AddOutcome::Updated,         AddReason::RawOfKmlFlight,  3},
    {"KmlOfCutShortRaw",        {stored(raw(kThree, false), 3)},         kml(kThree),        AddOutcome::FullerCopyThere, AddReason::RawCaptureThere, 3},
    // The window's file and an export of the same flight differ in name only.
    {"ExportAfterWindowFile",   {stored(kml(kFive, "window"), 1)},       kml(kFive, "export"), AddOutcome::AlreadyThere,  AddReason::SamePositions,   1},
    {"RawWithOtherLeadIn",      {stored(raw(kFive, true, "a"), 1)},      raw(kFive, true, "PONG a"), AddOutcome::AlreadyThere, AddReason::SamePositions, 1},
    {"CompleteContinuesCut",    {stored(raw(kThree, false), 5)},         raw(kFive, true),   AddOutcome::Updated,         AddReason::Continues,       5},
    {"CompleteOfEqualPoints",   {stored(raw(kFive, false), 5)},          raw(kFive, true),   AddOutcome::Updated,         AddReason::Continues,       5},
    {"CompleteContinuesKml",    {stored(kml(kThree), 6)},                raw(kFive, true),   AddOutcome::Updated,         AddReason::RawOfKmlFlight,  6},
    {"CutStartOfComplete",      {stored(raw(kFive, true), 1)},           raw(kThree, false), AddOutcome::FullerCopyThere, AddReason::FullerCopy,      1},
    {"KmlStartOfComplete",      {stored(raw(kFive, true), 1)},           kml(kThree),        AddOutcome::FullerCopyThere, AddReason::FullerCopy,      1},
    {"CutStartOfCut",           {stored(raw(kFive, false), 1)},          raw(kThree, false), AddOutcome::FullerCopyThere, AddReason::FullerCopy,      1},
    // Anything else is a flight of its own: nothing is lost to the rule.
    {"LongerCutIsOwnFlight",    {stored(raw(kThree, false), 1)},         raw(kFive, false),  AddOutcome::Added,           AddReason::OwnFlight,       0},
    {"CompleteNeverReplaces",   {stored(raw(kThree, true), 1)},          raw(kFive, true),   AddOutcome::Added,           AddReason::OwnFlight,       0},
    {"CompleteStartOfComplete", {stored(raw(kFive, true), 1)},           raw(kThree, true),  AddOutcome::Added,           AddReason::OwnFlight,       0},
    {"OtherPositions",          {stored(raw(kFive, true), 1)},           raw(kFiveOther, true), AddOutcome::Added,        AddReason::OwnFlight,       0},
    {"OtherStart",              {stored(laterStart(raw(kFive, true)), 1)}, raw(kFive, true, "x"), AddOutcome::Added,      AddReason::OwnFlight,       0},
    {"RenamedKmlOfOtherFlight", {stored(kml(kFive), 1)},                 kml(kFiveOther),    AddOutcome::Added,           AddReason::OwnFlight,       0},
    // An IGC file is one flight with another of its fixes only, never with the logger's log.
    {"IgcSameFixes",            {stored(igc("f1", "A1"), 3)},            igc("f1", "A2"),    AddOutcome::AlreadyThere,    AddReason::SameFixes,       3},
    {"IgcSameBytes",            {stored(igc("f1", "A1"), 3)},            igc("f1", "A1"),    AddOutcome::AlreadyThere,    AddReason::SameBytes,       3},
    {"IgcOtherFixes",           {stored(igc("f1", "A1"), 3)},            igc("f2", "A2"),    AddOutcome::Added,           AddReason::OwnFlight,       0},
    {"IgcBesideItsLoggerLog",   {stored(raw(kFive, true), 1)},           igc("f1", "A1"),    AddOutcome::Added,           AddReason::OwnFlight,       0},
    {"LoggerLogBesideIgc",      {stored(igc("f1", "A1"), 3)},            raw(kFive, true),   AddOutcome::Added,           AddReason::OwnFlight,       0},
    // Same bytes win over any other copy found first.
    {"SameBytesOfSecondCopy",   {stored(kml(kFive), 1), stored(raw(kFive, true), 2)}, raw(kFive, true), AddOutcome::AlreadyThere, AddReason::SameBytes, 2},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// 0.001 degree of latitude is 111.2 m on the sphere of 6371008.8 m.
TEST(OtherInstrumentFlight, WithinTenMinutesAnd300MetresOfTheOtherKind) {
    const LaunchFacts added{9, true, 1000, {8.0, 46.5, 0}};
    const auto near = [](std::int64_t id, bool timed, std::int64_t minutes, double latitude) {
        return LaunchFacts{id, timed, minutes, {8.0, latitude, 0}};
    };
    EXPECT_EQ(OtherInstrumentFlight(added, {}), std::nullopt);
    // Of its own kind, too late, too far, itself: none.
    EXPECT_EQ(
        OtherInstrumentFlight(added, {near(1, true, 1000, 46.5), near(2, false, 1011, 46.5),
                                      near(3, false, 1000, 46.503), near(9, false, 1000, 46.5)}),
        std::nullopt);
    const std::optional<NearbyFlight> found = OtherInstrumentFlight(
        added,
        {near(4, false, 990, 46.5), near(5, false, 1004, 46.501), near(6, false, 994, 46.502)});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 5);  // the closest in time
    EXPECT_EQ(found->minutes, 4);
    EXPECT_EQ(found->metres, 111);
}

TEST(PositionsAsWritten, SixDecimalsAndWholeMetres) {
    FlightLog log;
    log.points[0] = {8.5000004, -46.98, 1400};
    log.points[1] = {8.5, -46.980000, 1400};
    log.pointCount = 2;
    const std::vector<std::string> written = ventrix::PositionsAsWritten(log);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "8.500000,-46.980000,1400");
    EXPECT_EQ(written[0], written[1]);
}

}  // namespace
