// Downloads through the real ventrix-cli from the real ventrix-logger on a
// pseudo-terminal: the files, the raw bytes and the lines the tool prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/cli/CliRun.h"
#include "tests/support/CookedLine.h"

using namespace ventrix;

namespace {

class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WriteFileBytes(work_.path() + "/full.log", FullLog()));
        // At full speed the 10000 bytes fill the first 100 reads at once;
        // only the last of the 101 reads waits out its timeout.
        ASSERT_TRUE(logger_.start({"--full-speed", "--log", work_.path() + "/full.log"}))
            << logger_.errors();
    }

    std::string folder(const std::string& name) const {
        std::string path = work_.path() + "/" + name;
        std::filesystem::create_directory(path);
        return path;
    }

    CliResult download(const std::vector<std::string>& options, const std::string& workDir) {
        std::vector<std::string> args{"download", "COM1"};
        args.insert(args.end(), options.begin(), options.end());
        return RunCli(args, config_.path(), workDir);
    }

    TempDir config_;
    TempDir work_;
    LoggerProcess logger_{config_.path()};
};

TEST_F(DownloadTest, WithAndWithoutUntilEndWriteTheSameFile) {
    const std::string all = folder("all"), untilEnd = folder("until-end");
    CliResult full = download({"--raw", "all.raw"}, all);
    CliResult early = download({"--until-end", "--raw", "until-end.raw"}, untilEnd);

    ASSERT_EQ(full.exitStatus, 0) << full.err;
    ASSERT_EQ(early.exitStatus, 0) << early.err;
    EXPECT_EQ(full.out, std::string("wrote ") + kFullLogKml + " (100 points)\n");
    EXPECT_EQ(early.out, full.out);
    const std::string kml = ReadFileBytes(all + "/" + kFullLogKml);
    EXPECT_NE(kml.find("<name>Launch</name>"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(untilEnd + "/" + kFullLogKml), kml);
    EXPECT_NE(full.err.find("in 101 reads"), std::string::npos) << full.err;
    EXPECT_EQ(early.err.find("in 101 reads"), std::string::npos) << early.err;
    // The raw bytes are what the logger sent, the end line included.
    EXPECT_EQ(ReadFileBytes(all + "/all.raw"), FullLog());
    EXPECT_EQ(ReadFileBytes(untilEnd + "/until-end.raw"), FullLog());
}

// A terminal program that keeps the line cooked gets it back so after a download.
TEST_F(DownloadTest, ADownloadPutsBackTheSettingsTheLineHad) {
    CookedLine other(logger_.entryTarget());
    ASSERT_TRUE(other.ok());
    CliResult result = download({"--until-end"}, work_.path());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(SameTerminalSettings(other.now(), other.set()));
}

// Windows takes port names in any case; the tool shows the name as COMn.
TEST_F(DownloadTest, APortNameInAnyCaseIsShownAsComN) {
    CliResult result = RunCli({"download", "com1", "--until-end"}, config_.path(), work_.path());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(result.err.starts_with("COM1: opened at 115200 bit/s")) << result.err;
}

TEST_F(DownloadTest, PhasesAreLinesWhenStandardErrorIsNoTerminal) {
    CliResult result = download({"--until-end"}, work_.path());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const char* phases[] = {"COM1: opened at 115200 bit/s", "COM1: the logger answered PONG",
                            "COM1: transfer done: 10000 bytes in"};
    std::size_t at = 0;
    for (const char* phase : phases) {
        SCOPED_TRACE(phase);
        std::size_t found = result.err.find(phase, at);
        ASSERT_NE(found, std::string::npos) << result.err;
        EXPECT_EQ(result.err.rfind('\n', found), found == 0 ? std::string::npos : found - 1);
        at = found;
    }
    EXPECT_EQ(result.err.find('\r'), std::string::npos);
}

TEST_F(DownloadTest, ProgressBarOnATerminal) {
    CliResult result =
        RunCliOnTerminal({"download", "COM1", "--until-end"}, config_.path(), work_.path());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("\r[#"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("transfer done"), std::string::npos) << result.err;
}

TEST_F(DownloadTest, ConvertOfTheRawCaptureWritesTheDownloadsFile) {
    const std::string downloaded = folder("downloaded"), converted = folder("converted");
    const std::string raw = work_.path() + "/capture.raw";
    ASSERT_EQ(download({"--until-end", "--raw", raw}, downloaded).exitStatus, 0);

    CliResult result = RunCli({"convert", raw, "--output-dir", converted}, config_.path(), "");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "wrote " + converted + "/" + kFullLogKml + " (100 points)\n");
    EXPECT_EQ(ReadFileBytes(converted + "/" + kFullLogKml),
              ReadFileBytes(downloaded + "/" + kFullLogKml));
}

TEST_F(DownloadTest, OutputDirectoryIsWhereTheFileGoes) {
    const std::string target = folder("target");
    CliResult result = download({"--until-end", "--output-dir", target}, work_.path());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(FileExists(target + "/" + kFullLogKml));
    EXPECT_FALSE(FileExists(work_.path() + "/" + kFullLogKml));
}

TEST_F(DownloadTest, ADevicePathServesAsPort) {
    CliResult result =
        RunCli({"download", logger_.entryTarget(), "--until-end"}, config_.path(), work_.path());
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(FileExists(work_.path() + "/" + kFullLogKml));
}

TEST_F(DownloadTest, ARawFileThatCannotBeSavedFailsTheRun) {
    // A folder where the raw file should go: nothing could replace it, so
    // the download does not even start.
    const std::string raw = folder("capture.raw");
    WriteFileBytes(raw + "/keep", "x");
    CliResult result = download({"--until-end", "--raw", raw}, work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err, "ventrix-cli: no file written: cannot save the received bytes to " + raw +
                              ": it is a folder\n");
}

// Where --raw may not save the capture: refused before anything is sent.
struct RawTargetCase {
    const char* name;
    void (*prepare)(const std::string& work);
    std::vector<std::string> options;
    int exitStatus;
    const char* says;  // the start of standard error; "" for a download that ran
};

void PrintTo(const RawTargetCase& row, std::ostream* out) { *out << row.name; }

class RawTargetTest : public DownloadTest, public ::testing::WithParamInterface<RawTargetCase> {};

TEST_P(RawTargetTest, IsRefusedBeforeAnythingIsSent) {
    const RawTargetCase& c = GetParam();
    c.prepare(work_.path());
    CliResult result = download(c.options, work_.path());
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    if (c.says[0] == '\0') {
        EXPECT_NE(result.err.find("opened at"), std::string::npos) << result.err;
        return;
    }
    EXPECT_TRUE(result.err.starts_with(c.says)) << result.err;
    EXPECT_EQ(result.err.find("opened at"), std::string::npos) << "nothing was sent";
    EXPECT_FALSE(FileExists(work_.path() + "/" + kFullLogKml));
}

void nothing(const std::string&) {}
void makeFolders(const std::string& work) {
    std::filesystem::create_directory(work + "/out");
    std::filesystem::create_directory(work + "/captures");
    std::filesystem::create_directory_symlink(work + "/out", work + "/alias");
}

INSTANTIATE_TEST_SUITE_P(
    Raw, RawTargetTest,
    ::testing::Values(
        RawTargetCase{"KmlNameInTheCurrentFolder",
                      nothing,
                      {"--raw", "1435150608.kml"},
                      2,
                      "ventrix-cli download: --raw 1435150608.kml is a .kml file in the folder "
                      "the KML file is written into, which the KML file may replace: use "
                      "another name\nTry \"ventrix-cli download --help\".\n"},
        RawTargetCase{"KmlNameInTheOutputFolderThroughALink",
                      makeFolders,
                      {"--output-dir", "out", "--raw", "alias/Flight.KML"},
                      2,
                      "ventrix-cli download: --raw alias/Flight.KML is a .kml file"},
        RawTargetCase{"KmlNameInAnotherFolder", makeFolders, {"--raw", "captures/x.kml"}, 0, ""},
        RawTargetCase{"FolderWithASlash",
                      makeFolders,
                      {"--raw", "captures/"},
                      1,
                      "ventrix-cli: no file written: cannot save the received bytes to "
                      "captures/: it is a folder\n"},
        RawTargetCase{"MissingFolder",
                      nothing,
                      {"--raw", "missing/x.raw"},
                      1,
                      "ventrix-cli: no file written: the folder missing is missing\n"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
