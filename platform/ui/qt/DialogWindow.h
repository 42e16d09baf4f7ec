// A dialog built from its template: the Qt window, its controls by number, the
// dialog manager's keys and the dialog's own system menu.
//
// The window hands every message it does not carry out itself to its owner's
// code (CWnd::WindowProc) on the UI thread. Keys, as the system's dialog
// manager treats them: Tab and Shift+Tab follow the template order; Enter
// presses the focused push button, elsewhere the default one; Esc is the
// cancel command (2); Alt+F4 and the window's close button are the Close
// command. The system menu opens on a right click, the Menu key, Shift+F10
// and Alt+Space.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/qt/Controls.h"
#include "platform/ui/qt/DialogFont.h"
#include "platform/ui/qt/PaintContext.h"

class QDialog;
class QPoint;

namespace ventrix {

class TemplateDialog;

class DialogWindow : public WindowHandle {
  public:
    // ownerWidget: the window the dialog is centred over and modal to; nullptr
    // for a dialog of its own, centred on the screen.
    DialogWindow(CWnd& owner, const DialogTemplate& tmpl, QWidget* ownerWidget);
    ~DialogWindow() override;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    WindowClass windowClass() const override { return WindowClass::Window; }
    WindowHandle* child(int nID) override;
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override;

    QDialog* widget() const;
    const DialogFont& font() const { return font_; }
    const std::vector<std::unique_ptr<QtControl>>& controls() const { return controls_; }

    // Shows the dialog, the focus on its first tab stop when focusFirst, and
    // runs it until end(); returns end()'s result.
    int runModal(bool focusFirst);
    void end(int result);

    // UI thread only: the message to the owner's code.
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void openSystemMenu(const QPoint& globalPos);
    // Enter: the focused push button, else the default one, if enabled.
    void pressEnter();
    // The paint in progress, or nullptr outside one.
    DeviceContext* paintContext() { return painting_.painter ? &painting_ : nullptr; }
    void setPainter(QPainter* painter) { painting_.painter = painter; }

  private:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls(const DialogTemplate& tmpl);
    void centre(QWidget* ownerWidget);
    QtControl* defaultButton() const;
    int runAppWindow();

    CWnd& owner_;
    DialogFont font_;
    std::unique_ptr<TemplateDialog> dialog_;
    std::vector<std::unique_ptr<QtControl>> controls_;  // template order
    bool appWindow_ = false;
    bool hasSystemMenu_ = false;
    CMenu systemMenu_;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    DeviceContext painting_;
    bool ended_ = false;
    int result_ = 0;
};

// The Qt widget of a window handle from this layer; nullptr for any other.
QWidget* AfxWidgetOf(HWND hWnd);

}  // namespace ventrix
