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

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/cli/CliRun.h"

using namespace ventrix;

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

// The whole point lines of the test logs' bytes (header 1435150608, points
// "lon,lat,alt" with six decimals and trailing blanks), as the KML document
// shows them: from the header's line to the end line, without the blanks,
// a line cut off mid-way left out.
std::vector<std::string> pointLinesOf(const std::string& raw) {
    constexpr std::string_view kHead = "<\n1435150608\n";
    std::vector<std::string> lines;
    std::size_t at = raw.find(kHead);
    if (at == std::string::npos) return lines;
    for (at += kHead.size(); at < raw.size() && raw[at] != '>';) {
        const std::size_t end = raw.find('\n', at);
        if (end == std::string::npos) break;
        const std::string line = raw.substr(at, end - at);
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
        at = end + 1;
    }
    return lines;
}

int altitudeOf(const std::string& point) { return std::stoi(point.substr(point.rfind(',') + 1)); }

// The KML document the window writes of the test logs' flight with these
// point lines, its text written out: the track, Launch (15 Jun 2008, 14:35
// UTC) at the first point, Land at the last, High-point at the first of
// greatest altitude above 0.
std::string windowKml(const std::vector<std::string>& points) {
    std::size_t high = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (altitudeOf(points[i]) > std::max(0, altitudeOf(points[high]))) high = i;
    }
    const std::string pointTail = "</coordinates></Point></Placemark>\r\n\r\n";
    const std::string pointHead =
        "<styleUrl>#khStyle1</styleUrl><Point><altitudeMode>absolute</altitudeMode>"
        "<coordinates>\r\n";
    std::string kml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml><Document>\r\n"
        "<Style id=\"yellowLineGreenPoly\"><LineStyle><color>7f00ffff</color><width>4</width>"
        "</LineStyle><PolyStyle><color>7f00ff00</color></PolyStyle></Style>\r\n"
        "<Style id=\"khStyle1\"><IconStyle id=\"khIconStyle2\"><Icon><href>"
        "root://icons/palette-4.png</href><x>160</x><y>128</y><w>32</w><h>32</h></Icon>"
        "</IconStyle></Style>\r\n"
        "<Placemark><styleUrl>#yellowLineGreenPoly</styleUrl><LineString><extrude>1</extrude>"
        "<tessellate>1</tessellate><altitudeMode>absolute</altitudeMode><coordinates>\r\n";
    for (const std::string& point : points) kml += point + "\r\n";
    kml += "</coordinates></LineString></Placemark>\r\n\r\n";
    kml +=
        "<Placemark><name>Launch</name><description><![CDATA[Date: 15 Jun 2008\r\n"
        "Time: 14:35 UTC]]>\r\n</description>" +
        pointHead + points.front() + "\r\n" + pointTail;
    kml += "<Placemark><name>Land</name>" + pointHead + points.back() + "\r\n" + pointTail;
    kml += "<Placemark><name>High-point</name><description><![CDATA[Altitude: " +
           std::to_string(altitudeOf(points[high])) + "m]]>\r\n</description>" + pointHead +
           points[high] + "\r\n" + pointTail;
    return kml + "</Document></kml>\r\n";
}

std::string withoutEndLine(const std::string& log) { return log.substr(0, log.size() - 2); }

// About 9000 bytes of whole point lines, no end line: the reads bring it in
// fewer than 101 reads even in short pieces, and the rest wait out 1.1 s each.
std::string shorterWithoutEndLine(const std::string& log) {
    return log.substr(0, log.rfind('\n', 9000) + 1);
}

// A short log whose point lines are as the KML document shows them.
const std::string kSmallLog =
    "<\n1435150608\n11.500000,47.250000,1000\n11.600000,47.300000,1100\n>\n";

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
            expected[kFullLogKml] = windowKml(pointLinesOf(raw));
            break;
        case Kml::KeptAndNew:
            expected[kFullLogKml] = windowKml(pointLinesOf(raw));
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
