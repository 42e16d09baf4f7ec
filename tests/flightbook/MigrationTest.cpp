// A book made by release 1.0.0.1 (tests/flightbook/fixtures, made by
// make-release-book.sh) opened by this one: every flight, id, figure and byte
// kept, once and whole also when two open it at once, and no id given out
// again after a remove.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "flightbook/FlightBook.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"

namespace {

using ventrix::FlightBook;

const std::string kReleaseBook = std::string(VENTRIX_FIXTURE_DIR) + "/release-1.0.0.1.sqlite";

// The columns the release's book has, every value as SQLite's text of it
// (blobs in hex), one string per flight, by id.
std::vector<std::string> releaseColumns(const std::string& path) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT id, source, hex(header), year, month, day, hour, minute, "
                                 "complete, hex(bytes), points, quote(track_m), quote(straight_m), "
                                 "max_alt_m, min_alt_m, gain_m, quote(launch_lon), "
                                 "quote(launch_lat), launch_alt, quote(land_lon), quote(land_lat), "
                                 "land_alt, quote(high_lon), quote(high_lat), high_alt, added "
                                 "FROM flight ORDER BY id",
                                 -1, &rows, nullptr),
              SQLITE_OK);
    std::vector<std::string> flights;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        std::string flight;
        for (int c = 0; c < sqlite3_column_count(rows); ++c) {
            const unsigned char* text = sqlite3_column_text(rows, c);
            flight += (text ? reinterpret_cast<const char*>(text) : "NULL") + std::string("|");
        }
        flights.push_back(flight);
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    return flights;
}

int userVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    sqlite3_step(version);
    const int result = sqlite3_column_int(version, 0);
    sqlite3_finalize(version);
    sqlite3_close(db);
    return result;
}

class ReleaseBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(kReleaseBook, path_);
        before_ = releaseColumns(path_);
        ASSERT_EQ(userVersion(path_), 1);
    }

    TempDir folder_;
    std::string path_ = folder_.path() + "/flightbook.sqlite";
    std::vector<std::string> before_;
};

TEST_F(ReleaseBookTest, OpensWithEveryFlightIdFigureAndByteKept) {
    {
        FlightBook book(path_);
        std::vector<std::int64_t> ids;
        for (const ventrix::FlightSummary& flight : book.List()) ids.push_back(flight.id);
        EXPECT_EQ(ids, (std::vector<std::int64_t>{5, 1, 6, 9, 3, 10, 7, 2, 8}));

        std::optional<ventrix::StoredFlight> sample = book.Find(1);
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->summary.header, "1435150608");
        ASSERT_EQ(sample->log.pointCount, 6);
        EXPECT_EQ(sample->log.points[2].longitude, 8.5239);
        EXPECT_EQ(sample->log.points[5].altitude, 1388);

        // From the KML file: its positions, read back once when the book was opened.
        std::optional<ventrix::StoredFlight> kml = book.Find(8);
        ASSERT_TRUE(kml);
        EXPECT_EQ(kml->summary.source, ventrix::FlightSource::Kml);
        EXPECT_EQ(kml->summary.header, "one-point");
        ASSERT_EQ(kml->log.pointCount, 1);
        EXPECT_EQ(kml->log.points[0].latitude, 46.123456);
        EXPECT_EQ(kml->log.points[0].altitude, 1520);

        // 225 positions, of which the point table held 100.
        std::optional<ventrix::StoredFlight> longer = book.Find(9);
        ASSERT_TRUE(longer);
        EXPECT_EQ(longer->log.pointCount, 100);
        EXPECT_EQ(longer->summary.positionsLeftOut, 125);
        EXPECT_EQ(book.Find(1)->summary.positionsLeftOut, 0);

        // Each flight has its launch site: the log and the KML file of one
        // Launch share theirs, oldest flight first, so the sample's is site 2.
        EXPECT_EQ(book.Find(2)->summary.siteId, book.Find(8)->summary.siteId);
        EXPECT_NE(book.Find(2)->summary.siteId, book.Find(1)->summary.siteId);
        EXPECT_EQ(book.Find(1)->summary.site, "Unnamed site 2");
        EXPECT_EQ(book.Find(1)->summary.airtimeSeconds, std::nullopt);
    }
    EXPECT_EQ(releaseColumns(path_), before_);
    EXPECT_EQ(userVersion(path_), 6);
}

TEST_F(ReleaseBookTest, TwoOpeningItAtOnceMigrateItOnce) {
    std::vector<std::thread> openers;
    std::vector<std::string> errors(2);
    for (std::string& error : errors) {
        openers.emplace_back([this, &error] {
            try {
                FlightBook book(path_);
                if (book.List().size() != 9) error = "not 9 flights";
            } catch (const ventrix::FlightBookError& e) {
                error = e.what();
            }
        });
    }
    for (std::thread& opener : openers) opener.join();
    EXPECT_EQ(errors, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(releaseColumns(path_), before_);
    EXPECT_EQ(userVersion(path_), 6);
}

TEST_F(ReleaseBookTest, RemovedIdsAreNeverGivenAgain) {
    FlightBook book(path_);
    ASSERT_TRUE(book.Remove(10));  // the highest id left
    const std::string capture = "<\n1200040724\n6.5,45.9,1500\n>\n";
    EXPECT_EQ(book.Add(*ventrix::RawFlightEntry(capture, ventrix::FlightSource::Raw)).id, 11);
    ASSERT_TRUE(book.Remove(11));
    const std::string other = "<\n1300040724\n6.5,45.9,1500\n>\n";
    EXPECT_EQ(book.Add(*ventrix::RawFlightEntry(other, ventrix::FlightSource::Raw)).id, 12);
}

TEST(NewBook, SwitchesToTheWalJournalAndSaysSo) {
    TempDir folder;
    FlightBook book(folder.path() + "/book.sqlite");
    EXPECT_EQ(book.JournalMode(), "wal");
    FlightBook again(folder.path() + "/book.sqlite");
    EXPECT_EQ(again.JournalMode(), "");  // made before: nothing switched
}

}  // namespace
