// The display of a download's progress, fed fixed positions: the exact bytes
// a terminal (or a log) receives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/cli/ProgressDisplay.h"

using namespace ventrix;

namespace {

// What a display writes, read back once the stream is closed.
class Capture {
  public:
    Capture() : stream_(open_memstream(&data_, &size_)) {}
    ~Capture() {
        if (stream_) std::fclose(stream_);
        std::free(data_);
    }
    std::FILE* stream() const { return stream_; }
    std::string bytes() {
        std::fflush(stream_);
        return std::string(data_, size_);
    }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

DownloadReport completeReport(int reads, std::size_t bytes) {
    DownloadReport report;
    report.outcome = DownloadOutcome::FileWritten;
    report.transferReads = reads;
    report.received.assign(bytes, 'x');
    report.endLineArrived = true;
    return report;
}

const std::string kOpened = "COM1: opened at 115200 bit/s, 8N1; waking the logger (PING)\n";
const std::string kAnswered =
    "COM1: the logger answered PONG; receiving the log (101 reads, about two minutes)\n";

TEST(ProgressDisplayTest, BarOnAWideTerminalRunsToTheEnd) {
    Capture capture;
    ProgressDisplay display(capture.stream(), true, "COM1", false, 80);
    display.SetPos(0);
    display.Tick(1);
    display.Tick(1);  // the same second: nothing redrawn
    display.Tick(2);
    for (int position : {0, 1, 50, 99, 99, 100}) display.SetPos(position);
    display.Finish(completeReport(101, 2496));
    const std::string golden = kOpened + "\rwaiting for the logger's answer... 0 s\x1b[K" +
                               "\rwaiting for the logger's answer... 1 s\x1b[K" +
                               "\rwaiting for the logger's answer... 2 s\x1b[K" + "\r\x1b[K" +
                               kAnswered +
                               "\r[........................................]   0/100\x1b[K" +
                               "\r[........................................]   1/100\x1b[K" +
                               "\r[####################....................]  50/100\x1b[K" +
                               "\r[#######################################.]  99/100\x1b[K" +
                               "\r[########################################] 100/100\x1b[K" +
                               "\r[########################################] done\x1b[K\n" +
                               "COM1: transfer done: 2496 bytes in 101 reads; port closed\n";
    EXPECT_EQ(capture.bytes(), golden);
}

// A Windows console without virtual terminal mode shows "\x1b[K" as text:
// there each line is written over with spaces to the last column but one.
TEST(ProgressDisplayTest, WithoutTheEraseEscapeSpacesWriteOverTheLine) {
    Capture capture;
    ProgressDisplay display(capture.stream(), true, "COM1", true, 30, false);
    display.SetPos(0);
    display.SetPos(0);
    display.SetPos(50);
    display.Finish(completeReport(25, 2496));
    const std::string golden =
        kOpened + "\rwaiting for the logger's answ" + "\r" + std::string(29, ' ') + "\r" +
        "COM1: the logger answered PONG; receiving the log (until its end line)\n" +
        "\r[...................]   0/100" + "\r[#########..........]  50/100" +
        "\r[###################] done   \n" +
        "COM1: transfer done: 2496 bytes in 25 reads; port closed\n";
    EXPECT_EQ(capture.bytes(), golden);
    EXPECT_EQ(capture.bytes().find('\x1b'), std::string::npos);
}

TEST(ProgressDisplayTest, NarrowTerminalAndAResize) {
    Capture capture;
    ProgressDisplay display(capture.stream(), true, "COM1", true, 30);
    display.SetPos(0);
    display.SetColumns(20);
    display.SetPos(0);
    display.SetPos(40);
    display.SetColumns(14);
    display.SetColumns(25);
    DownloadReport report = completeReport(25, 2496);
    display.Finish(report);
    const std::string golden =
        kOpened + "\rwaiting for the logger's answ\x1b[K" + "\rwaiting for the log\x1b[K" +
        "\r\x1b[K" + "COM1: the logger answered PONG; receiving the log (until its end line)\n" +
        "\r[.........]   0/100\x1b[K" + "\r[###......]  40/100\x1b[K" + "\r 40/100\x1b[K" +
        "\r[#####.........]  40/100\x1b[K" + "\r[##############] done\x1b[K\n" +
        "COM1: transfer done: 2496 bytes in 25 reads; port closed\n";
    EXPECT_EQ(capture.bytes(), golden);
}

TEST(ProgressDisplayTest, LinesWithoutATerminal) {
    Capture capture;
    ProgressDisplay display(capture.stream(), false, "COM1", false);
    display.SetPos(0);
    display.Tick(5);
    display.SetColumns(20);
    for (int position = 0; position <= 100; ++position) display.SetPos(position);
    DownloadReport report = completeReport(101, 1242);
    report.endLineArrived = false;
    report.lineGone = LineGone{false, 13, 1242};
    display.Finish(report);
    EXPECT_EQ(capture.bytes(), kOpened + kAnswered +
                                   "COM1: transfer ended without the log's end line: the line "
                                   "went away after 13 reads and 1242 bytes; port closed\n");
}

TEST(ProgressDisplayTest, IncompleteLogsSayWhy) {
    DownloadReport report = completeReport(101, 10000);
    report.endLineArrived = false;
    EXPECT_EQ(IncompleteLogReason(report),
              "the log filled the 10000-byte buffer before its end line");
    report.received.resize(9998);
    EXPECT_EQ(IncompleteLogReason(report), "the 101 reads ran out before its end line");
    report.lineGone = LineGone{false, 1, 1};
    EXPECT_EQ(IncompleteLogReason(report), "the line went away after 1 read and 1 byte");
    report.endLineArrived = true;
    EXPECT_EQ(IncompleteLogReason(report), "");
}

}  // namespace
