// "convert" on saved raw bytes that are not a plain download, and on things
// that are not saved bytes at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "tests/cli/CliRun.h"

using namespace ventrix;

namespace {

struct ConvertCase {
    const char* name;
    // Makes the input in the folder and returns its name as convert is given it.
    std::function<std::string(const std::string& folder)> input;
    int exitStatus;
    std::string err;  // standard error, whole
    std::string out;  // standard output, whole
};

void PrintTo(const ConvertCase& row, std::ostream* out) { *out << row.name; }

std::function<std::string(const std::string&)> saved(std::string bytes) {
    return [bytes](const std::string& folder) {
        WriteFileBytes(folder + "/capture.raw", bytes);
        return std::string("capture.raw");
    };
}

std::string withoutEndLine(std::string log) { return log.substr(0, log.size() - 2); }

class ConvertTest : public ::testing::TestWithParam<ConvertCase> {
  protected:
    TempDir work_;
};

TEST_P(ConvertTest, SaysWhatBecameOfTheInput) {
    const ConvertCase& c = GetParam();
    const std::string input = c.input(work_.path());
    // Seconds, not minutes: a FIFO without a writer must not hold convert up.
    CliResult result = RunCli({"convert", input}, work_.path(), work_.path(), 10s);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(FileExists(work_.path() + "/" + kFullLogKml), c.exitStatus == 0 || c.exitStatus == 3);
}

const std::string kNoise(10000, '.');

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, ConvertTest, ::testing::ValuesIn(std::vector<ConvertCase>{
    // A log that begins only after the 10000 bytes a download stores: the job
    // would never have seen it, so neither does convert.
    {"OnlyTheFirst10000BytesCount", saved(kNoise + FullLog()), 1,
     "ventrix-cli: warning: capture.raw holds 20000 bytes, more than a download stores; "
     "decoding the first 10000\n"
     "ventrix-cli: no file written: capture.raw holds no position\n"
     "  (10000 bytes, but no point line after a header line)\n", ""},
    {"NoPosition", saved("PONG\n"), 1,
     "ventrix-cli: no file written: capture.raw holds no position\n"
     "  (5 bytes, but no point line after a header line)\n", ""},
    {"Empty", saved(""), 1, "ventrix-cli: no file written: capture.raw is empty\n", ""},
    {"Missing", [](const std::string&) { return std::string("missing.raw"); }, 1,
     "ventrix-cli: no file written: cannot read missing.raw: No such file or directory\n", ""},
    {"Complete", saved(FullLog()), 0, "", "wrote 1435150608.kml (100 points)\n"},
    {"NoEndLine", saved(withoutEndLine(FullLog())), 3, "",
     "wrote 1435150608.kml (100 points) from an incomplete log: it has no end line\n"},
    {"LinesThatAreNoPosition",
     saved("<\n1435150608\n11.5,47.25,1000\nnan,47,1\n\n11.6,47.3,1100\n1e400,1,1\n>\n"), 0,
     "ventrix-cli: warning: 3 point lines do not read as a position (lines 4, 5, 7); "
     "the file holds them as decoded\n",
     "wrote 1435150608.kml (5 points)\n"},
    {"SixLinesNameFive", saved("<\n1435150608\nx\nx\nx\nx\nx\nx\n>\n"), 0,
     "ventrix-cli: warning: 6 point lines do not read as a position (lines 3, 4, 5, 6, 7, ...); "
     "the file holds them as decoded\n",
     "wrote 1435150608.kml (6 points)\n"},
    {"Fifo", [](const std::string& folder) {
         mkfifo((folder + "/pipe").c_str(), 0600);
         return std::string("pipe"); }, 1,
     "ventrix-cli: no file written: pipe is a named pipe, not a file saved with --raw\n", ""},
    {"Device", [](const std::string&) { return std::string("/dev/zero"); }, 1,
     "ventrix-cli: no file written: /dev/zero is a device, not a file saved with --raw\n", ""},
    {"Folder", [](const std::string& folder) {
         std::filesystem::create_directory(folder + "/sub");
         return std::string("sub"); }, 1,
     "ventrix-cli: no file written: sub is a folder, not a file saved with --raw\n", ""},
    {"Socket", [](const std::string& folder) {
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s/sock", folder.c_str());
         bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
         close(fd);
         return std::string("sock"); }, 1,
     "ventrix-cli: no file written: sock is a socket, not a file saved with --raw\n", ""},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST(ConvertNameTest, NamesFromTheLineArePrintedEscaped) {
    TempDir work;
    // The C1 control CSI (U+009B) is accepted in a file name, but would steer
    // a terminal; the blank and "\xc3\xa9" print as they are.
    const std::string header =
        "14\xc2\x9b"
        "35 \xc3\xa9";
    WriteFileBytes(work.path() + "/capture.raw", "<\n" + header + "\n11.5,47.25,1000\n>\n");
    CliResult result = RunCli({"convert", "capture.raw"}, work.path(), work.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "wrote 14\\xC2\\x9B35 \xc3\xa9.kml (1 point)\n");
    EXPECT_TRUE(FileExists(work.path() + "/" + header + ".kml"));
}

TEST(ConvertBackupTest, AnIncompleteLogKeepsTheFileItReplaces) {
    TempDir work;
    WriteFileBytes(work.path() + "/capture.raw", withoutEndLine(FullLog()));
    WriteFileBytes(work.path() + "/" + kFullLogKml, "previous");
    CliResult result = RunCli({"convert", "capture.raw"}, work.path(), work.path());
    EXPECT_EQ(result.exitStatus, 3) << result.err;
    EXPECT_EQ(result.err, "kept the previous 1435150608.kml as 1435150608.kml~\n");
    EXPECT_EQ(ReadFileBytes(work.path() + "/1435150608.kml~"), "previous");
    EXPECT_NE(ReadFileBytes(work.path() + "/" + kFullLogKml).find("<name>Launch</name>"),
              std::string::npos);
}

// A header that makes a hidden file: written under that name all the same,
// as the window writes it, and a warning says where.
struct HiddenCase {
    const char* name;
    const char* header;
    const char* file;
};

void PrintTo(const HiddenCase& row, std::ostream* out) { *out << row.name; }

class HiddenNameTest : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenNameTest, IsWrittenAndNamedInAWarning) {
    TempDir work;
    WriteFileBytes(work.path() + "/capture.raw",
                   std::string("<\n") + GetParam().header + "\n11.5,47.25,1000\n>\n");
    CliResult result = RunCli({"convert", "capture.raw"}, work.path(), work.path());
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const std::string file = GetParam().file;
    EXPECT_EQ(result.err,
              "ventrix-cli: warning: the log's header makes a hidden file, as its "
              "name begins with \".\": " +
                  file + "\n");
    EXPECT_EQ(result.out, "wrote " + file + " (1 point)\n");
    EXPECT_TRUE(FileExists(work.path() + "/" + file));
}

INSTANTIATE_TEST_SUITE_P(Headers, HiddenNameTest,
                         ::testing::Values(HiddenCase{"Empty", "", ".kml"},
                                           HiddenCase{"LeadingDot", ".1435", ".1435.kml"}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
