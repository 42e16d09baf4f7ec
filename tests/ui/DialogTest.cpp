// The Qt half of the window layer with a template of the test's own: the
// dialog manager's keys, the system menu's ways of opening, DLGINIT before
// OnInitDialog, and control operations from a worker thread.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "tests/ui/ModalRun.h"

using namespace ventrix;

namespace {

constexpr UINT kTemplate = 900;
constexpr int kDefault = 10, kOther = 11, kList = 12, kBar = 13;
constexpr UINT kMenuCommand = 0x0020;

// clang-format off
constexpr DialogItemTemplate kItems[] = {
    {WindowClass::Button, "Default", 0, kDefault, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 10, 50, 14},
    {WindowClass::Button, "Other", 0, kOther, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 70, 10, 50, 14},
    {WindowClass::ComboBox, nullptr, 0, kList, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 10, 30, 60, 50},
    {WindowClass::Static, "Label", 0, IDC_STATIC, WS_CHILD | WS_VISIBLE, 0, 80, 32, 40, 8},
    {WindowClass::Progress, nullptr, 0, kBar, WS_CHILD | WS_VISIBLE, 0, 10, 50, 110, 10},
};
constexpr DialogTemplate kDialog = {
    kTemplate, true, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0,
    0, 0, 130, 66, "Test", 8, "MS Sans Serif", 0, 0, 1, kItems, static_cast<int>(std::size(kItems))};
// clang-format on
constexpr BYTE kInit[] = {12, 0, 0x03, 0x04, 2, 0, 0, 0, 'x', 0, 0, 0};
constexpr const DialogTemplate* kDialogs[] = {&kDialog};
constexpr DlgInitResource kInits[] = {{kTemplate, kInit, sizeof kInit}};
const ResourceTable kResources = {nullptr, 0, kDialogs, 1, kInits, 1, nullptr, 0, nullptr};

class TestDialog : public CDialog {
  public:
    TestDialog() : CDialog(kTemplate) {}
    BOOL OnInitDialog() override {
        listCountAtInit = static_cast<CComboBox*>(GetDlgItem(kList))->GetCount();
        GetSystemMenu(FALSE)->AppendMenu(MF_STRING, kMenuCommand, "&Test entry");
        return CDialog::OnInitDialog();
    }
    void OnDefault() { commands.push_back(kDefault); }
    void OnOther() { commands.push_back(kOther); }
    void OnSysCommand(UINT nID, LPARAM lParam) {
        sysCommands.push_back(nID);
        CDialog::OnSysCommand(nID, lParam);
    }

    int listCountAtInit = -1;
    std::vector<int> commands;
    std::vector<UINT> sysCommands;

    DECLARE_MESSAGE_MAP()
};

// clang-format off
BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_BN_CLICKED(kDefault, OnDefault)
    ON_BN_CLICKED(kOther, OnOther)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()
// clang-format on

class DialogTest : public testing::Test {
  protected:
    void SetUp() override { RegisterResources(&kResources); }
    void TearDown() override { RegisterResources(nullptr); }
};

struct EnterCase {
    const char* name;
    int focus;
    bool disableDefault;
    std::vector<int> pressed;
};

// Names the row in test output.
inline void PrintTo(const EnterCase& row, std::ostream* os) { *os << row.name; }

class EnterTest : public DialogTest, public testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, PressesTheFocusedPushButtonElseTheDefault) {
    const EnterCase& c = GetParam();
    TestDialog dlg;
    RunModalWith(dlg, [&](QDialog&) {
        if (c.disableDefault) dlg.GetDlgItem(kDefault)->EnableWindow(FALSE);
        WidgetOf(dlg, c.focus)->setFocus();
        QTest::keyClick(WidgetOf(dlg, c.focus), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.commands, c.pressed);
}

INSTANTIATE_TEST_SUITE_P(Focus, EnterTest,
                         testing::Values(EnterCase{"OnDefaultButton", kDefault, false, {kDefault}},
                                         EnterCase{"OnOtherButton", kOther, false, {kOther}},
                                         EnterCase{"OnList", kList, false, {kDefault}},
                                         EnterCase{"OnListDefaultDisabled", kList, true, {}}),
                         [](const testing::TestParamInfo<EnterCase>& row) {
                             return std::string(row.param.name);
                         });

// Disabling the focused button leaves the focus where it was, as Windows
// does: Enter then goes to the (disabled) default button, and the button has
// the focus again once enabled, unless Tab moved it meanwhile.
struct HeldFocusCase {
    const char* name;
    std::vector<int> keys;  // pressed while the default button is disabled
    int focusAfterEnable;
    std::vector<int> pressedByEnter;  // Enter once enabled again
};

// Names the row in test output.
inline void PrintTo(const HeldFocusCase& row, std::ostream* os) { *os << row.name; }

class HeldFocusTest : public DialogTest, public testing::WithParamInterface<HeldFocusCase> {};

TEST_P(HeldFocusTest, DisabledFocusedButtonKeepsTheFocus) {
    const HeldFocusCase& c = GetParam();
    TestDialog dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        ASSERT_EQ(window.focusWidget(), WidgetOf(dlg, kDefault));
        dlg.GetDlgItem(kDefault)->EnableWindow(FALSE);
        EXPECT_NE(window.focusWidget(), WidgetOf(dlg, kOther));
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
        QTest::keyClick(window.focusWidget(), Qt::Key_Space);
        for (int key : c.keys) QTest::keyClick(window.focusWidget(), static_cast<Qt::Key>(key));
        EXPECT_TRUE(dlg.commands.empty());
        dlg.GetDlgItem(kDefault)->EnableWindow(TRUE);
        EXPECT_EQ(window.focusWidget(), WidgetOf(dlg, c.focusAfterEnable));
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dlg.commands, c.pressedByEnter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldFocusTest,
    testing::Values(HeldFocusCase{"NoKeyDefaultAgain", {}, kDefault, {kDefault}},
                    HeldFocusCase{"TabToTheNextStop", {Qt::Key_Tab}, kOther, {kOther}},
                    HeldFocusCase{
                        "BacktabToThePreviousStop", {Qt::Key_Backtab}, kList, {kDefault}}),
    [](const testing::TestParamInfo<HeldFocusCase>& row) { return std::string(row.param.name); });

// The same with the mouse, or with another window active meanwhile: a click
// on a control that takes the focus keeps it there, anything else gives it
// back to the button once enabled.
struct ClickedFocusCase {
    const char* name;
    std::function<void(TestDialog&, QDialog&)> meanwhile;
    int focusAfterEnable;
};

// Names the row in test output.
inline void PrintTo(const ClickedFocusCase& row, std::ostream* os) { *os << row.name; }

class ClickedFocusTest : public DialogTest, public testing::WithParamInterface<ClickedFocusCase> {};

TEST_P(ClickedFocusTest, FocusComesBackUnlessAClickMovedIt) {
    TestDialog dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        ASSERT_EQ(window.focusWidget(), WidgetOf(dlg, kDefault));
        dlg.GetDlgItem(kDefault)->EnableWindow(FALSE);
        GetParam().meanwhile(dlg, window);
        dlg.GetDlgItem(kDefault)->EnableWindow(TRUE);
        EXPECT_EQ(window.focusWidget(), WidgetOf(dlg, GetParam().focusAfterEnable));
    });
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, ClickedFocusTest,
    testing::Values(ClickedFocusCase{"ClickOnTheList",
                                     [](TestDialog& d, QDialog&) {
                                         QTest::mouseClick(WidgetOf(d, kList), Qt::LeftButton);
                                     },
                                     kList},
                    ClickedFocusCase{"ClickOnTheBar",
                                     [](TestDialog& d, QDialog&) {
                                         QTest::mouseClick(WidgetOf(d, kBar), Qt::LeftButton);
                                     },
                                     kDefault},
                    ClickedFocusCase{"ClickOnTheWindow",
                                     [](TestDialog&, QDialog& w) {
                                         QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(2, 2));
                                     },
                                     kDefault},
                    ClickedFocusCase{"AnotherWindowActive",
                                     [](TestDialog&, QDialog&) {
                                         auto* other = new QWidget;  // closed after the step
                                         other->setAttribute(Qt::WA_DeleteOnClose);
                                         other->show();
                                         QApplication::setActiveWindow(other);
                                         QTimer::singleShot(0, other, &QWidget::close);
                                     },
                                     kDefault}),
    [](const testing::TestParamInfo<ClickedFocusCase>& row) {
        return std::string(row.param.name);
    });

TEST_F(DialogTest, FocusStartsOnFirstTabStopAndTabFollowsTemplateOrder) {
    TestDialog dlg;
    std::vector<QWidget*> visited;
    RunModalWith(dlg, [&](QDialog& window) {
        for (int i = 0; i < 4; ++i) {
            visited.push_back(window.focusWidget());
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, (std::vector<QWidget*>{WidgetOf(dlg, kDefault), WidgetOf(dlg, kOther),
                                                  WidgetOf(dlg, kList), WidgetOf(dlg, kDefault)}));
    });
}

TEST_F(DialogTest, EscCancelsAndDlgInitRanBeforeOnInitDialog) {
    TestDialog dlg;
    INT_PTR result = RunModalWith(dlg, [&](QDialog& window) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.listCountAtInit, 1);
}

// A description is text, also where it holds markup (a log's header can);
// the bar's error state keeps its position. A label right of the combo box
// does not name it: only one that stands before it does.
TEST_F(DialogTest, DescriptionIsPlainTextAndErrorStateKeepsThePosition) {
    TestDialog dlg;
    RunModalWith(dlg, [&](QDialog&) {
        auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(kBar));
        const std::string text = "no file written: <b>1435</b> & <img src=x>";
        ventrix::SetDescription(*bar, text);
        QWidget* widget = WidgetOf(dlg, kBar);
        QTextDocument tip;
        tip.setHtml(widget->toolTip());
        EXPECT_EQ(tip.toPlainText().toStdString(), text);
        EXPECT_EQ(widget->accessibleDescription().toStdString(), text);
        ventrix::SetDescription(*bar, "");
        EXPECT_TRUE(widget->toolTip().isEmpty());

        bar->SetPos(40);
        EXPECT_EQ(bar->SetState(2), 1) << "PBST_NORMAL before";
        EXPECT_EQ(bar->GetState(), 2);
        EXPECT_EQ(bar->GetPos(), 40);
        EXPECT_EQ(qobject_cast<QProgressBar*>(widget)->value(), 40);
        EXPECT_TRUE(WidgetOf(dlg, kList)->accessibleName().isEmpty());
    });
}

TEST_F(DialogTest, MissingTemplateFailsTheRun) {
    CDialog dlg(12345);
    EXPECT_EQ(dlg.DoModal(), -1);
}

struct MenuCase {
    const char* name;
    std::function<void(QDialog&)> open;
};

// Names the row in test output.
inline void PrintTo(const MenuCase& row, std::ostream* os) { *os << row.name; }

class SystemMenuTest : public DialogTest, public testing::WithParamInterface<MenuCase> {};

TEST_P(SystemMenuTest, OpensAndDeliversTheChosenEntryAsSysCommand) {
    TestDialog dlg;
    bool opened = false;
    RunModalWith(dlg, [&](QDialog& window) {
        // The menu runs a loop of its own, opened just after the key or click.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr || opened) return;
            opened = true;
            QTest::keyClick(menu, Qt::Key_T);  // the appended entry's mnemonic
        });
        poll.start(5);
        GetParam().open(window);
        WaitFor([&] { return !dlg.sysCommands.empty(); }, std::chrono::seconds(5));
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(dlg.sysCommands, (std::vector<UINT>{kMenuCommand}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SystemMenuTest,
    testing::Values(MenuCase{"ShiftF10",
                             [](QDialog& w) {
                                 QTest::keyClick(w.focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
                             }},
                    MenuCase{"MenuKey",
                             [](QDialog& w) { QTest::keyClick(w.focusWidget(), Qt::Key_Menu); }},
                    MenuCase{"AltSpace",
                             [](QDialog& w) {
                                 QTest::keyClick(w.focusWidget(), Qt::Key_Space, Qt::AltModifier);
                             }},
                    MenuCase{"RightClick",
                             [](QDialog& w) {
                                 QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                                         w.mapToGlobal(QPoint(5, 5)));
                                 QApplication::sendEvent(&w, &event);
                             }}),
    [](const testing::TestParamInfo<MenuCase>& row) { return std::string(row.param.name); });

TEST_F(DialogTest, SystemMenuCloseEndsTheRunWithCancel) {
    TestDialog dlg;
    INT_PTR result =
        RunModalWith(dlg, [&](QDialog&) { dlg.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.sysCommands, (std::vector<UINT>{SC_CLOSE}));
}

// The worker's operations run on the UI thread while it waits.
TEST_F(DialogTest, WorkerThreadOperationsRunOnTheUiThreadWhileItWaits) {
    TestDialog dlg;
    RunModalWith(dlg, [&](QDialog&) {
        static_cast<CComboBox*>(dlg.GetDlgItem(kList))->SetCurSel(0);
        QThread* uiThread = QThread::currentThread();
        int offUiThread = 0;
        auto* bar = qobject_cast<QProgressBar*>(WidgetOf(dlg, kBar));
        QObject::connect(bar, &QProgressBar::valueChanged, [&] {
            if (QThread::currentThread() != uiThread) ++offUiThread;
        });
        std::atomic<bool> done{false};
        CString text;
        int selected = -2;
        int lastPos = -1;
        std::thread worker([&] {
            auto* list = static_cast<CComboBox*>(dlg.GetDlgItem(kList));
            selected = list->GetCurSel();
            list->GetLBText(selected, text);
            auto* progress = static_cast<CProgressCtrl*>(dlg.GetDlgItem(kBar));
            for (int i = 0; i <= 100; ++i) progress->SetPos(i);
            lastPos = progress->GetPos();
            dlg.GetDlgItem(kOther)->EnableWindow(FALSE);
            done = true;
        });
        bool finished = WaitFor([&] { return done.load(); });
        worker.join();  // it has made its last call by now
        ASSERT_TRUE(finished);
        EXPECT_EQ(selected, 0);
        EXPECT_EQ(text.str(), "x");
        EXPECT_EQ(lastPos, 100);
        EXPECT_EQ(bar->value(), 100);
        EXPECT_EQ(offUiThread, 0);
        EXPECT_FALSE(WidgetOf(dlg, kOther)->isEnabled());
    });
}

}  // namespace
