// The whole-file writer flushes its temporary to the disk before the file gets
// its name, on both paths: after a crash or a power cut the name holds the
// old file or the whole new one, never an empty or partial one. This program
// defines fsync itself, ahead of the C library's, to see each call: which
// bytes the file it flushes holds, and whether the name is there yet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "flightlog/WholeFile.h"
#include "tests/support/Files.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

struct Flush {
    std::string bytes;  // what the flushed file held
    bool nameWasThere;  // whether the target name existed at that moment
};

std::vector<Flush> flushes;
std::string watchedName;  // the target's path, while a test watches

// The file's bytes, read through a descriptor of its own: the writer's is
// open for writing only.
std::string fileBytes(int fd) { return ReadFileBytes("/proc/self/fd/" + std::to_string(fd)); }

}  // namespace

extern "C" int fsync(int fd) {
    if (!watchedName.empty()) {
        struct stat info {};
        flushes.push_back({fileBytes(fd), stat(watchedName.c_str(), &info) == 0});
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

class SyncTest : public testing::TestWithParam<TemporaryKind> {
  protected:
    void SetUp() override {
        fd_ = open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd_, 0);
        flushes.clear();
        watchedName = dir_.path() + "/flight.kml";
    }
    void TearDown() override {
        watchedName.clear();
        close(fd_);
    }

    TempDir dir_;
    int fd_ = -1;
};

TEST_P(SyncTest, TheWholeNewFileIsFlushedBeforeItHasTheName) {
    ASSERT_EQ(WriteWholeFile(fd_, "flight.kml", "the document", GetParam()).status,
              WholeFileStatus::Written);
    ASSERT_FALSE(flushes.empty()) << "nothing was flushed";
    EXPECT_EQ(flushes.front().bytes, "the document");
    EXPECT_FALSE(flushes.front().nameWasThere);
    EXPECT_EQ(ReadFileBytes(watchedName), "the document");
}

INSTANTIATE_TEST_SUITE_P(Paths, SyncTest,
                         testing::Values(TemporaryKind::Unnamed, TemporaryKind::Hidden),
                         [](const auto& row) {
                             return row.param == TemporaryKind::Unnamed ? "Unnamed" : "Hidden";
                         });

}  // namespace
