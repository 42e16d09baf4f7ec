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

using namespace ventrix;

namespace {

// The properties the golden GeoJSON track carries: what a caller would pass.
std::vector<ventrix::JsonMember> goldenProperties(const FlightLog& flight) {
    return {{"header", ventrix::JsonQuoted(flight.headerText)},
            {"points", std::to_string(flight.pointCount)}};
}

// Each written by the writer the format table names, as an export writes it.
struct Format {
    const char* extension;
    const char* lineEnd;
};

const Format kFormats[] = {{"gpx", "\n"}, {"geojson", "\n"}, {"csv", "\r\n"}};

const char* const kLogs[] = {"one-point",         "no-altitude-above-zero", "equal-highest",
                             "sample-1435150608", "negative-and-rounding",  "odd-header",
                             "not-positions"};

class FormatGoldenTest : public testing::TestWithParam<std::tuple<const char*, Format>> {};

TEST_P(FormatGoldenTest, DocumentMatchesGolden) {
    auto [name, format] = GetParam();
    std::string log = ReadFileBytes(GoldenPath(std::string(name) + ".log"));
    ASSERT_FALSE(log.empty()) << "missing " << GoldenPath(std::string(name) + ".log");
    FlightLog flight = DecodeFlightLog(log);
    ASSERT_GE(flight.pointCount, 1);

    const ventrix::TrackFormat* table = ventrix::FindTrackFormat(format.extension);
    ASSERT_NE(table, nullptr);
    std::string document = table->write(flight, goldenProperties(flight));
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

FlightLog decoded(std::string log) { return DecodeFlightLog(log); }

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

// A point line of "nan" or "inf" is no position: a track of none has no
// geometry, rather than coordinates of null that readers refuse.
TEST(FormatGeoJsonTrack, NonFiniteDegreesStayValidJson) {
    std::string json = ventrix::FormatGeoJsonTrack(decoded("<\n1435150608\nnan,inf,3\n>"), {});
    EXPECT_EQ(json,
              "{\"type\":\"FeatureCollection\",\"features\":[\n"
              "{\"type\":\"Feature\",\"properties\":{},\"geometry\":null},\n"
              "{\"type\":\"Feature\",\"properties\":{\"name\":\"Launch\"},\"geometry\":null},\n"
              "{\"type\":\"Feature\",\"properties\":{\"name\":\"Land\"},\"geometry\":null},\n"
              "{\"type\":\"Feature\",\"properties\":{\"name\":\"High-point\"},\"geometry\":null}\n"
              "]}\n");
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_EQ(json.find("inf"), std::string::npos);
}

// No position at all: an empty track segment and a header row alone.
TEST(FormatGpxTrack, NoPositionEmptySegment) {
    std::string gpx = ventrix::FormatGpxTrack(decoded("<\n1435150608\nhello\n1,95,3\n>"));
    EXPECT_NE(gpx.find("<trkseg>\n</trkseg>"), std::string::npos) << gpx;
    EXPECT_EQ(ventrix::FormatCsvTrack(decoded("<\n1435150608\nhello\n1,95,3\n>")),
              "point,longitude,latitude,altitude_m\r\n");
}

struct TableCase {
    const char* name;
    const char* extension;
    const char* documentStart;
};

// clang-format off
const TableCase kTableCases[] = {
    {"kml",     ".kml",     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document>\r\n"},
    {"gpx",     ".gpx",     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\""},
    {"geojson", ".geojson", "{\"type\":\"FeatureCollection\",\"features\":[\n"
                            "{\"type\":\"Feature\",\"properties\":{\"b\":1}"},
    {"csv",     ".csv",     "point,longitude,latitude,altitude_m\r\n1,1.000000,2.000000,3\r\n"},
};
// clang-format on

class TrackFormatTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(TrackFormatTableTest, NameGivesExtensionAndWriter) {
    const ventrix::TrackFormat* format = ventrix::FindTrackFormat(GetParam().name);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->name, GetParam().name);
    EXPECT_EQ(format->extension, GetParam().extension);
    const std::string document = format->write(decoded("<\n1435150608\n1,2,3\n>"), {{"b", "1"}});
    EXPECT_TRUE(document.starts_with(GetParam().documentStart)) << document;
}

INSTANTIATE_TEST_SUITE_P(Formats, TrackFormatTableTest, testing::ValuesIn(kTableCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A name that is no format finds none, rather than a document of another.
TEST(TrackFormatTable, UnknownNameIsNoFormat) {
    for (const char* name : {"", "KML", "json", "kml ", "txt"})
        EXPECT_EQ(ventrix::FindTrackFormat(name), nullptr) << name;
}

TEST(FormatGeoJsonTrack, PropertiesInTheOrderGiven) {
    std::string json = ventrix::FormatGeoJsonTrack(decoded("<\n1435150608\n1,2,3\n>"),
                                                   {{"b", "1"}, {"a\"", "null"}});
    EXPECT_NE(json.find("\"properties\":{\"b\":1,\"a\\\"\":null}"), std::string::npos) << json;
}

}  // namespace
