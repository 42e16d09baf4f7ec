// The whole-file writer on both of its paths: the unnamed temporary and the
// hidden name used where a file system has no unnamed files. Each test works
// in a fresh folder and looks at every entry left in it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "Golden.h"
#include "flightlog/WholeFile.h"
#include "tests/support/Files.h"

using namespace ventrix;

namespace {

using Names = std::set<std::string>;

class WholeFileTest : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ventrix-whole-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        fd_ = open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        close(fd_);
        chmod(dir_.c_str(), 0700);
        for (const std::string& name : entries()) unlink(path(name).c_str());
        rmdir(dir_.c_str());
    }

    Names entries() const { return FolderEntries(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
    int fd_ = -1;
};

class BothPathsTest : public WholeFileTest, public testing::WithParamInterface<TemporaryKind> {};

TEST_P(BothPathsTest, NewFileStandsUnderItsNameAlone) {
    WholeFileResult result = WriteWholeFile(fd_, "flight.kml", "document", GetParam());
    EXPECT_EQ(result.status, WholeFileStatus::Written);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(entries(), Names{"flight.kml"});
    EXPECT_EQ(ReadFileBytes(path("flight.kml")), "document");
}

TEST_P(BothPathsTest, ReplacesAnExistingFile) {
    WriteFileBytes(path("flight.kml"), "an older and longer document");
    EXPECT_EQ(WriteWholeFile(fd_, "flight.kml", "new", GetParam()).status,
              WholeFileStatus::Written);
    EXPECT_EQ(ReadFileBytes(path("flight.kml")), "new");
    EXPECT_EQ(entries(), Names{"flight.kml"});
}

// In a child, with a file size limit that makes the write fail half-way, as
// a full disk does; returns the status the child reported.
int writeWithSizeLimit(int dir, TemporaryKind kind) {
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
        WholeFileResult result = WriteWholeFile(dir, "flight.kml", std::string(1000, 'x'), kind);
        _exit(result.status == WholeFileStatus::WriteFailed && result.error == EFBIG ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(BothPathsTest, FailedWriteKeepsTheOldFileAndLeavesNothing) {
    WriteFileBytes(path("flight.kml"), "previous");
    EXPECT_EQ(writeWithSizeLimit(fd_, GetParam()), 0);
    EXPECT_EQ(ReadFileBytes(path("flight.kml")), "previous");
    EXPECT_EQ(entries(), Names{"flight.kml"});
}

TEST_P(BothPathsTest, FolderOfThatNameIsNotReplaced) {
    ASSERT_EQ(mkdir(path("flight.kml").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(path("flight.kml/inside").c_str(), 0700), 0);
    WholeFileResult result = WriteWholeFile(fd_, "flight.kml", "document", GetParam());
    EXPECT_EQ(result.status, WholeFileStatus::CreateFailed);
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(entries(), Names{"flight.kml"});
    rmdir(path("flight.kml/inside").c_str());
    rmdir(path("flight.kml").c_str());
}

// SIGKILL at random points of many writes: afterwards one more write leaves
// the name alone in the folder, whatever the kills left.
TEST_P(BothPathsTest, KillsLeaveNothingOnceTheNameIsWrittenAgain) {
    WriteFileBytes(path("flight.kml"), "previous");
    const std::string big(256 * 1024, 'k');
    for (int round = 0; round < 8; ++round) {
        pid_t child = fork();
        if (child == 0) {
            for (;;) WriteWholeFile(fd_, "flight.kml", big, GetParam());
        }
        usleep(static_cast<useconds_t>(2000 + 3000 * round));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string now = ReadFileBytes(path("flight.kml"));
        EXPECT_TRUE(now == "previous" || now == big) << "a partial file under the name";
    }
    EXPECT_EQ(WriteWholeFile(fd_, "flight.kml", "last", GetParam()).status,
              WholeFileStatus::Written);
    EXPECT_EQ(entries(), Names{"flight.kml"});
    EXPECT_EQ(ReadFileBytes(path("flight.kml")), "last");
}

INSTANTIATE_TEST_SUITE_P(Paths, BothPathsTest,
                         testing::Values(TemporaryKind::Unnamed, TemporaryKind::Hidden),
                         [](const auto& row) {
                             return row.param == TemporaryKind::Unnamed ? "Unnamed" : "Hidden";
                         });

// A process id that is surely not running: a child that has ended and was reaped.
pid_t endedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(WholeFileTest, OnlyStaleTemporariesOfTheNameAreRemoved) {
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(getppid());
    const Names kept{".flight.kml." + alive + "-0.tmp", ".other.kml." + dead + "-0.tmp",
                     ".flight.kml.x" + dead + "-0.tmp", ".flight.kml." + dead + ".tmp",
                     "flight.kml." + dead + "-0.tmp"};
    for (const std::string& name : kept) WriteFileBytes(path(name), "x");
    WriteFileBytes(path(".flight.kml." + dead + "-0.tmp"), "stale");
    WriteFileBytes(path(".flight.kml." + dead + "-17.tmp"), "stale");

    RemoveStaleTemporaries(fd_, "flight.kml");
    EXPECT_EQ(entries(), kept);
}

TEST_F(WholeFileTest, BackupKeepsTheFileThatIsReplacedAndReplacesNoOtherBackup) {
    WriteFileBytes(path("flight.kml"), "first");
    WriteFileBytes(path("flight.kml~"), "an older backup");
    std::string backup;
    EXPECT_EQ(KeepAsBackup(fd_, "flight.kml", backup), 0);
    EXPECT_EQ(backup, "flight.kml.~2~");
    EXPECT_EQ(WriteWholeFile(fd_, "flight.kml", "second").status, WholeFileStatus::Written);
    EXPECT_EQ(ReadFileBytes(path("flight.kml~")), "an older backup");
    EXPECT_EQ(ReadFileBytes(path("flight.kml.~2~")), "first");
    EXPECT_EQ(ReadFileBytes(path("flight.kml")), "second");
    EXPECT_EQ(entries(), (Names{"flight.kml", "flight.kml~", "flight.kml.~2~"}));
}

TEST_F(WholeFileTest, NoBackupWithoutAFile) {
    std::string backup = "stale";
    EXPECT_EQ(KeepAsBackup(fd_, "flight.kml", backup), 0);
    EXPECT_EQ(backup, "");
    EXPECT_TRUE(entries().empty());
}

// A folder where the first backup goes is no backup: it is not passed over.
TEST_F(WholeFileTest, AFolderAtTheBackupsNameStopsTheBackup) {
    WriteFileBytes(path("flight.kml"), "first");
    ASSERT_TRUE(std::filesystem::create_directory(path("flight.kml~")));
    std::string backup;
    EXPECT_EQ(KeepAsBackup(fd_, "flight.kml", backup), EEXIST);
    EXPECT_EQ(backup, "flight.kml~");
    EXPECT_EQ(entries(), (Names{"flight.kml", "flight.kml~"}));
}

TEST_F(WholeFileTest, BackupOfAPathIsSpeltAsThePath) {
    WriteFileBytes(path("capture.raw"), "raw");
    WriteFileBytes(path("capture.raw~"), "older");
    std::string backup;
    EXPECT_EQ(KeepAsBackupAt(path("capture.raw"), backup), 0);
    EXPECT_EQ(backup, path("capture.raw.~2~"));
    EXPECT_EQ(ReadFileBytes(path("capture.raw.~2~")), "raw");
}

TEST_F(WholeFileTest, PathWithAFolderAndWithout) {
    EXPECT_EQ(WriteWholeFileAt(path("capture.raw"), "raw").status, WholeFileStatus::Written);
    EXPECT_EQ(ReadFileBytes(path("capture.raw")), "raw");
    EXPECT_EQ(WriteWholeFileAt(path("missing/capture.raw"), "raw").error, ENOENT);
    EXPECT_EQ(entries(), Names{"capture.raw"});
}

TEST_F(WholeFileTest, ProbeCreatesNothingAndFindsAFolderThatCannotBeWritten) {
    EXPECT_EQ(ProbeFolderForWriting(dir_), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_EQ(ProbeFolderForWriting(path("missing")), ENOENT);
    WriteFileBytes(path("file"), "");
    EXPECT_EQ(ProbeFolderForWriting(path("file")), ENOTDIR);

    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    pid_t child = fork();
    if (child == 0) {
        // Root writes anywhere: take the rights of an ordinary user first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        _exit(ProbeFolderForWriting(dir_) == EACCES ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
