// Numbers stay in the "C" locale when the process runs under a decimal-comma
// locale, as it does once the window toolkit has set the user's locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "flightlog/FlightLog.h"
#include "flightlog/TrackFormats.h"

using namespace ventrix;

namespace {

TEST(DecimalCommaLocale, DecodingAndWritingKeepTheDecimalPoint) {
    std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; scripts/setup.sh generates it";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale does not use a decimal comma";

    char log[] = "<\n1435150608\n8.52,46.98,1450\n-0.5,1e-1,12\n>";
    FlightLog flight = DecodeFlightLog({log, sizeof log - 1});
    std::string document = FormatKmlTrack(flight);
    std::string gpx = ventrix::FormatGpxTrack(flight);
    std::string geoJson = ventrix::FormatGeoJsonTrack(flight, {});
    std::string csv = ventrix::FormatCsvTrack(flight);

    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the process locale was changed";
    std::setlocale(LC_ALL, previous.c_str());

    ASSERT_EQ(flight.pointCount, 2);
    EXPECT_EQ(flight.points[0].longitude, 8.52);
    EXPECT_EQ(flight.points[1].latitude, 0.1);
    EXPECT_NE(document.find("\r\n8.520000,46.980000,1450\r\n-0.500000,0.100000,12\r\n"),
              std::string::npos);
    EXPECT_NE(gpx.find("<trkpt lat=\"0.100000\" lon=\"-0.500000\"><ele>12</ele>"),
              std::string::npos);
    EXPECT_NE(geoJson.find("[8.520000,46.980000,1450],\n[-0.500000,0.100000,12]"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\n2,-0.500000,0.100000,12\r\n"), std::string::npos);
}

}  // namespace
