// The line's faults in one table, each through the real ventrix-cli download
// from the real ventrix-logger: the exit status, what the last line says,
// every entry left in the folders afterwards and the bytes of each. Every row
// starts with an older 1435150608.kml and an older capture.raw in place, which
// must come through whole: untouched, replaced by a complete file, or kept as
// NAME~ (the capture whenever the new one lacks the log's end line).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>

#include "flightlog/FlightLog.h"
#include "tests/cli/CliRun.h"

namespace {

using Entries = std::map<std::string, std::string>;  // name -> bytes

enum class Act {
    None,
    KillLogger,  // SIGKILL to the logger once the log is coming
    Interrupt,   // SIGINT to ventrix-cli once the log is coming
    Terminate,   // SIGTERM to ventrix-cli once the log is coming
    InterruptWhileWaking,
    FullFolder,      // the output folder is a file system with no space left
    ReadOnlyFolder,  // the output folder cannot be written
};

enum class Kml {
    Previous,    // the older file, untouched
    Replaced,    // the file decoded from the raw bytes
    KeptAndNew,  // the decoded file, and the older one as NAME~
};

struct FaultCase {
    const char* name;
    std::vector<std::string> loggerArgs;
    std::string log;  // served with --log
    bool untilEnd;
    Act act;
    int exitStatus;
    const char* says;  // what the outcome line holds; "*" stands for any text
    Kml kml;
    // The raw capture exactly; "*" a prefix of the log, "+" noise and then the
    // whole log, "-" none saved (the older one stays).
    std::string raw;
};

void PrintTo(const FaultCase& row, std::ostream* out) { *out << row.name; }

constexpr char kPrevious[] = "an older document";
constexpr char kPreviousRaw[] = "an older capture";

// The log's end line begins with ">" at the start of a line.
bool holdsEndLine(const std::string& raw) { return raw.find("\n>") != std::string::npos; }

// True when text holds pattern, whose "*" stand for any text.
bool holds(const std::string& text, const std::string& pattern) {
    std::size_t at = 0, from = 0;
    for (std::size_t star; (star = pattern.find('*', from)) != std::string::npos; from = star + 1) {
        at = text.find(pattern.substr(from, star - from), at);
        if (at == std::string::npos) return false;
        at += star - from;
    }
    return text.find(pattern.substr(from), at) != std::string::npos;
}

Entries entriesOf(const std::string& folder) {
    Entries entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        entries[name] = entry.is_directory() ? "<folder>" : ReadFileBytes(entry.path().string());
    }
    return entries;
}

std::string kmlOf(const std::string& raw) {
    std::string buffer = raw;
    FlightLog log = DecodeFlightLog(buffer.data(), buffer.size());
    return log.pointCount > 0 ? FormatKmlTrack(log) : std::string();
}

std::string withoutEndLine(const std::string& log) { return log.substr(0, log.size() - 2); }

// About 9000 bytes of whole point lines, no end line: the reads bring it in
// fewer than 101 reads even in short pieces, and the rest wait out 1.1 s each.
std::string shorterWithoutEndLine(const std::string& log) {
    return log.substr(0, log.rfind('\n', 9000) + 1);
}

const std::string kSmallLog = "<\n1435150608\n11.5,47.25,1000\n11.6,47.3,1100\n>\n";

class FaultTest : public ::testing::TestWithParam<FaultCase> {
  protected:
    void TearDown() override {
        if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
    }

    // A small file system of its own at folder; false where none can be mounted.
    bool mountSmall(const std::string& folder, bool readOnly) {
        std::filesystem::create_directory(folder);
        if (mount("none", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
        mounted_ = folder;
        WriteFileBytes(folder + "/" + kFullLogKml, kPrevious);
        if (readOnly)
            return mount("none", folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "") == 0;
        // Filled up to the last block: the KML file then finds no space.
        WriteFileBytes(folder + "/filler", std::string(80 * 1024, 'f'));
        return true;
    }

    TempDir config_;
    TempDir work_;
    LoggerProcess logger_{config_.path()};
    std::string mounted_;
};

TEST_P(FaultTest, EndsAsTheRowSays) {
    const FaultCase& c = GetParam();
    std::vector<std::string> loggerArgs = c.loggerArgs;
    if (!c.log.empty()) {
        ASSERT_TRUE(WriteFileBytes(config_.path() + "/served.log", c.log));
        loggerArgs.insert(loggerArgs.end(), {"--log", config_.path() + "/served.log"});
    }
    ASSERT_TRUE(logger_.start(loggerArgs)) << logger_.errors();

    std::string kmlFolder = work_.path();
    std::vector<std::string> args{"download", "COM1", "--raw", "capture.raw"};
    if (c.untilEnd) args.push_back("--until-end");
    if (c.act == Act::FullFolder || c.act == Act::ReadOnlyFolder) {
        kmlFolder = work_.path() + "/out";
        if (!mountSmall(kmlFolder, c.act == Act::ReadOnlyFolder)) {
            GTEST_SKIP() << "no file system of its own can be mounted here (not root)";
        }
        args.insert(args.end(), {"--output-dir", "out"});
    } else {
        WriteFileBytes(kmlFolder + "/" + kFullLogKml, kPrevious);
    }

    WriteFileBytes(work_.path() + "/capture.raw", kPreviousRaw);
    const Entries folderBefore = entriesOf(kmlFolder);
    CliProcess cli(args, config_.path(), work_.path());
    const char* awaited = c.act == Act::InterruptWhileWaking ? "waking the logger" : "receiving";
    if (c.act == Act::KillLogger || c.act == Act::Interrupt || c.act == Act::Terminate ||
        c.act == Act::InterruptWhileWaking) {
        ASSERT_TRUE(cli.waitForError(awaited, 20s));
        // Well inside the 0.87 s that the 10000 bytes take at line speed.
        std::this_thread::sleep_for(300ms);
        if (c.act == Act::KillLogger) logger_.stop(SIGKILL);
        if (c.act == Act::Interrupt || c.act == Act::InterruptWhileWaking) kill(cli.pid(), SIGINT);
        if (c.act == Act::Terminate) kill(cli.pid(), SIGTERM);
    }
    CliResult result = cli.finish(90s);

    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.err;
    const bool written = c.exitStatus == 0 || c.exitStatus == 3;
    const std::string outcome = written ? LastLine(result.out) : OutcomeLine(result.err);
    EXPECT_TRUE(holds(outcome, c.says)) << result.out << result.err;
    if (!written) {
        EXPECT_TRUE(outcome.starts_with("ventrix-cli: ")) << outcome;
    }

    const Entries work = entriesOf(work_.path());
    std::string raw;
    if (c.raw == "-") {
        EXPECT_EQ(work.count("capture.raw~"), 0u);
    } else {
        ASSERT_EQ(work.count("capture.raw"), 1u) << result.err;
        raw = work.at("capture.raw");
        if (c.raw == "*") {
            EXPECT_TRUE(c.log.starts_with(raw)) << "the raw bytes are what arrived, whole";
        } else if (c.raw == "+") {
            EXPECT_TRUE(raw.size() > c.log.size() && raw.ends_with(c.log)) << raw;
        } else {
            EXPECT_EQ(raw, c.raw);
        }
        EXPECT_NE(result.err.find("saved " + std::to_string(raw.size()) + " received bytes"),
                  std::string::npos)
            << result.err;
    }

    if (c.exitStatus > 128 && !holdsEndLine(raw)) {
        EXPECT_EQ(outcome, "ventrix-cli: no file written: stopped after " +
                               std::to_string(raw.size()) + " bytes had arrived");
    }
    if (c.exitStatus > 128 && holdsEndLine(raw)) {
        EXPECT_EQ(outcome,
                  "ventrix-cli: no file written: stopped after the whole log had "
                  "arrived (" +
                      std::to_string(raw.size()) + " bytes)");
        EXPECT_EQ(LastLine(result.err),
                  "hint: \"ventrix-cli convert capture.raw\" makes the KML file from the saved "
                  "bytes");
    }

    Entries expected;
    switch (c.kml) {
        case Kml::Previous:
            expected[kFullLogKml] = kPrevious;
            break;
        case Kml::Replaced:
            expected[kFullLogKml] = kmlOf(raw);
            break;
        case Kml::KeptAndNew:
            expected[kFullLogKml] = kmlOf(raw);
            expected[std::string(kFullLogKml) + "~"] = kPrevious;
            break;
    }
    if (kmlFolder != work_.path()) {
        EXPECT_EQ(entriesOf(kmlFolder), folderBefore) << "the output folder as it was";
        expected = {{"out", "<folder>"}};
    }
    expected["capture.raw"] = c.raw == "-" ? kPreviousRaw : raw;
    if (c.raw != "-" && !holdsEndLine(raw)) {
        expected["capture.raw~"] = kPreviousRaw;
        EXPECT_NE(result.err.find("kept the previous capture.raw as capture.raw~\n"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_EQ(work, expected) << "every entry of the folder, nothing hidden left";
}

const std::string kLog = FullLog();

// clang-format off
INSTANTIATE_TEST_SUITE_P(Line, FaultTest, ::testing::ValuesIn(std::vector<FaultCase>{
    {"NoReply",          {"--silent"},                           "",   true,  Act::None,       1,
     "no reply to PING from the logger on COM1",                           Kml::Previous,   ""},
    {"RejectedReplies",  {"--full-speed", "--bare-pong"},        "",   true,  Act::None,       1,
     "the logger answered PING five times, but never as expected",          Kml::Previous,   "PONG"},
    {"GoneBeforeTheLog", {"--full-speed", "--hang-up-after", "0"}, kLog, true, Act::None,      1,
     "the line to the logger went away before the log arrived",             Kml::Previous,   ""},
    {"GoneDuringTheLog", {"--full-speed", "--hang-up-after", "1242"}, kLog, true, Act::None,   3,
     "from an incomplete log: the line went away after * reads and 1242 bytes",
                                                                             Kml::KeptAndNew, kLog.substr(0, 1242)},
    {"GoneAfterTheLog",  {"--full-speed", "--hang-up-after", "10000"}, kLog, false, Act::None, 0,
     "wrote 1435150608.kml (100 points)",                                   Kml::Replaced,   kLog},
    {"LoggerKilled",     {},                                     kLog, true,  Act::KillLogger, 3,
     "from an incomplete log: the line went away after",                   Kml::KeptAndNew, "*"},
    {"Garbage",          {"--full-speed", "--garbage"},          kSmallLog, true, Act::None,   0,
     "wrote 1435150608.kml (2 points)",                                     Kml::Replaced,   "+"},
    {"Oversize",         {"--full-speed", "--oversize"},         kSmallLog, false, Act::None,  0,
     "wrote 1435150608.kml (2 points)",                                     Kml::Replaced,
     kSmallLog + std::string(10000 - kSmallLog.size(), ' ')},
    {"NoEndLine",        {"--full-speed"},                       shorterWithoutEndLine(kLog), true, Act::None, 3,
     "from an incomplete log: the 101 reads ran out before its end line",   Kml::KeptAndNew, shorterWithoutEndLine(kLog)},
    {"BufferFilled",     {"--full-speed", "--no-end-line", "--pad"}, kLog, true, Act::None,    3,
     "from an incomplete log: the log filled the 10000-byte buffer before its end line",
                                                                             Kml::KeptAndNew, withoutEndLine(kLog) + "  "},
    {"FullFolder",       {"--full-speed"},                       kLog, true,  Act::FullFolder, 1,
     "no file written: could not write out/1435150608.kml: No space left on device",
                                                                             Kml::Previous,   kLog},
    {"ReadOnlyFolder",   {"--full-speed"},                       kLog, true,  Act::ReadOnlyFolder, 1,
     "no file written: cannot write into the folder out: Read-only file system",
                                                                             Kml::Previous,   "-"},
    {"Interrupted",      {},                                     kLog, true,  Act::Interrupt,  130,
     "no file written: stopped after",                                      Kml::Previous,   "*"},
    {"InterruptedAfterTheLog", {"--full-speed"},               kSmallLog, false, Act::Interrupt, 130,
     "no file written: stopped after the whole log had arrived",           Kml::Previous,   kSmallLog},
    {"Terminated",       {},                                     kLog, true,  Act::Terminate,  143,
     "no file written: stopped after",                                      Kml::Previous,   "*"},
    {"InterruptedWhileWaking", {"--silent"},                     "",   true,  Act::InterruptWhileWaking, 130,
     "no file written: stopped after 0 bytes had arrived",                  Kml::Previous,   ""},
}), [](const auto& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
