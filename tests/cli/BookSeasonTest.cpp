// What a pilot writes down in the book, through the real ventrix-cli: the
// launch sites found within 300 m, renamed; gliders, notes, airtime and a
// corrected start set, cleared, and refused whole when one flight is missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

class BookSeasonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Forclaz at 45.803600 N; 0.0018 degree of latitude is about 200 m.
        capture("a.raw", "1830040724", "45.803600");
        capture("b.raw", "1400050724", "45.805400");  // 200 m north: Forclaz
        capture("c.raw", "1100060724", "45.807200");  // 400 m north: another site
    }

    void capture(const std::string& name, const std::string& header, const std::string& lat) {
        WriteFileBytes(work_.path() + "/" + name,
                       "<\n" + header + "\n6.219500," + lat + ",1200\n6.23,45.81,1000\n>\n");
    }

    CliResult book(std::vector<std::string> args) {
        args.insert(args.begin(), "book");
        args.push_back("--book=" + work_.path() + "/flightbook.sqlite");
        return RunCli(args, work_.path(), work_.path());
    }

    std::string showJson(const std::string& id) { return book({"show", id, "--json"}).out; }

    TempDir work_;
};

TEST_F(BookSeasonTest, SitesAreFoundWithin300MetresAndRenamed) {
    ASSERT_EQ(book({"add", "a.raw", "b.raw", "c.raw"}).exitStatus, 0);
    EXPECT_EQ(book({"sites", "--json"}).out,
              "[\n{\"id\":1,\"name\":\"Unnamed site 1\",\"lon\":6.2195,\"lat\":45.8036,"
              "\"flights\":2},\n{\"id\":2,\"name\":\"Unnamed site 2\",\"lon\":6.2195,"
              "\"lat\":45.8072,\"flights\":1}\n]\n");
    const CliResult renamed = book({"site", "rename", "1", "Forclaz"});
    EXPECT_EQ(renamed.exitStatus, 0) << renamed.err;
    EXPECT_EQ(renamed.out, "renamed site 1 to Forclaz\n");
    EXPECT_NE(showJson("2").find("\"site\":\"Forclaz\",\"site_id\":1,"), std::string::npos);
    EXPECT_EQ(book({"site", "rename", "Forclaz", "Col de la Forclaz"}).exitStatus, 0);
    const CliResult taken = book({"site", "rename", "2", "Col de la Forclaz"});
    EXPECT_EQ(taken.exitStatus, 1);
    EXPECT_EQ(taken.err,
              "ventrix-cli: site 1 is named Col de la Forclaz already; no site was renamed\n");
    EXPECT_EQ(book({"site", "rename", "Nowhere", "X"}).exitStatus, 1);
    EXPECT_NE(
        book({"sites"}).out.find("\n    2     6.219500   45.807200        1  Unnamed site 2\n"),
        std::string::npos);
}

// The glider list's columns stand under their headings, whatever the airtime says.
TEST_F(BookSeasonTest, GlidersKeepTheirColumns) {
    ASSERT_EQ(book({"add", "--glider", "Rush 5", "a.raw", "b.raw"}).exitStatus, 0);
    ASSERT_EQ(book({"add", "--glider", "Zeno", "c.raw"}).exitStatus, 0);
    ASSERT_EQ(book({"edit", "1", "3", "--airtime", "1h35"}).exitStatus, 0);
    const std::string text = book({"gliders"}).out;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 3u) << text;
    EXPECT_NE(lines[1].find("1h35 (1 without)"), std::string::npos) << text;
    for (const char* heading : {"FIRST", "LAST", "GLIDER"}) {
        const std::size_t column = lines[0].find(heading);
        for (std::size_t row = 1; row < lines.size(); ++row) {
            ASSERT_GT(lines[row].size(), column) << text;
            EXPECT_NE(lines[row][column], ' ') << heading << "\n" << text;
            EXPECT_EQ(lines[row][column - 1], ' ') << heading << "\n" << text;
        }
    }
}

TEST_F(BookSeasonTest, EditSetsAndClearsWhatThePilotWritesDown) {
    ASSERT_EQ(book({"add", "--glider", "Rush 5", "a.raw", "b.raw"}).exitStatus, 0);
    ASSERT_EQ(book({"add", "c.raw"}).exitStatus, 0);
    EXPECT_NE(showJson("3").find("\"glider\":null,\"notes\":null,\"airtime_s\":null}"),
              std::string::npos);

    const CliResult edited = book({"edit", "1", "2", "--airtime", "1h35", "--notes", "thermals"});
    EXPECT_EQ(edited.exitStatus, 0) << edited.err;
    EXPECT_EQ(edited.out, "edited flight 1\nedited flight 2\n");
    EXPECT_EQ(book({"edit", "3", "--airtime", "95m", "--glider", "Zeno"}).exitStatus, 0);
    EXPECT_EQ(book({"edit", "2", "--airtime", "1:05"}).exitStatus, 0);
    EXPECT_NE(
        showJson("1").find("\"glider\":\"Rush 5\",\"notes\":\"thermals\",\"airtime_s\":5700}"),
        std::string::npos);
    // Track metres worked out by hand (haversine on 6371008.8 m): 1081.1 + 961.2, and 871.
    EXPECT_EQ(book({"gliders", "--json"}).out,
              "[\n{\"name\":\"Rush 5\",\"flights\":2,\"track_m\":" + std::string("2042") +
                  ",\"airtime_s\":9600,\"without_airtime\":0,\"first\":\"2024-07-04T18:30Z\","
                  "\"last\":\"2024-07-05T14:00Z\"},\n{\"name\":\"Zeno\",\"flights\":1,"
                  "\"track_m\":871,\"airtime_s\":5700,\"without_airtime\":0,"
                  "\"first\":\"2024-07-06T11:00Z\",\"last\":\"2024-07-06T11:00Z\"}\n]\n");

    // An empty value clears; a corrected start replaces the logger's, the header stays.
    EXPECT_EQ(book({"edit", "3", "--glider", "", "--airtime", ""}).exitStatus, 0);
    EXPECT_NE(showJson("3").find("\"glider\":null,\"notes\":null,\"airtime_s\":null}"),
              std::string::npos);
    EXPECT_EQ(book({"edit", "2", "--start", "2024-07-07T10:00Z"}).exitStatus, 0);
    const std::string two = showJson("2");
    EXPECT_NE(two.find("\"header\":\"1400050724\""), std::string::npos) << two;
    EXPECT_NE(two.find("\"start\":\"2024-07-07T10:00Z\""), std::string::npos) << two;

    // --site takes a site by name, or makes one at the flight's Launch.
    EXPECT_EQ(book({"edit", "3", "--site", "Planfait"}).exitStatus, 0);
    EXPECT_NE(showJson("3").find("\"site\":\"Planfait\",\"site_id\":3,"), std::string::npos);
    EXPECT_EQ(book({"edit", "1", "--site", "Planfait"}).exitStatus, 0);
    EXPECT_NE(showJson("1").find("\"site_id\":3,"), std::string::npos);

    // One missing flight: none is changed.
    const CliResult missing = book({"edit", "1", "9", "--notes", "lost"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err,
              "ventrix-cli: there is no flight 9 in the book; no flight was changed\n");
    EXPECT_NE(showJson("1").find("\"notes\":\"thermals\""), std::string::npos);

    EXPECT_EQ(book({"edit", "1", "--airtime", "1h75"}).exitStatus, 2);
    EXPECT_EQ(book({"edit", "1", "--start", "2024-02-30T10:00Z"}).exitStatus, 2);
}

// The minutes after the hours run to 59: 1h59 and 1:59 are taken, 1h60 and
// 1:60 refused with the command's words and the flight left as it was.
TEST_F(BookSeasonTest, AirtimeMinutesRunTo59) {
    ASSERT_EQ(book({"add", "a.raw"}).exitStatus, 0);
    for (const std::string taken : {"1h59", "1:59", "1h59m"}) {
        const CliResult edited = book({"edit", "1", "--airtime", taken});
        EXPECT_EQ(edited.exitStatus, 0) << taken << ": " << edited.err;
        EXPECT_NE(showJson("1").find("\"airtime_s\":7140"), std::string::npos) << taken;
        ASSERT_EQ(book({"edit", "1", "--airtime", ""}).exitStatus, 0);
    }
    for (const std::string refused : {"1h60", "1:60", "1h60m"}) {
        const CliResult edited = book({"edit", "1", "--airtime", refused});
        EXPECT_EQ(edited.exitStatus, 2) << refused;
        EXPECT_EQ(
            edited.err.substr(0, edited.err.find('\n')),
            "ventrix-cli book edit: \"" + refused + "\" is no airtime: use 1h35, 95m or 1:35");
        EXPECT_NE(showJson("1").find("\"airtime_s\":null"), std::string::npos) << refused;
    }
}

TEST_F(BookSeasonTest, AFullerCopyKeepsWhatThePilotWroteDown) {
    const std::string goldens = VENTRIX_GOLDEN_DIR;
    ASSERT_EQ(book({"add", "--glider", "Rush 5", goldens + "/sample-1435150608.kml"}).exitStatus,
              0);
    ASSERT_EQ(book({"edit", "1", "--airtime", "0:40", "--notes", "windy"}).exitStatus, 0);
    const CliResult raw = book({"add", goldens + "/sample-1435150608.log"});
    EXPECT_NE(raw.out.find(": updated 1 (the raw capture of the flight there from a KML file)\n"),
              std::string::npos)
        << raw.out;
    const std::string flight = showJson("1");
    EXPECT_NE(flight.find("\"source\":\"raw\""), std::string::npos) << flight;
    EXPECT_NE(flight.find("\"glider\":\"Rush 5\",\"notes\":\"windy\",\"airtime_s\":2400}"),
              std::string::npos)
        << flight;
}

// Four flights counted by hand: a (4 Jul 2024), b (5 Jul) and d (1 Jun 2023)
// at site 1, c (6 Jul) at site 2; a and b on the Rush 5, a with 1h35 in the
// air. Track metres by haversine: a and d 1081.1, b 961.2, c 871.4.
TEST_F(BookSeasonTest, StatsAndFiltersCountTheSeason) {
    capture("d.raw", "1000010623", "45.803600");
    ASSERT_EQ(book({"add", "--glider", "Rush 5", "a.raw", "b.raw"}).exitStatus, 0);
    ASSERT_EQ(book({"add", "c.raw", "d.raw"}).exitStatus, 0);
    ASSERT_EQ(book({"edit", "1", "--airtime", "1h35"}).exitStatus, 0);

    EXPECT_EQ(book({"stats", "--json"}).out,
              "[\n{\"key\":2023,\"flights\":1,\"track_m\":1081,\"airtime_s\":0,"
              "\"without_airtime\":1,\"max_alt_m\":1200},\n{\"key\":2024,\"flights\":3,"
              "\"track_m\":2914,\"airtime_s\":5700,\"without_airtime\":2,\"max_alt_m\":1200}\n]\n");
    EXPECT_EQ(book({"stats", "--by", "site", "--json"}).out,
              "[\n{\"key\":\"Unnamed site 1\",\"flights\":3,\"track_m\":3124,\"airtime_s\":5700,"
              "\"without_airtime\":2,\"max_alt_m\":1200},\n{\"key\":\"Unnamed site 2\","
              "\"flights\":1,\"track_m\":871,\"airtime_s\":0,\"without_airtime\":1,"
              "\"max_alt_m\":1200}\n]\n");
    EXPECT_EQ(book({"stats", "--by", "glider", "--json"}).out,
              "[\n{\"key\":\"Rush 5\",\"flights\":2,\"track_m\":2042,\"airtime_s\":5700,"
              "\"without_airtime\":1,\"max_alt_m\":1200},\n{\"key\":null,\"flights\":2,"
              "\"track_m\":1952,\"airtime_s\":0,\"without_airtime\":2,\"max_alt_m\":1200}\n]\n");
    EXPECT_EQ(book({"stats", "--by", "month", "--year", "2024", "--json"}).out,
              "[\n{\"key\":\"2024-07\",\"flights\":3,\"track_m\":2914,\"airtime_s\":5700,"
              "\"without_airtime\":2,\"max_alt_m\":1200}\n]\n");

    auto ids = [this](std::vector<std::string> args) {
        args.insert(args.begin(), "list");
        args.push_back("--json");
        const std::string json = book(args).out;
        std::string found;
        for (std::size_t at = 0; (at = json.find("{\"id\":", at)) != std::string::npos; ++at) {
            found += json.substr(at + 6, json.find(',', at) - at - 6) + " ";
        }
        return found;
    };
    EXPECT_EQ(ids({}), "4 1 2 3 ");
    EXPECT_EQ(ids({"--year", "2024"}), "1 2 3 ");
    EXPECT_EQ(ids({"--from", "2024-07-05", "--to", "2024-07-05"}), "2 ");
    EXPECT_EQ(ids({"--from", "2024-07-05"}), "2 3 ");
    EXPECT_EQ(ids({"--site", "Unnamed site 2"}), "3 ");
    EXPECT_EQ(ids({"--glider", "Rush 5", "--to", "2024-07-04"}), "1 ");
    EXPECT_EQ(ids({"--site", "Nowhere"}), "");

    const CliResult exported = book({"export", "--all", "--year", "2023", "--format", "csv"});
    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out, "wrote 2023-06-01_1000_1000010623.csv (flight 4, 2 points)\n");
    const CliResult report = book({"report", "--glider", "Rush 5", "--output", "rush.html"});
    EXPECT_EQ(report.out, "wrote rush.html (2 flights)\n");
    EXPECT_EQ(book({"list", "--year", "24"}).exitStatus, 2);
    EXPECT_EQ(book({"stats", "--by", "week"}).exitStatus, 2);
}

TEST_F(BookSeasonTest, DownloadIntoTheBookKeepsItsGlider) {
    TempDir config;
    LoggerProcess logger(config.path());
    ASSERT_TRUE(logger.start({"--full-speed"})) << logger.errors();
    const std::string bookOption = "--book=" + work_.path() + "/flightbook.sqlite";
    const CliResult downloaded =
        RunCli({"download", "COM1", "--until-end", bookOption, "--glider", "Rush 5"}, config.path(),
               work_.path());
    ASSERT_EQ(downloaded.exitStatus, 0) << downloaded.err;
    EXPECT_NE(showJson("1").find("\"glider\":\"Rush 5\""), std::string::npos);
}

}  // namespace

// A flight the logger dated 15 June 2008, its start corrected to 1 July 2011:
// every view, total, table, export name and document counts it in 2011.
TEST_F(BookSeasonTest, ACorrectedStartCountsInItsYearEverywhere) {
    WriteFileBytes(work_.path() + "/june.raw",
                   "<\n1435150608\n6.2195,45.8036,1200\n6.23,45.81,1000\n>\n");
    ASSERT_EQ(book({"add", "june.raw"}).exitStatus, 0);
    ASSERT_EQ(book({"edit", "1", "--start", "2011-07-01T10:00Z"}).exitStatus, 0);

    const std::string list = book({"list"}).out;
    EXPECT_NE(list.find("2011-07-01 10:00"), std::string::npos) << list;
    EXPECT_NE(list.find("\n2011: 1 flight,"), std::string::npos) << list;
    EXPECT_EQ(list.find("2008:"), std::string::npos) << list;
    EXPECT_NE(book({"stats", "--json"}).out.find("{\"key\":2011,\"flights\":1,"),
              std::string::npos);
    EXPECT_NE(
        showJson("1").find("\"start\":\"2011-07-01T10:00Z\",\"date\":{\"year\":2011,\"month\":7,"
                           "\"day\":1,\"hour\":10,\"minute\":0}"),
        std::string::npos)
        << showJson("1");
    EXPECT_NE(book({"show", "1"}).out.find("date and time: 2011-07-01 10:00 UTC\n"),
              std::string::npos);

    ASSERT_EQ(book({"report", "--output", "page.html"}).exitStatus, 0);
    const std::string page = ReadFileBytes(work_.path() + "/page.html");
    EXPECT_NE(page.find("<td>2011</td>"), std::string::npos);
    EXPECT_NE(page.find("1 Jul 2011, 10:00 UTC"), std::string::npos);
    EXPECT_NE(page.find("2011-07-01 10:00</h2>"), std::string::npos);
    EXPECT_EQ(page.find("2008"), std::string::npos);

    for (const char* format : {"gpx", "geojson", "csv"}) {
        const CliResult exported = book({"export", "1", "--format", format});
        EXPECT_EQ(exported.out, std::string("wrote 2011-07-01_1000_1435150608.") + format +
                                    " (flight 1, 2 points)\n")
            << exported.err;
    }
    EXPECT_NE(ReadFileBytes(work_.path() + "/2011-07-01_1000_1435150608.gpx")
                  .find("<metadata><time>2011-07-01T10:00:00Z</time></metadata>"),
              std::string::npos);
    EXPECT_NE(ReadFileBytes(work_.path() + "/2011-07-01_1000_1435150608.geojson")
                  .find("\"date\":{\"year\":2011,"),
              std::string::npos);
}

// A name is shown as the pilot stored it; an empty list is "[]" on every command.
TEST_F(BookSeasonTest, NamesAsStoredAndEmptyListsAlike) {
    for (const char* command : {"list", "sites", "gliders", "stats"}) {
        EXPECT_EQ(book({command, "--json"}).out, "[]\n") << command;
    }
    ASSERT_EQ(book({"add", "a.raw", "--glider", "\"Aiguille\" \\ 2"}).exitStatus, 0);
    EXPECT_NE(book({"show", "1"}).out.find("glider:        \"Aiguille\" \\ 2\n"),
              std::string::npos);
    EXPECT_NE(book({"gliders"}).out.find("  \"Aiguille\" \\ 2\n"), std::string::npos);
    EXPECT_NE(showJson("1").find("\"glider\":\"\\\"Aiguille\\\" \\\\ 2\""), std::string::npos);
    EXPECT_EQ(book({"list", "--json", "--year", "2030"}).out, "[]\n");
}
