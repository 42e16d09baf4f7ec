// What the flight book refuses, through the real binary on real files: a path
// that is not a book is never used as one, an output never replaces the book,
// its journal or anything but a file, and a failure part way names every file.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "tests/cli/CliRun.h"
#include "tests/support/SqliteProbe.h"

using namespace ventrix;

namespace {

const std::string kSample = std::string(VENTRIX_GOLDEN_DIR) + "/sample-1435150608.log";

// Runs sql on a new database at path, as another program would make it.
void makeDatabase(const std::string& path, const char* sql) {
    SqliteProbe(path, true).Execute(sql);
}

// A device node of the test's own: the numbers of the null device.
bool makeDeviceNode(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// The bytes of a regular file; nothing is read from a FIFO or a device.
std::string bytesOf(const std::string& path) {
    return std::filesystem::is_regular_file(path) ? ReadFileBytes(path) : std::string();
}

std::string replaced(std::string text, const std::string& word, const std::string& by) {
    for (std::size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += by.size()) {
        text.replace(at, word.size(), by);
    }
    return text;
}

class BookSafety : public ::testing::Test {
  protected:
    CliResult run(std::vector<std::string> args) {
        return RunCli(args, work_.path(), work_.path());
    }
    CliResult book(std::vector<std::string> args, const std::string& bookPath) {
        args.insert(args.begin(), "book");
        args.push_back("--book");
        args.push_back(bookPath);
        return run(args);
    }
    std::string at(const std::string& name) const { return work_.path() + "/" + name; }

    TempDir work_;
};

struct NotABookCase {
    const char* name;
    std::function<bool(const std::string& path)> make;  // false: cannot be made here
    const char* is;
};

void PrintTo(const NotABookCase& row, std::ostream* out) { *out << row.name; }

class NotABookTest : public BookSafety, public ::testing::WithParamInterface<NotABookCase> {};

TEST_P(NotABookTest, IsRefusedWithItsPathAndLeftAsItWas) {
    const std::string path = at("flights");
    if (!GetParam().make(path)) GTEST_SKIP() << "cannot make it here (needs root)";
    const std::string bytes = bytesOf(path);
    const mode_t mode = modeOf(path);
    const std::set<std::string> entries = FolderEntries(work_.path());
    for (const char* command : {"list", "add"}) {
        CliResult result =
            std::string(command) == "add" ? book({"add", kSample}, path) : book({"list"}, path);
        EXPECT_EQ(result.exitStatus, 1) << command;
        EXPECT_EQ(result.err, "ventrix-cli: " + path + " is not a flight book (" + GetParam().is +
                                  "); left as it is\n")
            << command;
        EXPECT_EQ(result.out, "") << command;
        EXPECT_EQ(bytesOf(path), bytes) << command;
        EXPECT_EQ(modeOf(path), mode) << command;
        EXPECT_EQ(FolderEntries(work_.path()), entries) << command;  // nothing made beside it
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Paths, NotABookTest, ::testing::ValuesIn(std::vector<NotABookCase>{
    {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }, "a FIFO"},
    {"DeviceNode", makeDeviceNode, "a device"},
    {"Folder", [](const std::string& p) { return std::filesystem::create_directory(p); }, "a folder"},
    {"OtherDatabase", [](const std::string& p) {
         makeDatabase(p, "CREATE TABLE contact (name TEXT, phone TEXT);"
                         "INSERT INTO contact VALUES ('Ann', '555');");
         return true; }, "another SQLite database"},
    {"DatabaseWithATableNamedFlight", [](const std::string& p) {
         makeDatabase(p, "CREATE TABLE flight (pilot TEXT);"); return true; },
     "another SQLite database"},
    {"OtherSchemaAtTheBooksVersion", [](const std::string& p) {
         makeDatabase(p, "CREATE TABLE contact (name TEXT); PRAGMA user_version = 1;");
         return true; }, "another SQLite database"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(BookSafety, MemoryAndUriNamesAreFileNames) {
    for (const std::string name : {":memory:", "file:fb.sqlite?mode=memory"}) {
        CliResult added = book({"add", kSample}, name);
        EXPECT_EQ(added.exitStatus, 0) << name << added.err;
        EXPECT_TRUE(FileExists(at(name))) << name;
        EXPECT_NE(book({"list"}, name).out.find("\nbook: 1 flight, "), std::string::npos) << name;
    }
    EXPECT_FALSE(FileExists(at("file:"))) << "a folder named file:";
    EXPECT_FALSE(FileExists(at("fb.sqlite")));
}

struct OutputCase {
    const char* name;
    std::function<bool(const std::string& work)> setUp;  // false: cannot be made here
    std::vector<std::string> args;  // BOOK: the book's path, WORK: the test's folder
    const char* err;
};

void PrintTo(const OutputCase& row, std::ostream* out) { *out << row.name; }

class RefusedOutputTest : public BookSafety, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(RefusedOutputTest, WritesNothingAndLeavesTheBook) {
    const std::string bookPath = at("fb.sqlite");
    ASSERT_EQ(book({"add", kSample}, bookPath).exitStatus, 0);
    if (!GetParam().setUp(work_.path())) GTEST_SKIP() << "cannot make it here (needs root)";
    const std::string bookBytes = ReadFileBytes(bookPath);
    std::map<std::string, mode_t> modes;
    for (const std::string& entry : FolderEntries(work_.path())) modes[entry] = modeOf(at(entry));
    std::vector<std::string> args;
    for (const std::string& arg : GetParam().args) {
        args.push_back(replaced(replaced(arg, "BOOK", bookPath), "WORK", work_.path()));
    }
    CliResult result = run(args);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              replaced(replaced(GetParam().err, "BOOK", bookPath), "WORK", work_.path()));
    EXPECT_EQ(ReadFileBytes(bookPath), bookBytes);
    std::map<std::string, mode_t> after;
    for (const std::string& entry : FolderEntries(work_.path())) after[entry] = modeOf(at(entry));
    EXPECT_EQ(after, modes);  // no file replaced, none made
    EXPECT_NE(book({"list"}, bookPath).out.find("\nbook: 1 flight, "), std::string::npos);
}

bool nothingToSetUp(const std::string&) { return true; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Outputs, RefusedOutputTest, ::testing::ValuesIn(std::vector<OutputCase>{
    {"ReportOverTheBook", nothingToSetUp,
     {"book", "report", "--book", "BOOK", "--output", "BOOK"},
     "ventrix-cli: cannot write BOOK: it is the flight book in use\n"},
    {"ReportOverALinkToTheBook", [](const std::string& w) {
         return ::symlink("fb.sqlite", (w + "/page.html").c_str()) == 0; },
     {"book", "report", "--book", "BOOK", "--output", "page.html"},
     "ventrix-cli: cannot write page.html: it is the flight book in use\n"},
    {"ReportAsTheBooksJournal", nothingToSetUp,
     {"book", "report", "--book", "BOOK", "--output", "fb.sqlite-wal"},
     "ventrix-cli: cannot write fb.sqlite-wal: it is a journal file of the flight book in use, "
     "BOOK-wal\n"},
    {"ReportAsTheBooksWalIndex", nothingToSetUp,
     {"book", "report", "--book", "BOOK", "--output", "fb.sqlite-shm"},
     "ventrix-cli: cannot write fb.sqlite-shm: it is a journal file of the flight book in use, "
     "BOOK-shm\n"},
    {"ReportOverADeviceNode", [](const std::string& w) { return makeDeviceNode(w + "/null"); },
     {"book", "report", "--book", "BOOK", "--output", "null"},
     "ventrix-cli: cannot write null: it is a device, not a file\n"},
    {"ReportOverAFifo", [](const std::string& w) {
         return ::mkfifo((w + "/pipe").c_str(), 0644) == 0; },
     {"book", "report", "--book", "BOOK", "--output", "pipe"},
     "ventrix-cli: cannot write pipe: it is a FIFO, not a file\n"},
    {"ExportOverTheBook", [](const std::string& w) {
         std::filesystem::create_directory(w + "/out");
         return ::link((w + "/fb.sqlite").c_str(),
                       (w + "/out/2008-06-15_1435_1435150608.kml").c_str()) == 0; },
     {"book", "export", "1", "--format", "kml", "--output-dir", "out", "--book", "BOOK"},
     "ventrix-cli: cannot write out/2008-06-15_1435_1435150608.kml: it is the flight book in "
     "use\n"},
    {"RawCaptureOverTheBook", nothingToSetUp,
     {"download", "COM9", "--raw", "BOOK", "--book=BOOK"},
     "ventrix-cli: no file written: cannot write BOOK: it is the flight book in use\n"},
    {"RawCaptureOverADeviceNode", [](const std::string& w) { return makeDeviceNode(w + "/null"); },
     {"download", "COM9", "--raw", "WORK/null"},
     "ventrix-cli: no file written: cannot write WORK/null: it is a device, not a file\n"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(BookSafety, AReplacedReportKeepsItsMode) {
    const std::string bookPath = at("fb.sqlite");
    ASSERT_EQ(book({"add", kSample}, bookPath).exitStatus, 0);
    ASSERT_TRUE(WriteFileBytes(at("page.html"), "an older page"));
    ASSERT_EQ(::chmod(at("page.html").c_str(), 0600), 0);
    CliResult result = book({"report", "--output", "page.html"}, bookPath);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(ReadFileBytes(at("page.html")), "an older page");
    EXPECT_EQ(modeOf(at("page.html")) & 07777, 0600u);
}

}  // namespace

namespace {

// A flight of its own, numbered n: a header of 12:00 on 1 July 2009 whose
// last digits are n, three points, the end line.
std::string captureOf(int n) {
    return "<\n12000107" + std::to_string(10 + n % 90) + "\n8." + std::to_string(n) +
           ",46.9,1500\n8.5,46.9,1600\n8.6,46.9,1400\n>\n";
}

// A tmpfs of options ("size=256k") mounted at path while it lives.
class SmallDisk {
  public:
    SmallDisk(std::string path, const char* options) : path_(std::move(path)) {
        std::filesystem::create_directory(path_);
        mounted_ = ::mount("none", path_.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

  private:
    std::string path_;
    bool mounted_ = false;
};

// Fills the disk of file's folder with file, but for free bytes.
void fillLeaving(const std::string& file, std::uintmax_t free) {
    std::filesystem::remove(file);
    if (std::FILE* filler = std::fopen(file.c_str(), "wb")) {
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        std::fclose(filler);
    }
    const std::uintmax_t size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size > free ? size - free : 0);
}

TEST_F(BookSafety, AFullDiskPartWayGivesEveryFileItsLine) {
    const std::string disk = at("disk");
    const SmallDisk small(disk, "size=256k");
    if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string bookPath = disk + "/fb.sqlite";
    ASSERT_EQ(book({"add", kSample}, bookPath).exitStatus, 0);
    fillLeaving(disk + "/filler", 0);
    std::vector<std::string> args{"add"};
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "c" + std::to_string(n) + ".raw";
        ASSERT_TRUE(WriteFileBytes(at(name), captureOf(n)));
        args.push_back(name);
    }
    CliResult full = book(args, bookPath);
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.out, "");
    // The WAL index the opening reads through takes a page of the disk too.
    EXPECT_EQ(full.err, "ventrix-cli: cannot use the book " + bookPath +
                            ": disk I/O error (No space left on device); left as it is\n"
                            "ventrix-cli: c1.raw: not added: the disk is full\n"
                            "ventrix-cli: c2.raw: not added: the disk is full\n"
                            "ventrix-cli: c3.raw: not added: the disk is full\n"
                            "ventrix-cli: c4.raw: not added: the disk is full\n");
}

// An add that fails part way leaves nothing of itself: a flight far from
// every site, added with the disk full but for 0, 4, 8 KiB ... until it fits,
// is refused whole, the new site with it, wherever the disk fills.
TEST_F(BookSafety, AFailedAddLeavesNoSite) {
    const std::string disk = at("disk");
    const SmallDisk small(disk, "size=1m");
    if (!small.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    const std::string bookPath = disk + "/fb.sqlite";
    ASSERT_EQ(book({"add", kSample}, bookPath).exitStatus, 0);
    ASSERT_TRUE(WriteFileBytes(at("far.raw"), captureOf(7)));
    const std::string filler = disk + "/filler";
    bool added = false;
    for (std::uintmax_t free = 0; free <= 256 * 1024 && !added; free += 4096) {
        fillLeaving(filler, free);
        const CliResult result = book({"add", "far.raw"}, bookPath);
        std::filesystem::remove(filler);
        added = result.exitStatus == 0;
        SqliteProbe probe(bookPath);
        EXPECT_EQ(probe.Integer("SELECT COUNT(*) FROM flight"), added ? 2 : 1)
            << free << " bytes free: " << result.err;
        EXPECT_EQ(probe.Integer("SELECT COUNT(*) FROM site"), added ? 2 : 1)
            << free << " bytes free: " << result.err;
    }
    EXPECT_TRUE(added) << "the flight was never added";
}

TEST_F(BookSafety, CheckSaysWhatTheIntegrityCheckAnswers) {
    const std::string bookPath = at("fb.sqlite");
    std::vector<std::string> args{"add"};
    for (int n = 1; n <= 40; ++n) {
        const std::string name = "c" + std::to_string(n) + ".raw";
        ASSERT_TRUE(WriteFileBytes(at(name), captureOf(n) + std::string(3000, ' ')));
        args.push_back(name);
    }
    ASSERT_EQ(book(args, bookPath).exitStatus, 0);
    CliResult sound = book({"check"}, bookPath);
    EXPECT_EQ(sound.exitStatus, 0) << sound.err;
    EXPECT_EQ(sound.out, "ok\n");

    std::string bytes = ReadFileBytes(bookPath);
    ASSERT_GT(bytes.size(), 4096u * 6);
    for (std::size_t i = 4096 * 3; i < 4096 * 5; ++i) bytes[i] = '\xA5';
    ASSERT_TRUE(WriteFileBytes(bookPath, bytes));
    CliResult damaged = book({"check"}, bookPath);
    EXPECT_EQ(damaged.exitStatus, 1);
    EXPECT_NE(damaged.out, "ok\n");
    EXPECT_FALSE(damaged.out.empty());
    EXPECT_EQ(ReadFileBytes(bookPath), bytes);
}

TEST_F(BookSafety, ExportNamesHoldOnlyCharactersEverySystemTakes) {
    // A right-to-left override, a colon and a byte that is not UTF-8; an e
    // with acute accent, which stays, and a bar.
    ASSERT_TRUE(WriteFileBytes(at("odd.raw"), "<\n1200010709\xe2\x80\xae:\xff\n1,2,3\n>\n"));
    ASSERT_TRUE(WriteFileBytes(at("accent.raw"), "<\n1300010709\xc3\xa9|\n1,2,3\n>\n"));
    const std::string bookPath = at("fb.sqlite");
    ASSERT_EQ(book({"add", "odd.raw", "accent.raw"}, bookPath).exitStatus, 0);
    CliResult exported = book({"export", "--all", "--format", "csv"}, bookPath);
    EXPECT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out,
              "wrote 2009-07-01_1200_1200010709___.csv (flight 1, 1 point)\n"
              "wrote 2009-07-01_1300_1300010709\xc3\xa9_.csv (flight 2, 1 point)\n");
    EXPECT_TRUE(FileExists(at("2009-07-01_1200_1200010709___.csv")));
    EXPECT_TRUE(FileExists(at("2009-07-01_1300_1300010709\xc3\xa9_.csv")));
}

}  // namespace

namespace {

// Sets (or with nullptr unsets) an environment variable of this process, which
// the commands it runs inherit, until the end of the scope.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (before_) {
            ::setenv(name_, before_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* name_;
    std::optional<std::string> before_;
};

TEST_F(BookSafety, WithoutHomeTheCommandsSayHowToNameABook) {
    ScopedVariable home("HOME", nullptr);
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    ScopedVariable book("VENTRIX_BOOK", nullptr);
    ScopedVariable local("LOCALAPPDATA", nullptr);
    for (const char* command : {"list", "report"}) {
        CliResult result = run({"book", command});
        EXPECT_EQ(result.exitStatus, 1) << command;
        EXPECT_EQ(result.err,
                  "ventrix-cli: no place for the flight book: HOME is not set (nor an absolute "
                  "XDG_DATA_HOME); name the book with --book FILE or VENTRIX_BOOK\n")
            << command;
    }
    EXPECT_EQ(FolderEntries(work_.path()), std::set<std::string>{});
}

TEST_F(BookSafety, ARelativeDataHomeIsIgnored) {
    ScopedVariable home("HOME", at("home").c_str());
    ScopedVariable data("XDG_DATA_HOME", "data");
    ScopedVariable book("VENTRIX_BOOK", nullptr);
    CliResult added = run({"book", "add", kSample});
    EXPECT_EQ(added.exitStatus, 0) << added.err;
    EXPECT_TRUE(FileExists(at("home/.local/share/ventrix/flightbook.sqlite")));
    EXPECT_FALSE(FileExists(at("data")));
}

TEST_F(BookSafety, APathSqliteCannotOpenLeavesNoFolder) {
    const std::string path = "season/2024/" + std::string(600, 'b') + ".sqlite";
    CliResult result = book({"add", kSample}, path);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("cannot open the book " + path + ": unable to open database file"),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(FileExists(at("season")));
}

TEST_F(BookSafety, ABookInAFolderThatCannotBeWrittenIsStillRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs ventrix-cli as nobody, which needs root";
    const std::string bookPath = at("season/fb.sqlite");
    ASSERT_EQ(book({"add", kSample}, bookPath).exitStatus, 0);
    ::chmod(work_.path().c_str(), 0755);
    ::chmod(at("season").c_str(), 0755);
    ::chmod(bookPath.c_str(), 0644);
    const std::string out = at("out");
    std::filesystem::create_directory(out);
    ::chmod(out.c_str(), 0777);
    const std::string before = ReadFileBytes(bookPath);
    const std::vector<std::vector<std::string>> commands{
        {"list"},
        {"show", "1"},
        {"export", "1", "--format", "gpx", "--output-dir", out},
        {"report", "--output", out + "/page.html"},
    };
    for (std::vector<std::string> args : commands) {
        args.insert(args.begin(), "book");
        args.insert(args.end(), {"--book", bookPath});
        CliResult result = RunCliAsNobody(args, work_.path(), out);
        EXPECT_EQ(result.exitStatus, 0) << args[1] << ": " << result.err;
    }
    EXPECT_TRUE(FileExists(out + "/2008-06-15_1435_1435150608.gpx"));
    EXPECT_TRUE(FileExists(out + "/page.html"));
    EXPECT_EQ(FolderEntries(at("season")), std::set<std::string>{"fb.sqlite"});
    EXPECT_EQ(ReadFileBytes(bookPath), before);
}

}  // namespace
