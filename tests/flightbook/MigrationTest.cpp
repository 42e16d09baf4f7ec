// A book made by release 1.0.0.1 (tests/flightbook/fixtures, made by
// make-release-book.sh) opened by this one: every flight, id and byte kept,
// once and whole also when two open it at once, no id given out again after a
// remove, and the figures brought up to date (Launch, Land and High-point
// among the positions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "flightbook/BookColumns.h"
#include "flightbook/BookSchema.h"
#include "flightbook/FlightBook.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/SqliteProbe.h"

using namespace ventrix;

namespace {

using ventrix::FlightBook;

const std::string kReleaseBook = std::string(VENTRIX_FIXTURE_DIR) + "/release-1.0.0.1.sqlite";

// The columns the release's book has, every value as SQLite's text of it
// (blobs in hex), one string per flight, by id.
std::vector<std::string> releaseColumns(const std::string& path) {
    std::vector<std::string> flights;
    for (const SqliteRow& row : SqliteProbe(path).Rows(
             "SELECT id, source, hex(header), year, month, day, hour, minute, complete, "
             "hex(bytes), points, quote(track_m), quote(straight_m), max_alt_m, min_alt_m, "
             "gain_m, quote(launch_lon), quote(launch_lat), launch_alt, quote(land_lon), "
             "quote(land_lat), land_alt, quote(high_lon), quote(high_lat), high_alt, added "
             "FROM flight ORDER BY id")) {
        flights.push_back(RowText(row));
    }
    return flights;
}

std::int64_t userVersion(const std::string& path) {
    return SqliteProbe(path).Integer("PRAGMA user_version");
}

class ReleaseBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(kReleaseBook, path_);
        before_ = releaseColumns(path_);
        ASSERT_EQ(userVersion(path_), 1);
    }

    // The columns with flight 10's figures (the 12th to the 25th) left out:
    // they are brought up to date (FiguresOfFlight10).
    static std::vector<std::string> withoutFiguresOfFlight10(std::vector<std::string> flights) {
        std::string& flight = flights.at(8);
        EXPECT_EQ(flight.substr(0, 3), "10|");
        std::size_t from = 0;
        for (int column = 0; column < 11; ++column) from = flight.find('|', from) + 1;
        std::size_t to = from;
        for (int column = 11; column < 25; ++column) to = flight.find('|', to) + 1;
        flight.erase(from, to - from);
        return flights;
    }

    TempDir folder_;
    std::string path_ = folder_.path() + "/flightbook.sqlite";
    std::vector<std::string> before_;
};

TEST_F(ReleaseBookTest, OpensWithEveryFlightIdAndByteKeptAndItsFiguresUpToDate) {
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
        // Flight 10's first line "nan,nan,1400" was its Launch: now its first
        // position, with a straight distance and the altitudes of its positions.
        const ventrix::FlightFigures f = book.Find(10)->summary.figures;
        EXPECT_NEAR(f.straightMetres, 7817.00, 0.01);
        EXPECT_EQ(f.maxAltitude, 1500);
        EXPECT_EQ(f.minAltitude, 1450);
        EXPECT_EQ(f.gainMetres, 0);
        for (const auto& [mark, expected] : {std::pair{f.launch, TrackPoint{6.5, 45.9, 1500}},
                                             {f.land, TrackPoint{6.6, 45.91, 1450}},
                                             {f.high, TrackPoint{6.5, 45.9, 1500}}}) {
            EXPECT_EQ(mark.longitude, expected.longitude);
            EXPECT_EQ(mark.latitude, expected.latitude);
            EXPECT_EQ(mark.altitude, expected.altitude);
        }
        // Its site, made at that Launch of no position, stands at the new one.
        const std::vector<ventrix::SiteSummary> sites = book.Sites();
        const auto site = std::find_if(sites.begin(), sites.end(), [&](const auto& s) {
            return s.id == book.Find(10)->summary.siteId;
        });
        ASSERT_NE(site, sites.end());
        EXPECT_EQ(site->longitude, 6.5);
        EXPECT_EQ(site->latitude, 45.9);
        EXPECT_EQ(site->flights, 1);
    }
    EXPECT_EQ(withoutFiguresOfFlight10(releaseColumns(path_)), withoutFiguresOfFlight10(before_));
    EXPECT_EQ(userVersion(path_), 9);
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
    EXPECT_EQ(withoutFiguresOfFlight10(releaseColumns(path_)), withoutFiguresOfFlight10(before_));
    EXPECT_EQ(userVersion(path_), 9);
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

// Every row of a query as text, each value as SQLite's quote() of it (blobs
// in hex), so that two snapshots compare byte for byte.
std::vector<std::string> rowsOf(const std::string& path, const std::string& query) {
    std::vector<std::string> out;
    for (const SqliteRow& row : SqliteProbe(path).Rows(query)) out.push_back(RowText(row));
    return out;
}

// Every value of every table the book keeps, and the highest id given.
std::vector<std::string> bookContents(const std::string& path) {
    std::vector<std::string> all;
    for (const char* query :
         {"SELECT id, source, quote(header), year, month, day, hour, minute, complete, "
          "quote(bytes), points, quote(track_m), quote(straight_m), max_alt_m, min_alt_m, gain_m, "
          "quote(launch_lon), quote(launch_lat), launch_alt, quote(land_lon), quote(land_lat), "
          "land_alt, quote(high_lon), quote(high_lat), high_alt, added, quote(track), "
          "positions_left_out, site_id, quote(glider), quote(notes), airtime_s, start_utc "
          "FROM flight ORDER BY id",
          "SELECT id, name, quote(lon), quote(lat) FROM site ORDER BY id",
          "SELECT name, seq FROM sqlite_sequence ORDER BY name"}) {
        for (std::string& row : rowsOf(path, query)) all.push_back(std::move(row));
    }
    return all;
}

std::string capture(const char* header, double longitude) {
    std::string bytes = std::string("<\n") + header + "\n";
    for (int i = 0; i < 120; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.6f,%.6f,%d\n", longitude + i * 0.001, 45.9 + i * 0.0005,
                      1500 + i);
        bytes += line;
    }
    return bytes + ">\n";
}

// A book as the release before this one left it (version 6, before the
// summaries' index), with what a pilot writes down and a removed last flight.
class PreviousVersionBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        {
            FlightBook book(path_);
            for (const auto& [header, longitude] :
                 {std::pair{"1030040724", 6.5}, {"0900050624", 7.5}, {"1200060724", 6.5}}) {
                ASSERT_EQ(book.Add(*ventrix::RawFlightEntry(capture(header, longitude),
                                                            ventrix::FlightSource::Raw))
                              .outcome,
                          ventrix::AddOutcome::Added);
            }
            ventrix::FlightEdit edit;
            edit.glider = "Rush 5";
            edit.notes = "thermals at the ridge";
            edit.airtimeSeconds = std::optional<std::int64_t>{5700};
            edit.start = std::optional<std::string>{"2024-05-01T08:15Z"};
            book.Edit({1}, edit);
            ASSERT_TRUE(book.Remove(3));
        }
        asVersion6();
        before_ = bookContents(path_);
        ASSERT_EQ(before_.size(), 2u + 2u + 2u);  // two flights, two sites, the highest ids
    }

    // The book made again as version 6 held it: the schema its steps made,
    // the rows of every table copied.
    void asVersion6() {
        const std::string old = folder_.path() + "/version6.sqlite";
        {
            ventrix::SqliteDatabase db(old, true);
            for (int step = 0; step < 6; ++step) ventrix::RunSchemaStep(db, step);
            const std::string flight =
                "id, source, header, year, month, day, hour, minute, complete, bytes, points, "
                "track_m, straight_m, max_alt_m, min_alt_m, gain_m, launch_lon, launch_lat, "
                "launch_alt, land_lon, land_lat, land_alt, high_lon, high_lat, high_alt, added, "
                "track, positions_left_out, site_id, glider, notes, airtime_s, start_utc";
            db.Execute(
                ("ATTACH '" + path_ + "' AS now; INSERT INTO site SELECT * FROM now.site;" +
                 "INSERT INTO flight (" + flight + ") SELECT " + flight +
                 " FROM now.flight; DELETE FROM sqlite_sequence;" +
                 "INSERT INTO sqlite_sequence SELECT * FROM now.sqlite_sequence; DETACH now;" +
                 "PRAGMA user_version = 6;")
                    .c_str());
        }
        std::filesystem::rename(old, path_);
        std::filesystem::remove(path_ + "-wal");
        std::filesystem::remove(path_ + "-shm");
    }

    TempDir folder_;
    std::string path_ = folder_.path() + "/flightbook.sqlite";
    std::vector<std::string> before_;
};

TEST_F(PreviousVersionBookTest, OpensWithEveryFlightIdFigureAndByteKept) {
    {
        FlightBook book(path_);  // refused as foreign unless the book is of version 6 exactly
        std::vector<std::int64_t> ids;
        for (const ventrix::FlightSummary& flight : book.List()) ids.push_back(flight.id);
        EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));  // the corrected start comes first
        const auto first = book.Find(1);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->summary.glider, "Rush 5");
        EXPECT_EQ(first->summary.airtimeSeconds, 5700);
        EXPECT_EQ(first->log.pointCount, 100);
        EXPECT_EQ(first->summary.positionsLeftOut, 20);
        EXPECT_EQ(book.IntegrityCheck(), "ok");
    }
    EXPECT_EQ(bookContents(path_), before_);
    EXPECT_EQ(userVersion(path_), 9);
    FlightBook again(path_);  // the migrated schema is the book's own
    EXPECT_EQ(
        again.Add(*ventrix::RawFlightEntry(capture("1300070724", 8.5), ventrix::FlightSource::Raw))
            .id,
        4);
}

// A list reads the summaries' index alone, never the flights' pages: every
// column a summary is read from is in it.
TEST(BookSummaryIndex, CoversTheListOldestFirst) {
    TempDir folder;
    const std::string path = folder.path() + "/flightbook.sqlite";
    { FlightBook book(path); }
    const std::string list = "EXPLAIN QUERY PLAN SELECT id, " +
                             ventrix::FlightColumnList(ventrix::FlightColumns::Summary) +
                             " FROM flight ORDER BY " + ventrix::kFlightStartSql + ", id";
    const std::vector<std::string> plan = rowsOf(path, list);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_NE(plan[0].find("SCAN flight USING COVERING INDEX flight_summary"), std::string::npos)
        << plan[0];
}

TEST(NewBook, SwitchesToTheWalJournalAndSaysSo) {
    TempDir folder;
    FlightBook book(folder.path() + "/book.sqlite");
    EXPECT_EQ(book.JournalMode(), "wal");
    FlightBook again(folder.path() + "/book.sqlite");
    EXPECT_EQ(again.JournalMode(), "");  // made before: nothing switched
}

}  // namespace
