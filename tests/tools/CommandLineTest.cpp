// The logger's command line and its entry in the port map.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/tools/Line.h"

using namespace ventrix;

namespace {

class CommandLineTest : public ::testing::Test {
  protected:
    std::string ports() const { return home.path() + "/ventrix/ports"; }
    void makePorts() const { std::filesystem::create_directories(ports()); }

    TempDir home;
    LoggerProcess logger{home.path()};
};

TEST_F(CommandLineTest, VersionAndShortHelp) {
    LoggerProcess version(home.path());
    EXPECT_FALSE(version.start({"--version"}));
    EXPECT_EQ(version.waitExit(3s), 0);
    EXPECT_EQ(version.output(), "ventrix-logger 1.0.0.1\n");
    LoggerProcess help(home.path());
    EXPECT_FALSE(help.start({"-h"}));
    EXPECT_EQ(help.waitExit(3s), 0);
    EXPECT_TRUE(help.output().starts_with("Usage: ventrix-logger")) << help.output();
}

TEST_F(CommandLineTest, RefusesBadUsageWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},          {"--port", "COM0"},
        {"--port", "COM17"},  {"--port", "/dev/ttyS0"},
        {"--port"},           {"--pong-on", "0"},
        {"--pong-on", "two"}, {"--hang-up-after", "-1"},
        {"--full-speed=yes"}, {"--bare-pong", "--split-reply"},
        {"--log", ""},        {"extra"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        LoggerProcess bad(home.path());
        EXPECT_FALSE(bad.start(args));
        EXPECT_EQ(bad.waitExit(3s), 2);
        EXPECT_NE(bad.errors().find("ventrix-logger:"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(ports() + "/COM1"));
}

TEST_F(CommandLineTest, HelpPrintsUsage) {
    EXPECT_FALSE(logger.start({"--help"}));
    EXPECT_EQ(logger.waitExit(3s), 0);
    EXPECT_NE(logger.output().find("Usage: ventrix-logger"), std::string::npos);
}

TEST_F(CommandLineTest, MakesThePortMapFolderAndRemovesItsEntryOnSignals) {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        LoggerProcess one(home.path());
        ASSERT_TRUE(one.start({"--port", "COM7"}, "COM7")) << one.errors();
        std::string target = one.entryTarget("COM7");
        EXPECT_TRUE(target.starts_with("/dev/pts/")) << target;
        EXPECT_EQ(one.stop(sig), 0);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(ports() + "/COM7")));
        EXPECT_NE(one.output().find("stopped"), std::string::npos);
    }
}

TEST_F(CommandLineTest, ReplacesADanglingEntry) {
    makePorts();
    ASSERT_EQ(symlink("/dev/pts/no-such-terminal", (ports() + "/COM1").c_str()), 0);
    ASSERT_TRUE(logger.start({})) << logger.errors();
    EXPECT_TRUE(logger.entryTarget().starts_with("/dev/pts/"));
    EXPECT_NE(logger.output().find("replaced the stale entry"), std::string::npos);
}

// What a logger killed outright leaves: a link to a pseudo-terminal number
// that another terminal, or the new logger's own, may have taken since.
TEST_F(CommandLineTest, ReplacesAnEntryWhoseTerminalNoRunningLoggerHolds) {
    makePorts();
    PseudoTerminal someoneElses;
    ASSERT_TRUE(someoneElses.ok());
    ASSERT_EQ(symlink(someoneElses.slavePath().c_str(), (ports() + "/COM1").c_str()), 0);
    ASSERT_TRUE(logger.start({})) << logger.errors();
    EXPECT_NE(logger.entryTarget(), someoneElses.slavePath());
    EXPECT_NE(logger.output().find("replaced the stale entry"), std::string::npos);
}

TEST_F(CommandLineTest, ReplacesTheEntryOfALoggerKilledOutright) {
    LoggerProcess killed(home.path());
    ASSERT_TRUE(killed.start({})) << killed.errors();
    EXPECT_EQ(killed.stop(SIGKILL), 128 + SIGKILL);
    ASSERT_TRUE(std::filesystem::is_symlink(ports() + "/COM1")) << "left behind";
    ASSERT_TRUE(logger.start({})) << logger.errors();
    EXPECT_NE(logger.output().find("replaced the stale entry"), std::string::npos);
    Line line(logger.entryPath());
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(line.send(wire::kPing));
    EXPECT_EQ(line.reply(5), "PONG\n");
}

// Its number taken by another logger's terminal since, served under another name.
TEST_F(CommandLineTest, ReplacesAnEntryWhoseTerminalAnotherLoggerServesAsAnotherPort) {
    LoggerProcess other(home.path());
    ASSERT_TRUE(other.start({"--port", "COM2"}, "COM2")) << other.errors();
    ASSERT_EQ(symlink(other.entryTarget("COM2").c_str(), (ports() + "/COM1").c_str()), 0);
    ASSERT_TRUE(logger.start({})) << logger.errors();
    EXPECT_NE(logger.entryTarget(), other.entryTarget("COM2"));
    EXPECT_TRUE(other.entryTarget("COM2").starts_with("/dev/pts/")) << "left alone";
}

TEST_F(CommandLineTest, RefusesThePortOfARunningLogger) {
    ASSERT_TRUE(logger.start({})) << logger.errors();
    const std::string target = logger.entryTarget();
    LoggerProcess second(home.path());
    EXPECT_FALSE(second.start({}));
    EXPECT_NE(second.errors().find("already in the port map"), std::string::npos);
    EXPECT_EQ(logger.entryTarget(), target) << "left alone";
}

TEST_F(CommandLineTest, RefusesAnEntryThatIsInUse) {
    makePorts();
    std::string entry = ports() + "/COM1";
    struct Case {
        const char* name;
        void (*make)(const std::string& entry);
    };
    const Case cases[] = {
        {"a live link",
         [](const std::string& e) { ASSERT_EQ(symlink("/dev/null", e.c_str()), 0); }},
        {"a plain file", [](const std::string& e) { std::ofstream(e) << "mine"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(entry);
        c.make(entry);
        auto before = std::filesystem::symlink_status(entry).type();
        LoggerProcess refused(home.path());
        EXPECT_FALSE(refused.start({}));
        EXPECT_NE(refused.errors().find("already in the port map"), std::string::npos);
        EXPECT_EQ(std::filesystem::symlink_status(entry).type(), before) << "left alone";
    }
}

TEST_F(CommandLineTest, FailsWithStatusOneOnAnUnreadableLog) {
    EXPECT_FALSE(logger.start({"--log", home.path() + "/missing.log"}));
    EXPECT_NE(logger.errors().find("cannot read the log file"), std::string::npos);
}

}  // namespace
