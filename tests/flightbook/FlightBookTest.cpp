// The book on real SQLite files: which copy of a flight is kept, and files
// that are not a sound book, refused and left byte for byte as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/SqliteProbe.h"

using namespace ventrix;

namespace {

using ventrix::AddOutcome;
using ventrix::FlightBook;
using ventrix::FlightSource;

struct LogSpec {
    std::string header = "1435150608";
    int points = 5;
    bool endLine = true;
    std::string leadIn;     // bytes before the "<"
    int altitudeShift = 0;  // added to every altitude but the first
};

LogSpec flight(std::string header = "1435150608", int points = 5, bool endLine = true,
               std::string leadIn = "", int altitudeShift = 0) {
    return {std::move(header), points, endLine, std::move(leadIn), altitudeShift};
}

// "<", the skipped byte, the header line, points 0.001 degree apart, the end line.
std::string rawLog(const LogSpec& spec) {
    std::string log = spec.leadIn + "<\n" + spec.header + "\n";
    for (int i = 0; i < spec.points; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "8.%03d,46.98,%d\n", 500 + i,
                      1400 + 10 * i + (i > 0 ? spec.altitudeShift : 0));
        log += line;
    }
    return spec.endLine ? log + ">\n" : log;
}

ventrix::FlightEntry entryOf(const LogSpec& spec) {
    return *ventrix::RawFlightEntry(rawLog(spec), FlightSource::Raw);
}

struct RuleCase {
    const char* name;
    std::vector<LogSpec> stored;
    LogSpec added;
    AddOutcome outcome;
    std::int64_t id;      // the flight the outcome names
    std::size_t flights;  // in the book afterwards
    int pointsOfThatFlight;
};

void PrintTo(const RuleCase& row, std::ostream* out) { *out << row.name; }

class DuplicateRuleTest : public ::testing::TestWithParam<RuleCase> {
  protected:
    TempDir folder_;
};

TEST_P(DuplicateRuleTest, KeepsEveryFlightOnceAndSaysWhich) {
    const RuleCase& c = GetParam();
    FlightBook book(folder_.path() + "/book.sqlite");
    for (const LogSpec& spec : c.stored) book.Add(entryOf(spec));
    const ventrix::AddResult result = book.Add(entryOf(c.added));
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.id, c.id);
    EXPECT_EQ(book.List().size(), c.flights);
    std::optional<ventrix::StoredFlight> flight = book.Find(c.id);
    ASSERT_TRUE(flight);
    EXPECT_EQ(flight->log.pointCount, c.pointsOfThatFlight);
    EXPECT_EQ(flight->summary.figures.points, c.pointsOfThatFlight);
}

const LogSpec kComplete5 = flight();
const LogSpec kIncomplete3 = flight("1435150608", 3, false);
const LogSpec kIncomplete5 = flight("1435150608", 5, false);
const LogSpec kComplete3 = flight("1435150608", 3, true);

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, DuplicateRuleTest, ::testing::ValuesIn(std::vector<RuleCase>{
    {"FirstFlightIsAdded",            {},              kComplete5,   AddOutcome::Added,           1, 1, 5},
    {"SameBytesAreSkipped",           {kComplete5},    kComplete5,   AddOutcome::AlreadyThere,    1, 1, 5},
    {"CompleteCopyReplacesItsStart",  {kIncomplete3},  kComplete5,   AddOutcome::Updated,         1, 1, 5},
    {"CompleteCopyOfEqualPoints",     {kIncomplete5},  kComplete5,   AddOutcome::Updated,         1, 1, 5},
    {"IncompleteStartIsSkipped",      {kComplete5},    kIncomplete3, AddOutcome::FullerCopyThere, 1, 1, 5},
    {"IncompleteStartOfIncomplete",   {kIncomplete5},  kIncomplete3, AddOutcome::FullerCopyThere, 1, 1, 5},
    // Anything else is a flight of its own: nothing is lost to the rule.
    {"LongerIncompleteIsAdded",       {kIncomplete3},  kIncomplete5, AddOutcome::Added,           2, 2, 5},
    {"CompleteNeverReplacesComplete", {kComplete3},    kComplete5,   AddOutcome::Added,           2, 2, 5},
    {"OtherHeader",                   {kComplete5},    flight("1435150609"), AddOutcome::Added,         2, 2, 5},
    {"OtherPointsAfterTheFirst",      {kIncomplete3},  flight("1435150608", 5, true, "", 1),
                                                                     AddOutcome::Added,           2, 2, 5},
    // One flight whatever bytes came before its "<".
    {"SamePointsOtherBytes",          {kComplete5},    flight("1435150608", 5, true, "PONG\n"),
                                                                     AddOutcome::AlreadyThere,    1, 1, 5},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(FlightBook, KeepsTheBytesAndFiguresAndListsOldestFirst) {
    TempDir folder;
    const std::string path = folder.path() + "/sub/folder/book.sqlite";
    {
        FlightBook book(path);                    // the folders are made with the book
        book.Add(entryOf(flight("1200010709")));  // 12:00 1 July 2009
        book.Add(entryOf(flight("0900150608")));  // 09:00 15 June 2008
    }
    FlightBook book(path);
    const std::vector<ventrix::FlightSummary> flights = book.List();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].id, 2);
    EXPECT_EQ(flights[0].header, "0900150608");
    EXPECT_EQ(flights[0].dateTime.year, 2008);
    EXPECT_EQ(flights[1].dateTime.month, 7);
    EXPECT_EQ(flights[0].complete, std::optional<bool>(true));
    EXPECT_EQ(flights[0].figures.maxAltitude, 1440);
    EXPECT_EQ(flights[0].figures.gainMetres, 40);
    EXPECT_TRUE(book.Remove(2));
    EXPECT_FALSE(book.Remove(2));
    EXPECT_EQ(book.List().size(), 1u);
    EXPECT_FALSE(book.Find(2));
}

TEST(FlightBook, ReportFlightsAreDecodedOldestFirst) {
    TempDir folder;
    FlightBook book(folder.path() + "/book.sqlite");
    book.Add(entryOf(flight("1200010709", 4)));
    book.Add(entryOf(flight("0900150608", 2)));
    const std::vector<ventrix::ReportFlight> flights = book.LoadReportFlights();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].id, 2);
    EXPECT_EQ(flights[0].log.pointCount, 2);
    EXPECT_EQ(flights[1].log.points[3].altitude, 1430);
    EXPECT_EQ(flights[1].figures.points, 4);
}

TEST(FlightBook, PointLinesThatAreNoNumbersStillMakeAFlight) {
    TempDir folder;
    FlightBook book(folder.path() + "/book.sqlite");
    const std::string log = "<\n1435150608\nnan,nan,1400\n8.5,46.9,1500\n>\n";
    const ventrix::AddResult added = book.Add(*ventrix::RawFlightEntry(log, FlightSource::Raw));
    EXPECT_EQ(added.outcome, AddOutcome::Added);
    // The same flight is found again by its points as written, "nan" as it is.
    EXPECT_EQ(book.Add(*ventrix::RawFlightEntry(log, FlightSource::Raw)).outcome,
              AddOutcome::AlreadyThere);
    const std::string longer = "<\n1435150608\nnan,nan,1400\n8.5,46.9,1500\n8.6,46.9,1200\n>\n";
    book.Add(*ventrix::RawFlightEntry(log.substr(0, log.size() - 2), FlightSource::Raw));
    const std::vector<ventrix::FlightSummary> flights = book.List();
    ASSERT_EQ(flights.size(), 1u);  // the cut-short copy is the start of the stored one
    // Launch and Land are the one position, not the "nan" line before it.
    EXPECT_EQ(flights[0].figures.launch.longitude, 8.5);
    EXPECT_EQ(flights[0].figures.launch.altitude, 1500);
    EXPECT_EQ(flights[0].figures.land.latitude, 46.9);
    EXPECT_EQ(flights[0].figures.trackMetres, 0.0);  // one position: no way between two
    EXPECT_EQ(flights[0].figures.straightMetres, 0.0);
    EXPECT_EQ(flights[0].figures.maxAltitude, 1500);
    EXPECT_EQ(book.Add(*ventrix::RawFlightEntry(longer, FlightSource::Raw)).outcome,
              AddOutcome::Added);
}

TEST(FlightBook, BytesWithoutPositionAreNoFlight) {
    EXPECT_FALSE(ventrix::RawFlightEntry("<\n1435150608\n>\n", FlightSource::Raw));
    EXPECT_FALSE(ventrix::RawFlightEntry("", FlightSource::Raw));
}

void setUserVersion(const std::string& path, int version) {
    SqliteProbe(path).Execute("PRAGMA user_version = " + std::to_string(version));
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
    const char* says;
};

void PrintTo(const DamageCase& row, std::ostream* out) { *out << row.name; }

class DamagedBookTest : public ::testing::TestWithParam<DamageCase> {};

// A book of a few pages, closed (its journal written back into the file).
std::string madeBook(const std::string& path) {
    {
        FlightBook book(path);
        for (int i = 0; i < 40; ++i) {
            book.Add(entryOf(flight("14351506" + std::to_string(10 + i), 100)));
        }
    }
    return ReadFileBytes(path);
}

TEST_P(DamagedBookTest, IsRefusedWithItsPathAndLeftAsItWas) {
    TempDir folder;
    const std::string path = folder.path() + "/book.sqlite";
    madeBook(path);
    GetParam().damage(path);
    const std::string before = ReadFileBytes(path);
    try {
        FlightBook book(path);
        ADD_FAILURE() << "the book was opened";
    } catch (const ventrix::FlightBookError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().says), std::string::npos) << message;
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

void overwrite(const std::string& path, std::size_t at, std::size_t count) {
    std::string bytes = ReadFileBytes(path);
    for (std::size_t i = at; i < at + count && i < bytes.size(); ++i) bytes[i] = '\xA5';
    WriteFileBytes(path, bytes);
}

// Damage past the schema is not looked for at every open, which would read the
// whole book: the command that reads it finds it, and the integrity check.
TEST(FlightBook, PagesOverwrittenAreFoundWhereTheBookIsReadAndLeftAsTheyWere) {
    TempDir folder;
    const std::string path = folder.path() + "/book.sqlite";
    madeBook(path);
    overwrite(path, 4096 * 3, 8192);
    const std::string before = ReadFileBytes(path);
    {
        FlightBook book(path);
        try {
            book.LoadReportFlights();
            ADD_FAILURE() << "the damaged pages were read";
        } catch (const ventrix::FlightBookError& error) {
            EXPECT_EQ(error.sqliteCode(), SQLITE_CORRUPT) << error.what();
        }
        EXPECT_NE(book.IntegrityCheck(), "ok");
    }
    EXPECT_EQ(ReadFileBytes(path), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Damages, DamagedBookTest, ::testing::ValuesIn(std::vector<DamageCase>{
    {"TextFile", [](const std::string& p) { WriteFileBytes(p, "flight notes\n"); }, "not a flight book"},
    {"ShorterThanAHeader", [](const std::string& p) { WriteFileBytes(p, "SQLite"); }, "not a flight book"},
    {"CutInHalf", [](const std::string& p) {
         const std::string bytes = ReadFileBytes(p);
         WriteFileBytes(p, bytes.substr(0, bytes.size() / 2)); }, "is damaged"},
    {"NewerSchema", [](const std::string& p) { setUserVersion(p, 99); }, "newer Ventrix"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
