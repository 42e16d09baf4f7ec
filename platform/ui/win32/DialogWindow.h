// A running Win32 dialog as the layer's window: the dialog and its controls
// are real windows of the system's dialog manager, and every operation on them
// is a message to the dialog, sent with the system's SendMessage, so a worker
// thread's operation runs on the dialog's thread while the worker waits.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/Dialog.h"
#include "platform/ui/Menu.h"

namespace ventrix {

class ControlWindow;

class DialogWindow : public WindowHandle {
  public:
    DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate);
    ~DialogWindow() override;

    WindowClass windowClass() const override { return WindowClass::Window; }
    WindowHandle* child(int nID) override;
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Runs the dialog modally, owned by the system window owner (or none).
    int runModal(void* owner);
    void end(int result);
    void* systemWindow() const { return hwnd_; }
    // For CDialog::DefWindowProc: the message goes to the dialog manager.
    void wantDefault() { wantDefault_ = true; }
    // Carries out message on the system window of a control of this dialog
    // (or of the dialog itself), on the dialog's thread.
    LRESULT sendTo(void* hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static std::intptr_t dispatch(void* context, void* dialog, unsigned message,
                                  std::uintptr_t wParam, std::intptr_t lParam, bool& handled);
    LRESULT carryOut(void* hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool enable(void* hwnd, bool enabled);
    BOOL initDialog();
    void applySystemMenu();
    void nameControlsByLabels();

    CDialog& dialog_;
    const DialogTemplate& template_;
    void* hwnd_ = nullptr;
    bool wantDefault_ = false;
    void* heldFocus_ = nullptr;  // the control that lost the focus by being disabled
    CMenu systemMenu_;
    std::size_t systemMenuApplied_ = 0;
    std::mutex controlsMutex_;
    std::map<int, std::unique_ptr<ControlWindow>> controls_;
};

// The system window of one template item, of the item's class.
class ControlWindow : public WindowHandle {
  public:
    ControlWindow(DialogWindow& dialog, void* hwnd, WindowClass windowClass)
        : dialog_(dialog), hwnd_(hwnd), class_(windowClass) {}
    WindowClass windowClass() const override { return class_; }
    WindowHandle* child(int) override { return nullptr; }
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override {
        return dialog_.sendTo(hwnd_, message, wParam, lParam);
    }

  private:
    DialogWindow& dialog_;
    void* hwnd_;
    WindowClass class_;
};

}  // namespace ventrix
