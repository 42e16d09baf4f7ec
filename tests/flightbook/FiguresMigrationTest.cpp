// A book of version 7 (fixtures/version-7-book.sqlite, made by
// make-version-7-book.sh), whose Launch, Land and High-point were the log's
// first, last and highest points, opened by this release: each flight's
// figures become those an add of its bytes gives today, and nothing else
// changes but the place of a site made at a Launch that was no position.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "flightbook/Sqlite.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

const std::string kVersion7Book = std::string(VENTRIX_FIXTURE_DIR) + "/version-7-book.sqlite";

// Each row of query, whose one column is text (a json_array of the values).
std::vector<std::string> rowsOf(const std::string& path, const char* query) {
    ventrix::SqliteDatabase db(path, false);
    ventrix::SqliteStatement rows(db, query);
    std::vector<std::string> out;
    while (rows.Step()) out.push_back(rows.Blob(0));
    return out;
}

// What a flight keeps apart from its figures, by id.
constexpr const char* kKeptColumns =
    "SELECT json_array(id, source, hex(header), year, month, day, hour, minute, complete, "
    "hex(bytes), points, added, hex(track), positions_left_out, site_id, glider, notes, "
    "airtime_s, start_utc) FROM flight ORDER BY id";

constexpr const char* kFigureColumns =
    "SELECT json_array(id, track_m, straight_m, max_alt_m, min_alt_m, gain_m, launch_lon, "
    "launch_lat, launch_alt, land_lon, land_lat, land_alt, high_lon, high_lat, high_alt) "
    "FROM flight ORDER BY id";

constexpr const char* kSiteColumns = "SELECT json_array(id, name, lon, lat) FROM site ORDER BY id";

std::string userVersion(const std::string& path) {
    return rowsOf(path, "SELECT CAST(user_version AS TEXT) FROM pragma_user_version").at(0);
}

class Version7BookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::copy_file(kVersion7Book, path_);
        ASSERT_EQ(userVersion(path_), "7");
        kept_ = rowsOf(path_, kKeptColumns);
        ASSERT_EQ(kept_.size(), 5u);
    }

    // A book made now from the flights' stored bytes, in the order of their ids.
    std::string freshBook() const {
        const std::string fresh = folder_.path() + "/fresh.sqlite";
        ventrix::SqliteDatabase old(path_, false);
        ventrix::SqliteStatement bytes(old, "SELECT bytes FROM flight ORDER BY id");
        ventrix::FlightBook book(fresh);
        while (bytes.Step()) {
            EXPECT_EQ(book.Add(*ventrix::RawFlightEntry(bytes.Blob(0), ventrix::FlightSource::Raw))
                          .outcome,
                      ventrix::AddOutcome::Added);
        }
        return fresh;
    }

    TempDir folder_;
    std::string path_ = folder_.path() + "/flightbook.sqlite";
    std::vector<std::string> kept_;
};

TEST_F(Version7BookTest, TakesTheFiguresAnAddGivesTodayAndKeepsTheRest) {
    const std::vector<std::string> figuresBefore = rowsOf(path_, kFigureColumns);
    { ventrix::FlightBook book(path_); }
    EXPECT_EQ(userVersion(path_), "9");
    EXPECT_EQ(rowsOf(path_, kKeptColumns), kept_);
    const std::vector<std::string> figures = rowsOf(path_, kFigureColumns);
    EXPECT_EQ(figures, rowsOf(freshBook(), kFigureColumns));
    // Each flight but the sample log (positions only) held a point the rule
    // now passes over.
    for (std::size_t flight : {0u, 1u, 2u, 4u})
        EXPECT_NE(figures.at(flight), figuresBefore.at(flight));
    EXPECT_EQ(figures.at(3), figuresBefore.at(3));
    // Site 3 was made at flight 3's Launch "hello" (0,0) and named Ridge by
    // the pilot: it keeps its name and its flight, at the first position.
    // Flight 5, put at site 4 by the pilot, leaves it where it is; its own
    // first site, made at NaN, has no flight to take a place from.
    EXPECT_EQ(rowsOf(path_, kSiteColumns),
              (std::vector<std::string>{
                  R"([1,"Unnamed site 1",8.6,47.4])", R"([2,"Unnamed site 2",6.001,45.9005])",
                  R"([3,"Ridge",7.0,46.0])", R"([4,"Unnamed site 4",8.52,46.98])",
                  R"([5,"Unnamed site 5",null,null])"}));
}

TEST_F(Version7BookTest, AFlightWhosePositionsNoLongerDecodeKeepsItsFigures) {
    {
        ventrix::SqliteDatabase db(path_, false);
        db.Execute("UPDATE flight SET track = x'00' WHERE id = 1");
    }
    const std::vector<std::string> figuresBefore = rowsOf(path_, kFigureColumns);
    {
        ventrix::FlightBook book(path_);  // opens: the damage is the reader's to find
        EXPECT_THROW(book.Find(1), ventrix::FlightBookError);
        EXPECT_TRUE(book.Find(2));
    }
    const std::vector<std::string> figures = rowsOf(path_, kFigureColumns);
    EXPECT_EQ(figures.at(0), figuresBefore.at(0));
    EXPECT_NE(figures.at(1), figuresBefore.at(1));
}

}  // namespace
