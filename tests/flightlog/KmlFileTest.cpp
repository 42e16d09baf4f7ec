// Storing the document: the file name rule, replacement, and failures that
// leave nothing behind. Each test works in a fresh temporary directory.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <set>
#include <string>

#include "Golden.h"
#include "flightlog/FlightLog.h"
#include "flightlog/HeaderName.h"
#include "tests/support/Files.h"

using namespace ventrix;

namespace {

// The first backup of a file as each system names it: Windows keeps the
// ending last, so that Explorer opens the backup as the file.
#ifdef _WIN32
const char kFirstBackup[] = "1435150608~.kml";
const char kFirstAccentedBackup[] = " flight \xE9t\xE9~.kml";
#else
const char kFirstBackup[] = "1435150608.kml~";
const char kFirstAccentedBackup[] = " flight \xE9t\xE9.kml~";
#endif

FlightLog flightWithHeader(const std::string& header) {
    FlightLog flight;
    std::memcpy(flight.headerText, header.data(), std::min(header.size(), kMaxHeaderTextLength));
    flight.pointCount = 2;
    flight.points[0] = {8.5, 46.9, 1200};
    flight.points[1] = {8.6, 47.0, 1300};
    return flight;
}

namespace fs = std::filesystem;

class KmlFileTest : public testing::Test {
  protected:
    void SetUp() override {
        std::random_device random;
        dir_ = (fs::temp_directory_path() / ("ventrix-kml-" + std::to_string(random()))).string();
        ASSERT_TRUE(fs::create_directory(dir_));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    // By the system's narrow names, as the writer gave them (on Windows, in
    // the ANSI code page).
    std::set<std::string> entries() const { return FolderEntries(dir_); }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;
};

struct NameCase {
    const char* name;
    std::string header;
    bool written;
    std::string fileName;
};

// Rows print by name in test listings.
void PrintTo(const NameCase& row, std::ostream* out) { *out << row.name; }

class KmlFileNameTest : public KmlFileTest, public testing::WithParamInterface<NameCase> {};

TEST_P(KmlFileNameTest, WritesOnlyPlainFileNames) {
    const NameCase& c = GetParam();
    KmlWriteResult result = WriteKmlTrackTo(flightWithHeader(c.header), dir_.c_str());
    EXPECT_EQ(result.fileName, c.fileName);
    if (c.written) {
        EXPECT_EQ(result.status, KmlWriteStatus::Written);
        EXPECT_EQ(entries(), std::set<std::string>{c.fileName});
        EXPECT_EQ(ReadFileBytes(path(c.fileName)), FormatKmlTrack(flightWithHeader(c.header)));
    } else {
        EXPECT_EQ(result.status, KmlWriteStatus::InvalidFileName);
        EXPECT_TRUE(entries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, KmlFileNameTest,
    testing::ValuesIn(std::vector<NameCase>{
        {"TenDigits", "1435150608", true, "1435150608.kml"},
        {"LongHeaderCutToFifteen", "1435150608ABCDEFGH", true, "1435150608ABCDE.kml"},
        {"BlanksAndHighBytes", " flight \xE9t\xE9", true, " flight \xE9t\xE9.kml"},
        {"Empty", "", true, ".kml"},
        {"TrailingCarriageReturn", "1435150608\r", false, "1435150608\r.kml"},
        {"Tab", "14\t35", false, "14\t35.kml"},
        {"Delete", "14\x7f-35", false, "14\x7f-35.kml"},
        {"Slash", "../1435150608", false, "../1435150608.kml"},
        {"AbsolutePath", "/tmp/x", false, "/tmp/x.kml"},
        {"Backslash", "..\\x", false, "..\\x.kml"},
        {"DriveLetter", "C:x", false, "C:x.kml"},
        {"Reserved", "a<b>c\"d|e?f*g", false, "a<b>c\"d|e?f*g.kml"},
        {"Dot", ".", false, "..kml"},
        {"DotDot", "..", false, "...kml"},
    }),
    [](const auto& row) { return std::string(row.param.name); });

#ifdef _WIN32
// Windows opens its devices by these names, whatever the extension.
INSTANTIATE_TEST_SUITE_P(WindowsDevices, KmlFileNameTest,
                         testing::ValuesIn(std::vector<NameCase>{
                             {"DeviceCon", "CON", false, "CON.kml"},
                             {"DeviceNulLowerCase", "nul", false, "nul.kml"},
                             {"DeviceWithExtension", "nul.txt", false, "nul.txt.kml"},
                             {"DeviceAux", "Aux", false, "Aux.kml"},
                             {"DevicePrn", "PRN", false, "PRN.kml"},
                             {"DeviceCom1", "COM1", false, "COM1.kml"},
                             {"DeviceLpt9", "lpt9", false, "lpt9.kml"},
                             {"DeviceConsoleIn", "CONIN$", false, "CONIN$.kml"},
                             {"DeviceConsoleOut", "conout$", false, "conout$.kml"},
                             {"DeviceTrailingSpace", "CON ", false, "CON .kml"},
                             {"DeviceTrailingDot", "NUL.", false, "NUL..kml"},
                             {"NotADeviceCom0", "COM0", true, "COM0.kml"},
                             {"NotADeviceCom10", "COM10", true, "COM10.kml"},
                             {"NotADeviceLonger", "CONSOLE", true, "CONSOLE.kml"},
                             {"NotADevicePrefix", "xNUL", true, "xNUL.kml"},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });
#endif

TEST_F(KmlFileTest, ReplacesExistingFileWithCompleteDocument) {
    WriteFileBytes(path("1435150608.kml"), "an older document that is longer than nothing");
    EXPECT_EQ(WriteKmlTrackTo(flightWithHeader("1435150608"), dir_.c_str()).status,
              KmlWriteStatus::Written);
    EXPECT_EQ(ReadFileBytes(path("1435150608.kml")),
              FormatKmlTrack(flightWithHeader("1435150608")));
    EXPECT_EQ(entries(), std::set<std::string>{"1435150608.kml"});
}

TEST_F(KmlFileTest, KeepBackupKeepsThePreviousDocumentOnlyWhenThereIsOne) {
    KmlWriteResult first =
        WriteKmlTrackTo(flightWithHeader("1435150608"), dir_.c_str(), KmlReplace::KeepBackup);
    EXPECT_EQ(first.status, KmlWriteStatus::Written);
    EXPECT_FALSE(first.backupKept);
    EXPECT_EQ(entries(), std::set<std::string>{"1435150608.kml"});

    WriteFileBytes(path("1435150608.kml"), "the previous document");
    KmlWriteResult second =
        WriteKmlTrackTo(flightWithHeader("1435150608"), dir_.c_str(), KmlReplace::KeepBackup);
    EXPECT_EQ(second.status, KmlWriteStatus::Written);
    EXPECT_TRUE(second.backupKept);
    EXPECT_EQ(second.backupName, kFirstBackup);
    EXPECT_EQ(ReadFileBytes(path(kFirstBackup)), "the previous document");
    EXPECT_EQ(ReadFileBytes(path("1435150608.kml")),
              FormatKmlTrack(flightWithHeader("1435150608")));
    EXPECT_EQ(entries(), (std::set<std::string>{"1435150608.kml", kFirstBackup}));
}

// The system is given the name the header's bytes stand for (on Windows in
// the ANSI code page: "été.kml"); the result names the file and its backup
// by the bytes themselves.
TEST_F(KmlFileTest, BackupOfAHeaderBeyondAsciiIsNamedByTheHeadersBytes) {
    const std::string header = " flight \xE9t\xE9";
    ASSERT_TRUE(WriteFileBytes(path(header + ".kml"), "the previous document"));
    KmlWriteResult result =
        WriteKmlTrackTo(flightWithHeader(header), dir_.c_str(), KmlReplace::KeepBackup);
    EXPECT_EQ(result.status, KmlWriteStatus::Written);
    EXPECT_TRUE(result.backupKept);
    EXPECT_EQ(result.backupName, kFirstAccentedBackup);
    EXPECT_EQ(ReadFileBytes(path(kFirstAccentedBackup)), "the previous document");
    EXPECT_EQ(ReadFileBytes(path(" flight \xE9t\xE9.kml")),
              FormatKmlTrack(flightWithHeader(header)));
    EXPECT_EQ(entries(), (std::set<std::string>{" flight \xE9t\xE9.kml", kFirstAccentedBackup}));
}

TEST_F(KmlFileTest, DirectoryOfThatNameIsNotReplaced) {
    ASSERT_TRUE(fs::create_directory(path("1435150608.kml")));
    KmlWriteResult result = WriteKmlTrackTo(flightWithHeader("1435150608"), dir_.c_str());
    EXPECT_EQ(result.status, KmlWriteStatus::CreateFailed);
    EXPECT_NE(result.error, 0);
    EXPECT_EQ(entries(), std::set<std::string>{"1435150608.kml"});
}

// No directory, as the window's download gives: the current directory.
TEST_F(KmlFileTest, NoDirectoryWritesIntoCurrentDirectory) {
    fs::path previous = fs::current_path();
    fs::current_path(dir_);
    FlightLog flight = flightWithHeader("0905030199");
    EXPECT_EQ(WriteKmlTrackTo(flight, nullptr).status, KmlWriteStatus::Written);
    fs::current_path(previous);
    EXPECT_EQ(ReadFileBytes(path("0905030199.kml")), FormatKmlTrack(flight));
}

#ifndef _WIN32
// Runs write in a child process under restrictions that root would otherwise
// bypass; returns the status the child reported.
template <typename Restrict>
int statusInChild(const std::string& dir, Restrict restrict) {
    pid_t child = fork();
    if (child == 0) {
        restrict();
        KmlWriteResult result = WriteKmlTrackTo(flightWithHeader("1435150608"), dir.c_str());
        _exit(static_cast<int>(result.status) * 16 + (result.error != 0 ? 1 : 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr int kFailedWithError(KmlWriteStatus status) { return static_cast<int>(status) * 16 + 1; }

TEST_F(KmlFileTest, ReadOnlyDirectoryKeepsExistingFileAndLeavesNothing) {
    WriteFileBytes(path("1435150608.kml"), "previous");
    ASSERT_EQ(chmod(path("1435150608.kml").c_str(), 0644), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
    int status = statusInChild(dir_, [] {
        // Root writes anywhere: take the rights of an ordinary user first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    });
    EXPECT_EQ(status, kFailedWithError(KmlWriteStatus::CreateFailed));
    EXPECT_EQ(ReadFileBytes(path("1435150608.kml")), "previous");
    EXPECT_EQ(entries(), std::set<std::string>{"1435150608.kml"});
}

TEST_F(KmlFileTest, WriteErrorKeepsExistingFileAndLeavesNothing) {
    WriteFileBytes(path("1435150608.kml"), "previous");
    int status = statusInChild(dir_, [] {
        // A file size limit makes the write fail half-way, as a full disk does.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(99);
    });
    EXPECT_EQ(status, kFailedWithError(KmlWriteStatus::WriteFailed));
    EXPECT_EQ(ReadFileBytes(path("1435150608.kml")), "previous");
    EXPECT_EQ(entries(), std::set<std::string>{"1435150608.kml"});
}

#endif

TEST_F(KmlFileTest, MissingDirectoryReportsError) {
    KmlWriteResult result =
        WriteKmlTrackTo(flightWithHeader("1435150608"), (dir_ + "/missing").c_str());
    EXPECT_EQ(result.status, KmlWriteStatus::CreateFailed);
    EXPECT_EQ(result.error, ENOENT);
}

}  // namespace

// What both of a download's lines say of a header that is no file name.
TEST(HeaderNameProblemTest, SaysWhatIsWrongWithTheHeader) {
    struct Case {
        const char* header;
        bool deviceName;
        const char* problem;
    };
    // clang-format off
    const Case cases[] = {
        {"14:35 Brauneck",  false, "holds ':'"},
        {"a/b",             false, "holds '/'"},
        {"why?",            false, "holds '?'"},
        {"14\t35",          false, "holds the control character \\t"},
        {"14\x01" "35",      false, "holds the control character \\x01"},
        {"..",              false, "is \"..\""},
        {"NUL",             true,  "is a name Windows keeps for a device"},
        {"1435150608",      false, ""},
        {" flight \xE9t\xE9", false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(HeaderNameProblem(c.header, c.deviceName), c.problem) << c.header;
    }
}
