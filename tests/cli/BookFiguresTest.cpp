// The figures of a stored flight whose log holds lines that are no positions
// (the golden not-positions.log: "nan" first, "hello" last, the highest
// altitude on an infinite line), wherever the command line shows them: book
// list --json, book show, and the GeoJSON export, whose properties carry the
// figures beside its Launch, Land and High-point Points.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

class BookFiguresTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const CliResult added =
            book({"add", std::string(VENTRIX_GOLDEN_DIR) + "/not-positions.log"});
        ASSERT_EQ(added.exitStatus, 0) << added.err;
    }

    CliResult book(std::vector<std::string> args) {
        args.insert(args.begin(), "book");
        args.insert(args.end(), {"--book", work_.path() + "/flightbook.sqlite"});
        return RunCli(args, work_.path(), work_.path());
    }

    TempDir work_;
};

// Launch the first position, Land the last, High-point the highest: 8.9,47.1
// lies 37,613 m from 8.5,46.9 on the haversine of 6371008.8 m.
TEST_F(BookFiguresTest, ListAndShowGiveTheMarksAmongThePositions) {
    const CliResult listed = book({"list", "--json"});
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    const nlohmann::json flight = nlohmann::json::parse(listed.out).at(0);
    EXPECT_EQ(flight.at("launch"), nlohmann::json::parse(R"({"lon":8.5,"lat":46.9,"alt":1000})"));
    EXPECT_EQ(flight.at("land"), nlohmann::json::parse(R"({"lon":8.9,"lat":47.1,"alt":1250})"));
    EXPECT_EQ(flight.at("high"), nlohmann::json::parse(R"({"lon":8.8,"lat":47.0,"alt":1500})"));
    EXPECT_EQ(flight.at("straight_m"), 37613);
    EXPECT_EQ(flight.at("max_alt_m"), 1500);

    const CliResult shown = book({"show", "1"});
    ASSERT_EQ(shown.exitStatus, 0) << shown.err;
    EXPECT_NE(shown.out.find("straight:      37.6 km from Launch to Land\n"), std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("Launch:        8.500000, 46.900000, 1000 m\n"), std::string::npos);
    EXPECT_NE(shown.out.find("Land:          8.900000, 47.100000, 1250 m\n"), std::string::npos);
    EXPECT_NE(shown.out.find("High-point:    8.800000, 47.000000, 1500 m\n"), std::string::npos);
}

TEST_F(BookFiguresTest, TheGeoJsonFiguresAreItsPoints) {
    const CliResult exported =
        book({"export", "1", "--format", "geojson", "--output-dir", work_.path()});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    std::string name;
    for (const std::string& file : FolderEntries(work_.path())) {
        if (file.ends_with(".geojson")) name = file;
    }
    ASSERT_FALSE(name.empty());
    const nlohmann::json features =
        nlohmann::json::parse(ReadFileBytes(work_.path() + "/" + name)).at("features");
    ASSERT_EQ(features.size(), 4u);
    const nlohmann::json& figures = features[0].at("properties");
    const std::vector<std::pair<const char*, const char*>> marks = {
        {"Launch", "launch"}, {"Land", "land"}, {"High-point", "high"}};
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const nlohmann::json& point = features[i + 1];
        EXPECT_EQ(point.at("properties").at("name"), marks[i].first);
        const nlohmann::json& figure = figures.at(marks[i].second);
        EXPECT_EQ(point.at("geometry").at("coordinates"),
                  nlohmann::json::array({figure.at("lon"), figure.at("lat"), figure.at("alt")}))
            << marks[i].first;
    }
}

}  // namespace
