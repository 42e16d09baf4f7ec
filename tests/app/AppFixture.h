// What the application's tests share: the program's resources registered, a
// port map of the test's own in which every COMn is given (a pseudo-terminal
// or a path that does not exist, so no port of this machine is probed), and
// a temporary current directory for the KML files the jobs write.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "app/Ventrix.h"
#include "platform/ui/WinApp.h"
#include "tests/support/PseudoTerminal.h"

extern CVentrixApp theApp;

namespace ventrix {

class AppTest : public testing::Test {
  protected:
    void SetUp() override {
        RegisterResources(AfxGetResourceTable());
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        previousDir_ = cwd;
        ASSERT_EQ(chdir(workDir_.path().c_str()), 0);
    }

    void TearDown() override {
        theApp.m_pMainWnd = nullptr;
        ASSERT_EQ(chdir(previousDir_.c_str()), 0);
    }

    // Makes COMn a pseudo-terminal; every port not given one opens nothing.
    PseudoTerminal& addPort(int n) {
        auto& pty = ports_[n];
        pty = std::make_unique<PseudoTerminal>();
        EXPECT_TRUE(pty->ok());
        EXPECT_TRUE(portMap_.map("COM" + std::to_string(n), pty->slavePath()));
        return *pty;
    }

    void mapRemainingPortsToNothing() {
        for (int n = 1; n <= 16; ++n) {
            if (ports_.count(n) != 0) continue;
            std::string name = "COM" + std::to_string(n);
            EXPECT_TRUE(portMap_.map(name, "/nonexistent/" + name));
        }
    }

    std::string workFile(const std::string& name) const { return workDir_.path() + "/" + name; }

  private:
    TestPortMap portMap_;
    TempDir workDir_;
    std::string previousDir_;
    std::map<int, std::unique_ptr<PseudoTerminal>> ports_;
};

}  // namespace ventrix
