// DownloadWorker through a test main window: the controls it uses, in what
// order, and Download enabled again as the last thing on every path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <ostream>
#include <thread>

#include "app/DownloadWorker.h"
#include "platform/serial/CommPort.h"
#include "tests/job/JobTestSupport.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WireProtocol.h"

using namespace ventrix;

namespace {

const std::string kLog = SampleLog(25);
const std::string kFullLog = PaddedLog(kLog, wire::kReceiveBufferSize);
// The same log cut short inside the 26th point line, as when the logger is
// unplugged: no end line, and a last line without its line feed.
const std::string kCutLog = kLog.substr(0, kLog.rfind('>')) + "11.387917,47";

// The progress bar's states as Win32 numbers them (PBST_NORMAL, PBST_ERROR).
constexpr int kBarNormal = 1;
constexpr int kBarError = 2;

// Runs the worker in a folder of its own, as the current directory, with
// the port list holding the empty entry and COM1.
class WorkerTest : public JobTest {
  protected:
    void SetUp() override {
        JobTest::SetUp();
        ASSERT_NE(getcwd(previousDir, sizeof previousDir), nullptr);
        ASSERT_EQ(chdir(out.path().c_str()), 0);
        window.addPort("");
        window.addPort("COM1");
        window.selectPort(1);
        window.setProgress(42);
        window.setDownloadEnabled(false);  // OnDownload disables it first
    }
    void TearDown() override { ASSERT_EQ(chdir(previousDir), 0); }

    void runWorker() {
        UINT result = 0;
        std::thread worker([&] { result = DownloadWorker(nullptr); });
        worker.join();
        EXPECT_EQ(result, 1u);
    }

    void expectDownloadEnabledLast() {
        std::vector<TestMainWindow::Call> calls = window.calls();
        ASSERT_FALSE(calls.empty());
        const TestMainWindow::Call& last = calls.back();
        EXPECT_EQ(last.control, TestMainWindow::kDownload);
        EXPECT_EQ(last.message, WM_ENABLE);
        EXPECT_EQ(last.wParam, static_cast<WPARAM>(TRUE));
        EXPECT_TRUE(window.downloadEnabled());
        EXPECT_EQ(window.controlLookups(), (std::vector<int>{1003, 1004, 1001}));
    }

    char previousDir[PATH_MAX] = {};
    TestMainWindow window;
    TestMainWindowRegistration registration{window};
};

TEST_F(WorkerTest, ReadsThePortNameOnceThenMovesTheBarAndWritesTheFile) {
    startLogger({{{"PONG\n"}}, kFullLog});
    // Choosing another port while the job runs does not change its port.
    window.onCall([this](const TestMainWindow::Call& call) {
        if (call.message == PBM_SETPOS) window.selectPort(0);
    });
    runWorker();
    window.onCall(nullptr);

    std::vector<TestMainWindow::Call> calls = window.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].message, CB_GETCURSEL);
    EXPECT_EQ(calls[1].message, CB_GETLBTEXT);
    EXPECT_EQ(calls[1].wParam, 1u);
    EXPECT_EQ(window.progressPositions(), ProgressUpTo(100));
    EXPECT_EQ(window.progress(), 100);
    EXPECT_EQ(ReadFileBytes(out.path() + "/1435150608.kml"), ExpectedKml(kLog));
    EXPECT_EQ(window.progressState(), kBarNormal);
    EXPECT_EQ(window.progressDescription(), "wrote " + out.path() + "/1435150608.kml (25 points)");
    expectDownloadEnabledLast();
}

// A cut-short download keeps the complete file of the same flight as NAME~,
// writes the whole lines it has, and says so in red.
TEST_F(WorkerTest, CutShortLogKeepsThePreviousFileAndShowsRed) {
    const std::string previous = ExpectedKml(kLog);
    ASSERT_TRUE(WriteFileBytes(out.path() + "/1435150608.kml", previous));
    LoggerScript script({{"PONG\n"}}, kCutLog);
    script.hangUpAfterLog = true;
    startLogger(script);
    runWorker();

    EXPECT_EQ(ReadFileBytes(out.path() + "/1435150608.kml~"), previous);
    const std::string written = ReadFileBytes(out.path() + "/1435150608.kml");
    EXPECT_EQ(written, previous) << "the 25 whole point lines, nothing made up";
    EXPECT_EQ(written.find(",47.000000,"), std::string::npos);
    EXPECT_EQ(window.progressState(), kBarError);
    const std::string path = out.path() + "/1435150608.kml";
    // How many reads came before the line went away depends on the timing.
    const std::string line = window.progressDescription();
    const std::string start =
        "wrote " + path + " (25 points) from an incomplete log: the line went away after ";
    const std::string end = " reads and " + std::to_string(kCutLog.size()) +
                            " bytes; kept the previous " + path + " as " + path + "~";
    EXPECT_EQ(line.substr(0, start.size()), start) << line;
    EXPECT_TRUE(line.ends_with(end)) << line;
    expectDownloadEnabledLast();
}

// A file that already has a backup: the next backup takes the next number,
// and the bar's description names it.
TEST_F(WorkerTest, CutShortLogAfterAnotherKeepsBothBackups) {
    const std::string previous = ExpectedKml(kLog);
    ASSERT_TRUE(WriteFileBytes(out.path() + "/1435150608.kml", "the cut-short one"));
    ASSERT_TRUE(WriteFileBytes(out.path() + "/1435150608.kml~", previous));
    LoggerScript script({{"PONG\n"}}, kCutLog);
    script.hangUpAfterLog = true;
    startLogger(script);
    runWorker();

    EXPECT_EQ(ReadFileBytes(out.path() + "/1435150608.kml~"), previous);
    EXPECT_EQ(ReadFileBytes(out.path() + "/1435150608.kml.~2~"), "the cut-short one");
    const std::string path = out.path() + "/1435150608.kml";
    const std::string line = window.progressDescription();
    EXPECT_TRUE(line.ends_with("; kept the previous " + path + " as " + path + ".~2~")) << line;
    expectDownloadEnabledLast();
}

// Five replies that never ended in "PONG" and one byte: the last one, here a
// whole log, still gives its file, but that is no download and says so in red.
TEST_F(WorkerTest, AFileFromTheLastReplyToPingShowsRed) {
    const std::string log = "<\n1435150608\n11.5,47.25,1000\n11.6,47.3,1100\n>\n";
    startLogger({std::vector<ScriptedReply>(wire::kHandshakeAttempts, {log}), ""});
    runWorker();

    EXPECT_EQ(ReadFileBytes(out.path() + "/1435150608.kml"), ExpectedKml(log));
    EXPECT_EQ(window.progressState(), kBarError);
    EXPECT_EQ(window.progressDescription(),
              "wrote " + out.path() +
                  "/1435150608.kml (2 points) from the logger's last reply to PING: it never "
                  "accepted PING");
    expectDownloadEnabledLast();
}

struct FailurePath {
    const char* name;
    std::function<void(WorkerTest&)> arrange;
    std::vector<int> positions;
    int barAfter;
    std::string description;  // the start of the bar's description
};

// Rows print by name.
void PrintTo(const FailurePath& row, std::ostream* out) { *out << row.name; }

class WorkerFailureTest : public WorkerTest, public ::testing::WithParamInterface<FailurePath> {
  public:
    using WorkerTest::logger;
    using WorkerTest::out;
    using WorkerTest::pty;
    using WorkerTest::startLogger;
    using WorkerTest::window;
    HANDLE holder = INVALID_HANDLE_VALUE;
};

TEST_P(WorkerFailureTest, EnablesDownloadAgain) {
    GetParam().arrange(*this);
    runWorker();
    if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    EXPECT_EQ(window.progressPositions(), GetParam().positions);
    EXPECT_EQ(window.progress(), GetParam().barAfter);
    EXPECT_EQ(ReadFileBytes(out.path() + "/1435150608.kml"), "");
    EXPECT_EQ(window.progressState(), kBarError);
    EXPECT_EQ(window.progressDescription().substr(0, GetParam().description.size()),
              GetParam().description)
        << window.progressDescription();
    expectDownloadEnabledLast();
}

const FailurePath kFailurePaths[] = {
    {"EmptyEntrySelected",
     [](WorkerTest& t) { static_cast<WorkerFailureTest&>(t).window.selectPort(0); },
     {},
     42,
     "no file written: "},
    {"PortHeldElsewhere",
     [](WorkerTest& t) {
         auto& f = static_cast<WorkerFailureTest&>(t);
         f.holder = CreateFileA(f.pty.slavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
     },
     {},
     42,
     "no file written: COM1 ("},
    {"FiveRejectedReplies",
     [](WorkerTest& t) {
         static_cast<WorkerFailureTest&>(t).startLogger(
             {std::vector<ScriptedReply>(wire::kHandshakeAttempts, {"PONG"}), kFullLog});
     },
     {0},
     0,
     "no file written: the logger answered PING five times, but never as expected"},
    {"PortGoneInTheHandshake",
     [](WorkerTest& t) {
         LoggerScript script;
         script.hangUpOnPing = true;
         static_cast<WorkerFailureTest&>(t).startLogger(script);
     },
     {0},
     0,
     "no file written: the line to the logger on COM1 went away while waking it"},
    {"LogWithoutPositions",
     [](WorkerTest& t) {
         static_cast<WorkerFailureTest&>(t).startLogger(
             {{{"PONG\n"}}, PaddedLog("<\n1435150608\n>\n", wire::kReceiveBufferSize)});
     },
     ProgressUpTo(100), 100, "no file written: the log holds no position"},
    // A file of the name that cannot be replaced: a folder stands there.
    {"FileNotWritten",
     [](WorkerTest& t) {
         auto& f = static_cast<WorkerFailureTest&>(t);
         ASSERT_EQ(mkdir((f.out.path() + "/1435150608.kml").c_str(), 0755), 0);
         f.startLogger({{{"PONG\n"}}, kFullLog});
     },
     ProgressUpTo(100), 100, "no file written: could not "},
};

INSTANTIATE_TEST_SUITE_P(Paths, WorkerFailureTest, ::testing::ValuesIn(kFailurePaths),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
