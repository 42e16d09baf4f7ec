// A book made by release 1.0.0.1, opened by two ventrix-cli processes at once:
// both succeed and the book is brought up to date once, every flight kept. A
// book of version 7, whose Launch, Land and High-point were the log's first,
// last and highest points, lists them among the positions from its first open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

const std::string kFixtures = std::string(VENTRIX_GOLDEN_DIR) + "/../../flightbook/fixtures";
const std::string kReleaseBook = kFixtures + "/release-1.0.0.1.sqlite";

TEST(BookMigration, TwoProcessesOpeningAnOldBookAtOnce) {
    TempDir work;
    const std::string book = work.path() + "/flightbook.sqlite";
    std::filesystem::copy_file(kReleaseBook, book);
    const std::vector<std::string> list{"book", "list", "--json", "--book", book};
    CliProcess one(list, work.path(), work.path());
    CliProcess two(list, work.path(), work.path());
    const CliResult a = one.finish(60s);
    const CliResult b = two.finish(60s);
    EXPECT_EQ(a.exitStatus, 0) << a.err;
    EXPECT_EQ(b.exitStatus, 0) << b.err;
    const CliResult listed =
        RunCli({"book", "list", "--json", "--book", book}, work.path(), work.path());
    std::size_t flights = 0;
    for (std::size_t at = 0; (at = listed.out.find("{\"id\":", at)) != std::string::npos; ++at) {
        ++flights;
    }
    EXPECT_EQ(flights, 9u) << listed.out;
    EXPECT_NE(listed.out.find("{\"id\":9,\"header\":\"1205100623\""), std::string::npos);
    EXPECT_NE(listed.out.find("\"positions_left_out\":125,"), std::string::npos);
}

struct Place {
    double lon;
    double lat;
    int alt;
};

// A flight of tests/flightbook/fixtures/version-7-book.sqlite (made by
// make-version-7-book.sh) as book list --json gives it after the first open.
struct MigratedFlight {
    const char* name;
    int id;
    Place launch;
    Place land;
    Place high;
    long straightMetres;  // the haversine on 6371008.8 m, rounded
    const char* site;
};

void PrintTo(const MigratedFlight& row, std::ostream* out) { *out << row.name; }

void expectPlace(const nlohmann::json& point, const Place& place, const char* what) {
    EXPECT_DOUBLE_EQ(point.at("lon").get<double>(), place.lon) << what;
    EXPECT_DOUBLE_EQ(point.at("lat").get<double>(), place.lat) << what;
    EXPECT_EQ(point.at("alt").get<int>(), place.alt) << what;
}

class Version7BookListTest : public ::testing::TestWithParam<MigratedFlight> {};

TEST_P(Version7BookListTest, GivesTheFiguresAmongThePositions) {
    const MigratedFlight& expected = GetParam();
    TempDir work;
    const std::string book = work.path() + "/flightbook.sqlite";
    std::filesystem::copy_file(kFixtures + "/version-7-book.sqlite", book);
    const CliResult listed =
        RunCli({"book", "list", "--json", "--book", book}, work.path(), work.path());
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    const nlohmann::json flights = nlohmann::json::parse(listed.out);
    ASSERT_EQ(flights.size(), 5u) << listed.out;
    const auto flight = std::find_if(flights.begin(), flights.end(), [&](const auto& f) {
        return f.at("id").template get<int>() == expected.id;
    });
    ASSERT_NE(flight, flights.end()) << listed.out;
    expectPlace(flight->at("launch"), expected.launch, "launch");
    expectPlace(flight->at("land"), expected.land, "land");
    expectPlace(flight->at("high"), expected.high, "high");
    EXPECT_EQ(flight->at("high").at("alt"), flight->at("max_alt_m"));
    EXPECT_EQ(flight->at("straight_m").get<long>(), expected.straightMetres);
    EXPECT_EQ(flight->at("site").get<std::string>(), expected.site);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Flights, Version7BookListTest, ::testing::ValuesIn(std::vector<MigratedFlight>{
    // The last line "8.7 ,47.5,1400" read one number: Land stood at 8.7,0 and
    // the straight distance was 5,270,656 m for a 13 km track.
    {"LastLineReadOneNumber", 1,
     {8.6, 47.4, 1000}, {8.7, 47.5, 1450}, {8.65, 47.45, 1600}, 13423, "Unnamed site 1"},
    // Lines 91 to 100 at latitude 95, up to 1100 m: Land and High-point stood
    // on line 100 above max_alt_m 1090.
    {"LastTenLinesBeyondThePole", 2,
     {6.001, 45.9005, 1001}, {6.09, 45.945, 1090}, {6.09, 45.945, 1090}, 8478, "Unnamed site 2"},
    // The first line "hello": Launch stood at 0,0 at 0 m.
    {"FirstLineHeldNoNumbers", 3,
     {7.0, 46.0, 1200}, {7.02, 46.0, 1300}, {7.01, 46.01, 1500}, 1545, "Ridge"},
    {"EveryLineAPosition", 4,
     {8.52, 46.98, 1450}, {8.531, 46.9875, 1388}, {8.5239, 46.98321, 1611}, 1180, "Unnamed site 4"},
    // The first line "nan,nan,900"; the pilot put the flight at site 4.
    {"FirstLineNotANumber", 5,
     {8.6, 47.0, 1300}, {8.61, 47.01, 1200}, {8.6, 47.0, 1300}, 1346, "Unnamed site 4"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

// The site made at flight 3's Launch of 0,0, and renamed by the pilot, stands
// at its first position; the one made at flight 5's NaN keeps no place.
TEST(BookMigration, ASiteMadeAtALaunchOfNoPositionTakesTheNewLaunch) {
    TempDir work;
    const std::string book = work.path() + "/flightbook.sqlite";
    std::filesystem::copy_file(kFixtures + "/version-7-book.sqlite", book);
    const CliResult listed =
        RunCli({"book", "sites", "--json", "--book", book}, work.path(), work.path());
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    const nlohmann::json sites = nlohmann::json::parse(listed.out);
    ASSERT_EQ(sites.size(), 5u) << listed.out;
    EXPECT_EQ(sites[2].at("name"), "Ridge");
    EXPECT_EQ(sites[2].at("lon"), 7.0);
    EXPECT_EQ(sites[2].at("lat"), 46.0);
    EXPECT_EQ(sites[2].at("flights"), 1);
    EXPECT_EQ(sites[3].at("lon"), 8.52);
    EXPECT_EQ(sites[3].at("flights"), 2);
    EXPECT_TRUE(sites[4].at("lon").is_null()) << listed.out;
    EXPECT_EQ(sites[4].at("flights"), 0);
}

}  // namespace
