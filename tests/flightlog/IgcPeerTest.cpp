// Generated IGC files read by GPSBabel as well as by the reader: both must
// find the same fixes, so the generator writes what other programs read and
// the reader reads what they do. GPSBabel gives a file's track twice, first
// at the pressure altitudes, then at the GNSS ones (none where the fix has
// no GNSS altitude); its CSV holds degrees to six decimals.
//
// Only files without duplicated or late fixes are compared: GPSBabel keeps
// duplicates and takes a fix earlier than the one before for the next day,
// where the reader merges them and puts them in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "flightlog/Igc.h"
#include "tests/support/Files.h"
#include "tests/support/IgcGenerator.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

constexpr double kSixDecimals = 0.5e-6 + 1e-9;

struct PeerRow {
    double latitude = 0.0;
    double longitude = 0.0;
    std::string altitude;  // as GPSBabel prints it: "1460.0", or "" for none
    std::string dateTime;  // "2008/06/15,09:00:00"
};

// What gpsbabel prints for path as CSV, one row per point after the header.
std::vector<PeerRow> gpsbabelRows(const std::string& path) {
    const std::string command =
        std::string(VENTRIX_GPSBABEL) + " -t -i igc -f '" + path + "' -o unicsv -F - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) return {};
    std::string output;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        output.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0) << output;

    // Its lines end in CR LF.
    std::istringstream lines(output);
    std::string line;
    auto next = [&lines, &line] {
        if (!std::getline(lines, line)) return false;
        if (line.ends_with('\r')) line.pop_back();
        return true;
    };
    next();
    EXPECT_EQ(line, "No,Latitude,Longitude,Altitude,Date,Time") << output.substr(0, 500);
    std::vector<PeerRow> rows;
    while (next()) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        if (line.ends_with(',')) fields.emplace_back();
        EXPECT_EQ(fields.size(), 6u) << line;
        if (fields.size() != 6) continue;
        rows.push_back(
            {std::stod(fields[1]), std::stod(fields[2]), fields[3], fields[4] + "," + fields[5]});
    }
    return rows;
}

std::string dateTimeText(std::int64_t time) {
    using namespace std::chrono;
    const sys_seconds at{seconds(time)};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss clock{at - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u,%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::string altitudeText(std::int32_t metres) { return std::to_string(metres) + ".0"; }

struct PeerCase {
    const char* name;
    IgcFlightPlan plan;
};

void PrintTo(const PeerCase& row, std::ostream* out) { *out << row.name; }

IgcFlightPlan with(IgcFlightPlan plan, auto change) {
    change(plan);
    return plan;
}

class IgcPeerTest : public testing::TestWithParam<PeerCase> {};

TEST_P(IgcPeerTest, GpsBabelReadsTheSameFixes) {
    const GeneratedIgc flight = GenerateIgc(GetParam().plan);
    const IgcReadResult read = ReadIgc(flight.text);
    ASSERT_EQ(read.status, IgcReadStatus::Read);
    const std::vector<TimedFix>& fixes = read.file.fixes;
    TempDir dir;
    const std::string path = dir.path() + "/flight.igc";
    ASSERT_TRUE(WriteFileBytes(path, flight.text));

    const std::vector<PeerRow> rows = gpsbabelRows(path);
    ASSERT_EQ(rows.size(), 2 * fixes.size());
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const TimedFix& fix = fixes[i];
        const PeerRow& pressure = rows[i];
        const PeerRow& gnss = rows[fixes.size() + i];
        SCOPED_TRACE("fix " + std::to_string(i) + " at " + pressure.dateTime);
        for (const PeerRow* row : {&pressure, &gnss}) {
            ASSERT_NEAR(row->latitude, fix.latitude, kSixDecimals);
            ASSERT_NEAR(row->longitude, fix.longitude, kSixDecimals);
            ASSERT_EQ(row->dateTime, dateTimeText(fix.time));
        }
        ASSERT_EQ(pressure.altitude, altitudeText(fix.pressureAltitude));
        ASSERT_EQ(gnss.altitude, fix.valid ? altitudeText(fix.gnssAltitude) : "");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plans, IgcPeerTest, testing::ValuesIn(std::vector<PeerCase>{
    {"OneSecond", TypicalFlight(1, 1)},
    {"FiveSecondsNewDate", with(TypicalFlight(1, 5), [](IgcFlightPlan& p) {
        p.dateForm = IgcDateForm::New;
    })},
    {"ExtensionsAndInvalidFixes", with(TypicalFlight(1, 5), [](IgcFlightPlan& p) {
        p.extensions = true;
        p.invalidFrom = 10;
        p.invalidTo = 40;
    })},
    {"BelowSeaLevelPastMidnight", with(TypicalFlight(1, 1), [](IgcFlightPlan& p) {
        p.altitude = -1000;
        p.pressureBelowGnss = -25;
        p.startSecond = 23 * 3600 + 40 * 60;
    })},
    {"Gap", with(TypicalFlight(1, 1), [](IgcFlightPlan& p) {
        p.gapFrom = 900;
        p.gapTo = 1200;
    })},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
