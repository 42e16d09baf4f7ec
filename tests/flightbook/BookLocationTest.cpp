// Where the book lives for each set of variables: never in the current folder
// by chance, and a relative XDG_DATA_HOME ignored as the XDG rules say.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flightbook/BookLocation.h"

using namespace ventrix;

namespace {

struct LocationCase {
    const char* name;
    std::string bookOption;
    ventrix::BookEnvironment environment;
    std::optional<std::string> path;
};

void PrintTo(const LocationCase& row, std::ostream* out) { *out << row.name; }

class BookLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(BookLocationTest, IsWhereTheVariablesSay) {
    EXPECT_EQ(ventrix::ChooseBookPath(GetParam().bookOption, GetParam().environment),
              GetParam().path);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Variables, BookLocationTest, ::testing::ValuesIn(std::vector<LocationCase>{
    {"OptionFirst", "my.sqlite", {"/b.sqlite", "/data", "/home/p", ""}, "my.sqlite"},
    {"VentrixBookNext", "", {"/b.sqlite", "/data", "/home/p", ""}, "/b.sqlite"},
    {"DataHome", "", {"", "/data", "/home/p", ""}, "/data/ventrix/flightbook.sqlite"},
    {"NoDataHome", "", {"", "", "/home/p", ""}, "/home/p/.local/share/ventrix/flightbook.sqlite"},
    {"RelativeDataHomeIsIgnored", "", {"", "data", "/home/p", ""},
     "/home/p/.local/share/ventrix/flightbook.sqlite"},
    {"LocalAppDataWithoutHome", "", {"", "", "", "C:\\Users\\p\\AppData\\Local"},
     "C:\\Users\\p\\AppData\\Local\\Ventrix\\flightbook.sqlite"},
    {"NoHomeIsNoPlace", "", {"", "", "", ""}, std::nullopt},
    {"OnlyARelativeDataHomeIsNoPlace", "", {"", "data", "", ""}, std::nullopt},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
