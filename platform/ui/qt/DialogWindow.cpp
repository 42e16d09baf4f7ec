#include "platform/ui/qt/DialogWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/ui/qt/Icons.h"
#include "platform/ui/qt/UiThread.h"

namespace ventrix {

namespace {

WPARAM commandOf(int id) { return MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED); }

// An application window (WS_EX_APPWINDOW, no owner) is a top-level window of
// its own for the window manager, listed and not transient for another
// window; any other dialog is a dialog of its owner.
Qt::WindowFlags windowFlags(DWORD style, bool appWindow) {
    Qt::WindowFlags flags = (appWindow ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
    if ((style & WS_SYSMENU) != 0) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if ((style & WS_MINIMIZEBOX) != 0) flags |= Qt::WindowMinimizeButtonHint;
    if ((style & WS_MAXIMIZEBOX) != 0) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool isSystemMenuKey(const QKeyEvent& key) {
    Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && mods == Qt::ShiftModifier) ||
           (key.key() == Qt::Key_Space && mods == Qt::AltModifier);
}

// Each static text names the control it stands before (widgets: by template
// index): Qt's buddy, and the control's accessible name, as Qt on Linux
// otherwise names a combo box by its selected entry.
void nameControlsByLabels(const DialogTemplate& tmpl, const std::vector<QWidget*>& widgets) {
    for (int i = 0; i < tmpl.itemCount; ++i) {
        const int named = LabelledItem(tmpl, i);
        if (named < 0) continue;
        auto* label = qobject_cast<QLabel*>(widgets[static_cast<std::size_t>(i)]);
        QWidget* control = widgets[static_cast<std::size_t>(named)];
        if (label == nullptr || control == nullptr) continue;
        label->setBuddy(control);
        control->setAccessibleName(label->text());
    }
}

}  // namespace

// The Qt window: it turns the window's own events into messages.
class TemplateDialog : public QDialog, public FocusKeeper {
  public:
    TemplateDialog(DialogWindow& window, QWidget* parent) : QDialog(parent), window_(window) {}

    // Qt cannot focus a disabled widget: the dialog itself takes the focus
    // and remembers the control it stands in for.
    void holdFocus(QWidget* control) override {
        heldFocus_ = control;
        setFocus(Qt::OtherFocusReason);
    }

    // Back to the control, unless the user has moved the focus meanwhile.
    void returnFocus(QWidget* control) override {
        if (heldFocus_ != control) return;
        heldFocus_ = nullptr;
        if (focusWidget() == this) control->setFocus(Qt::OtherFocusReason);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return keyPress(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ContextMenu) {
            openSystemMenuLater(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

  protected:
    void closeEvent(QCloseEvent* event) override {
        // The close button or the window manager's Close: the Close command,
        // which ends the run through the dialog's own handling.
        event->ignore();
        window_.dispatch(WM_SYSCOMMAND, SC_CLOSE, 0);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        window_.setPainter(&painter);
        window_.dispatch(WM_PAINT, 0, 0);
        window_.setPainter(nullptr);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!keyPress(*event)) QDialog::keyPressEvent(event);
    }

  private:
    bool keyPress(const QKeyEvent& key) {
        Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
        if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
            (mods & (Qt::AltModifier | Qt::ControlModifier)) == 0) {
            window_.pressEnter();
        } else if (key.key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            window_.dispatch(WM_COMMAND, commandOf(IDCANCEL), 0);
        } else if (isSystemMenuKey(key)) {
            openSystemMenuFromKey(key.key() == Qt::Key_Space ? this : focusWidget());
        } else if (key.key() == Qt::Key_F4 && mods == Qt::AltModifier) {
            window_.dispatch(WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (key.key() == Qt::Key_F1 && mods == Qt::NoModifier) {
            window_.dispatch(WM_COMMAND, commandOf(static_cast<int>(ID_HELP)), 0);
        } else if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && holdsFocus()) {
            moveHeldFocus(key.key() == Qt::Key_Tab && (mods & Qt::ShiftModifier) == 0);
        } else {
            return false;
        }
        return true;
    }

    // At the control the key went to (Alt+Space: at the window's corner, as
    // Windows does).
    void openSystemMenuFromKey(QWidget* at) {
        if (at == nullptr || at == this) {
            openSystemMenuLater(mapToGlobal(QPoint(0, 0)));
        } else {
            openSystemMenuLater(at->mapToGlobal(at->rect().center()));
        }
    }

    // One menu at a time, opened once the event that asks for it has been
    // handled: a real Menu key comes both as a context-menu event and as the
    // key itself, one just after the other.
    void openSystemMenuLater(QPoint globalPos) {
        if (menuAsked_) return;
        menuAsked_ = true;
        QTimer::singleShot(0, this, [this, globalPos] {
            window_.openSystemMenu(globalPos);
            menuAsked_ = false;
        });
    }

    bool holdsFocus() const { return heldFocus_ != nullptr && focusWidget() == this; }

    // Tab from the disabled control that still has the focus: the next (or
    // previous) tab stop after it, as from any other control.
    void moveHeldFocus(bool forward) {
        QWidget* next = heldFocus_;
        do {
            next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        } while (next != heldFocus_ && !takesTabFocus(next));
        heldFocus_ = nullptr;
        if (takesTabFocus(next)) next->setFocus(Qt::TabFocusReason);
    }

    bool takesTabFocus(QWidget* widget) const {
        return widget != this && isAncestorOf(widget) && widget->isEnabled() &&
               widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0;
    }

    DialogWindow& window_;
    QPointer<QWidget> heldFocus_;
    bool menuAsked_ = false;
};

DialogWindow::DialogWindow(CWnd& owner, const DialogTemplate& tmpl, QWidget* ownerWidget)
    : owner_(owner),
      font_(ChooseDialogFont(tmpl)),
      dialog_(std::make_unique<TemplateDialog>(*this, ownerWidget)) {
    appWindow_ = (tmpl.exStyle & WS_EX_APPWINDOW) != 0 && ownerWidget == nullptr;
    dialog_->setWindowFlags(windowFlags(tmpl.style, appWindow_));
    dialog_->setWindowTitle(QString::fromLatin1(tmpl.caption ? tmpl.caption : ""));
    dialog_->setFont(font_.textFont);
    QRect client = DialogUnitsToPixels(font_, 0, 0, tmpl.cx, tmpl.cy);
    if ((tmpl.style & WS_THICKFRAME) != 0) {
        dialog_->resize(client.size());
    } else {
        dialog_->setFixedSize(client.size());
    }
    hasSystemMenu_ = (tmpl.style & WS_SYSMENU) != 0;
    if (hasSystemMenu_) systemMenu_.AppendMenu(MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    createControls(tmpl);
    dialog_->installEventFilter(dialog_.get());
    centre(ownerWidget);
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::createControls(const DialogTemplate& tmpl) {
    QWidget* previousTabStop = nullptr;
    std::vector<QWidget*> widgets(static_cast<std::size_t>(tmpl.itemCount), nullptr);
    for (int i = 0; i < tmpl.itemCount; ++i) {
        std::unique_ptr<QtControl> control = CreateControl(tmpl.items[i], dialog_.get(), font_);
        if (control == nullptr) continue;
        QWidget* widget = control->widget();
        widget->installEventFilter(dialog_.get());
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            int id = control->id();
            QObject::connect(button, &QPushButton::clicked, dialog_.get(),
                             [this, id] { dispatch(WM_COMMAND, commandOf(id), 0); });
        }
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previousTabStop != nullptr) QWidget::setTabOrder(previousTabStop, widget);
            previousTabStop = widget;
        }
        widgets[static_cast<std::size_t>(i)] = widget;
        controls_.push_back(std::move(control));
    }
    nameControlsByLabels(tmpl, widgets);
}

void DialogWindow::centre(QWidget* ownerWidget) {
    QRect area;
    if (ownerWidget != nullptr) {
        area = ownerWidget->window()->geometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    QRect frame(QPoint(0, 0), dialog_->size());
    frame.moveCenter(area.center());
    dialog_->move(frame.topLeft());
}

WindowHandle* DialogWindow::child(int nID) {
    // The controls are fixed once the window is built, so any thread may look.
    for (const auto& control : controls_) {
        if (control->id() == nID) return control.get();
    }
    return nullptr;
}

LRESULT DialogWindow::send(UINT message, WPARAM wParam, LPARAM lParam) {
    return RunOnUiThread(
        [this, message, wParam, lParam] { return handle(message, wParam, lParam); });
}

QDialog* DialogWindow::widget() const { return dialog_.get(); }

LRESULT DialogWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETICON: {
            HICON& slot = wParam == ICON_BIG ? bigIcon_ : smallIcon_;
            HICON previous = slot;
            slot = reinterpret_cast<HICON>(lParam);
            QIcon icon = IconOf(bigIcon_ ? bigIcon_ : smallIcon_);
            if (smallIcon_ && smallIcon_ != bigIcon_) {
                for (const QSize& size : IconOf(smallIcon_).availableSizes())
                    icon.addPixmap(IconOf(smallIcon_).pixmap(size));
            }
            dialog_->setWindowIcon(icon);
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_USER_ISICONIC:
            return dialog_->isMinimized() ? TRUE : FALSE;
        case WM_USER_GETCLIENTRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            *rect = RECT{0, 0, dialog_->width(), dialog_->height()};
            return TRUE;
        }
        case WM_USER_GETSYSMENU:
            return hasSystemMenu_ ? reinterpret_cast<LRESULT>(&systemMenu_) : 0;
        case WM_ENABLE: {
            BOOL wasDisabled = dialog_->isEnabled() ? FALSE : TRUE;
            dialog_->setEnabled(wParam != 0);
            return wasDisabled;
        }
        case WM_USER_ISENABLED:
            return dialog_->isEnabled() ? TRUE : FALSE;
        default:
            return dispatch(message, wParam, lParam);
    }
}

LRESULT DialogWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    return owner_.WindowProc(message, wParam, lParam);
}

int DialogWindow::runModal(bool focusFirst) {
    if (focusFirst) {
        for (const auto& control : controls_) {
            QWidget* widget = control->widget();
            if ((control->style() & WS_TABSTOP) != 0 && widget->isEnabled()) {
                widget->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
    if (ended_) return result_;
    int result = appWindow_ ? runAppWindow() : dialog_->exec();
    return ended_ ? result_ : result;
}

// The modal run of a window that has no owner to block: QDialog::exec would
// announce it to the window manager as a modal dialog.
int DialogWindow::runAppWindow() {
    QEventLoop loop;
    QObject::connect(dialog_.get(), &QDialog::finished, &loop, &QEventLoop::quit);
    dialog_->show();
    loop.exec(QEventLoop::DialogExec);
    return dialog_->result();
}

void DialogWindow::end(int result) {
    ended_ = true;
    result_ = result;
    dialog_->done(result);
}

QtControl* DialogWindow::defaultButton() const {
    for (const auto& control : controls_) {
        if (control->windowClass() == WindowClass::Button &&
            (control->style() & 0xF) == BS_DEFPUSHBUTTON)
            return control.get();
    }
    return nullptr;
}

void DialogWindow::pressEnter() {
    auto* focused = qobject_cast<QPushButton*>(dialog_->focusWidget());
    if (focused == nullptr) {
        QtControl* fallback = defaultButton();
        focused = fallback ? qobject_cast<QPushButton*>(fallback->widget()) : nullptr;
    }
    if (focused != nullptr && focused->isEnabled()) focused->click();
}

void DialogWindow::openSystemMenu(const QPoint& globalPos) {
    if (!hasSystemMenu_) return;
    QMenu menu(dialog_.get());
    for (const MenuEntry& entry : systemMenu_.entries()) {
        if ((entry.flags & MF_SEPARATOR) != 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromLatin1(entry.text.c_str()));
        action->setData(entry.id);
        action->setEnabled((entry.flags & MF_GRAYED) == 0);
    }
    QAction* chosen = menu.exec(globalPos);
    if (chosen != nullptr) dispatch(WM_SYSCOMMAND, chosen->data().toUInt(), 0);
}

QWidget* AfxWidgetOf(HWND hWnd) {
    if (auto* dialog = dynamic_cast<DialogWindow*>(hWnd)) return dialog->widget();
    if (auto* control = dynamic_cast<QtControl*>(hWnd)) return control->widget();
    return nullptr;
}

}  // namespace ventrix
