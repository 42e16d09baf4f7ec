// IGC files in the book, through the real ventrix-cli: generated flights
// measured against what their plan flies (the airtime within 30 s, the
// distances to the file's resolution), the glider from HFGTY, one flight
// once, a logger's log of the same flight said as another instrument's, the
// pilot's airtime over the measured one, and the exports with their times.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"
#include "tests/support/IgcGenerator.h"

using namespace ventrix;

namespace {

using Kind = FlightPhase::Kind;

// 15 June 2008 from 11:00:00 UTC at 46.5 N 8 E: five minutes' wait, ten
// minutes' glide east at 10 m/s sinking 1 m/s, two minutes' walk.
IgcFlightPlan straightGlide(int interval) {
    IgcFlightPlan plan;
    plan.interval = interval;
    plan.phases = {{Kind::Wait, 300, 0, 0, 0},
                   {Kind::Glide, 600, 10.0, -1.0, 90},
                   {Kind::Walk, 120, 1.0, 0, 90}};
    return plan;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class BookIgcTest : public ::testing::Test {
  protected:
    CliResult book(std::vector<std::string> args) {
        args.insert(args.begin(), "book");
        args.push_back("--book=" + work_.path() + "/flightbook.sqlite");
        return RunCli(args, work_.path(), work_.path());
    }

    nlohmann::json show(const std::string& id) {
        const CliResult shown = book({"show", id, "--json"});
        EXPECT_EQ(shown.exitStatus, 0) << shown.err;
        return nlohmann::json::parse(shown.out);
    }

    std::string write(const std::string& name, const std::string& bytes) {
        WriteFileBytes(work_.path() + "/" + name, bytes);
        return name;
    }

    TempDir work_;
};

TEST_F(BookIgcTest, GeneratedFlightsAreMeasuredAsTheyWereFlown) {
    for (int interval : {1, 5}) {
        SCOPED_TRACE("one fix every " + std::to_string(interval) + " s");
        const GeneratedIgc flight = GenerateIgc(straightGlide(interval));
        const std::string name = write("glide" + std::to_string(interval) + ".igc", flight.text);
        const CliResult added = book({"add", name});
        ASSERT_EQ(added.exitStatus, 0) << added.err;
        const nlohmann::json f = show(interval == 1 ? "1" : "2");
        EXPECT_EQ(f["source"], "igc");
        EXPECT_EQ(f["start"], "2008-06-15T11:00Z");
        EXPECT_EQ(f["header"], "1100150608");
        EXPECT_EQ(f["glider"], "Synthetic 2");
        EXPECT_EQ(f["fixes"], flight.fixes.size());
        EXPECT_EQ(f["altitude_source"], "gnss");
        EXPECT_EQ(f["airtime_measured"], true);
        EXPECT_NEAR(f["airtime_s"].get<double>(), 600, 30);
        EXPECT_NEAR(f["airtime_s"].get<double>(),
                    static_cast<double>(flight.landingTime - flight.takeoffTime), 30);
        EXPECT_EQ(f["file_s"], 300 + 600 + 120);  // from the first fix to the last
        // The glide loses 600 m; a fix holds positions to a thousandth of a
        // minute (under 2 m), so the 6 km east are good to a few metres.
        EXPECT_EQ(f["max_alt_m"], 1500);
        EXPECT_EQ(f["min_alt_m"], 900);
        EXPECT_NEAR(f["straight_m"].get<double>(), 6000 + 120, 3);
        EXPECT_NEAR(f["sink_mps"].get<double>(), 1.0, 0.1);
        EXPECT_NEAR(f["speed_kmh"].get<double>(), 36.0, 0.5);
        EXPECT_EQ(f["points"], 100);
    }
}

TEST_F(BookIgcTest, TheWaitAndTheWalkAreNoAirtime) {
    const GeneratedIgc flight = GenerateIgc(TypicalFlight(1.5, 1));
    const CliResult added = book({"add", write("typical.igc", flight.text)});
    ASSERT_EQ(added.exitStatus, 0) << added.err;
    const nlohmann::json f = show("1");
    EXPECT_NEAR(f["airtime_s"].get<double>(),
                static_cast<double>(flight.landingTime - flight.takeoffTime), 30);
    EXPECT_NEAR(f["climb_mps"].get<double>(), flight.greatestClimb, 0.3);
    EXPECT_NEAR(f["sink_mps"].get<double>(), flight.greatestSink, 0.3);
    const std::string text = book({"show", "1"}).out;
    EXPECT_NE(text.find("(measured)\ntakeoff:       09:10:0"), std::string::npos) << text;
}

TEST_F(BookIgcTest, OneFlightOnceAndAnotherInstrumentSaid) {
    const std::string igc = GenerateIgc(straightGlide(1)).text;
    ASSERT_EQ(book({"add", write("a.igc", igc)}).exitStatus, 0);
    EXPECT_EQ(book({"add", "a.igc"}).out, "a.igc: already in the book as 1 (the same bytes)\n");
    std::string renamed = igc;
    renamed.replace(renamed.find("Test Pilot"), 10, "Other Name");
    EXPECT_EQ(book({"add", write("b.igc", renamed)}).out,
              "b.igc: already in the book as 1 (the same fixes)\n");
    // The logger's log of the flight: three minutes later, 77 m east.
    write("c.raw", "<\n1103150608\n8.001000,46.500000,1500\n8.08,46.50,900\n>\n");
    const CliResult logger = book({"add", "c.raw"});
    EXPECT_EQ(logger.exitStatus, 0) << logger.err;
    EXPECT_EQ(logger.out, "c.raw: added as 2\n");
    EXPECT_EQ(logger.err,
              "ventrix-cli: warning: c.raw: launched within 3 min and 77 m of flight 1: the same "
              "flight from another instrument?\n");
}

TEST_F(BookIgcTest, ThePilotsAirtimeAndGliderWin) {
    const std::string igc = GenerateIgc(straightGlide(1)).text;
    ASSERT_EQ(book({"add", "--glider", "Rush 5", write("a.igc", igc)}).exitStatus, 0);
    EXPECT_EQ(show("1")["glider"], "Rush 5");
    const double measured = show("1")["airtime_s"].get<double>();
    ASSERT_EQ(book({"edit", "1", "--airtime", "1h00"}).exitStatus, 0);
    EXPECT_EQ(show("1")["airtime_s"], 3600);
    EXPECT_EQ(show("1")["airtime_measured"], false);
    EXPECT_NE(book({"stats"}).out.find("1h00"), std::string::npos);
    ASSERT_EQ(book({"edit", "1", "--airtime", ""}).exitStatus, 0);
    EXPECT_EQ(show("1")["airtime_s"], measured);
    EXPECT_EQ(show("1")["airtime_measured"], true);
    EXPECT_NE(book({"stats"}).out.find("0h10"), std::string::npos);
}

TEST_F(BookIgcTest, ExportsHoldEveryFixWithItsTime) {
    const GeneratedIgc flight = GenerateIgc(straightGlide(5));
    ASSERT_EQ(book({"add", write("a.igc", flight.text)}).exitStatus, 0);
    write("b.raw", "<\n1435150608\n6.2,45.8,1200\n6.3,45.9,1000\n>\n");
    ASSERT_EQ(book({"add", "b.raw"}).exitStatus, 0);
    const std::string stem = work_.path() + "/2008-06-15_1100_1100150608";
    for (const char* format : {"igc", "gpx", "geojson", "csv"}) {
        const CliResult exported = book({"export", "1", "--format", format});
        EXPECT_EQ(exported.exitStatus, 0) << format << exported.err;
    }
    EXPECT_EQ(ReadFileBytes(stem + ".igc"), flight.text);
    const std::string gpx = ReadFileBytes(stem + ".gpx");
    const int fixes = static_cast<int>(flight.fixes.size());
    EXPECT_EQ(count(gpx, "<trkpt "), fixes);
    EXPECT_EQ(count(gpx, "</time></trkpt>"), 0);  // the pressure altitude follows every time
    EXPECT_EQ(count(gpx, "<vx:pressure_ele>"), fixes);
    EXPECT_NE(gpx.find("<trkpt lat=\"46.500000\" lon=\"8.000000\"><ele>1500</ele>"
                       "<time>2008-06-15T11:00:00Z</time><extensions><vx:pressure_ele>1460<"),
              std::string::npos);
    const nlohmann::json geo = nlohmann::json::parse(ReadFileBytes(stem + ".geojson"));
    const nlohmann::json& track = geo["features"][0];
    EXPECT_EQ(track["properties"]["times"].size(), flight.fixes.size());
    EXPECT_EQ(track["properties"]["times"][1], "2008-06-15T11:00:05Z");
    EXPECT_EQ(track["geometry"]["coordinates"].size(), flight.fixes.size());
    const std::string csv = ReadFileBytes(stem + ".csv");
    EXPECT_EQ(csv.substr(0, csv.find('\n') + 1),
              "fix,time_utc,longitude,latitude,altitude_m,pressure_altitude_m,gnss_altitude_m,"
              "valid\r\n");
    EXPECT_EQ(count(csv, "\r\n"), fixes + 1);
    const CliResult refused = book({"export", "2", "--format", "igc"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(
        refused.err.find("flight 2 is no IGC file: the logger's log has no time per position"),
        std::string::npos)
        << refused.err;
}

TEST_F(BookIgcTest, LinesThatAreNoRecordAreNamed) {
    const std::string igc =
        "AXXX001\r\nHFDTE150608\r\nHFGTYGLIDERTYPE:Mentor 7\r\nhello\r\n"
        "B1100004630000N00800000EA0146001500\r\nB1100014630000N00800000EA0146001500\r\n";
    const CliResult added = book({"add", write("small.igc", igc)});
    EXPECT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_EQ(added.err, "ventrix-cli: warning: small.igc: line 4: not an IGC record\n");
    const nlohmann::json f = show("1");
    EXPECT_EQ(f["glider"], "Mentor 7");
    EXPECT_EQ(f["fixes"], 2);
    EXPECT_EQ(f["airtime_measured"], false);  // it never moved
    EXPECT_EQ(f["airtime_s"], nullptr);
    EXPECT_EQ(book({"add", write("nofix.igc", "AXXX001\r\nHFDTE150608\r\n")}).err,
              "ventrix-cli: nofix.igc: not added: an IGC file of no fix\n");
}

}  // namespace
