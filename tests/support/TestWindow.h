// A toolkit-free main window for tests: the three controls the download's
// thread procedure uses (1001 port list, 1003 progress bar, 1004 Download
// button), carrying out each message as the real controls do and recording
// every call.
//
// Any thread may send to it: the worker does so from its thread while the
// test watches from its own. Register it with TestMainWindowRegistration so
// that AfxGetMainWnd yields it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/Thread.h"
#include "platform/ui/Wnd.h"

namespace ventrix {

class TestMainWindow : public WindowHandle {
  public:
    static constexpr int kPortList = 1001;
    static constexpr int kProgress = 1003;
    static constexpr int kDownload = 1004;

    struct Call {
        int control;  // 0 for the window itself
        UINT message;
        WPARAM wParam;
    };

    TestMainWindow();
    ~TestMainWindow() override;

    WindowClass windowClass() const override { return WindowClass::Window; }
    WindowHandle* child(int nID) override;
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Setting the scene, as the dialog would before a job starts.
    void addPort(const std::string& name);
    void selectPort(int index);
    void setDownloadEnabled(bool enabled);
    void setProgress(int position);

    // What happened, in order.
    std::vector<Call> calls() const;
    std::vector<int> controlLookups() const;     // the numbers asked of child()
    std::vector<int> progressPositions() const;  // every PBM_SETPOS, as asked
    int progress() const;
    int progressState() const;                // PBST_NORMAL until PBM_SETSTATE
    std::string progressDescription() const;  // the last WM_USER_SETDESCRIPTION
    bool downloadEnabled() const;
    // Waits until the Download button is enabled; false on timeout.
    bool waitForDownloadEnabled(std::chrono::milliseconds timeout) const;
    // Called (outside the window's lock) after each message is carried out.
    void onCall(std::function<void(const Call&)> hook);

  private:
    class Control;
    LRESULT handle(int control, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleComboBox(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleProgress(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleEnable(bool& enabled, UINT message, WPARAM wParam);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::vector<Call> calls_;
    std::vector<int> lookups_;
    std::vector<std::string> ports_;
    int selection_ = -1;
    int rangeLower_ = 0;
    int rangeUpper_ = 100;
    int position_ = 0;
    int state_ = PBST_NORMAL;
    std::string description_;
    bool windowEnabled_ = true;
    bool downloadEnabled_ = false;
    std::function<void(const Call&)> hook_;
};

// Makes window the application's main window (AfxGetMainWnd) while it lives.
class TestMainWindowRegistration {
  public:
    explicit TestMainWindowRegistration(TestMainWindow& window);
    ~TestMainWindowRegistration();
    TestMainWindowRegistration(const TestMainWindowRegistration&) = delete;
    TestMainWindowRegistration& operator=(const TestMainWindowRegistration&) = delete;

  private:
    CWinThread app_;
    CWnd mainWnd_;
};

}  // namespace ventrix
