// Names from the line as the tool prints them: printable UTF-8 as it is,
// everything that could steer a terminal escaped.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flightlog/Utf8.h"

using namespace ventrix;

namespace {

using ventrix::EscapedText;

struct EscapeCase {
    const char* name;
    std::string text;
    std::string printed;
};

void PrintTo(const EscapeCase& row, std::ostream* out) { *out << row.name; }

class EscapedTextTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapedTextTest, PrintsOnlyWhatIsPrintable) {
    EXPECT_EQ(EscapedText(GetParam().text), GetParam().printed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, EscapedTextTest, testing::ValuesIn(std::vector<EscapeCase>{
    {"Plain",           "1435150608",           "1435150608"},
    {"LineBreaks",      "a\r\n\tb",             "a\\r\\n\\tb"},
    {"QuoteBackslash",  "a\"b\\c",              "a\\\"b\\\\c"},
    {"Escape",          "\x1b[2J",              "\\x1B[2J"},
    {"Del",             "a\x7f",                "a\\x7F"},
    {"C1Csi",           "a\xc2\x9b" "2J",       "a\\xC2\\x9B2J"},
    {"Utf8Kept",        "vol \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\xaa\x82", "vol \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\xaa\x82"},
    {"NoBreakSpaceKept","a\xc2\xa0" "b",        "a\xc2\xa0" "b"},
    {"Latin1Byte",      "\xe9t\xe9",            "\\xE9t\\xE9"},
    {"LoneContinuation","\x80",                 "\\x80"},
    {"Overlong",        "\xc0\xaf",             "\\xC0\\xAF"},
    {"Surrogate",       "\xed\xa0\x80",         "\\xED\\xA0\\x80"},
    {"BeyondUnicode",   "\xf4\x90\x80\x80",     "\\xF4\\x90\\x80\\x80"},
    {"CutSequence",     "a\xe2\x82",            "a\\xE2\\x82"},
    {"RightToLeftOverride", "a\xe2\x80\xae" "b", "a\\xE2\\x80\\xAE" "b"},
    {"LeftToRightEmbedding", "\xe2\x80\xaa",     "\\xE2\\x80\\xAA"},
    {"FirstStrongIsolate", "\xe2\x81\xa8",       "\\xE2\\x81\\xA8"},
    {"PopIsolate",      "\xe2\x81\xa9",         "\\xE2\\x81\\xA9"},
    {"ZeroWidthSpace",  "a\xe2\x80\x8b" "b",     "a\\xE2\\x80\\x8B" "b"},
    {"ByteOrderMark",   "\xef\xbb\xbf" "1435",   "\\xEF\\xBB\\xBF" "1435"},
    {"SoftHyphen",      "a\xc2\xad" "b",         "a\\xC2\\xAD" "b"},
    {"TagCharacter",    "\xf3\xa0\x80\x81",     "\\xF3\\xA0\\x80\\x81"},
    {"JustPastTheFormatRangesKept", "\xe2\x80\xaf\xe2\x81\xb0", "\xe2\x80\xaf\xe2\x81\xb0"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
