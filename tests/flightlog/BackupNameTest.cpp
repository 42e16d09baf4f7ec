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
#ifdef _WIN32
// Windows: the ending stays last, so that Explorer opens a backup as the file.
const NextBackupCase kNextBackupCases[] = {
    {"NoBackupYet",           {"1435150608.kml"},                                    "1435150608~.kml"},
    {"EmptyFolder",           {},                                                    "1435150608~.kml"},
    {"SecondAfterTheFirst",   {"1435150608.kml", "1435150608~.kml"},                 "1435150608~2.kml"},
    {"ThirdAfterTheSecond",   {"1435150608~.kml", "1435150608~2.kml"},               "1435150608~3.kml"},
    {"AfterTheHighestNotTheCount", {"1435150608~.kml", "1435150608~9.kml"},          "1435150608~10.kml"},
    {"NumbersAsNumbers",      {"1435150608~10.kml", "1435150608~9.kml"},             "1435150608~11.kml"},
    {"NumberedWithoutTheFirst", {"1435150608~4.kml"},                                "1435150608~5.kml"},
    {"GnuNamesAreNoBackups",  {"1435150608.kml~", "1435150608.kml.~2~"},             "1435150608~.kml"},
    {"OtherFilesBackups",     {"1435150608~.raw", "143515060~7.kml", "x1435150608~.kml",
                               "1435150608~.kml.tmp"},                               "1435150608~.kml"},
    {"NotNumbers",            {"1435150608~x.kml", "1435150608~~.kml", "1435150608~2kml",
                               "1435150608~-3.kml", "1435150608~+3.kml", "1435150608~02.kml",
                               "1435150608~1.kml", "1435150608~2~.kml"},             "1435150608~.kml"},
    {"TooLargeANumber",       {"1435150608~.kml", "1435150608~99999999999999999999.kml"},
                                                                                     "1435150608~2.kml"},
};
#else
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
#endif
// clang-format on

INSTANTIATE_TEST_SUITE_P(Folders, NextBackupTest, testing::ValuesIn(kNextBackupCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace

// Names of every shape: with an ending, without one, hidden.
TEST(BackupNameTest, KeepsWhatOpensTheFile) {
    struct Case {
        const char* name;
        int number;
        const char* backup;
    };
    // clang-format off
#ifdef _WIN32
    const Case cases[] = {
        {"1435150608.kml", 1, "1435150608~.kml"}, {"1435150608.kml", 2, "1435150608~2.kml"},
        {"capture.raw",    3, "capture~3.raw"},   {"capture",        1, "capture~"},
        {"capture",        2, "capture~2"},       {".kml",           1, ".kml~"},
        {"a.b.kml",        2, "a.b~2.kml"},
    };
#else
    const Case cases[] = {
        {"1435150608.kml", 1, "1435150608.kml~"}, {"1435150608.kml", 2, "1435150608.kml.~2~"},
        {"capture.raw",    3, "capture.raw.~3~"}, {"capture",        1, "capture~"},
        {"capture",        2, "capture.~2~"},     {".kml",           1, ".kml~"},
        {"a.b.kml",        2, "a.b.kml.~2~"},
    };
#endif
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(BackupName(c.name, c.number), c.backup) << c.name << " " << c.number;
        EXPECT_EQ(BackupNumber(c.backup, c.name), c.number) << c.backup;
    }
}
