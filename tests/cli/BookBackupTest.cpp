// "book backup" and "book restore" through the real ventrix-cli: a copy made
// while another process adds is sound and holds every flight committed before
// it began; a file that is no sound book is refused and the book left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "tests/cli/CliRun.h"
#include "tests/support/SqliteProbe.h"

using namespace ventrix;

namespace {

// What SQLite's integrity check of the book at path answers: "ok" when sound.
SqliteValue integrityCheck(const std::string& path) {
    return SqliteProbe(path).Value("PRAGMA integrity_check");
}

class BookBackupTest : public ::testing::Test {
  protected:
    std::vector<std::string> bookArgs(std::vector<std::string> args) {
        args.insert(args.begin(), "book");
        args.push_back("--book=" + bookPath_);
        return args;
    }

    CliResult book(std::vector<std::string> args) {
        return RunCli(bookArgs(std::move(args)), work_.path(), work_.path(), 60s);
    }

    // Flights of their own, one a minute from 00:00 on 1 July 2009.
    std::vector<std::string> captures(int count) {
        std::vector<std::string> files;
        for (int n = 0; n < count; ++n) {
            const std::string name = work_.path() + "/c" + std::to_string(n) + ".raw";
            char header[16];
            std::snprintf(header, sizeof header, "%02d%02d%02d0709", n / 60 % 24, n % 60,
                          1 + n / (24 * 60));
            WriteFileBytes(name,
                           "<\n" + std::string(header) + "\n8.5,46.9,1500\n8.6,46.9,1400\n>\n");
            files.push_back(name);
        }
        return files;
    }

    std::int64_t flights(const std::string& path) {
        return SqliteProbe(path).Integer("SELECT COUNT(*) FROM flight");
    }

    TempDir work_;
    std::string bookPath_ = work_.path() + "/flightbook.sqlite";
};

TEST_F(BookBackupTest, CopyWhileAnotherAddsHoldsEveryCommittedFlight) {
    ASSERT_EQ(book({"add", captures(1)[0]}).exitStatus, 0);
    std::vector<std::string> add{"add"};
    // Thousands, so that the adder outlives the copy however loaded the machine.
    for (const std::string& file : captures(3000)) add.push_back(file);
    CliProcess adding(bookArgs(add), work_.path(), work_.path());
    std::int64_t before = 0;
    for (int i = 0; i < 500 && before < 20; ++i) {
        std::this_thread::sleep_for(10ms);
        before = flights(bookPath_);
    }
    const std::string copy = work_.path() + "/copy.sqlite";
    const CliResult backup = book({"backup", copy});
    EXPECT_EQ(backup.exitStatus, 0) << backup.err;
    // Still adding once the copy is done: the copy was made while it wrote.
    EXPECT_TRUE(adding.running()) << "the adder ended before the copy was made";
    EXPECT_EQ(adding.finish(120s).exitStatus, 0);
    EXPECT_EQ(integrityCheck(copy), "ok");
    EXPECT_GE(flights(copy), before);
    EXPECT_EQ(backup.out, "wrote " + copy + " (" + std::to_string(flights(copy)) + " flights)\n");
    for (const std::string& entry : FolderEntries(work_.path())) {
        EXPECT_EQ(entry.find("partial"), std::string::npos) << entry;
    }
}

TEST_F(BookBackupTest, RestoreKeepsTheBookItReplaces) {
    ASSERT_EQ(book({"add", captures(3)[0], captures(3)[1]}).exitStatus, 0);
    const std::string copy = work_.path() + "/copy.sqlite";
    ASSERT_EQ(book({"backup", copy}).exitStatus, 0);
    ASSERT_EQ(book({"add", captures(3)[2]}).exitStatus, 0);
    const CliResult restored = book({"restore", copy});
    EXPECT_EQ(restored.exitStatus, 0) << restored.err;
    EXPECT_EQ(restored.out, "restored the book from " + copy +
                                " (2 flights); the book it replaced is kept as " + bookPath_ +
                                "~\n");
    EXPECT_EQ(flights(bookPath_), 2);
    EXPECT_EQ(flights(bookPath_ + "~"), 3);
    EXPECT_EQ(integrityCheck(bookPath_ + "~"), "ok");
}

TEST_F(BookBackupTest, RestoreRefusesWhatIsNoSoundBook) {
    ASSERT_EQ(book({"add", captures(1)[0]}).exitStatus, 0);
    const std::string copy = work_.path() + "/copy.sqlite";
    ASSERT_EQ(book({"backup", copy}).exitStatus, 0);
    std::string damaged = ReadFileBytes(copy);
    ASSERT_GT(damaged.size(), 3 * 4096u);
    for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) damaged[i] = '\xA5';
    WriteFileBytes(work_.path() + "/damaged.sqlite", damaged);
    WriteFileBytes(work_.path() + "/notes.txt", "flight notes\n");
    const std::string before = ReadFileBytes(bookPath_);
    for (const char* file : {"damaged.sqlite", "notes.txt", "missing.sqlite"}) {
        const CliResult refused = book({"restore", work_.path() + "/" + file});
        EXPECT_EQ(refused.exitStatus, 1) << file;
        EXPECT_NE(refused.err.find("; the book was left as it is\n"), std::string::npos)
            << refused.err;
    }
    EXPECT_NE(book({"restore", work_.path() + "/damaged.sqlite"})
                  .err.find("is not a sound flight book (damaged"),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(bookPath_), before);
    EXPECT_FALSE(FileExists(bookPath_ + "~"));
}

}  // namespace
