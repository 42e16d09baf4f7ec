// "ventrix-cli book" through the real binary on real book files: the line
// each added file gets, exports equal to the window's bytes, two processes at
// once, a kill half-way, and books that must be refused and left as they were.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "tests/cli/CliRun.h"
#include "tests/support/SqliteProbe.h"

using namespace ventrix;

namespace {

const std::string kGoldens = VENTRIX_GOLDEN_DIR;

std::string golden(const std::string& name) { return kGoldens + "/" + name; }

class BookTest : public ::testing::Test {
  protected:
    CliResult book(std::vector<std::string> args, std::chrono::milliseconds timeout = 30s) {
        args.insert(args.begin(), "book");
        args.push_back("--book");
        args.push_back(bookPath_);
        return RunCli(args, work_.path(), work_.path(), timeout);
    }

    // A flight of its own, numbered n: "<", the skipped byte, a header of
    // 12:00 on 1 July 2009 whose last digits are n, three points, the end line.
    std::string captureFile(int n) {
        const std::string path = work_.path() + "/capture" + std::to_string(n) + ".raw";
        // Launch at 8.1000 + n / 10000: no two share start and positions.
        WriteFileBytes(path, "<\n12000107" + std::to_string(10 + n % 90) + "\n8." +
                                 std::to_string(1000 + n) +
                                 ",46.9,1500\n8.5,46.9,1600\n8.6,46.9,1400\n>\n");
        return path;
    }

    int flightsInBook() {
        const CliResult listed = book({"list", "--json"});
        int count = 0;
        for (std::size_t at = 0; (at = listed.out.find("{\"id\":", at)) != std::string::npos;
             ++at) {
            ++count;
        }
        return count;
    }

    TempDir work_;
    std::string bookPath_ = work_.path() + "/season/flightbook.sqlite";
};

TEST_F(BookTest, EachFileGetsOneLineSayingWhatBecameOfIt) {
    WriteFileBytes(work_.path() + "/other.kml",
                   "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"></kml>");
    WriteFileBytes(work_.path() + "/empty.raw", "<\n1435150608\n>\n");
    const std::string sample = golden("sample-1435150608.log");
    const std::string kml = golden("one-point.kml");
    CliResult result = book({"add", sample, kml, "other.kml", "empty.raw", sample, "missing.raw"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.out,
              sample + ": added as 1\n" + kml +
                  ": added as 2 (from a KML file: its points, the header from the file name, the "
                  "date from its Launch description)\n" +
                  sample + ": already in the book as 1 (the same bytes)\n");
    EXPECT_EQ(result.err,
              "ventrix-cli: other.kml: not added: a KML file that Ventrix did not write (its "
              "layout differs)\n"
              "ventrix-cli: empty.raw: not added: it holds no position\n"
              "ventrix-cli: missing.raw: not added: cannot read it: No such file or directory\n");
    EXPECT_EQ(book({"add", kml}).exitStatus, 0);

    // As a download stores them: the first 10000 bytes, and a warning.
    WriteFileBytes(work_.path() + "/long.raw", std::string(10000, '.') + "<\n1435150608\n1,2,3\n");
    CliResult cut = book({"add", "long.raw"});
    EXPECT_EQ(cut.exitStatus, 1);
    EXPECT_EQ(cut.err,
              "ventrix-cli: warning: long.raw holds more bytes than a download stores; adding the "
              "first 10000\nventrix-cli: long.raw: not added: it holds no position\n");
}

TEST_F(BookTest, JsonHoldsTheFiguresAsNumbers) {
    ASSERT_EQ(book({"add", golden("one-point.log")}).exitStatus, 0);
    const std::string point = "{\"lon\":7.654321,\"lat\":46.123456,\"alt\":1520}";
    const std::string flight =
        "{\"id\":1,\"header\":\"0905030199\",\"source\":\"raw\",\"complete\":true,\"points\":1,"
        "\"start\":\"2099-01-03T09:05Z\",\"date\":{\"year\":2099,\"month\":1,\"day\":3,\"hour\":9,"
        "\"minute\":5},\"track_m\":0,\"straight_m\":0,\"max_alt_m\":1520,\"min_alt_m\":1520,"
        "\"gain_m\":0,\"launch\":" +
        point + ",\"land\":" + point + ",\"high\":" + point +
        ",\"positions_left_out\":0,\"site\":\"Unnamed site 1\",\"site_id\":1,"
        "\"glider\":null,\"notes\":null,\"airtime_s\":null}";
    EXPECT_EQ(book({"show", "1", "--json"}).out, flight + "\n");
    EXPECT_EQ(book({"list", "--json"}).out, "[\n" + flight + "\n]\n");
    CliResult missing = book({"show", "2"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "ventrix-cli: there is no flight 2 in the book\n");
}

TEST_F(BookTest, ListShowsRowsOldestFirstAndTotals) {
    ASSERT_EQ(book({"add", golden("one-point.log"), golden("equal-highest.log")}).exitStatus, 0);
    const std::string out = book({"list"}).out;
    const std::size_t older = out.find("\n    2  ");
    const std::size_t newer = out.find("\n    1  2099-01-03 09:05");
    ASSERT_NE(older, std::string::npos) << out;
    ASSERT_NE(newer, std::string::npos) << out;
    EXPECT_LT(older, newer);
    EXPECT_NE(out.find("\n2099: 1 flight, 0.0 km, highest 1520 m\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\nbook: 2 flights, "), std::string::npos) << out;
}

TEST_F(BookTest, KmlExportIsTheWindowsDocumentByteForByte) {
    const char* names[] = {"one-point", "no-altitude-above-zero", "equal-highest",
                           "sample-1435150608", "negative-and-rounding"};
    for (const char* name : names)
        ASSERT_EQ(book({"add", golden(name + std::string(".log"))}).exitStatus, 0);
    std::filesystem::create_directory(work_.path() + "/out");
    CliResult exported = book({"export", "--all", "--format", "kml", "--output-dir", "out"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    const std::set<std::string> files = FolderEntries(work_.path() + "/out");
    EXPECT_EQ(files.size(), std::size(names));
    EXPECT_EQ(ReadFileBytes(work_.path() + "/out/2008-06-15_1435_1435150608.kml"),
              ReadFileBytes(golden("sample-1435150608.kml")));
    EXPECT_EQ(ReadFileBytes(work_.path() + "/out/2099-01-03_0905_0905030199.kml"),
              ReadFileBytes(golden("one-point.kml")));
    for (const std::string& file : files) EXPECT_TRUE(file.ends_with(".kml")) << file;
}

// Lines that are no positions ("hello", nan, a latitude of 95) stay in the
// KML document as the window writes them, and out of the other formats, also
// once the flight is stored in the book.
TEST_F(BookTest, ExportsOfAStoredFlightLeaveOutWhatIsNoPosition) {
    ASSERT_EQ(book({"add", golden("not-positions.log")}).exitStatus, 0);
    for (const std::string format : {"kml", "gpx", "csv"}) {
        const std::string folder = work_.path() + "/" + format;
        std::filesystem::create_directory(folder);
        CliResult exported = book({"export", "1", "--format", format, "--output-dir", folder});
        ASSERT_EQ(exported.exitStatus, 0) << exported.err;
        const std::set<std::string> files = FolderEntries(folder);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(ReadFileBytes(folder + "/" + *files.begin()),
                  ReadFileBytes(golden("not-positions." + format)))
            << format;
    }
}

TEST_F(BookTest, ExportNamesAreSafeAndNeverWrittenTwice) {
    const std::string log = ReadFileBytes(golden("sample-1435150608.log"));
    // Another flight of the same header and minute: its Land one metre higher.
    std::string again = log;
    again.replace(again.rfind("1388"), 4, "1389");
    WriteFileBytes(work_.path() + "/again.raw", again);
    WriteFileBytes(work_.path() + "/odd.raw", "<\n12:0/a*b\n1,2,3\n>\n");  // 12: the year 2012
    ASSERT_EQ(book({"add", golden("sample-1435150608.log"), "again.raw", "odd.raw"}).exitStatus, 0);
    CliResult exported = book({"export", "--all", "--format", "csv"});
    ASSERT_EQ(exported.exitStatus, 0) << exported.err;
    EXPECT_EQ(exported.out,
              "wrote 2008-06-15_1435_1435150608.csv (flight 1, 6 points)\n"
              "wrote 2008-06-15_1435_1435150608_2.csv (flight 2, 6 points)\n"
              "wrote 2012-00-00_0000_12_0_a_b.csv (flight 3, 1 point)\n");
    EXPECT_NE(ReadFileBytes(work_.path() + "/2008-06-15_1435_1435150608.csv"),
              ReadFileBytes(work_.path() + "/2008-06-15_1435_1435150608_2.csv"));
}

TEST_F(BookTest, DownloadAddsTheFlightWhoseExportIsTheWindowsFile) {
    TempDir config;
    LoggerProcess logger(config.path());
    ASSERT_TRUE(logger.start({"--full-speed"})) << logger.errors();
    CliResult downloaded = RunCli({"download", "COM1", "--until-end", "--book=" + bookPath_},
                                  config.path(), work_.path());
    ASSERT_EQ(downloaded.exitStatus, 0) << downloaded.err;
    EXPECT_EQ(downloaded.out, "wrote 1435150608.kml (100 points)\nflight book: added as 1\n");
    ASSERT_EQ(book({"export", "1", "--format", "kml"}).exitStatus, 0);
    const std::string exported = ReadFileBytes(work_.path() + "/2008-06-15_1435_1435150608.kml");
    EXPECT_EQ(exported, ReadFileBytes(VENTRIX_E2E_EXPECTED));
    EXPECT_EQ(exported, ReadFileBytes(work_.path() + "/1435150608.kml"));
    EXPECT_NE(book({"show", "1", "--json"}).out.find("\"source\":\"download\""), std::string::npos);
}

TEST_F(BookTest, TwoProcessesAddingAtOnceBothSucceed) {
    std::vector<std::string> first{"book", "add"}, second{"book", "add"};
    for (int n = 0; n < 20; ++n) (n % 2 == 0 ? first : second).push_back(captureFile(n));
    for (auto* args : {&first, &second}) {
        args->push_back("--book");
        args->push_back(bookPath_);
    }
    // Neither book nor folder exists yet: both also race to make them.
    CliProcess one(first, work_.path(), work_.path());
    CliProcess two(second, work_.path(), work_.path());
    CliResult a = one.finish(60s), b = two.finish(60s);
    EXPECT_EQ(a.exitStatus, 0) << a.err;
    EXPECT_EQ(b.exitStatus, 0) << b.err;
    EXPECT_EQ(flightsInBook(), 20);
}

// Both add the same logs in the same order at once: each is stored once, the
// one process saying "added as N" and the other "already in the book as N".
TEST_F(BookTest, TwoProcessesAddingTheSameLogsStoreEachOnce) {
    std::vector<std::string> args{"book", "add"};
    for (int n = 0; n < 200; ++n) args.push_back(captureFile(n));
    args.insert(args.end(), {"--book", bookPath_});
    CliProcess one(args, work_.path(), work_.path());
    CliProcess two(args, work_.path(), work_.path());
    const CliResult a = one.finish(60s), b = two.finish(60s);
    EXPECT_EQ(a.exitStatus, 0) << a.err;
    EXPECT_EQ(b.exitStatus, 0) << b.err;
    EXPECT_EQ(flightsInBook(), 200);
    // The files not added by exactly one and found by the other as that flight.
    const std::string both = a.out + b.out;
    std::vector<std::string> notOnce;
    for (int n = 0; n < 200; ++n) {
        const std::string file = captureFile(n);
        const std::string addedAs = file + ": added as ";
        const std::size_t added = both.find(addedAs);
        if (added == std::string::npos || both.find(addedAs, added + 1) != std::string::npos) {
            notOnce.push_back(file);
            continue;
        }
        const std::size_t id = added + addedAs.size();
        const std::string number = both.substr(id, both.find('\n', id) - id);
        const std::string found =
            file + ": already in the book as " + number + " (the same bytes)\n";
        if (both.find(found) == std::string::npos) notOnce.push_back(file);
    }
    EXPECT_EQ(notOnce, std::vector<std::string>{});
}

// What SQLite's integrity check answers, every line of it: "ok|" for a sound book.
std::string integrityCheck(const std::string& path) {
    std::string verdict;
    for (const SqliteRow& row : SqliteProbe(path).Rows("PRAGMA integrity_check")) {
        verdict += RowText(row);
    }
    return verdict;
}

TEST_F(BookTest, KilledWhileAddingLeavesASoundBook) {
    std::vector<std::string> args{"book", "add"};
    for (int n = 0; n < 200; ++n) args.push_back(captureFile(n));
    args.insert(args.end(), {"--book", bookPath_});
    std::mt19937 random(17);
    int previous = 0;
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = StartCli(args, work_.path(), work_.path());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 150));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!FileExists(bookPath_)) continue;
        EXPECT_EQ(integrityCheck(bookPath_), "ok|") << "round " << round;
        const int flights = flightsInBook();
        EXPECT_GE(flights, previous) << "round " << round;  // what was added stays
        previous = flights;
    }
    CliResult last = RunCli(args, work_.path(), work_.path(), 60s);
    EXPECT_EQ(last.exitStatus, 0) << last.err;
    EXPECT_EQ(flightsInBook(), 200);
}

TEST_F(BookTest, ForeignOrDamagedBookIsRefusedUnchanged) {
    ASSERT_EQ(book({"add", golden("sample-1435150608.log")}).exitStatus, 0);
    std::string bytes = ReadFileBytes(bookPath_);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = '\x5A';
    WriteFileBytes(bookPath_, bytes);
    for (const char* command : {"list", "add"}) {
        CliResult result =
            std::string(command) == "add" ? book({"add", golden("one-point.log")}) : book({"list"});
        EXPECT_EQ(result.exitStatus, 1) << command;
        EXPECT_TRUE(result.err.starts_with("ventrix-cli: " + bookPath_ + " is damaged"))
            << result.err;
        EXPECT_EQ(ReadFileBytes(bookPath_), bytes) << command;
    }
    WriteFileBytes(bookPath_, "my flights\n");
    CliResult text = book({"list"});
    EXPECT_EQ(text.exitStatus, 1);
    EXPECT_EQ(text.err, "ventrix-cli: " + bookPath_ +
                            " is not a flight book (not an SQLite database); left as it is\n");
    EXPECT_EQ(ReadFileBytes(bookPath_), "my flights\n");
}

TEST_F(BookTest, ReadOnlyBookFailsTheCommandAndStaysAsItWas) {
    if (::geteuid() != 0) GTEST_SKIP() << "runs ventrix-cli as nobody, which needs root";
    ASSERT_EQ(book({"add", golden("sample-1435150608.log")}).exitStatus, 0);
    // The folders and the book are root's and only readable to nobody.
    ::chmod(work_.path().c_str(), 0755);
    ::chmod((work_.path() + "/season").c_str(), 0755);
    ::chmod(bookPath_.c_str(), 0644);
    const std::string before = ReadFileBytes(bookPath_);
    CliResult result = RunCliAsNobody({"book", "add", golden("one-point.log"), "--book", bookPath_},
                                      work_.path(), work_.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find(bookPath_), std::string::npos) << result.err;
    EXPECT_EQ(ReadFileBytes(bookPath_), before);
    EXPECT_EQ(flightsInBook(), 1);
}

TEST_F(BookTest, FullDiskFailsTheCommandAndTheBookStaysAsItWas) {
    const std::string disk = work_.path() + "/disk";
    std::filesystem::create_directory(disk);
    if (::mount("none", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{disk};
    bookPath_ = disk + "/flightbook.sqlite";
    ASSERT_EQ(book({"add", golden("one-point.log")}).exitStatus, 0);
    const std::string before = ReadFileBytes(bookPath_);
    // Every block of the file system taken.
    if (std::FILE* filler = std::fopen((disk + "/filler").c_str(), "wb")) {
        const std::string block(4096, 'f');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
        }
        std::fclose(filler);
    }
    CliResult full = book({"add", golden("sample-1435150608.log")});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_NE(full.err.find(bookPath_), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    EXPECT_EQ(ReadFileBytes(bookPath_), before);
    std::filesystem::remove(disk + "/filler");
    EXPECT_EQ(integrityCheck(bookPath_), "ok|");
    EXPECT_EQ(flightsInBook(), 1);
    EXPECT_EQ(book({"add", golden("sample-1435150608.log")}).exitStatus, 0);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }

class BookUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(BookUsageTest, IsRefusedWithStatusTwo) {
    TempDir work;
    std::vector<std::string> args{"book"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    CliResult result = RunCli(args, work.path(), work.path());
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err, GetParam().err);
    EXPECT_TRUE(FolderEntries(work.path()).empty());  // no book was made
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Usage, BookUsageTest, ::testing::ValuesIn(std::vector<UsageCase>{
    {"NoCommand", {}, "ventrix-cli book: missing COMMAND\nTry \"ventrix-cli book --help\".\n"},
    {"UnknownCommand", {"sync"}, "ventrix-cli book: unknown command \"sync\"\nTry \"ventrix-cli book --help\".\n"},
    {"AddWithoutFile", {"add"}, "ventrix-cli book add: missing FILE\nTry \"ventrix-cli book add --help\".\n"},
    {"NotAnId", {"show", "x1"}, "ventrix-cli book show: \"x1\" is not a flight id (1, 2, ...)\nTry \"ventrix-cli book show --help\".\n"},
    {"IdZero", {"remove", "0"}, "ventrix-cli book remove: \"0\" is not a flight id (1, 2, ...)\nTry \"ventrix-cli book remove --help\".\n"},
    {"TwoIdsToShow", {"show", "1", "2"}, "ventrix-cli book show: unexpected argument 2\nTry \"ventrix-cli book show --help\".\n"},
    {"UnknownFormat", {"export", "1", "--format", "shp"}, "ventrix-cli book export: unknown format \"shp\": use kml, gpx, geojson, csv or igc\nTry \"ventrix-cli book export --help\".\n"},
    {"ExportWithoutFormat", {"export", "--all"}, "ventrix-cli book export: missing --format kml|gpx|geojson|csv|igc\nTry \"ventrix-cli book export --help\".\n"},
    {"IdsAndAll", {"export", "1", "--all", "--format", "csv"}, "ventrix-cli book export: give flight ids or --all, not both\nTry \"ventrix-cli book export --help\".\n"},
    {"JsonOnRemove", {"remove", "1", "--json"}, "ventrix-cli book remove: unknown option --json\nTry \"ventrix-cli book remove --help\".\n"},
    {"BookWithoutValue", {"list", "--book"}, "ventrix-cli book list: --book needs a value\nTry \"ventrix-cli book list --help\".\n"},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
