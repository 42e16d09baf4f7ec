// The backups' names: which number the next backup of a file takes among the
// files already in its folder, so that no backup ever replaces another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flightlog/WholeFileNames.h"

using namespace ventrix;

namespace {

struct NextBackupCase {
    const char* name;
    std::vector<std::string> files;
    const char* next;
};

class NextBackupTest : public testing::TestWithParam<NextBackupCase> {};

TEST_P(NextBackupTest, TakesTheNumberAfterTheHighest) {
    const NextBackupCase& c = GetParam();
    EXPECT_EQ(BackupName("1435150608.kml", NextBackupNumber("1435150608.kml", c.files)), c.next);
}

// clang-format off
const NextBackupCase kNextBackupCases[] = {
    {"NoBackupYet",           {"1435150608.kml"},                                    "1435150608.kml~"},
    {"EmptyFolder",           {},                                                    "1435150608.kml~"},
    {"SecondAfterTheFirst",   {"1435150608.kml", "1435150608.kml~"},                 "1435150608.kml.~2~"},
    {"ThirdAfterTheSecond",   {"1435150608.kml~", "1435150608.kml.~2~"},             "1435150608.kml.~3~"},
    {"AfterTheHighestNotTheCount", {"1435150608.kml~", "1435150608.kml.~9~"},        "1435150608.kml.~10~"},
    {"NumbersAsNumbers",      {"1435150608.kml.~10~", "1435150608.kml.~9~"},         "1435150608.kml.~11~"},
    {"NumberedWithoutTheFirst", {"1435150608.kml.~4~"},                              "1435150608.kml.~5~"},
    {"OtherFilesBackups",     {"1435150608.raw~", "143515060.kml.~7~", "x1435150608.kml~"},
                                                                                     "1435150608.kml~"},
    {"NotNumbers",            {"1435150608.kml.~x~", "1435150608.kml.~~", "1435150608.kml.~2",
                               "1435150608.kml.~-3~", "1435150608.kml.~+3~", "1435150608.kml.~02~",
                               "1435150608.kml.~1~", "1435150608.kml.~2~~"},  "1435150608.kml~"},
    {"TooLargeANumber",       {"1435150608.kml~", "1435150608.kml.~99999999999999999999~"},
                                                                                     "1435150608.kml.~2~"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Folders, NextBackupTest, testing::ValuesIn(kNextBackupCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
