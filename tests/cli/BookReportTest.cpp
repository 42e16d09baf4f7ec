// "book report" through the real binary: where the page goes, what the tool
// says, and what is left when the page cannot be written.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

struct ReportCase {
    const char* name;
    std::vector<std::string> args;  // after "book report --book book.sqlite"
    int exitStatus;
    std::string page;  // the file the page should be in, empty for none
    std::string out;   // standard output, whole
    std::string err;   // a line standard error holds, empty for nothing at all
};

void PrintTo(const ReportCase& row, std::ostream* out) { *out << row.name; }

class BookReportTest : public ::testing::TestWithParam<ReportCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(work_.path() + "/capture.raw", FullLog()));
        const CliResult added = RunCli({"book", "add", "capture.raw", "--book", "book.sqlite"},
                                       config_.path(), work_.path());
        ASSERT_EQ(added.exitStatus, 0) << added.err;
    }

    TempDir config_;
    TempDir work_;
};

TEST_P(BookReportTest, WritesThePageOrSaysWhy) {
    const ReportCase& row = GetParam();
    std::vector<std::string> args = {"book", "report", "--book", "book.sqlite"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const CliResult result = RunCli(args, config_.path(), work_.path());

    EXPECT_EQ(result.exitStatus, row.exitStatus) << result.err;
    EXPECT_EQ(result.out, row.out);
    if (row.err.empty()) {
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_NE(result.err.find(row.err + "\n"), std::string::npos) << result.err;
    }
    std::set<std::string> expected = {"book.sqlite", "capture.raw"};
    if (!row.page.empty()) {
        const std::string page = ReadFileBytes(work_.path() + "/" + row.page);
        EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
        EXPECT_NE(page.find("<h2>Unnamed site 1, 2008-06-15 14:35</h2><span class=\"when\">15 Jun "
                            "2008, 14:35 UTC"),
                  std::string::npos);
        EXPECT_EQ(page.find("Flight 2"), std::string::npos);
        expected.insert(row.page);
    }
    // Nothing else is left in the folder: no temporary, no page by another name.
    std::set<std::string> left = FolderEntries(work_.path());
    left.erase("book.sqlite-wal"), left.erase("book.sqlite-shm");
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BookReportTest,
    testing::Values(
        ReportCase{
            "DefaultName", {}, 0, "flightbook.html", "wrote flightbook.html (1 flight)\n", ""},
        ReportCase{"Output",
                   {"--output", "season.html"},
                   0,
                   "season.html",
                   "wrote season.html (1 flight)\n",
                   ""},
        ReportCase{"MissingFolder",
                   {"--output", "no/such/season.html"},
                   1,
                   "",
                   "",
                   "ventrix-cli: could not write no/such/season.html: No such file or directory"},
        ReportCase{
            "Operand", {"1"}, 2, "", "", "ventrix-cli book report: report takes no argument"},
        ReportCase{"OutputWithoutValue",
                   {"--output"},
                   2,
                   "",
                   "",
                   "ventrix-cli book report: --output needs a value"},
        ReportCase{"FormatIsExportsOnly",
                   {"--format", "kml"},
                   2,
                   "",
                   "",
                   "ventrix-cli book report: unknown option --format"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
