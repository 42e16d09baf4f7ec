// JSON string literals of header bytes, whatever those bytes are.
#include <gtest/gtest.h>

#include <string>

#include "flightlog/TrackFormats.h"

using namespace ventrix;

namespace {

struct QuoteCase {
    const char* name;
    std::string bytes;
    std::string json;
};

// clang-format off
const QuoteCase kQuoteCases[] = {
    {"Empty",                 "",                     "\"\""},
    {"Plain",                 "1435150608",           "\"1435150608\""},
    {"QuoteAndBackslash",     "a\"b\\c",              "\"a\\\"b\\\\c\""},
    {"ShortEscapes",          "\b\f\n\r\t",           "\"\\b\\f\\n\\r\\t\""},
    {"OtherControls",         "\x01\x1f",             "\"\\u0001\\u001f\""},
    {"ZeroByte",              std::string("a\0b", 3), "\"a\\u0000b\""},
    {"DeleteIsLegal",         "\x7f",                 "\"\x7f\""},
    {"SlashStays",            "a/b",                  "\"a/b\""},
    {"Utf8TwoBytes",          "Z\xc3\xbcrich",        "\"Z\xc3\xbcrich\""},
    {"Utf8ThreeBytes",        "\xe2\x82\xac",         "\"\xe2\x82\xac\""},
    {"Utf8FourBytes",         "\xf0\x9f\xaa\x82",     "\"\xf0\x9f\xaa\x82\""},
    {"Latin1Byte",            "Z\xfcrich",            "\"Z\\u00fcrich\""},
    {"LoneContinuation",      "\x80",                 "\"\\u0080\""},
    {"CutShortSequence",      "\xe2\x82",             "\"\\u00e2\\u0082\""},
    {"OverlongSlash",         "\xc0\xaf",             "\"\\u00c0\\u00af\""},
    {"OverlongThreeBytes",    "\xe0\x80\xaf",         "\"\\u00e0\\u0080\\u00af\""},
    {"Surrogate",             "\xed\xa0\x80",         "\"\\u00ed\\u00a0\\u0080\""},
    {"BeyondU10FFFF",         "\xf4\x90\x80\x80",     "\"\\u00f4\\u0090\\u0080\\u0080\""},
    {"LeadThenAscii",         "\xc3" "A",             "\"\\u00c3A\""},
};
// clang-format on

class JsonQuotedTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(JsonQuotedTest, Literal) {
    EXPECT_EQ(ventrix::JsonQuoted(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonQuotedTest, testing::ValuesIn(kQuoteCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Every single byte gives a literal of printable ASCII or of itself as UTF-8:
// no raw control character and no stray byte above 0x7f reaches the text.
TEST(JsonQuoted, EveryByteGivesCleanText) {
    for (int value = 0; value < 256; ++value) {
        std::string json = ventrix::JsonQuoted(std::string(1, static_cast<char>(value)));
        ASSERT_GE(json.size(), 3u);
        EXPECT_EQ(json.front(), '"');
        EXPECT_EQ(json.back(), '"');
        for (char c : json.substr(1, json.size() - 2)) {
            auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte >= 0x20 && byte < 0x80) << "byte " << value << " gave " << json;
        }
    }
}

}  // namespace
