// What the pages' and the report's markup makes of any text: a table of
// bytes in, the markup out, in an element and in a quoted attribute.
#include <gtest/gtest.h>

#include <string>

#include "flightbook/Html.h"

namespace {

using ventrix::Html;

struct EscapeCase {
    const char* name;
    std::string text;
    const char* shown;  // the markup that shows text
};

class HtmlEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscapeTest, InAnElementAndInAnAttribute) {
    const EscapeCase& row = GetParam();
    const std::string shown = row.shown;
    EXPECT_EQ(("<td>" + Html::Escape(row.text) + "</td>").Bytes(), "<td>" + shown + "</td>");
    EXPECT_EQ(("<input value=\"" + Html::Escape(row.text) + "\">").Bytes(),
              "<input value=\"" + shown + "\">");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, HtmlEscapeTest,
    testing::Values(
        EscapeCase{"Plain", "Forclaz 1400", "Forclaz 1400"},
        EscapeCase{"Empty", "", ""},
        EscapeCase{"AnElement", "<b id=\"s\">S</b>", "&lt;b id=&quot;s&quot;&gt;S&lt;/b&gt;"},
        EscapeCase{"AScript", "</td><script>alert(1)</script>",
                   "&lt;/td&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        EscapeCase{"AmpersandFirstOfAReference", "&amp; &lt;", "&amp;amp; &amp;lt;"},
        EscapeCase{"DoubleQuoteEndsAnAttribute", "x\" onload=\"y", "x&quot; onload=&quot;y"},
        EscapeCase{"SingleQuoteEndsAnAttribute", "x' onload='y", "x&#39; onload=&#39;y"},
        EscapeCase{"ControlCharacters", std::string("a\tb\r\nc\0d\x7f", 9),
                   "a\\x09b\\x0D\\x0Ac\\x00d\\x7F"},
        EscapeCase{"NotUtf8", "\xff\xfe", "\\xFF\\xFE"},
        EscapeCase{"CutUtf8", "caf\xc3", "caf\\xC3"},
        EscapeCase{"OverlongSlash", "\xc0\xaf", "\\xC0\\xAF"},
        EscapeCase{"C1Control", "\xc2\x85", "\\xC2\\x85"},
        EscapeCase{"RightToLeftOverride", "\xe2\x80\xaegpj.exe", "\\xE2\\x80\\xAEgpj.exe"},
        EscapeCase{"ZeroWidthSpace", "a\xe2\x80\x8b" "b", "a\\xE2\\x80\\x8Bb"},
        EscapeCase{"PrintableUtf8", "Br\xc3\xa4uneck S\xc3\xbc" "d \xe2\x82\xac \xf0\x9f\xaa\x82",
                   "Br\xc3\xa4uneck S\xc3\xbc" "d \xe2\x82\xac \xf0\x9f\xaa\x82"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
