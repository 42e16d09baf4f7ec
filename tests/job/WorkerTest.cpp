// DownloadWorker through a test main window: the controls it uses, in what
// order, and Download enabled again as the last thing on every path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <functional>
#include <ostream>
#include <thread>

#include "platform/serial/CommPort.h"
#include "tests/job/JobTestSupport.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WireProtocol.h"

namespace {

const std::string kLog = SampleLog(25);
const std::string kFullLog = PaddedLog(kLog, wire::kReceiveBufferSize);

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
    expectDownloadEnabledLast();
}

struct FailurePath {
    const char* name;
    std::function<void(WorkerTest&)> arrange;
    std::vector<int> positions;
    int barAfter;
};

// Rows print by name.
void PrintTo(const FailurePath& row, std::ostream* out) { *out << row.name; }

class WorkerFailureTest : public WorkerTest, public ::testing::WithParamInterface<FailurePath> {
  public:
    using WorkerTest::logger;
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
    expectDownloadEnabledLast();
}

const FailurePath kFailurePaths[] = {
    {"EmptyEntrySelected",
     [](WorkerTest& t) { static_cast<WorkerFailureTest&>(t).window.selectPort(0); },
     {},
     42},
    {"PortHeldElsewhere",
     [](WorkerTest& t) {
         auto& f = static_cast<WorkerFailureTest&>(t);
         f.holder = CreateFileA(f.pty.slavePath().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
     },
     {},
     42},
    {"FiveRejectedReplies",
     [](WorkerTest& t) {
         static_cast<WorkerFailureTest&>(t).startLogger(
             {std::vector<ScriptedReply>(wire::kHandshakeAttempts, {"PONG"}), kFullLog});
     },
     {0},
     0},
    {"PortGoneInTheHandshake",
     [](WorkerTest& t) {
         LoggerScript script;
         script.hangUpOnPing = true;
         static_cast<WorkerFailureTest&>(t).startLogger(script);
     },
     {0},
     0},
    {"LogWithoutPositions",
     [](WorkerTest& t) {
         static_cast<WorkerFailureTest&>(t).startLogger(
             {{{"PONG\n"}}, PaddedLog("<\n1435150608\n>\n", wire::kReceiveBufferSize)});
     },
     ProgressUpTo(100), 100},
};

INSTANTIATE_TEST_SUITE_P(Paths, WorkerFailureTest, ::testing::ValuesIn(kFailurePaths),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
