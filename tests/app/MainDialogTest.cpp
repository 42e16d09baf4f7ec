// The main dialog on Qt's offscreen platform, against pseudo-terminals.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextDocument>
#include <chrono>
#include <string>
#include <vector>

#include "app/VentrixDlg.h"
#include "platform/serial/CommPort.h"
#include "platform/ui/Menu.h"
#include "tests/app/AppFixture.h"
#include "tests/support/CookedLine.h"
#include "tests/support/Files.h"
#include "tests/support/HeldDevice.h"
#include "tests/support/LockFiles.h"
#include "tests/support/WireProtocol.h"
#include "tests/ui/ModalRun.h"

using namespace ventrix;

using namespace std::chrono_literals;

namespace {

// A log short enough to arrive in the transfer's first read.
const std::string kShortLog =
    "<\n1435150608\n11.500000,47.200000,1000\n11.600000,47.300000,1200\n>\n";

std::vector<std::string> portList(const CVentrixDlg& dlg) {
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(dlg, IDC_PORT_LIST));
    std::vector<std::string> entries;
    for (int i = 0; combo && i < combo->count(); ++i)
        entries.push_back(combo->itemText(i).toStdString());
    return entries;
}

int progressPos(const CVentrixDlg& dlg) {
    return static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_PROGRESS))->GetPos();
}

bool downloadEnabled(const CVentrixDlg& dlg) { return WidgetOf(dlg, IDC_DOWNLOAD)->isEnabled(); }

std::string accessibleText(QWidget* widget, QAccessible::Text text) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(text).toStdString() : "";
}

// Whether the filled part of the bar (its first quarter) is drawn red.
bool drawnRed(QWidget* bar) {
    const QImage image = bar->grab().toImage();
    const QColor colour = image.pixelColor(image.width() / 4, image.height() / 2);
    return colour.red() > 160 && colour.green() < 90 && colour.blue() < 90;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// Plays the logger's part of one download on pty, from inside the dialog's
// run: PONG to the PING, the short log to GETLOG, then the line goes away
// once the job has its first transfer read, so the job ends at once.
void serveOneDownload(PseudoTerminal& pty, const CVentrixDlg& dlg) {
    std::string ping;
    ASSERT_TRUE(WaitFor([&] {
        ping += pty.receive(wire::kPing.size() - ping.size(), 10ms);
        return ping.size() == wire::kPing.size();
    }));
    EXPECT_EQ(ping, wire::kPing);
    ASSERT_TRUE(pty.send("PONG\n"));
    std::string getlog;
    ASSERT_TRUE(WaitFor([&] {
        getlog += pty.receive(wire::kGetLog.size() - getlog.size(), 10ms);
        return getlog.size() == wire::kGetLog.size();
    }));
    EXPECT_EQ(getlog, wire::kGetLog);
    ASSERT_TRUE(pty.send(kShortLog));
    ASSERT_TRUE(WaitFor([&] { return progressPos(dlg) >= 1; }));
    pty.hangUp();
}

class MainDialogTest : public AppTest {};

}  // namespace

struct PortListCase {
    const char* name;
    std::vector<int> present;
    std::vector<int> heldElsewhere;
    std::vector<std::string> expected;
};

// Names the row in test output.
inline void PrintTo(const PortListCase& row, std::ostream* os) { *os << row.name; }

class PortListTest : public AppTest, public testing::WithParamInterface<PortListCase> {};

TEST_P(PortListTest, ListsEmptyEntryThenCom1ThenEveryPortThatOpens) {
    const PortListCase& c = GetParam();
    for (int n : c.present) addPort(n);
    for (int n : c.heldElsewhere) addPort(n);
    mapRemainingPortsToNothing();
    std::vector<HANDLE> held;
    for (int n : c.heldElsewhere) {
        std::string name = "COM" + std::to_string(n);
        held.push_back(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE);
    }
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        EXPECT_EQ(portList(dlg), c.expected);
        EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PORT_LIST))->GetCurSel(), 1);
    });
    for (HANDLE h : held) CloseHandle(h);
}

INSTANTIATE_TEST_SUITE_P(
    PortMaps, PortListTest,
    testing::Values(PortListCase{"NoPort", {}, {}, {"", "COM1"}},
                    PortListCase{"Com1AndCom3", {1, 3}, {}, {"", "COM1", "COM1", "COM3"}},
                    PortListCase{"Com2HeldByAnotherProgram", {}, {2}, {"", "COM1"}},
                    PortListCase{"Com16Only", {16}, {}, {"", "COM1", "COM16"}}),
    [](const testing::TestParamInfo<PortListCase>& row) { return std::string(row.param.name); });

// Other programs' claims on a port keep it out of the list, and the scan
// leaves them as they were; a stale lock file is no claim.
TEST_F(MainDialogTest, PortScanLeavesOutPortsOtherProgramsHoldAndLeavesTheirClaimsAlone) {
    TestLockFolder locks;
    const std::string exclusive = addPort(2).slavePath();
    const std::string locked = addPort(3).slavePath();
    const std::string stale = addPort(4).slavePath();
    addPort(5);
    mapRemainingPortsToNothing();
    ExclusiveHolder other(exclusive);
    ASSERT_TRUE(other.ok());
    const std::string live = "         1\n";  // process 1 is always running
    ASSERT_TRUE(WriteFileBytes(locks.fileFor(locked), live));
    ASSERT_TRUE(WriteFileBytes(locks.fileFor(stale), LockText(EndedProcessId())));

    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        EXPECT_EQ(portList(dlg), (std::vector<std::string>{"", "COM1", "COM4", "COM5"}));
    });
    EXPECT_TRUE(IsExclusive(exclusive));
    EXPECT_EQ(ReadFileBytes(locks.fileFor(locked)), live);
    EXPECT_EQ(locks.files(),
              std::vector<std::string>{locks.fileFor(locked).substr(locks.path().size() + 1)})
        << "the stale file went, and the scan's own with each port it closed";
}

// The port list's probe opens every port; a console or a terminal program's
// line among them keeps its settings.
TEST_F(MainDialogTest, PortScanLeavesACookedTerminalAsItWas) {
    const std::string device = addPort(2).slavePath();
    mapRemainingPortsToNothing();
    CookedLine other(device);
    ASSERT_TRUE(other.ok());
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        EXPECT_EQ(portList(dlg), (std::vector<std::string>{"", "COM1", "COM2"}));
    });
    EXPECT_TRUE(SameTerminalSettings(other.now(), other.set()));
}

// A port that another program merely has open is left out too, as Windows
// leaves it out; a download from the COM1 that the list always shows says
// who has it, in the red bar's description.
TEST_F(MainDialogTest, APortAnotherProgramHasOpenIsLeftOutAndADownloadSaysWhoHasIt) {
    const std::string com1 = addPort(1).slavePath();
    addPort(2);
    mapRemainingPortsToNothing();
    HeldDevice holder("ModemManager", com1);
    ASSERT_TRUE(holder.ok());
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        EXPECT_EQ(portList(dlg), (std::vector<std::string>{"", "COM1", "COM2"}));
        QWidget* bar = WidgetOf(dlg, IDC_PROGRESS);
        static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_PROGRESS))->SetPos(60);  // red shows
        static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PORT_LIST))->SetCurSel(1);
        qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD))->click();
        ASSERT_TRUE(WaitFor([&] { return downloadEnabled(dlg); }, 5s));
        EXPECT_TRUE(drawnRed(bar));
        const std::string description = accessibleText(bar, QAccessible::Description);
        EXPECT_TRUE(description.starts_with("no file written: COM1 (")) << description;
        EXPECT_TRUE(description.ends_with(") is in use by ModemManager (pid " +
                                          std::to_string(holder.pid()) + ")"))
            << description;
    });
    EXPECT_EQ(holder.readSoFar(), "");
}

TEST_F(MainDialogTest, OpensWithEmptyBarOfRangeOneToHundredAndFocusOnDownload) {
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        auto* bar = qobject_cast<QProgressBar*>(WidgetOf(dlg, IDC_PROGRESS));
        EXPECT_EQ(bar->minimum(), 1);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(progressPos(dlg), 0);
        EXPECT_EQ(window.focusWidget(), WidgetOf(dlg, IDC_DOWNLOAD));
        EXPECT_EQ(window.windowTitle().toStdString(), "Ventrix");
        EXPECT_FALSE(window.windowIcon().isNull());
    });
}

TEST_F(MainDialogTest, EnterRightAfterStartDownloadsFromCom1) {
    PseudoTerminal& com1 = addPort(1);
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(downloadEnabled(dlg));
        serveOneDownload(com1, dlg);
        EXPECT_TRUE(WaitFor([&] { return downloadEnabled(dlg); }));
        EXPECT_EQ(progressPos(dlg), 100);
    });
    EXPECT_TRUE(fileExists(workFile("1435150608.kml")));
}

TEST_F(MainDialogTest, DownloadStaysDisabledWhileAJobRunsAndASecondPressDoesNothing) {
    PseudoTerminal& com1 = addPort(1);
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog& window) {
        auto* download = qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD));
        download->click();
        ASSERT_EQ(AfxRunningThreadCount(), 1);
        EXPECT_FALSE(download->isEnabled());
        download->click();
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_EQ(AfxRunningThreadCount(), 1);
        serveOneDownload(com1, dlg);
        EXPECT_TRUE(WaitFor([&] { return download->isEnabled(); }));
        // One job: after its PING, nothing else came to the line.
        EXPECT_EQ(com1.receive(1, 100ms), "");
    });
}

TEST_F(MainDialogTest, ProgressMovesAndDownloadComesBackWhileTheAboutBoxIsOpen) {
    PseudoTerminal& com1 = addPort(1);
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    bool aboutWasOpen = false;
    RunModalWith(dlg, [&](QDialog&) {
        qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD))->click();
        QTimer::singleShot(0, [&] {
            QDialog* about = ActiveModal();
            ASSERT_NE(about, nullptr);
            aboutWasOpen = about->windowTitle() == "About Ventrix";
            serveOneDownload(com1, dlg);
            EXPECT_TRUE(WaitFor([&] { return downloadEnabled(dlg) && progressPos(dlg) == 100; }));
            EXPECT_TRUE(about->isVisible());
            QTest::keyClick(about, Qt::Key_Escape);
        });
        dlg.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);  // returns when the box closes
    });
    EXPECT_TRUE(aboutWasOpen);
}

TEST_F(MainDialogTest, EmptyEntryGivesDownloadBackAtOnceAndSendsNothing) {
    PseudoTerminal& com1 = addPort(1);
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PORT_LIST))->SetCurSel(0);
        qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD))->click();
        EXPECT_TRUE(WaitFor([&] { return downloadEnabled(dlg); }, 5s));
        EXPECT_EQ(com1.receive(1, 100ms), "");
        EXPECT_EQ(progressPos(dlg), 0);
    });
}

// What a screen reader reads of the window; and a job that wrote nothing
// leaves the bar red where it stood, described, until the next press of
// Download, whose good download draws it as usual again.
TEST_F(MainDialogTest, NamedForAScreenReaderAndRedUntilTheNextDownload) {
    PseudoTerminal& com1 = addPort(1);
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        QWidget* bar = WidgetOf(dlg, IDC_PROGRESS);
        EXPECT_EQ(accessibleText(WidgetOf(dlg, IDC_PORT_LIST), QAccessible::Name), "COM Port");
        EXPECT_EQ(accessibleText(bar, QAccessible::Name), "Download progress");
        EXPECT_EQ(accessibleText(bar, QAccessible::Description), "");

        static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_PROGRESS))->SetPos(60);
        static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PORT_LIST))->SetCurSel(0);
        qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD))->click();
        ASSERT_TRUE(WaitFor([&] { return downloadEnabled(dlg); }, 5s));
        EXPECT_EQ(progressPos(dlg), 60);
        EXPECT_TRUE(drawnRed(bar));
        const std::string description = accessibleText(bar, QAccessible::Description);
        EXPECT_EQ(description.substr(0, 17), "no file written: ") << description;
        // The tooltip holds the same text, as rich text that shows it as it is.
        QTextDocument tip;
        tip.setHtml(bar->toolTip());
        EXPECT_EQ(tip.toPlainText().toStdString(), description);

        static_cast<CComboBox*>(dlg.GetDlgItem(IDC_PORT_LIST))->SetCurSel(1);
        qobject_cast<QPushButton*>(WidgetOf(dlg, IDC_DOWNLOAD))->click();
        EXPECT_EQ(accessibleText(bar, QAccessible::Description), "") << "the press clears it";
        serveOneDownload(com1, dlg);
        ASSERT_TRUE(WaitFor([&] { return downloadEnabled(dlg); }));
        EXPECT_FALSE(drawnRed(bar));
        EXPECT_EQ(accessibleText(bar, QAccessible::Description),
                  "wrote " + workFile("1435150608.kml") + " (2 points)");
    });
}

struct CommandCase {
    const char* name;
    UINT command;
    bool opensAbout;
};

// Names the row in test output.
inline void PrintTo(const CommandCase& row, std::ostream* os) { *os << row.name; }

class SystemCommandTest : public AppTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(SystemCommandTest, AboutOpensForEveryCommandFrom0x10To0x1F) {
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    bool opened = false;
    RunModalWith(dlg, [&](QDialog& window) {
        QTimer::singleShot(0, [&] {
            QDialog* modal = ActiveModal();
            if (modal != nullptr && modal != &window) {
                opened = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        dlg.SendMessage(WM_SYSCOMMAND, GetParam().command, 0);
        QTest::qWait(20);
        EXPECT_TRUE(window.isVisible());
    });
    EXPECT_EQ(opened, GetParam().opensAbout);
}

INSTANTIATE_TEST_SUITE_P(Commands, SystemCommandTest,
                         testing::Values(CommandCase{"About", 0x0010, true},
                                         CommandCase{"AboutLowBitsSet", 0x0013, true},
                                         CommandCase{"AboutAllLowBits", 0x001F, true},
                                         CommandCase{"BelowRange", 0x0000, false},
                                         CommandCase{"AboveRange", 0x0020, false}),
                         [](const testing::TestParamInfo<CommandCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(MainDialogTest, SystemMenuHoldsCloseThenSeparatorAndAbout) {
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    RunModalWith(dlg, [&](QDialog&) {
        CMenu* menu = dlg.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->GetMenuItemCount(), 3);
        EXPECT_EQ(menu->entries()[0].id, SC_CLOSE);
        EXPECT_EQ(menu->entries()[1].flags & MF_SEPARATOR, MF_SEPARATOR);
        EXPECT_EQ(menu->entries()[2].id, IDM_ABOUTBOX);
        EXPECT_EQ(menu->entries()[2].text, "&About Ventrix...");
    });
}

TEST_F(MainDialogTest, AboutEntryOfTheOpenedSystemMenuShowsTheAboutBox) {
    mapRemainingPortsToNothing();
    CVentrixDlg dlg;
    theApp.m_pMainWnd = &dlg;
    QString aboutTitle;
    RunModalWith(dlg, [&](QDialog& window) {
        // The menu opens just after the key, before this step's check.
        QTest::keyClick(window.focusWidget(), Qt::Key_F10, Qt::ShiftModifier);
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QTimer::singleShot(0, [&] {
                if (QDialog* about = ActiveModal()) {
                    aboutTitle = about->windowTitle();
                    QTest::keyClick(about, Qt::Key_Return);  // OK has the focus
                }
            });
            QTest::keyClick(menu, Qt::Key_A);  // the entry's mnemonic
        });
        WaitFor([&] { return !aboutTitle.isEmpty(); }, std::chrono::seconds(5));
    });
    EXPECT_EQ(aboutTitle.toStdString(), "About Ventrix");
}

TEST_F(MainDialogTest, EscapeAndExitAndCloseEachEndTheRunWithCancel) {
    mapRemainingPortsToNothing();
    const std::vector<std::pair<const char*, std::function<void(CVentrixDlg&, QDialog&)>>> ways = {
        {"Esc", [](CVentrixDlg&, QDialog& w) { QTest::keyClick(w.focusWidget(), Qt::Key_Escape); }},
        {"Exit", [](CVentrixDlg& d,
                    QDialog&) { qobject_cast<QPushButton*>(WidgetOf(d, IDCANCEL))->click(); }},
        {"Close", [](CVentrixDlg&, QDialog& w) { w.close(); }},
        {"AltF4",
         [](CVentrixDlg&, QDialog& w) {
             QTest::keyClick(w.focusWidget(), Qt::Key_F4, Qt::AltModifier);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const auto& close = way.second;
        CVentrixDlg dlg;
        theApp.m_pMainWnd = &dlg;
        bool closedByStep = false;
        INT_PTR result = RunModalWith(dlg, [&](QDialog& window) {
            close(dlg, window);
            closedByStep = !window.isVisible();
        });
        EXPECT_TRUE(closedByStep);
        EXPECT_EQ(result, IDCANCEL);
    }
}

TEST_F(MainDialogTest, InitInstanceRunsTheDialogAsMainWindowAndReturnsFalse) {
    mapRemainingPortsToNothing();
    bool sawMainWindow = false;
    QTimer::singleShot(0, [&] {
        CWnd* main = AfxGetMainWnd();
        QDialog* window = main ? DialogWidgetOf(*static_cast<CDialog*>(main)) : nullptr;
        sawMainWindow = window != nullptr && window->isVisible();
        if (window) QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    EXPECT_TRUE(sawMainWindow);
}
