// Paths as the programs print and split them, in both styles on every system:
// Windows' drive letters, "\" and "/" alike, UNC and device paths.
#include <gtest/gtest.h>

#include <string>

#include "flightlog/PathText.h"

using namespace ventrix;

namespace {

using ventrix::PathStyle;

struct PathCase {
    const char* name;
    PathStyle style;
    const char* path;
    const char* text;    // as printed
    const char* folder;  // of the file it names
    const char* file;
};

class PathTextTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathTextTest, PrintsAndSplitsAsTheSystemReadsIt) {
    const PathCase& c = GetParam();
    EXPECT_EQ(ventrix::PathText(c.path, c.style), c.text);
    const ventrix::PathParts parts = ventrix::SplitPath(c.path, c.style);
    EXPECT_EQ(parts.folder, c.folder);
    EXPECT_EQ(parts.name, c.file);
}

constexpr PathStyle W = PathStyle::Windows;
constexpr PathStyle P = PathStyle::Posix;

// clang-format off
const PathCase kPathCases[] = {
    {"WindowsName",            W, "x.raw",                    "x.raw",                   "",                  "x.raw"},
    {"WindowsBackslashes",     W, "C:\\logs\\x.raw",          "C:\\logs\\x.raw",         "C:\\logs",          "x.raw"},
    {"WindowsSlashes",         W, "C:/logs/x.raw",            "C:\\logs\\x.raw",         "C:/logs",           "x.raw"},
    {"WindowsMixedAndDoubled", W, "C:\\\\logs//sub\\/x.raw",  "C:\\logs\\sub\\x.raw",    "C:\\\\logs//sub",   "x.raw"},
    {"WindowsDriveRoot",       W, "C:\\x.raw",                "C:\\x.raw",               "C:\\",              "x.raw"},
    {"WindowsDriveRootSlash",  W, "D:/x.raw",                 "D:\\x.raw",               "D:/",               "x.raw"},
    {"WindowsDrivesOwnFolder", W, "C:x.raw",                  "C:x.raw",                 "C:",                "x.raw"},
    {"WindowsRelative",        W, "missing\\x.raw",           "missing\\x.raw",          "missing",           "x.raw"},
    {"WindowsDotRelative",     W, ".\\1435150608.kml",        ".\\1435150608.kml",       ".",                 "1435150608.kml"},
    {"WindowsRootOfDrive",     W, "\\x.raw",                  "\\x.raw",                 "\\",                "x.raw"},
    {"WindowsUnc",             W, "\\\\server\\share\\x.raw", "\\\\server\\share\\x.raw", "\\\\server\\share", "x.raw"},
    {"WindowsUncSlashes",      W, "//server/share/x.raw",     "\\\\server\\share\\x.raw", "//server/share",   "x.raw"},
    {"WindowsDevice",          W, "\\\\.\\COM20",             "\\\\.\\COM20",            "\\\\.",             "COM20"},
    {"WindowsTrailing",        W, "C:\\logs\\",               "C:\\logs\\",              "C:\\logs",          ""},
    {"PosixName",              P, "x.raw",                    "x.raw",                   "",                  "x.raw"},
    {"PosixFolder",            P, "/tmp/logs/x.raw",          "/tmp/logs/x.raw",         "/tmp/logs",         "x.raw"},
    {"PosixRoot",              P, "/x.raw",                   "/x.raw",                  "/",                 "x.raw"},
    {"PosixDoubled",           P, "logs//x.raw",              "logs//x.raw",             "logs",              "x.raw"},
    {"PosixBackslashIsAName",  P, "missing\\x.raw",           "missing\\x.raw",          "",                  "missing\\x.raw"},
    {"PosixColonIsAName",      P, "C:x.raw",                  "C:x.raw",                 "",                  "C:x.raw"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Paths, PathTextTest, testing::ValuesIn(kPathCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct JoinCase {
    const char* name;
    PathStyle style;
    const char* folder;
    const char* file;
    const char* joined;
};

class JoinPathTest : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinPathTest, PutsOneSeparatorBetween) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(ventrix::JoinPath(c.folder, c.file, c.style), c.joined);
}

// clang-format off
const JoinCase kJoinCases[] = {
    {"NoFolder",             W, "",                              "1435150608.kml", "1435150608.kml"},
    {"WindowsFolder",        W, "C:\\users\\Public",             "1435150608.kml", "C:\\users\\Public\\1435150608.kml"},
    {"WindowsEndsInOne",     W, "C:\\users\\Public\\",           "1435150608.kml", "C:\\users\\Public\\1435150608.kml"},
    {"WindowsSlashes",       W, "C:/users/root/Documents/flights", "a.gpx",        "C:\\users\\root\\Documents\\flights\\a.gpx"},
    {"WindowsBareDrive",     W, "C:",                            "1435150608.kml", "C:1435150608.kml"},
    {"WindowsDriveRoot",     W, "C:\\",                          "1435150608.kml", "C:\\1435150608.kml"},
    {"WindowsUnc",           W, "\\\\server\\share",             "a.kml",          "\\\\server\\share\\a.kml"},
    {"PosixFolder",          P, "/tmp/out",                      "a.kml",          "/tmp/out/a.kml"},
    {"PosixEndsInOne",       P, "/tmp/out/",                     "a.kml",          "/tmp/out/a.kml"},
    {"PosixBackslashFolder", P, "out\\",                         "a.kml",          "out\\/a.kml"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Paths, JoinPathTest, testing::ValuesIn(kJoinCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct StoredNameCase {
    const char* name;
    PathStyle style;
    const char* given;
    const char* stored;
};

class StoredNameTest : public testing::TestWithParam<StoredNameCase> {};

TEST_P(StoredNameTest, IsTheNameOnDisk) {
    EXPECT_EQ(ventrix::StoredName(GetParam().given, GetParam().style), GetParam().stored);
}

const StoredNameCase kStoredNames[] = {
    {"WindowsTrailingDot", W, "1435150608.kml.", "1435150608.kml"},
    {"WindowsTrailingDotsAndSpaces", W, "1435150608.kml. .", "1435150608.kml"},
    {"WindowsPlain", W, "1435150608.kml", "1435150608.kml"},
    {"WindowsDotDot", W, "..", ".."},
    {"PosixTrailingDot", P, "1435150608.kml.", "1435150608.kml."},
};

INSTANTIATE_TEST_SUITE_P(Names, StoredNameTest, testing::ValuesIn(kStoredNames),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
