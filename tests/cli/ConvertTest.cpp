// "convert" on saved raw bytes that are not a plain download.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/CliRun.h"

namespace {

class ConvertTest : public ::testing::Test {
  protected:
    CliResult convert(const std::string& bytes) {
        WriteFileBytes(work_.path() + "/capture.raw", bytes);
        return RunCli({"convert", "capture.raw"}, work_.path(), work_.path());
    }

    TempDir work_;
};

TEST_F(ConvertTest, OnlyTheFirst10000BytesCount) {
    // A log that begins only after the 10000 bytes a download stores: the job
    // would never have seen it, so neither does convert.
    const std::string noise(10000, '.');
    const std::string capture = noise + FullLog();
    CliResult result = convert(capture);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "capture.raw: " + std::to_string(capture.size()) +
                              " bytes, more than a download stores; decoding the first 10000\n"
                              "no file written: capture.raw holds no position (10000 bytes)\n");
    EXPECT_FALSE(FileExists(work_.path() + "/" + kFullLogKml));
}

TEST_F(ConvertTest, NoPositionWritesNothing) {
    CliResult result = convert("PONG\n");
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "no file written: capture.raw holds no position (5 bytes)\n");
}

TEST_F(ConvertTest, UnreadableFileSaysWhy) {
    CliResult result = RunCli({"convert", "missing.raw"}, work_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "no file written: cannot read missing.raw: No such file or directory\n");
}

}  // namespace
