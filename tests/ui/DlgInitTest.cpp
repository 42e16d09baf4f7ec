// DLGINIT records applied to a dialog's controls, and data that is not well formed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/DialogTemplate.h"

using namespace ventrix;

namespace {

// A dialog with one combo box, 1001, that keeps what was added to it.
class ComboOnly : public WindowHandle {
  public:
    class Combo : public WindowHandle {
      public:
        WindowClass windowClass() const override { return WindowClass::ComboBox; }
        WindowHandle* child(int) override { return nullptr; }
        LRESULT send(UINT message, WPARAM, LPARAM lParam) override {
            if (message != CB_ADDSTRING) return CB_ERR;
            added.emplace_back(reinterpret_cast<LPCTSTR>(lParam));
            return static_cast<LRESULT>(added.size() - 1);
        }
        std::vector<std::string> added;
    };
    WindowClass windowClass() const override { return WindowClass::Window; }
    WindowHandle* child(int nID) override { return nID == 1001 ? &combo : nullptr; }
    LRESULT send(UINT, WPARAM, LPARAM) override { return 0; }
    Combo combo;
};

struct Case {
    const char* name;
    std::vector<BYTE> data;
    BOOL result;
    std::vector<std::string> added;
};

// Names the row in test output.
inline void PrintTo(const Case& row, std::ostream* os) { *os << row.name; }

class DlgInitTest : public testing::TestWithParam<Case> {};

TEST_P(DlgInitTest, AppliesWellFormedRecordsOnly) {
    ComboOnly handle;
    CWnd dialog(&handle);
    const Case& c = GetParam();
    EXPECT_EQ(ExecuteDlgInit(dialog, c.data.data(), c.data.size()), c.result);
    EXPECT_EQ(handle.combo.added, c.added);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Records, DlgInitTest,
    testing::Values(
        Case{"TheMainDialogsEmptyEntry", {0xE9, 0x03, 0x03, 0x04, 0x01, 0, 0, 0, 0x00, 0, 0}, TRUE, {""}},
        Case{"TwoEntries",
             {0xE9, 0x03, 0x03, 0x04, 0x02, 0, 0, 0, 'A', 0, 0xE9, 0x03, 0x03, 0x04, 0x01, 0, 0, 0, 0, 0, 0},
             TRUE, {"A", ""}},
        Case{"NoTerminatorInData", {0xE9, 0x03, 0x03, 0x04, 0x02, 0, 0, 0, 'A', 'B', 0, 0}, TRUE, {"AB"}},
        Case{"LengthPastTheEnd", {0xE9, 0x03, 0x03, 0x04, 0x40, 0, 0, 0, 0x00, 0, 0}, FALSE, {}},
        Case{"TruncatedHeader", {0xE9, 0x03, 0x03}, FALSE, {}},
        Case{"NoEndMark", {0xE9, 0x03, 0x03, 0x04, 0x01, 0, 0, 0, 0x00}, FALSE, {""}},
        Case{"UnknownControl", {0xEA, 0x03, 0x03, 0x04, 0x01, 0, 0, 0, 0x00, 0, 0}, FALSE, {}},
        Case{"Empty", {}, FALSE, {}}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });
// clang-format on

}  // namespace
