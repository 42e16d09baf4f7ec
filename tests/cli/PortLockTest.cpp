// Downloads through the real ventrix-cli when another program holds the port,
// by exclusive use or by a lock file; the lock file a download keeps; and a
// download killed while it holds the port.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "tests/cli/CliRun.h"
#include "tests/support/LockFiles.h"

using namespace ventrix;

namespace {

constexpr pid_t kInit = 1;  // a process that is always running

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout = 10s) {
    for (auto deadline = std::chrono::steady_clock::now() + timeout;
         std::chrono::steady_clock::now() < deadline;) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

class PortLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(logger_.start({"--full-speed"})) << logger_.errors();
        lockFile_ = locks_.fileFor(logger_.entryTarget());
    }

    CliResult download() {
        return RunCli({"download", "COM1", "--until-end"}, config_.path(), work_.path());
    }
    std::string kml() const { return work_.path() + "/1435150608.kml"; }

    TestLockFolder locks_;  // first: the logger and the tool inherit it
    TempDir config_;
    TempDir work_;
    LoggerProcess logger_{config_.path()};
    std::string lockFile_;
};

TEST_F(PortLockTest, AnotherProgramsExclusivePortIsInUseAndStaysExclusive) {
    ExclusiveHolder other(logger_.entryTarget());
    ASSERT_TRUE(other.ok());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"download", "COM1"}, std::vector<std::string>{"ports"}}) {
        SCOPED_TRACE(args.front());
        CliResult result = RunCli(args, config_.path(), work_.path());
        std::string said = result.out + result.err;
        EXPECT_NE(said.find("the port is in use by another program"), std::string::npos) << said;
        EXPECT_TRUE(IsExclusive(logger_.entryTarget()))
            << "another program's exclusive use is kept";
    }
    EXPECT_FALSE(FileExists(kml()));
    EXPECT_EQ(locks_.files(), std::vector<std::string>{});
}

struct HolderCase {
    const char* name;
    std::string (*text)();
    const char* reason;  // the end of the last line, after "did not open: "
};

void PrintTo(const HolderCase& row, std::ostream* out) { *out << row.name; }

class HolderTest : public PortLockTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(HolderTest, ALiveHolderKeepsThePortAndIsNamed) {
    const std::string text = GetParam().text();
    ASSERT_TRUE(WriteFileBytes(lockFile_, text));
    const std::string reason = GetParam().reason + lockFile_;

    CliResult result = RunCli({"download", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    std::string line = LastLine(result.err);
    if (line.starts_with("hint: ")) line = LastLine(result.err.substr(0, result.err.rfind("hint")));
    EXPECT_TRUE(line.ends_with(" did not open: " + reason)) << result.err;
    EXPECT_FALSE(FileExists(kml()));

    CliResult ports = RunCli({"ports"}, config_.path(), work_.path());
    EXPECT_NE(ports.out.find(" does not open: " + reason + "\n"), std::string::npos) << ports.out;
    EXPECT_EQ(ReadFileBytes(lockFile_), text) << "the holder's file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    LockFiles, HolderTest,
    ::testing::Values(
        HolderCase{"LiveProcess", [] { return LockText(kInit); },
                   "the port is in use by another program: process 1 keeps the lock file "},
        HolderCase{"NoProcessNamed", [] { return std::string(); },
                   "the port has a lock file that names no process: "}),
    [](const auto& row) { return std::string(row.param.name); });

// Something other than a lock file planted under the lock file's name: the
// port is held until the user removes it, and the message says what it is.
struct PlantedCase {
    const char* name;
    bool (*plant)(const std::string& path);
    const char* what;
};

void PrintTo(const PlantedCase& row, std::ostream* out) { *out << row.name; }

class PlantedTest : public PortLockTest, public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedTest, IsNamedForWhatItIsWithThePathToRemove) {
    ASSERT_TRUE(GetParam().plant(lockFile_));
    CliResult result = RunCli({"download", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_TRUE(OutcomeLine(result.err)
                    .ends_with(std::string(" did not open: the port has ") + GetParam().what +
                               ", not a lock file, under its lock file's name: " + lockFile_))
        << result.err;
    EXPECT_EQ(LastLine(result.err), "hint: if no program uses the port, remove " + lockFile_);
    struct stat info {};
    EXPECT_EQ(lstat(lockFile_.c_str(), &info), 0) << "left for the user to remove";
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlantedTest,
    ::testing::Values(
        PlantedCase{
            "SymbolicLink",
            [](const std::string& path) { return symlink("/etc/passwd", path.c_str()) == 0; },
            "a symbolic link"},
        PlantedCase{"Folder",
                    [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; },
                    "a folder"},
        PlantedCase{"Fifo", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; },
                    "a special file (a FIFO, socket or device)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Another user's stale lock file in the sticky lock folder: this user may not
// remove it, so the port is used without a lock file, and a warning says so.
TEST_F(PortLockTest, AStaleLockFileThisUserMayNotRemoveIsNamedInAWarning) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(chmod(logger_.entryTarget().c_str(), 0666), 0);
    ASSERT_EQ(chmod(config_.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(locks_.path().c_str(), 01777), 0);
    ASSERT_EQ(chmod(work_.path().c_str(), 0777), 0);
    const pid_t ended = EndedProcessId();
    ASSERT_TRUE(WriteFileBytes(lockFile_, LockText(ended)));

    CliResult result =
        RunCliAsNobody({"download", "COM1", "--until-end"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("ventrix-cli: warning: COM1 was used without a lock file: the "
                              "stale lock file " +
                              lockFile_ + " (of process " + std::to_string(ended) +
                              ", which has ended) may not be removed by this user"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(ReadFileBytes(lockFile_), LockText(ended));
}

TEST_F(PortLockTest, AStaleLockFileIsReplacedAndTheDownloadRemovesItsOwn) {
    ASSERT_TRUE(WriteFileBytes(lockFile_, LockText(EndedProcessId())));
    CliResult result = download();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(FileExists(kml()));
    EXPECT_EQ(locks_.files(), std::vector<std::string>{});
}

TEST_F(PortLockTest, ADownloadKeepsALockFileWithItsProcessIdWhileItHoldsThePort) {
    std::atomic<bool> done{false};
    std::string seen;
    std::thread watch([&] {
        while (!done && seen.empty()) {
            seen = ReadFileBytes(lockFile_);
            std::this_thread::sleep_for(1ms);
        }
    });
    CliResult result = download();
    done = true;
    watch.join();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_EQ(seen.size(), 11u) << "ten characters and a line feed: \"" << seen << "\"";
    EXPECT_EQ(seen.back(), '\n');
    const int pid = std::atoi(seen.c_str());
    EXPECT_GT(pid, 0);
    EXPECT_NE(pid, getpid());
    EXPECT_EQ(seen, LockText(pid));
    EXPECT_EQ(locks_.files(), std::vector<std::string>{}) << "removed when the port closed";
}

TEST_F(PortLockTest, ALockFolderThatCannotBeWrittenFailsNoDownload) {
    setenv("VENTRIX_LOCK_DIR", (locks_.path() + "/missing").c_str(), 1);
    CliResult result = download();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(FileExists(kml()));
}

// What an ordinary user meets: the system refuses the open of another
// program's exclusive port itself, and the lock folder is root's.
TEST_F(PortLockTest, AnOrdinaryUserDownloadsWithoutALockFileAndSeesAnExclusivePortInUse) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(chmod(logger_.entryTarget().c_str(), 0666), 0);
    for (const std::string& folder : {config_.path(), locks_.path()})
        ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(work_.path().c_str(), 0777), 0);

    CliResult result =
        RunCliAsNobody({"download", "COM1", "--until-end"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(FileExists(kml()));
    EXPECT_EQ(locks_.files(), std::vector<std::string>{});
    // The simulated logger ends a closed client's exclusive use when it sees
    // the close, as a device's ends with its last close: the other program
    // takes the port after that, not in between.
    ASSERT_TRUE(waitUntil([&] {
        return logger_.output().find("port closed") != std::string::npos;
    })) << logger_.output();

    ExclusiveHolder other(logger_.entryTarget());
    ASSERT_TRUE(other.ok());
    result = RunCliAsNobody({"download", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("did not open: the port is in use by another program"),
              std::string::npos)
        << result.err;
}

// A download killed while it holds the port leaves its lock file and, on a
// pseudo-terminal, its exclusive use: the logger clears the one, the next
// download removes the other, and it succeeds.
TEST_F(PortLockTest, ADownloadKilledWhileHoldingThePortHoldsUpNoLaterOne) {
    pid_t killed = StartCli({"download", "COM1"}, config_.path(), work_.path());
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(waitUntil([&] { return ReadFileBytes(lockFile_) == LockText(killed); }));
    ASSERT_TRUE(waitUntil([&] { return IsExclusive(logger_.entryTarget()); }));
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    EXPECT_EQ(ReadFileBytes(lockFile_), LockText(killed)) << "a killed process removes nothing";
    EXPECT_TRUE(waitUntil([&] { return !IsExclusive(logger_.entryTarget()); }))
        << "the logger ends the killed client's exclusive use";

    CliResult result = download();
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(FileExists(kml()));
    EXPECT_EQ(locks_.files(), std::vector<std::string>{});
}

}  // namespace
