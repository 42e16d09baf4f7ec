// "ventrix-cli book add" of the copies a pilot makes of one flight: the raw
// capture, the window's KML file, an export added back, a renamed file. Each
// flight is in the book once, under the id it got first, kept as its fullest
// copy; a file of another program is named for what it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

const std::string kGoldens = VENTRIX_GOLDEN_DIR;

const char* const kAddedFromKml =
    " (from a KML file: its points, the header from the file name, the date from its Launch "
    "description)";

struct IdentityCase {
    const char* name;
    std::vector<std::string> files;  // added in this order, in one command
    std::string out;
    std::string firstHeader;  // of flight 1 afterwards
    std::string firstSource;
    int flights;
};

void PrintTo(const IdentityCase& row, std::ostream* out) { *out << row.name; }

class BookIdentityTest : public ::testing::TestWithParam<IdentityCase> {
  protected:
    void SetUp() override {
        const std::string raw = kGoldens + "/sample-1435150608.log";
        const std::string kml = kGoldens + "/sample-1435150608.kml";
        std::filesystem::copy_file(raw, work_.path() + "/sample.raw");
        // The window's file, and the same document under the names an export
        // and a pilot give it.
        std::filesystem::copy_file(kml, work_.path() + "/1435150608.kml");
        std::filesystem::copy_file(kml, work_.path() + "/2008-06-15_1435_1435150608.kml");
        std::filesystem::copy_file(kml, work_.path() + "/2008-06-15_1435_1435150608_7.kml");
        std::filesystem::copy_file(kml, work_.path() + "/Bassano-Aug-2024.kml");
        std::filesystem::copy_file(kGoldens + "/negative-and-rounding.log",
                                   work_.path() + "/other.raw");
    }

    CliResult book(std::vector<std::string> args) {
        args.insert(args.begin(), "book");
        args.push_back("--book=" + work_.path() + "/flightbook.sqlite");
        return RunCli(args, work_.path(), work_.path());
    }

    TempDir work_;
};

TEST_P(BookIdentityTest, EachFlightOnceAsItsFullestCopy) {
    const IdentityCase& c = GetParam();
    std::vector<std::string> args{"add"};
    args.insert(args.end(), c.files.begin(), c.files.end());
    const CliResult added = book(args);
    EXPECT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_EQ(added.out, c.out);
    const std::string listed = book({"list", "--json"}).out;
    std::size_t count = 0;
    for (std::size_t at = 0; (at = listed.find("{\"id\":", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, static_cast<std::size_t>(c.flights)) << listed;
    const std::string first = book({"show", "1", "--json"}).out;
    EXPECT_NE(first.find("\"header\":\"" + c.firstHeader + "\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"source\":\"" + c.firstSource + "\""), std::string::npos) << first;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Copies, BookIdentityTest, ::testing::ValuesIn(std::vector<IdentityCase>{
    {"RawThenItsKml", {"sample.raw", "1435150608.kml"},
     "sample.raw: added as 1\n"
     "1435150608.kml: already in the book as 1 (the book has its raw capture)\n",
     "1435150608", "raw", 1},
    {"KmlThenItsRaw", {"1435150608.kml", "sample.raw"},
     std::string("1435150608.kml: added as 1") + kAddedFromKml + "\n"
     "sample.raw: updated 1 (the raw capture of the flight there from a KML file)\n",
     "1435150608", "raw", 1},
    {"WindowFileThenExport", {"1435150608.kml", "2008-06-15_1435_1435150608.kml"},
     std::string("1435150608.kml: added as 1") + kAddedFromKml + "\n"
     "2008-06-15_1435_1435150608.kml: already in the book as 1 (the same bytes)\n",
     "1435150608", "kml", 1},
    {"ExportGivesBackItsHeader", {"2008-06-15_1435_1435150608.kml"},
     std::string("2008-06-15_1435_1435150608.kml: added as 1") + kAddedFromKml + "\n",
     "1435150608", "kml", 1},
    {"ExportWithIdGivesBackItsHeader", {"2008-06-15_1435_1435150608_7.kml"},
     std::string("2008-06-15_1435_1435150608_7.kml: added as 1") + kAddedFromKml + "\n",
     "1435150608", "kml", 1},
    {"RenamedKmlGivesItsStem", {"Bassano-Aug-2024.kml", "sample.raw"},
     std::string("Bassano-Aug-2024.kml: added as 1") + kAddedFromKml + "\n"
     "sample.raw: updated 1 (the raw capture of the flight there from a KML file)\n",
     "1435150608", "raw", 1},
    {"RenamedKmlAlone", {"Bassano-Aug-2024.kml"},
     std::string("Bassano-Aug-2024.kml: added as 1") + kAddedFromKml + "\n",
     "Bassano-Aug-202", "kml", 1},
    {"ASecondFlight", {"sample.raw", "other.raw", "1435150608.kml"},
     "sample.raw: added as 1\nother.raw: added as 2\n"
     "1435150608.kml: already in the book as 1 (the book has its raw capture)\n",
     "1435150608", "raw", 2},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

class BookOtherFormatTest : public BookIdentityTest {};

// A GPX file is named as such; an IGC file is a flight of its own.
TEST_F(BookOtherFormatTest, GpxIsNamedAsSuchAndIgcIsAdded) {
    WriteFileBytes(work_.path() + "/track.gpx",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" "
                   "creator=\"x\"><trk><trkseg><trkpt lat=\"46.98\" lon=\"8.52\"/></trkseg></trk>"
                   "</gpx>\n");
    WriteFileBytes(work_.path() + "/track.igc",
                   "AXXX001 logger\r\nHFDTE150608\r\nB1435004658800N00831200EA0145001450\r\n");
    const CliResult added = book({"add", "track.gpx", "track.igc"});
    EXPECT_EQ(added.exitStatus, 1);
    EXPECT_EQ(added.err,
              "ventrix-cli: track.gpx: not added: a GPX file, not a raw capture or a KML file "
              "that Ventrix wrote\n");
    EXPECT_EQ(added.out,
              "track.igc: added as 1 (from an IGC file: every fix, the airtime measured)\n");
}

TEST_F(BookOtherFormatTest, PositionsPastThePointTableAreSaidAndMarked) {
    std::string log = "<\n1205100623\n";
    for (int i = 0; i < 225; ++i) {
        log += "6." + std::to_string(200 + i) + ",45.9,";
        log += std::to_string(2000 + i) + "\n";
    }
    WriteFileBytes(work_.path() + "/long.raw", log + ">\n");
    const CliResult added = book({"add", "long.raw"});
    EXPECT_EQ(added.exitStatus, 0);
    EXPECT_EQ(added.out, "long.raw: added as 1\n");
    EXPECT_EQ(added.err,
              "ventrix-cli: warning: long.raw holds 125 positions past the 100 of the point "
              "table; they are left out\n");
    const std::string json = book({"show", "1", "--json"}).out;
    EXPECT_NE(json.find("\"points\":100,"), std::string::npos) << json;
    EXPECT_NE(json.find(",\"positions_left_out\":125,"), std::string::npos) << json;
    EXPECT_NE(book({"show", "1"}).out.find("positions:     100 (125 more left out)\n"),
              std::string::npos);
    EXPECT_NE(book({"list"}).out.find("  yes, cut\n"), std::string::npos);

    // convert says so as well, and writes the window's file of the first 100.
    const CliResult converted = RunCli({"convert", "long.raw"}, work_.path(), work_.path());
    EXPECT_EQ(converted.exitStatus, 0);
    EXPECT_EQ(converted.out, "wrote 1205100623.kml (100 points)\n");
    EXPECT_EQ(converted.err,
              "ventrix-cli: warning: long.raw holds 125 positions past the 100 of the point "
              "table; they are left out\n");
}

}  // namespace
