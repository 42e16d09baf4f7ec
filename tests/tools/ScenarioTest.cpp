// Each fault scenario of the logger, as the job would meet it on the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <thread>

#include "flightlog/FlightLog.h"
#include "tests/tools/Line.h"

using namespace ventrix;

namespace {

using Clock = std::chrono::steady_clock;

struct PingScenario {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> replies;  // to PINGs sent one after another
};

void PrintTo(const PingScenario& s, std::ostream* out) { *out << s.name; }

class PingScenarioTest : public ::testing::TestWithParam<PingScenario> {};

TEST_P(PingScenarioTest, AnswersEachPingAsNamed) {
    TempDir home;
    LoggerProcess logger(home.path());
    std::vector<std::string> args = GetParam().args;
    args.push_back("--full-speed");
    ASSERT_TRUE(logger.start(args)) << logger.errors();
    // Twice: the count of PINGs starts again when the port is opened again.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Line line(logger.entryPath());
        ASSERT_TRUE(line.ok());
        for (const std::string& expected : GetParam().replies) {
            ASSERT_TRUE(line.send(wire::kPing));
            EXPECT_EQ(line.reply(expected.size()), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logger, PingScenarioTest,
    ::testing::Values(
        PingScenario{"Accepted", {}, {"PONG\n", "PONG\n"}},
        PingScenario{"BarePong", {"--bare-pong"}, {"PONG", "PONG"}},
        PingScenario{"PongCrLf", {"--pong-crlf"}, {"PONG\r\n", "PONG\r\n"}},
        PingScenario{"PongOnThird", {"--pong-on", "3"}, {"PONG", "PONG", "PONG\n", "PONG\n"}},
        PingScenario{"PongOnSixth", {"--pong-on=6"}, {"PONG", "PONG", "PONG", "PONG", "PONG"}},
        PingScenario{"Silent", {"--silent"}, {"", ""}}),
    [](const auto& row) { return std::string(row.param.name); });

struct LogScenario {
    const char* name;
    std::vector<std::string> args;
    void (*check)(const std::string& sample, const std::string& answer);
};

void PrintTo(const LogScenario& s, std::ostream* out) { *out << s.name; }

class LogScenarioTest : public ::testing::TestWithParam<LogScenario> {};

TEST_P(LogScenarioTest, AnswersGetLogAsNamed) {
    TempDir home;
    LoggerProcess logger(home.path());
    std::vector<std::string> args = GetParam().args;
    args.push_back("--full-speed");
    ASSERT_TRUE(logger.start(args)) << logger.errors();
    Line line(logger.entryPath());
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(line.send(wire::kGetLog));
    GetParam().check(SampleFlightFile(), line.receiveUntilQuiet(500ms));
}

std::size_t decodedPoints(std::string bytes) {
    return static_cast<std::size_t>(DecodeFlightLog(bytes).pointCount);
}

INSTANTIATE_TEST_SUITE_P(
    Logger, LogScenarioTest,
    ::testing::Values(LogScenario{"Pad",
                                  {"--pad"},
                                  [](const std::string& sample, const std::string& answer) {
                                      EXPECT_EQ(answer.size(), 10000u);
                                      EXPECT_EQ(answer.substr(0, sample.size()), sample);
                                  }},
                      LogScenario{"Oversize",
                                  {"--oversize"},
                                  [](const std::string& sample, const std::string& answer) {
                                      EXPECT_GT(answer.size(), 10000u);
                                      EXPECT_EQ(answer.substr(0, sample.size()), sample);
                                  }},
                      LogScenario{"Garbage",
                                  {"--garbage"},
                                  [](const std::string& sample, const std::string& answer) {
                                      ASSERT_GT(answer.size(), sample.size());
                                      std::string leadIn =
                                          answer.substr(0, answer.size() - sample.size());
                                      EXPECT_EQ(answer.substr(leadIn.size()), sample);
                                      EXPECT_EQ(leadIn.find('<'), std::string::npos);
                                      EXPECT_EQ(decodedPoints(answer), 100u);
                                  }},
                      LogScenario{"NoEndLine",
                                  {"--no-end-line"},
                                  [](const std::string& sample, const std::string& answer) {
                                      EXPECT_EQ(answer, sample.substr(0, sample.rfind(">")));
                                      EXPECT_FALSE(HoldsEndLine(answer.data(), answer.size()));
                                  }},
                      LogScenario{"NoEndLinePadded",
                                  {"--no-end-line", "--pad"},
                                  [](const std::string&, const std::string& answer) {
                                      EXPECT_EQ(answer.size(), 10000u);
                                      EXPECT_FALSE(HoldsEndLine(answer.data(), answer.size()));
                                  }},
                      LogScenario{"Silent",
                                  {"--silent"},
                                  [](const std::string&, const std::string& answer) {
                                      EXPECT_EQ(answer, "");
                                  }}),
    [](const auto& row) { return std::string(row.param.name); });

class ScenarioTest : public ::testing::Test {
  protected:
    TempDir home;
    LoggerProcess logger{home.path()};
};

TEST_F(ScenarioTest, SplitReplyPausesLongerThanTheJobsGap) {
    ASSERT_TRUE(logger.start({"--split-reply"})) << logger.errors();
    Line line(logger.entryPath());
    ASSERT_TRUE(line.ok());
    // The pause is 30 ms. What the test sees of it shrinks when it reads "PO"
    // late on a busy machine, so it may take a few replies to see it whole;
    // a reply without the pause never shows it.
    Clock::duration longestGap{};
    for (int attempt = 0; attempt < 5 && longestGap <= 15ms; ++attempt) {
        ASSERT_TRUE(line.send(wire::kPing));
        std::string first = line.receive(2, 1s);
        auto firstAt = Clock::now();
        std::string rest = line.receive(3, 1s);
        longestGap = std::max(longestGap, Clock::now() - firstAt);
        EXPECT_EQ(first, "PO");
        EXPECT_EQ(rest, "NG\n");
    }
    EXPECT_GT(longestGap, 15ms) << "more than the job's 10 ms gap";
}

TEST_F(ScenarioTest, ClosingThePortDropsWhatWasNotSent) {
    ASSERT_TRUE(logger.start({"--split-reply"})) << logger.errors();
    {
        Line line(logger.entryPath());
        ASSERT_TRUE(line.ok());
        ASSERT_TRUE(line.send(wire::kPing));
        EXPECT_EQ(line.receive(2, 1s), "PO");
    }  // closed before "NG\n" is due
    std::this_thread::sleep_for(60ms);
    Line again(logger.entryPath());
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.send(wire::kPing));
    EXPECT_EQ(again.receive(5, 1s), "PONG\n");
}

TEST_F(ScenarioTest, HangUpAfterClosesTheLineWhenTheBytesAreRead) {
    ASSERT_TRUE(logger.start({"--full-speed", "--pad", "--hang-up-after", "3000"}))
        << logger.errors();
    const std::string entry = logger.entryTarget();
    Line line(logger.entryPath());
    ASSERT_TRUE(line.ok());
    ASSERT_TRUE(line.send(wire::kGetLog));
    std::string got = line.receive(10000, 2s);
    EXPECT_EQ(got.size(), 3000u);
    EXPECT_EQ(got.substr(0, 100), SampleFlightFile().substr(0, 100));
    EXPECT_TRUE(line.hangsUpWithin(2s));
    EXPECT_EQ(logger.waitExit(3s), 0);
    EXPECT_EQ(logger.entryTarget(), "") << "the entry went with the line";
}

}  // namespace
