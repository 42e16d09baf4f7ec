// The logger's answers on its real pseudo-terminal: PING, GETLOG, framing,
// line speed, and several downloads in a row.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include "flightlog/FlightLog.h"
#include "tests/support/LockFiles.h"
#include "tests/tools/Line.h"

using namespace ventrix;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::string_literals;

class ExchangeTest : public ::testing::Test {
  protected:
    std::unique_ptr<Line> startAndOpen(const std::vector<std::string>& args) {
        if (!logger.start(args)) return nullptr;
        return std::make_unique<Line>(logger.entryPath());
    }

    TempDir home;
    LoggerProcess logger{home.path()};
};

TEST_F(ExchangeTest, AnswersPingWithTheReplyTheJobAccepts) {
    auto line = startAndOpen({"--full-speed"});
    ASSERT_TRUE(line && line->ok()) << logger.errors();
    // The job's open takes an exclusive flock; the logger must not hold one.
    EXPECT_EQ(flock(line->fd(), LOCK_EX | LOCK_NB), 0);
    ASSERT_TRUE(line->send(wire::kPing));
    EXPECT_EQ(line->reply(5), "PONG\n");
    EXPECT_NE(logger.output().find("received PING"), std::string::npos);
}

TEST_F(ExchangeTest, AnswersGetLogWithTheSampleFlight) {
    auto line = startAndOpen({"--full-speed"});
    ASSERT_TRUE(line && line->ok()) << logger.errors();
    ASSERT_TRUE(line->send(wire::kGetLog));
    std::string log = line->reply(SampleFlightFile().size());
    EXPECT_EQ(log, SampleFlightFile());
    EXPECT_LE(log.size(), wire::kReceiveBufferSize);

    FlightLog flight = DecodeFlightLog(log);
    EXPECT_TRUE(HoldsEndLine(log.data(), log.size()));
    EXPECT_STREQ(flight.headerText, "1435150608");
    EXPECT_EQ(flight.dateTime.hour, 14);
    EXPECT_EQ(flight.dateTime.day, 15);
    EXPECT_EQ(flight.pointCount, kMaxTrackPoints);
    int lowest = flight.points[0].altitude, highest = lowest;
    for (int i = 0; i < flight.pointCount; ++i) {
        lowest = std::min(lowest, flight.points[i].altitude);
        highest = std::max(highest, flight.points[i].altitude);
    }
    EXPECT_GT(highest - lowest, 500) << "a flight climbs and lands";
}

TEST_F(ExchangeTest, FindsCommandsWhateverTheFraming) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // written one after another, 5 ms apart
        const char* reply;
    };
    const Case cases[] = {
        {"the job's PING", {std::string(wire::kPing)}, "PONG\n"},
        {"no line breaks", {"$PING*10"}, "PONG\n"},
        {"NMEA CR LF", {"$PING*10\r\n"}, "PONG\n"},
        {"noise before", {"\x03xyz\r$PING*10"}, "PONG\n"},
        {"split across writes", {"\n\r$PI", "NG*", "10\n\r"}, "PONG\n"},
        {"a sentence cut short", {"$PI\r\n"}, ""},
        {"another sentence", {"$PONG*17\n\r"}, ""},
        {"wrong checksum", {"$PING*11\n\r"}, ""},
    };
    auto line = startAndOpen({"--full-speed"});
    ASSERT_TRUE(line && line->ok()) << logger.errors();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& piece : c.pieces) {
            ASSERT_TRUE(line->send(piece));
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(line->reply(std::strlen(c.reply)), c.reply);
    }
}

TEST_F(ExchangeTest, ServesDownloadsInARow) {
    ASSERT_TRUE(logger.start({"--full-speed"})) << logger.errors();
    for (int download = 0; download < 3; ++download) {
        SCOPED_TRACE(download);
        Line line(logger.entryPath());
        ASSERT_TRUE(line.ok());
        ASSERT_TRUE(line.send(wire::kPing));
        EXPECT_EQ(line.reply(5), "PONG\n");
        ASSERT_TRUE(line.send(wire::kGetLog));
        EXPECT_EQ(line.reply(SampleFlightFile().size()), SampleFlightFile());
    }
}

// A job killed while it holds the port never clears its exclusive use; as a
// device's ends with its last close, the logger's ends with the session.
TEST_F(ExchangeTest, EndsTheExclusiveUseAClientLeftWhenItsSessionEnds) {
    ASSERT_TRUE(logger.start({"--full-speed"})) << logger.errors();
    const std::string device = logger.entryTarget();
    {
        Line killed(logger.entryPath());
        ASSERT_TRUE(killed.ok());
        ASSERT_EQ(ioctl(killed.fd(), TIOCEXCL), 0);
        // Another program's glance at the port, closed together with it: the
        // two closes can reach the logger as one event.
        Line glance(logger.entryPath());
        ASSERT_TRUE(glance.ok());
    }
    auto deadline = Clock::now() + 5s;
    while (IsExclusive(device) && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(IsExclusive(device));
    EXPECT_NE(logger.output().find("port closed"), std::string::npos) << logger.output();

    Line next(logger.entryPath());
    ASSERT_TRUE(next.ok());
    ASSERT_TRUE(next.send(wire::kPing));
    EXPECT_EQ(next.reply(5), "PONG\n");
}

TEST_F(ExchangeTest, PacesTheLogAtLineSpeed) {
    auto line = startAndOpen({});
    ASSERT_TRUE(line && line->ok()) << logger.errors();
    const std::size_t size = SampleFlightFile().size();
    auto begin = Clock::now();
    ASSERT_TRUE(line->send(wire::kGetLog));
    std::string log = line->receive(size, 10s);
    auto took = Clock::now() - begin;
    EXPECT_EQ(log.size(), size);
    // 10 bits a byte at 115200 bit/s; the schedule can fall behind on a busy
    // machine but never runs ahead of it.
    auto lineTime = std::chrono::microseconds(size * 10 * 1000000 / 115200);
    EXPECT_GE(took, lineTime * 9 / 10);
    EXPECT_LT(took, lineTime * 10) << "far slower than the line";
}

TEST_F(ExchangeTest, SendsALogFileVerbatim) {
    // Bytes a cooked line would change: CR, LF, ^C, a zero byte, 0xFF.
    const std::string custom = "noise\r\n<\n0935150608\r\n1.5,2.5,3\r\n\x03\x00\xff>\n"s;
    std::string path = home.path() + "/custom.log";
    { std::ofstream(path, std::ios::binary) << custom; }
    auto line = startAndOpen({"--full-speed", "--log", path});
    ASSERT_TRUE(line && line->ok()) << logger.errors();
    ASSERT_TRUE(line->send(wire::kGetLog));
    EXPECT_EQ(line->reply(custom.size()), custom);
}

}  // namespace
