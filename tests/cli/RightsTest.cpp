// A port this user may not open, through the real ventrix-cli run as the
// ordinary user nobody: a device node of the test's own, of the group dialout
// or of nobody's own group, that nobody's login lacks.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "tests/cli/CliRun.h"

namespace {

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

}  // namespace
