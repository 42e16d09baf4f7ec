#include "tests/support/TestWindow.h"

#include <algorithm>
#include <utility>

namespace ventrix {

class TestMainWindow::Control : public WindowHandle {
  public:
    Control(TestMainWindow& owner, int id, WindowClass kind)
        : owner_(owner), id_(id), kind_(kind) {}
    WindowClass windowClass() const override { return kind_; }
    WindowHandle* child(int) override { return nullptr; }
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override {
        return owner_.handle(id_, message, wParam, lParam);
    }

  private:
    TestMainWindow& owner_;
    int id_;
    WindowClass kind_;
};

TestMainWindow::TestMainWindow() {
    controls_[kPortList] = std::make_unique<Control>(*this, kPortList, WindowClass::ComboBox);
    controls_[kProgress] = std::make_unique<Control>(*this, kProgress, WindowClass::Progress);
    controls_[kDownload] = std::make_unique<Control>(*this, kDownload, WindowClass::Button);
}

TestMainWindow::~TestMainWindow() = default;

WindowHandle* TestMainWindow::child(int nID) {
    std::lock_guard lock(mutex_);
    lookups_.push_back(nID);
    auto found = controls_.find(nID);
    return found == controls_.end() ? nullptr : found->second.get();
}

LRESULT TestMainWindow::send(UINT message, WPARAM wParam, LPARAM lParam) {
    return handle(0, message, wParam, lParam);
}

LRESULT TestMainWindow::handle(int control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    std::function<void(const Call&)> hook;
    Call call{control, message, wParam};
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        if (control == kPortList) result = handleComboBox(message, wParam, lParam);
        if (control == kProgress) result = handleProgress(message, wParam, lParam);
        if (control == kDownload) result = handleEnable(downloadEnabled_, message, wParam);
        if (control == 0) result = handleEnable(windowEnabled_, message, wParam);
        hook = hook_;
    }
    changed_.notify_all();
    if (hook) hook(call);
    return result;
}

LRESULT TestMainWindow::handleComboBox(UINT message, WPARAM wParam, LPARAM lParam) {
    auto count = static_cast<int>(ports_.size());
    auto index = static_cast<int>(wParam);
    switch (message) {
        case CB_ADDSTRING:
            ports_.emplace_back(reinterpret_cast<LPCTSTR>(lParam));
            return count;
        case CB_GETCOUNT:
            return count;
        case CB_GETCURSEL:
            return selection_;
        case CB_SETCURSEL:
            selection_ = index >= 0 && index < count ? index : -1;
            return selection_ == -1 ? CB_ERR : selection_;
        case CB_GETLBTEXT:
            if (index < 0 || index >= count) return FALSE;
            *reinterpret_cast<CString*>(lParam) = CString(ports_[static_cast<size_t>(index)]);
            return static_cast<LRESULT>(ports_[static_cast<size_t>(index)].size());
        default:
            return 0;
    }
}

LRESULT TestMainWindow::handleProgress(UINT message, WPARAM wParam, LPARAM lParam) {
    int previous = position_;
    switch (message) {
        case PBM_SETRANGE:
            rangeLower_ = static_cast<int>(static_cast<short>(lParam & 0xFFFF));
            rangeUpper_ = static_cast<int>(static_cast<short>((lParam >> 16) & 0xFFFF));
            position_ = std::clamp(position_, rangeLower_, rangeUpper_);
            return 0;
        case PBM_SETPOS:
            // The bar shows positions inside its range, as the real one does.
            position_ = std::clamp(static_cast<int>(wParam), rangeLower_, rangeUpper_);
            return previous;
        case PBM_GETPOS:
            return position_;
        case PBM_SETSTATE:
            return std::exchange(state_, static_cast<int>(wParam));
        case PBM_GETSTATE:
            return state_;
        case WM_USER_SETDESCRIPTION:
            description_ = reinterpret_cast<LPCTSTR>(lParam);
            return 0;
        default:
            return 0;
    }
}

LRESULT TestMainWindow::handleEnable(bool& enabled, UINT message, WPARAM wParam) {
    if (message == WM_USER_ISENABLED) return enabled ? TRUE : FALSE;
    if (message != WM_ENABLE) return 0;
    bool wasDisabled = !enabled;
    enabled = wParam != 0;
    return wasDisabled ? TRUE : FALSE;
}

void TestMainWindow::addPort(const std::string& name) {
    std::lock_guard lock(mutex_);
    ports_.push_back(name);
}

void TestMainWindow::selectPort(int index) {
    std::lock_guard lock(mutex_);
    selection_ = index;
}

void TestMainWindow::setDownloadEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    downloadEnabled_ = enabled;
}

void TestMainWindow::setProgress(int position) {
    std::lock_guard lock(mutex_);
    position_ = position;
}

std::vector<TestMainWindow::Call> TestMainWindow::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<int> TestMainWindow::controlLookups() const {
    std::lock_guard lock(mutex_);
    return lookups_;
}

std::vector<int> TestMainWindow::progressPositions() const {
    std::lock_guard lock(mutex_);
    std::vector<int> positions;
    for (const Call& call : calls_) {
        if (call.control == kProgress && call.message == PBM_SETPOS) {
            positions.push_back(static_cast<int>(call.wParam));
        }
    }
    return positions;
}

int TestMainWindow::progress() const {
    std::lock_guard lock(mutex_);
    return position_;
}

int TestMainWindow::progressState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string TestMainWindow::progressDescription() const {
    std::lock_guard lock(mutex_);
    return description_;
}

bool TestMainWindow::downloadEnabled() const {
    std::lock_guard lock(mutex_);
    return downloadEnabled_;
}

bool TestMainWindow::waitForDownloadEnabled(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return downloadEnabled_; });
}

void TestMainWindow::onCall(std::function<void(const Call&)> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

TestMainWindowRegistration::TestMainWindowRegistration(TestMainWindow& window) : mainWnd_(&window) {
    app_.m_pMainWnd = &mainWnd_;
    AfxSetAppThread(&app_);
}

TestMainWindowRegistration::~TestMainWindowRegistration() { AfxSetAppThread(nullptr); }

}  // namespace ventrix
