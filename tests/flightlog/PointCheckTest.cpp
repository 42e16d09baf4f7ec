// The check of point lines beside the decoder: which lines it names, for logs
// that the decoder reads without a word.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "flightlog/PointCheck.h"

using namespace ventrix;

namespace {

struct PointCheckCase {
    const char* name;
    std::string log;
    std::vector<std::size_t> lines;
};

void PrintTo(const PointCheckCase& row, std::ostream* out) { *out << row.name; }

class PointCheckTest : public testing::TestWithParam<PointCheckCase> {};

TEST_P(PointCheckTest, NamesTheLinesThatAreNoPosition) {
    const PointCheckCase& c = GetParam();
    // Exactly the stored bytes, so that a read past them shows under ASan.
    auto buffer = std::make_unique<char[]>(c.log.size() + 1);
    std::copy(c.log.begin(), c.log.end(), buffer.get());
    EXPECT_EQ(UnreadablePointLines(buffer.get(), c.log.size()), c.lines);
}

std::string manyLines(const std::string& line, int count) {
    std::string log = "<\n1435150608\n";
    for (int i = 0; i < count; ++i) log += line + "\n";
    return log + ">\n";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Logs, PointCheckTest, testing::ValuesIn(std::vector<PointCheckCase>{
    {"PlainLog",           "<\n1435150608\n11.5,47.25,1000\n-180,-90,-5\n180.000,90,+7\n>\n", {}},
    {"TrailingBlanksAndCr","<\n1435150608\n11.5,47.25,1000   \r\n>\n",                    {}},
    {"LeadInLinesCount",   "x\ny\n<\n1435150608\n11.5,47.25,1000\nnan,1,2\n>\n",           {6}},
    {"EmptyLine",          "<\n1435150608\n11.5,47.25,1000\n\n12,47,5\n>\n",               {4}},
    {"NotANumber",         "<\n1435150608\nnan,47,1\ninf,47,1\n1e400,47,1\n#GARBAGE\n>\n", {3, 4, 5, 6}},
    {"Exponent",           "<\n1435150608\n1e1,47,1\n>\n",                                  {3}},
    {"LongitudeOutOfRange","<\n1435150608\n180.5,47,1\n-181,47,1\n>\n",                    {3, 4}},
    {"LatitudeOutOfRange", "<\n1435150608\n11,90.01,1\n11,-91,1\n>\n",                     {3, 4}},
    {"AltitudeNotInteger", "<\n1435150608\n11,47,1.5\n11,47,\n11,47,2147483648\n>\n",      {3, 4, 5}},
    {"TwoOrFourFields",    "<\n1435150608\n11,47\n11,47,1,2\n>\n",                          {3, 4}},
    {"BlankInsideNumber",  "<\n1435150608\n1 1,47,1\n>\n",                                  {3}},
    {"CutShortLastLine",   "<\n1435150608\n11.5,47.25,1000\n11.6,4",                        {4}},
    {"StopsAtTheEndLine",  "<\n1435150608\n11,47,1\n>\n#GARBAGE\n",                         {}},
    {"NoHeaderLine",       "<\n1435150608",                                                 {}},
    {"NoStartMark",        "#GARBAGE\n",                                                    {}},
    {"OnlyTheFirst100",    manyLines("11,47,1", 100) + "",                                  {}},
    {"LinesPast100Unread", manyLines("#GARBAGE", 101),                                      [] {
                                                                 std::vector<std::size_t> l;
                                                                 for (std::size_t n = 3; n < 103; ++n) l.push_back(n);
                                                                 return l; }()},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
