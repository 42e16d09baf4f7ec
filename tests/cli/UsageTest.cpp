// The command line itself: help, version, and wrong usage with exit status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"
#include "ventrix/Version.h"

using namespace ventrix;

namespace {

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;  // what standard error must hold
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class BadUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BadUsageTest, ExitsWithTwoAndSaysWhy) {
    TempDir config;
    CliResult result = RunCli(GetParam().args, config.path(), config.path());
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("--help\""), std::string::npos) << result.err;
}

const UsageCase kBadUsage[] = {
    {"NoCommand", {}, "ventrix-cli: missing COMMAND"},
    {"UnknownCommand", {"upload", "COM1"}, "unknown command \"upload\""},
    {"UnknownToolOption", {"--verbose"}, "unknown option --verbose"},
    {"DownloadWithoutPort", {"download"}, "ventrix-cli download: missing PORT"},
    {"DownloadTwoPorts", {"download", "COM1", "COM2"}, "unexpected argument COM2"},
    {"PortOutOfRange", {"download", "COM17"}, "no such port \"COM17\""},
    {"PortNoName", {"download", "ttyUSB0"}, "no such port \"ttyUSB0\""},
    {"UnknownDownloadOption", {"download", "COM1", "--fast"}, "unknown option --fast"},
    {"RawWithoutValue", {"download", "COM1", "--raw"}, "--raw needs a value"},
    {"EmptyOutputDir", {"download", "COM1", "--output-dir="}, "--output-dir needs a non-empty"},
    {"UntilEndWithValue", {"download", "COM1", "--until-end=yes"}, "--until-end takes no value"},
    {"ConvertWithoutFile", {"convert"}, "ventrix-cli convert: missing FILE"},
    {"ConvertHasNoUntilEnd", {"convert", "a.raw", "--until-end"}, "unknown option --until-end"},
    {"PortsTakesNoArgument", {"ports", "COM1"}, "ports takes no argument"},
    {"CheckWithoutPort", {"ports", "--check"}, "--check needs a value"},
    {"CheckOfNoPort", {"ports", "--check", "COM17"}, "no such port \"COM17\""},
    {"VersionWithArgument", {"--version", "x"}, "--version takes no argument"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, BadUsageTest, ::testing::ValuesIn(kBadUsage),
                         [](const auto& row) { return std::string(row.param.name); });

struct HelpCase {
    const char* name;
    std::vector<std::string> args;
    const char* usageLine;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, PrintsTheUsageOfThatCommand) {
    TempDir config;
    CliResult result = RunCli(GetParam().args, config.path(), config.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.out.starts_with(GetParam().usageLine)) << result.out;
    EXPECT_EQ(result.err, "");
}

const HelpCase kHelp[] = {
    {"Tool", {"--help"}, "Usage: ventrix-cli COMMAND"},
    {"Download", {"download", "--help"}, "Usage: ventrix-cli download PORT"},
    {"DownloadHelpAfterPort", {"download", "COM1", "--help"}, "Usage: ventrix-cli download PORT"},
    {"Convert", {"convert", "--help"}, "Usage: ventrix-cli convert FILE"},
    {"Ports", {"ports", "--help"}, "Usage: ventrix-cli ports"},
    {"ShortAfterCommand", {"download", "-h"}, "Usage: ventrix-cli download PORT"},
    {"ShortAfterConvert", {"convert", "x.raw", "-h"}, "Usage: ventrix-cli convert FILE"},
    {"ShortForTheTool", {"-h"}, "Usage: ventrix-cli COMMAND"},
};

INSTANTIATE_TEST_SUITE_P(CommandLine, HelpTest, ::testing::ValuesIn(kHelp),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(VersionTest, IsTheProductVersion) {
    TempDir config;
    CliResult result = RunCli({"--version"}, config.path(), config.path());
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, std::string("ventrix-cli ") + ventrix::kVersion + "\n");
    EXPECT_STREQ(ventrix::kVersion, "1.0.0.1");
}

struct ShellRun {
    int exitStatus = -1;
    std::string output;
};

// command run by sh, its standard error (and whatever it sends to the pipe) read.
ShellRun runShell(const std::string& command) {
    ShellRun run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char chunk[256];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) run.output.append(chunk, n);
    int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(OutputErrorTest, AFullStandardOutputIsAnError) {
    for (const char* args : {"--help", "--version", "download --help"}) {
        SCOPED_TRACE(args);
        ShellRun run = runShell(std::string(VENTRIX_CLI) + " " + args + " 2>&1 >/dev/full");
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output,
                  "ventrix-cli: write error on standard output: No space left on device\n");
    }
}

}  // namespace
