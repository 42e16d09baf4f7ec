// A port whose driver refuses 115200 bit/s: this program's own tcsetattr
// stands for such a driver, keeping the speed the line had whenever 115200 is
// asked, as a driver does that cannot run at it. The job goes on as though the
// settings had taken; what it hears then is garbled, and the last line says why.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <termios.h>

#include <atomic>

#include "job/OutcomeText.h"
#include "tests/job/JobTestSupport.h"

using namespace ventrix;

namespace {

std::atomic<bool> refusing{false};

}  // namespace

extern "C" int tcsetattr(int fd, int action, const termios* settings) {
    using Real = int (*)(int, int, const termios*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "tcsetattr"));
    termios now{};
    if (!refusing || cfgetospeed(settings) != B115200 || tcgetattr(fd, &now) != 0) {
        return real(fd, action, settings);
    }
    termios kept = *settings;
    cfsetospeed(&kept, cfgetospeed(&now));
    cfsetispeed(&kept, cfgetispeed(&now));
    return real(fd, action, &kept);  // succeeds, as tcsetattr does when any change took
}

namespace {

class LineSettingsTest : public JobTest {
  protected:
    void SetUp() override {
        JobTest::SetUp();
        termios slow = pty.slaveSettings();
        cfsetospeed(&slow, B9600);
        cfsetispeed(&slow, B9600);
        ASSERT_TRUE(pty.setSlaveSettings(slow));
    }
    void TearDown() override { refusing = false; }
};

// At the wrong speed a logger's PONG arrives as noise.
const std::vector<ScriptedReply> kNoise(5, ScriptedReply("\xf0\x0f\xfe"));

TEST_F(LineSettingsTest, APortThatRefusesTheSettingsIsNamedAsTheReason) {
    refusing = true;
    startLogger({kNoise, ""});  // never asked for its log
    DownloadReport report = download();
    EXPECT_TRUE(report.lineSettingsRefused);
    EXPECT_EQ(report.outcome, DownloadOutcome::HandshakeRejected);
    OutcomeText text = DescribeOutcome({report, "COM1", out.path(), {}});
    EXPECT_EQ(text.line,
              "no file written: COM1 refused the line settings (115200 bit/s, 8N1), and no reply "
              "to PING came as expected");
    EXPECT_EQ(logger->commands(), (std::vector<std::string>(5, "PING")))
        << "the job goes on as though the settings had taken";
}

TEST_F(LineSettingsTest, APortThatTakesThemSaysNothingOfThem) {
    startLogger({kNoise, ""});  // never asked for its log
    DownloadReport report = download();
    EXPECT_FALSE(report.lineSettingsRefused);
    EXPECT_EQ(report.outcome, DownloadOutcome::HandshakeRejected);
    EXPECT_EQ(DescribeOutcome({report, "COM1", out.path(), {}}).line,
              "no file written: the logger answered PING five times, but never as expected");
}

}  // namespace
