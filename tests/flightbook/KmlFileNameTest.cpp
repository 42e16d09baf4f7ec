// The names book export gives and the header a KML file gives back: a
// flight's start leads the name, or "undated_" where the header's fields are
// no real date and time, and either comes off again when the file is added.
#include <gtest/gtest.h>

#include <string>

#include "flightbook/KmlFileName.h"

using namespace ventrix;

namespace {

struct NameCase {  // start as LogDateTime lays it out: minute, hour, year, month, day
    const char* name;
    LogDateTime start;
    const char* prefix;
    const char* fileName;
    const char* header;
};

class KmlFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KmlFileNameTest, PrefixComesOffAgain) {
    const NameCase& c = GetParam();
    EXPECT_EQ(ExportNamePrefix(c.start), c.prefix);
    EXPECT_EQ(HeaderOfKmlFile(c.fileName, c.start), c.header);
}

// clang-format off
const NameCase kNameCases[] = {
    {"Dated",          {35, 14, 2008, 6, 15}, "2008-06-15_1435_", "2008-06-15_1435_1435150608.kml", "1435150608"},
    {"DatedWithId",    {35, 14, 2008, 6, 15}, "2008-06-15_1435_", "2008-06-15_1435_1435150608_7.kml", "1435150608"},
    {"MonthZero",      {0, 0, 2014, 0, 0},    "undated_",         "undated_14_35 Brauneck.kml",     "14_35 Brauneck"},
    {"HourPastTheDay", {0, 25, 2008, 6, 15},  "undated_",         "undated_x.kml",                  "x"},
    {"OtherName",      {0, 0, 2014, 0, 0},    "undated_",         "2014-00-00_0000_x.kml",          "2014-00-00_0000_x"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Names, KmlFileNameTest, testing::ValuesIn(kNameCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
