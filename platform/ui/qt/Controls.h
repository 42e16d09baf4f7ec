// The controls of a template dialog as window handles: each wraps its Qt
// widget and carries out the control messages of Wnd.h on the UI thread,
// whichever thread sends them.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/qt/DialogFont.h"

namespace ventrix {

// The window that holds a control's focus while the control is disabled. As on
// Windows, disabling the focused control leaves the focus where it was (Qt
// would move it to the next control), so Enter still goes to the default
// button and the control has the focus again once it is enabled.
class FocusKeeper {
  public:
    virtual void holdFocus(QWidget* control) = 0;
    virtual void returnFocus(QWidget* control) = 0;

  protected:
    ~FocusKeeper() = default;
};

class QtControl : public WindowHandle {
  public:
    QtControl(const DialogItemTemplate& item, QWidget* widget);
    WindowClass windowClass() const override { return windowClass_; }
    WindowHandle* child(int) override { return nullptr; }
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) override;

    int id() const { return id_; }
    DWORD style() const { return style_; }
    // nullptr once the dialog's widgets are gone.
    QWidget* widget() const { return widget_; }

  protected:
    // On the UI thread, with the widget alive.
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    WindowClass windowClass_;
    int id_;
    DWORD style_;
    QPointer<QWidget> widget_;
};

// Creates the control of item as a child of parent, placed and sized from the
// dialog units, with its text in font.textFont. Returns nullptr for a class
// the layer does not build.
std::unique_ptr<QtControl> CreateControl(const DialogItemTemplate& item, QWidget* parent,
                                         const DialogFont& font);

}  // namespace ventrix
