// A book made by release 1.0.0.1, opened by two ventrix-cli processes at once:
// both succeed and the book is brought up to date once, every flight kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

const std::string kReleaseBook =
    std::string(VENTRIX_GOLDEN_DIR) + "/../../flightbook/fixtures/release-1.0.0.1.sqlite";

TEST(BookMigration, TwoProcessesOpeningAnOldBookAtOnce) {
    TempDir work;
    const std::string book = work.path() + "/flightbook.sqlite";
    std::filesystem::copy_file(kReleaseBook, book);
    const std::vector<std::string> list{"book", "list", "--json", "--book", book};
    CliProcess one(list, work.path(), work.path());
    CliProcess two(list, work.path(), work.path());
    const CliResult a = one.finish(60s);
    const CliResult b = two.finish(60s);
    EXPECT_EQ(a.exitStatus, 0) << a.err;
    EXPECT_EQ(b.exitStatus, 0) << b.err;
    const CliResult listed =
        RunCli({"book", "list", "--json", "--book", book}, work.path(), work.path());
    std::size_t flights = 0;
    for (std::size_t at = 0; (at = listed.out.find("{\"id\":", at)) != std::string::npos; ++at) {
        ++flights;
    }
    EXPECT_EQ(flights, 9u) << listed.out;
    EXPECT_NE(listed.out.find("{\"id\":9,\"header\":\"1205100623\""), std::string::npos);
    EXPECT_NE(listed.out.find("\"positions_left_out\":125,"), std::string::npos);
}

}  // namespace
