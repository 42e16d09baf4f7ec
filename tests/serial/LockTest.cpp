// Other programs' claims on a port: their exclusive use of the device, and the
// lock files serial programs keep; and the lock file a port of ours keeps.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ostream>

#include "platform/serial/PortError.h"
#include "platform/serial/PortLockFile.h"
#include "tests/serial/SerialTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/LockFiles.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

constexpr pid_t kInit = 1;  // a process that is always running
constexpr uid_t kNobody = 65534;

class LockTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(pty.ok()); }
    std::string lockFile() const { return locks.fileFor(pty.slavePath()); }

    TestLockFolder locks;
    PseudoTerminal pty;
};

TEST_F(LockTest, AnotherProgramsExclusiveUseIsRespectedAndKept) {
    ExclusiveHolder other(pty.slavePath());
    ASSERT_TRUE(other.ok());
    EXPECT_EQ(OpenPort(pty.slavePath()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(static_cast<PortError>(GetLastError()), PortError::Busy);
    EXPECT_TRUE(IsExclusive(pty.slavePath())) << "the other program's exclusive use is kept";
    EXPECT_EQ(locks.files(), std::vector<std::string>{}) << "closed untouched";

    other.release();
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE) << "free once the other program is done";
    EXPECT_TRUE(IsExclusive(pty.slavePath()));
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_FALSE(IsExclusive(pty.slavePath())) << "our own exclusive use ends with our handle";
}

// What an ordinary user meets: the system itself refuses the open of a
// device another program made exclusive, and the lock folder is not theirs.
TEST_F(LockTest, AnOrdinaryUserSeesTheSameAndGoesOnWithoutALockFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0666), 0);
    ASSERT_EQ(chmod(locks.path().c_str(), 0755), 0);  // root's, not writable by the user
    ExclusiveHolder other(pty.slavePath());
    ASSERT_TRUE(other.ok());
    int results[2];
    ASSERT_EQ(pipe(results), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PortError errors[2] = {PortError::Other, PortError::Other};
        if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0) {
            HANDLE busy = OpenPort(pty.slavePath());
            errors[0] = static_cast<PortError>(GetLastError());
            if (busy != INVALID_HANDLE_VALUE) CloseHandle(busy);
            other.release();
            HANDLE free = OpenPort(pty.slavePath());
            errors[1] = static_cast<PortError>(GetLastError());
            if (free != INVALID_HANDLE_VALUE) CloseHandle(free);
        }
        (void)!write(results[1], errors, sizeof errors);
        _exit(0);
    }
    PortError errors[2] = {};
    EXPECT_EQ(read(results[0], errors, sizeof errors), static_cast<ssize_t>(sizeof errors));
    waitpid(child, nullptr, 0);
    close(results[0]);
    close(results[1]);
    EXPECT_EQ(errors[0], PortError::Busy);
    EXPECT_EQ(errors[1], PortError::None) << "no lock file to be had is no reason to fail";
    EXPECT_EQ(locks.files(), std::vector<std::string>{});
}

TEST_F(LockTest, AnOpenPortKeepsALockFileWithItsProcessIdUntilItCloses) {
    TestPortMap ports;
    ASSERT_TRUE(ports.map("COM2", pty.slavePath()));
    HANDLE port = OpenPort("COM2");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Named after the device the port map leads to, and nothing else in the folder.
    std::string name = "LCK.." + pty.slavePath().substr(5);
    name[name.find('/')] = '_';
    EXPECT_EQ(locks.files(), std::vector<std::string>{name});
    std::string text = ReadFileBytes(lockFile());
    ASSERT_EQ(text.size(), 11u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::atoi(text.c_str()), getpid());
    EXPECT_EQ(text.find_first_not_of(' '), 10u - std::to_string(getpid()).size());
    struct stat info {};
    ASSERT_EQ(stat(lockFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "others must be able to read who holds the port";

    EXPECT_TRUE(CloseHandle(port));
    EXPECT_EQ(locks.files(), std::vector<std::string>{});
}

// A lock file that another program wrote in its place meanwhile (after
// taking the name for a port it believed free) is that program's: closing the
// port leaves it as it is.
TEST_F(LockTest, ClosingLeavesALockFileThatNamesAnotherProcess) {
    TestPortMap ports;
    ASSERT_TRUE(ports.map("COM2", pty.slavePath()));
    HANDLE port = OpenPort("COM2");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_EQ(ReadFileBytes(lockFile()), LockText(getpid()));
    ASSERT_TRUE(WriteFileBytes(lockFile(), LockText(kInit)));
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_EQ(ReadFileBytes(lockFile()), LockText(kInit));
}

struct LockFileCase {
    const char* name;
    std::string (*text)();  // what the lock file found beside the port holds
    bool inUse;             // the port is then in use
};

void PrintTo(const LockFileCase& row, std::ostream* out) { *out << row.name; }

const LockFileCase kLockFiles[] = {
    {"LiveProcess", [] { return LockText(kInit); }, true},
    {"LiveProcessWithProgramAndUser", [] { return std::string("         1 minicom root\n"); },
     true},
    {"LiveProcessWithoutPadding", [] { return std::string("1\n"); }, true},
    {"Empty", [] { return std::string(); }, true},
    {"NoNumber", [] { return std::string("ventrix\n"); }, true},
    {"Zero", [] { return LockText(0); }, true},
    {"EndedProcess", [] { return LockText(EndedProcessId()); }, false},
    {"ThisProcessLeftOver", [] { return LockText(getpid()); }, false},
};

class LockFileTest : public LockTest, public ::testing::WithParamInterface<LockFileCase> {};

TEST_P(LockFileTest, ALiveOrUnreadableHolderKeepsThePortAndAStaleOneIsReplaced) {
    const std::string text = GetParam().text();
    ASSERT_TRUE(WriteFileBytes(lockFile(), text));
    HANDLE port = OpenPort(pty.slavePath());
    if (GetParam().inUse) {
        EXPECT_EQ(port, INVALID_HANDLE_VALUE);
        EXPECT_EQ(static_cast<PortError>(GetLastError()), PortError::HeldByLockFile);
        EXPECT_EQ(ReadFileBytes(lockFile()), text) << "the holder's file is left as it was";
        EXPECT_FALSE(IsExclusive(pty.slavePath())) << "closed untouched";
        auto holder = FindLockHolder(pty.slavePath());
        ASSERT_TRUE(holder.has_value());
        EXPECT_EQ(holder->lockFile, lockFile());
        EXPECT_EQ(holder->pid, std::atoi(text.c_str()));
        return;
    }
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadFileBytes(lockFile()), LockText(getpid()));
    EXPECT_FALSE(FindLockHolder(pty.slavePath()).has_value()) << "our own lock holds nothing back";
    EXPECT_TRUE(CloseHandle(port));
    EXPECT_EQ(locks.files(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Holders, LockFileTest, ::testing::ValuesIn(kLockFiles),
                         [](const auto& row) { return std::string(row.param.name); });

// What another program does between this process's reading of a stale lock
// file and its removal, and what must come of it.
struct RaceCase {
    const char* name;
    bool takesThePort;  // the other program's own lock file is in place
};

void PrintTo(const RaceCase& row, std::ostream* out) { *out << row.name; }

class StaleLockRaceTest : public LockTest, public ::testing::WithParamInterface<RaceCase> {};

TEST_P(StaleLockRaceTest, ALockTakenMeanwhileIsKeptAndAStaleOneRemovedMeanwhileIsNoFault) {
    ASSERT_TRUE(WriteFileBytes(lockFile(), LockText(EndedProcessId())));
    const std::string live = LockText(kInit);
    BetweenStaleReadAndRemoval seam([&](const std::string& path) {
        // As another serial program takes a port whose lock is stale.
        unlink(path.c_str());
        if (GetParam().takesThePort) WriteFileBytes(path, live);
    });
    HANDLE port = OpenPort(pty.slavePath());
    if (GetParam().takesThePort) {
        EXPECT_EQ(port, INVALID_HANDLE_VALUE);
        EXPECT_EQ(static_cast<PortError>(GetLastError()), PortError::HeldByLockFile);
        EXPECT_EQ(ReadFileBytes(lockFile()), live) << "the other program's lock is kept";
    } else {
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        EXPECT_EQ(ReadFileBytes(lockFile()), LockText(getpid()));
        EXPECT_TRUE(CloseHandle(port));
    }
    std::vector<std::string> left;
    if (GetParam().takesThePort) left.push_back(lockFile().substr(locks.path().size() + 1));
    EXPECT_EQ(locks.files(), left) << "nothing is left aside";
}

INSTANTIATE_TEST_SUITE_P(Interleavings, StaleLockRaceTest,
                         ::testing::Values(RaceCase{"AnotherProgramTakesThePort", true},
                                           RaceCase{"AnotherProgramRemovesTheStaleFile", false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LockTest, ALockFolderThatCannotBeWrittenIsNoReasonToFail) {
    struct Folder {
        const char* name;
        std::string path;
    } folders[] = {
        {"missing", locks.path() + "/missing"},
        {"a plain file", locks.path() + "/plain"},
    };
    ASSERT_TRUE(WriteFileBytes(locks.path() + "/plain", "x"));
    for (const Folder& folder : folders) {
        SCOPED_TRACE(folder.name);
        setenv("VENTRIX_LOCK_DIR", folder.path.c_str(), 1);
        HANDLE port = OpenPort(pty.slavePath());
        EXPECT_NE(port, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(CloseHandle(port));
    }
    setenv("VENTRIX_LOCK_DIR", locks.path().c_str(), 1);
    EXPECT_EQ(locks.files(), std::vector<std::string>{"plain"});
}

TEST(LockFilePathTest, NamesTheDeviceBelowDevAndNothingElse) {
    TestLockFolder locks;
    EXPECT_EQ(LockFilePath("/dev/null"), locks.path() + "/LCK..null");
    TempDir dir;
    std::string link = dir.path() + "/modem";
    ASSERT_EQ(symlink("/dev/null", link.c_str()), 0);
    EXPECT_EQ(LockFilePath(link), locks.path() + "/LCK..null") << "links are followed";
    EXPECT_EQ(LockFilePath(dir.path()), std::nullopt);
    EXPECT_EQ(LockFilePath(dir.path() + "/none"), std::nullopt);
}

TEST(LockFolderTest, IsRunLockUnlessTheEnvironmentSaysOtherwise) {
    TestLockFolder locks;
    EXPECT_EQ(LockFolder(), locks.path());
    unsetenv("VENTRIX_LOCK_DIR");
    EXPECT_EQ(LockFolder(), "/run/lock");
}

// The machine's own lock folder, where other serial programs look.
TEST(LockFolderTest, APortKeepsItsLockFileInRunLock) {
    TestLockFolder restoresTheVariable;
    unsetenv("VENTRIX_LOCK_DIR");
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    if (access("/run/lock", W_OK) != 0) GTEST_SKIP() << "/run/lock is not writable here";
    std::string file = "/run/lock/LCK..pts_" + pty.slavePath().substr(9);
    ASSERT_NE(access(file.c_str(), F_OK), 0) << file << " is somebody else's";
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    bool kept = ReadFileBytes(file) == LockText(getpid());
    CloseHandle(port);
    EXPECT_TRUE(kept);
    EXPECT_NE(access(file.c_str(), F_OK), 0) << "removed on close";
}

}  // namespace
