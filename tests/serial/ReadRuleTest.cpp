// The read rule: a read of N bytes ends when N bytes are in, when more than the
// interval passes after a byte, or when the total timeout has passed since it
// began. Each case plays a schedule of bytes on the other end of a
// pseudo-terminal while the port reads; margins are wide for busy machines.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/serial/SerialTestSupport.h"
#include "tests/support/PseudoTerminal.h"

using namespace ventrix;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Burst {
    int atMs;  // after the read began
    std::string bytes;
};

struct ReadCase {
    const char* name;
    std::vector<Burst> schedule;
    DWORD interval, multiplier, constant;
    DWORD requested;
    std::string expected;  // the bytes the read returns
    int minMs, maxMs;      // how long it may take
};

// Rows print by name.
void PrintTo(const ReadCase& row, std::ostream* out) { *out << row.name; }

// clang-format off
const ReadCase kReadCases[] = {
    {"RequestedCountEndsAtOnce", {{0, "12345"}}, 10, 10, 3000, 5, "12345", 0, 1500},
    {"MoreThanRequestedStaysForNextRead", {{0, "1234567"}}, 10, 10, 3000, 5, "12345", 0, 1500},
    {"IntervalEndsAfterTheLastByte", {{0, "abc"}}, 100, 0, 6000, 100, "abc", 100, 3000},
    {"PauseSplitsTheRead", {{0, "AB"}, {600, "CD"}}, 100, 0, 6000, 100, "AB", 100, 550},
    {"IntervalWaitsForTheFirstByte", {{400, "late"}}, 30, 0, 6000, 100, "late", 400, 3000},
    {"TotalEndsASilentRead", {}, 10, 10, 100, 10, "", 200, 2000},
    // A byte every 200 ms never lets the 1000 ms interval pass; the total ends
    // the read at 1000 ms, before "late" comes at 1400 ms.
    {"TotalCountsFromTheStart",
     {{0, "a"}, {200, "b"}, {400, "c"}, {600, "d"}, {800, "e"}, {1400, "late"}},
     1000, 0, 1000, 100, "abcde", 1000, 2000},
};
// clang-format on

class ReadRuleTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadRuleTest, EndsAsTheRuleSays) {
    const ReadCase& c = GetParam();
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    SetTimeouts(port, c.interval, c.multiplier, c.constant);

    Clock::time_point start = Clock::now();
    std::thread line([&] {
        for (const Burst& burst : c.schedule) {
            std::this_thread::sleep_until(start + milliseconds(burst.atMs));
            pty.send(burst.bytes);
        }
    });
    std::vector<char> buffer(c.requested + 1, '\0');
    DWORD got = 12345;
    BOOL ok = ReadFile(port, buffer.data(), c.requested, &got, nullptr);
    auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    line.join();
    CloseHandle(port);

    EXPECT_TRUE(ok);
    std::string received(buffer.data(), got);
    EXPECT_EQ(received, c.expected);
    EXPECT_GE(elapsed, c.minMs);
    EXPECT_LE(elapsed, c.maxMs);
}

INSTANTIATE_TEST_SUITE_P(Endings, ReadRuleTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ReadRuleTest, RestOfASplitReplyComesWithTheNextRead) {
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    SetTimeouts(port, 50, 10, 2000);
    std::thread line([&] {
        pty.send("PO");
        std::this_thread::sleep_for(milliseconds(400));
        pty.send("NG\n");
    });
    char buffer[200];
    DWORD first = 0;
    ReadFile(port, buffer, sizeof buffer, &first, nullptr);
    std::string head(buffer, first);
    DWORD second = 0;
    ReadFile(port, buffer, sizeof buffer, &second, nullptr);
    std::string tail(buffer, second);
    line.join();
    CloseHandle(port);
    EXPECT_EQ(head, "PO");
    EXPECT_EQ(tail, "NG\n");
}

TEST(WriteRuleTest, WriteGivesUpAfterItsTotalTimeoutWhenTheLineHoldsBack) {
    PseudoTerminal pty;  // nobody reads the other end: its buffer fills
    ASSERT_TRUE(pty.ok());
    HANDLE port = OpenPort(pty.slavePath());
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    SetTimeouts(port, 10, 10, 100, 0, 300);
    std::vector<char> bytes(1 << 20, 'w');
    DWORD sent = 0;
    Clock::time_point start = Clock::now();
    WriteFile(port, bytes.data(), static_cast<DWORD>(bytes.size()), &sent, nullptr);
    auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
    CloseHandle(port);
    EXPECT_LT(sent, bytes.size());
    EXPECT_GE(elapsed, 300);
    EXPECT_LE(elapsed, 3000);
}

}  // namespace
