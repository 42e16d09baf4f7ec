// Message maps: the most derived table first, then its bases; commands by
// number and notification, with ranges; the rest to DefWindowProc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Wnd.h"

using namespace ventrix;

namespace {

std::vector<std::string> calls;

class BaseWindow : public CWnd {
  public:
    LRESULT DefWindowProc(UINT message, WPARAM, LPARAM) override {
        calls.push_back("default " + std::to_string(message));
        return 7;
    }
    void OnPaint() { calls.push_back("base paint"); }
    void OnSysCommand(UINT nID, LPARAM) {
        calls.push_back("base syscommand " + std::to_string(nID));
    }
    void OnFirst() { calls.push_back("base first"); }

    DECLARE_MESSAGE_MAP()
};

class DerivedWindow : public BaseWindow {
  public:
    void OnSysCommand(UINT nID, LPARAM) {
        calls.push_back("derived syscommand " + std::to_string(nID));
    }
    void OnSecond() { calls.push_back("derived second"); }
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(0x1234); }

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(BaseWindow, CWnd)
    ON_WM_PAINT()
    ON_WM_SYSCOMMAND()
    ON_COMMAND(1, OnFirst)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(DerivedWindow, BaseWindow)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(2, OnSecond)
END_MESSAGE_MAP()
// clang-format on

struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    std::string expected;
    LRESULT result;
};

// Names the row in test output.
inline void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

class MessageMapTest : public testing::TestWithParam<Case> {};

TEST_P(MessageMapTest, ReachesTheMostDerivedHandler) {
    calls.clear();
    DerivedWindow window;
    const Case& c = GetParam();
    EXPECT_EQ(window.WindowProc(c.message, c.wParam, 0), c.result);
    EXPECT_EQ(calls, (std::vector<std::string>{c.expected}));
}

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageMapTest,
    testing::Values(
        Case{"DerivedOverridesBase", WM_SYSCOMMAND, 0x10, "derived syscommand 16", 0},
        Case{"BaseHandlesWhatDerivedDoesNot", WM_PAINT, 0, "base paint", 0},
        Case{"CommandOfBase", WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), "base first", 0},
        Case{"CommandOfDerived", WM_COMMAND, MAKEWPARAM(2, BN_CLICKED), "derived second", 0},
        Case{"CommandOfOtherNotification", WM_COMMAND, MAKEWPARAM(2, 5), "default 273", 7},
        Case{"UnknownCommand", WM_COMMAND, MAKEWPARAM(3, BN_CLICKED), "default 273", 7},
        Case{"UnmappedMessage", WM_CLOSE, 0, "default 16", 7}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

TEST(MessageMap, HandlerResultComesBack) {
    DerivedWindow window;
    EXPECT_EQ(window.WindowProc(WM_QUERYDRAGICON, 0, 0), 0x1234);
}

}  // namespace
