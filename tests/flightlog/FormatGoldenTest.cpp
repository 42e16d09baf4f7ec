// The GPX, GeoJSON and CSV documents against their golden files, byte for
// byte: NAME.gpx, NAME.geojson and NAME.csv beside the KML golden of the same
// log. The reader test (tests/flightlog/readers.py) reads these same files
// with GDAL and GPSBabel.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Golden.h"
#include "flightlog/FlightLog.h"
#include "flightlog/TrackFormats.h"

namespace {

// The properties the golden GeoJSON track carries: what a caller would pass.
std::vector<ventrix::JsonMember> goldenProperties(const FlightLog& flight) {
    return {{"header", ventrix::JsonQuoted(flight.headerText)},
            {"points", std::to_string(flight.pointCount)}};
}

struct Format {
    const char* extension;
    const char* lineEnd;
    std::string (*write)(const FlightLog&);
};

// clang-format off
const Format kFormats[] = {
    {"gpx",     "\n",   [](const FlightLog& f) { return ventrix::FormatGpxTrack(f); }},
    {"geojson", "\n",   [](const FlightLog& f) {
                            return ventrix::FormatGeoJsonTrack(f, goldenProperties(f)); }},
    {"csv",     "\r\n", [](const FlightLog& f) { return ventrix::FormatCsvTrack(f); }},
};
// clang-format on

const char* const kLogs[] = {"one-point",         "no-altitude-above-zero", "equal-highest",
                             "sample-1435150608", "negative-and-rounding",  "odd-header"};

class FormatGoldenTest : public testing::TestWithParam<std::tuple<const char*, Format>> {};

TEST_P(FormatGoldenTest, DocumentMatchesGolden) {
    auto [name, format] = GetParam();
    std::string log = ReadFileBytes(GoldenPath(std::string(name) + ".log"));
    ASSERT_FALSE(log.empty()) << "missing " << GoldenPath(std::string(name) + ".log");
    FlightLog flight = DecodeFlightLog(log.data(), log.size());
    ASSERT_GE(flight.pointCount, 1);

    std::string document = format.write(flight);
    std::string golden = GoldenPath(std::string(name) + "." + format.extension);
    if (UpdatingGoldens()) WriteFileBytes(golden, document);
    EXPECT_EQ(document, ReadFileBytes(golden));

    // Every line ends alike, the last one too: no CR in an LF document.
    std::string lineEnd = format.lineEnd;
    for (std::size_t i = 0; i < document.size(); ++i) {
        if (document[i] == '\r' && lineEnd == "\n") ADD_FAILURE() << "CR at byte " << i;
        if (document[i] == '\n' && lineEnd == "\r\n") {
            EXPECT_TRUE(i > 0 && document[i - 1] == '\r') << "bare line feed at byte " << i;
        }
    }
    EXPECT_EQ(document.substr(document.size() - lineEnd.size()), lineEnd);
}

INSTANTIATE_TEST_SUITE_P(Goldens, FormatGoldenTest,
                         testing::Combine(testing::ValuesIn(kLogs), testing::ValuesIn(kFormats)),
                         [](const auto& row) {
                             std::string name = std::get<0>(row.param);
                             name += std::string("_") + std::get<1>(row.param).extension;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

FlightLog decoded(std::string log) { return DecodeFlightLog(log.data(), log.size()); }

// The start goes into metadata/time with seconds, as xsd:dateTime needs them.
TEST(FormatGpxTrack, StartWithSeconds) {
    std::string gpx = ventrix::FormatGpxTrack(decoded("<\n1435150608\n1,2,3\n>"));
    EXPECT_NE(gpx.find("<metadata><time>2008-06-15T14:35:00Z</time></metadata>\n"),
              std::string::npos);
}

// A header number that is no real date (day 0 here) gives no time at all.
TEST(FormatGpxTrack, NoMetadataWithoutRealStart) {
    std::string gpx = ventrix::FormatGpxTrack(decoded("<\n1435000608\n1,2,3\n>"));
    EXPECT_EQ(gpx.find("<metadata>"), std::string::npos);
    EXPECT_EQ(gpx.find("<time>"), std::string::npos);
}

struct NameCase {
    const char* name;
    std::string header;
    std::string trackName;
};

// clang-format off
const NameCase kNameCases[] = {
    {"Markup",            "a<b>&\"c",    "a&lt;b&gt;&amp;&quot;c"},
    {"Utf8Stays",         "Z\xc3\xbcrich", "Z\xc3\xbcrich"},
    {"Latin1ByteAsUtf8",  "Z\xfcrich",     "Z\xc3\xbcrich"},
    {"ControlReplaced",   "a\x01" "b",     "a\xef\xbf\xbd" "b"},
    {"CarriageReturnKept", "a\rb",         "a&#13;b"},
    {"TabKept",           "a\tb",          "a&#9;b"},
    {"NonCharacter",      "\xef\xbf\xbe",  "\xef\xbf\xbd"},
};
// clang-format on

class GpxTrackNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(GpxTrackNameTest, HeaderBecomesSafeXml) {
    std::string gpx = ventrix::FormatGpxTrack(decoded("<\n" + GetParam().header + "\n1,2,3\n>"));
    EXPECT_NE(gpx.find("<trk><name>" + GetParam().trackName + "</name>"), std::string::npos) << gpx;
}

INSTANTIATE_TEST_SUITE_P(Cases, GpxTrackNameTest, testing::ValuesIn(kNameCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A point line of "nan" or "inf" reads as a number JSON has none for.
TEST(FormatGeoJsonTrack, NonFiniteDegreesStayValidJson) {
    std::string json = ventrix::FormatGeoJsonTrack(decoded("<\n1435150608\nnan,inf,3\n>"), {});
    EXPECT_NE(json.find("[null,null,3]"), std::string::npos) << json;
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_EQ(json.find("inf"), std::string::npos);
}

TEST(FormatGeoJsonTrack, PropertiesInTheOrderGiven) {
    std::string json = ventrix::FormatGeoJsonTrack(decoded("<\n1435150608\n1,2,3\n>"),
                                                   {{"b", "1"}, {"a\"", "null"}});
    EXPECT_NE(json.find("\"properties\":{\"b\":1,\"a\\\"\":null}"), std::string::npos) << json;
}

}  // namespace
