// A port this user may not open, through the real ventrix-cli run as an
// ordinary user: a device node of the test's own, of the group dialout or of
// nobody's own group, that the user's login lacks. The user is nobody, or one
// the test adds to the system's group list of dialout and removes after.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/CliRun.h"
#include "tests/support/ChildEnvironment.h"

using namespace ventrix;

namespace {

// True when the program at argv[0] ran and exited with status 0.
bool runs(std::vector<std::string> argv) {
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), nullptr, nullptr, NullTerminatedPointers(argv).data(),
                    environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A user of the test's own, whom the system's group list puts in dialout,
// with no home and no login shell; removed when the object goes.
class DialoutMember {
  public:
    DialoutMember() : name_("vxtest" + std::to_string(getpid())) {
        if (!runs({"/usr/sbin/useradd", "--system", "--no-create-home", "--gid", "nogroup",
                   "--groups", "dialout", "--shell", "/usr/sbin/nologin", name_})) {
            return;
        }
        if (const passwd* user = getpwnam(name_.c_str())) uid_ = static_cast<int>(user->pw_uid);
    }
    ~DialoutMember() {
        if (uid_ >= 0) runs({"/usr/sbin/userdel", name_});
    }
    DialoutMember(const DialoutMember&) = delete;
    DialoutMember& operator=(const DialoutMember&) = delete;

    bool ok() const { return uid_ >= 0; }
    unsigned uid() const { return static_cast<unsigned>(uid_); }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    int uid_ = -1;
};

class RightsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
        ASSERT_TRUE(pty_.ok());
        for (const std::string& folder : {config_.path(), devices_.path(), work_.path()}) {
            ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
        }
    }

    // A node for the pseudo-terminal's device in the test's folder, owned by
    // root and group, readable and writable by both, mapped as COM1.
    void makeDevice(const char* groupName) {
        const group* entry = getgrnam(groupName);
        ASSERT_NE(entry, nullptr) << groupName;
        struct stat info {};
        ASSERT_EQ(stat(pty_.slavePath().c_str(), &info), 0);
        const std::string node = devices_.path() + "/ttyTest0";
        ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0660, info.st_rdev), 0);
        ASSERT_EQ(chown(node.c_str(), 0, entry->gr_gid), 0);
        ASSERT_EQ(chmod(node.c_str(), 0660), 0);
        ASSERT_TRUE(MapPort(config_.path(), "COM1", node));
        node_ = node;
    }

    PseudoTerminal pty_;
    TempDir config_;
    TempDir devices_;
    TempDir work_;
    std::string node_;
};

TEST_F(RightsTest, AUserNotInTheDevicesGroupIsToldToJoinIt) {
    makeDevice("dialout");
    CliResult result = RunCliAsNobody({"download", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("did not open: permission denied on the port's device: it belongs "
                              "to the group \"dialout\", and nobody is not in it\n"
                              "hint: add nobody to it with \"sudo adduser nobody dialout\", then "
                              "log in again\n"),
              std::string::npos)
        << result.err;
}

// nobody's own group is in the system's group list for nobody, but not in a
// login started with another group only.
TEST_F(RightsTest, AUserInTheGroupWhoseLoginLacksItIsToldToLogInAgain) {
    makeDevice("nogroup");
    CliResult result = RunCliAsNobodyInGroup(getgrnam("dialout")->gr_gid, {"download", "COM1"},
                                             config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1) << result.err;
    EXPECT_NE(result.err.find("did not open: permission denied on the port's device: nobody is in "
                              "its group \"nogroup\", but this login began before that\n"
                              "hint: log in again\n"),
              std::string::npos)
        << result.err;
}

// The user is in dialout by /etc/group, but this login began without it, as
// after "adduser USER dialout" until the next login.
TEST_F(RightsTest, ADialoutMemberWhoseLoginLacksItIsToldToLogInAgain) {
    makeDevice("dialout");
    DialoutMember member;
    ASSERT_TRUE(member.ok()) << "useradd failed";
    const unsigned nogroup = getgrnam("nogroup")->gr_gid;
    CliResult download =
        RunCliAsUser(member.uid(), nogroup, {"download", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(download.exitStatus, 1) << download.err;
    EXPECT_NE(
        download.err.find("did not open: permission denied on the port's device: " + member.name() +
                          " is in its group \"dialout\", but this login began before that\n"
                          "hint: log in again\n"),
        std::string::npos)
        << download.err;

    CliResult check = RunCliAsUser(member.uid(), nogroup, {"ports", "--check", "COM1"},
                                   config_.path(), work_.path());
    EXPECT_EQ(check.exitStatus, 1) << check.out << check.err;
    EXPECT_NE(check.out.find("\nrights: owner root, group \"dialout\", mode 0660; permission "
                             "denied on the port's device: " +
                             member.name() +
                             " is in its group \"dialout\", but this login began before that\n"
                             "  hint: log in again\n"
                             "groups: " +
                             member.name() +
                             " is in nogroup, dialout by the system's group list, and in "
                             "nogroup in this login\n"),
              std::string::npos)
        << check.out;
}

TEST_F(RightsTest, CheckOfADeviceOfAGroupTheUserIsNotInSaysWhichToJoin) {
    makeDevice("dialout");
    CliResult result = RunCliAsNobody({"ports", "--check", "COM1"}, config_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("\nrights: owner root, group \"dialout\", mode 0660; permission "
                              "denied on the port's device: it belongs to the group \"dialout\", "
                              "and nobody is not in it\n"
                              "  hint: add nobody to it with \"sudo adduser nobody dialout\", then "
                              "log in again\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\nlock file: none is kept for a device outside /dev\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(LastLine(result.out), "COM1 cannot be used for a download");
}

}  // namespace
