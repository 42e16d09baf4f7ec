#include "platform/ui/win32/DialogWindow.h"

#include <functional>

#include "platform/ui/Resources.h"
#include "platform/ui/win32/DialogTemplateWords.h"
#include "platform/ui/win32/SystemUi.h"

namespace ventrix {

namespace sys = win32;

namespace {

std::intptr_t runFunction(void* function) {
    return (*static_cast<std::function<LRESULT()>*>(function))();
}

}  // namespace

DialogWindow::DialogWindow(CDialog& dialog, const DialogTemplate& dialogTemplate)
    : dialog_(dialog), template_(dialogTemplate) {}

DialogWindow::~DialogWindow() = default;

WindowHandle* DialogWindow::child(int nID) {
    std::lock_guard lock(controlsMutex_);
    if (auto found = controls_.find(nID); found != controls_.end()) return found->second.get();
    for (int i = 0; i < template_.itemCount; ++i) {
        const DialogItemTemplate& item = template_.items[i];
        if (item.id != nID || hwnd_ == nullptr) continue;
        void* hwnd = sys::DialogItem(hwnd_, nID);
        if (hwnd == nullptr) return nullptr;
        auto control = std::make_unique<ControlWindow>(*this, hwnd, item.windowClass);
        return controls_.emplace(nID, std::move(control)).first->second.get();
    }
    return nullptr;
}

LRESULT DialogWindow::send(UINT message, WPARAM wParam, LPARAM lParam) {
    return sendTo(hwnd_, message, wParam, lParam);
}

LRESULT DialogWindow::sendTo(void* hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd_ == nullptr || hwnd == nullptr) return 0;
    std::function<LRESULT()> operation = [&] { return carryOut(hwnd, message, wParam, lParam); };
    return sys::RunOnWindowThread(hwnd_, runFunction, &operation);
}

// On the dialog's thread: the layer's messages as the system's calls.
LRESULT DialogWindow::carryOut(void* hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ENABLE:
            return enable(hwnd, wParam != 0) ? TRUE : FALSE;
        case WM_USER_ISENABLED:
            return sys::IsWindowEnabled(hwnd) ? TRUE : FALSE;
        case WM_USER_ISICONIC:
            return sys::IsIconic(hwnd) ? TRUE : FALSE;
        case WM_USER_GETCLIENTRECT: {
            auto* rect = reinterpret_cast<RECT*>(lParam);
            sys::ClientRect(hwnd, rect->left, rect->top, rect->right, rect->bottom);
            return 0;
        }
        case WM_USER_GETSYSMENU:
            applySystemMenu();
            return hwnd == hwnd_ ? reinterpret_cast<LRESULT>(&systemMenu_) : 0;
        case WM_SETICON:
            if (auto icon = reinterpret_cast<HICON>(lParam)) {
                sys::SetIconResource(hwnd, icon->id, wParam == ICON_BIG);
            }
            return 0;
        case WM_SETTEXT:
        case CB_ADDSTRING:
            return sys::SendText(hwnd, message, wParam, reinterpret_cast<LPCTSTR>(lParam));
        case PBM_SETSTATE:
            return sys::SetProgressState(hwnd, static_cast<int>(wParam), kErrorBarColour);
        case WM_USER_SETACCNAME:
            sys::AnnotateName(hwnd, reinterpret_cast<LPCTSTR>(lParam));
            return 0;
        case WM_USER_SETDESCRIPTION: {
            const char* text = reinterpret_cast<LPCTSTR>(lParam);
            sys::SetToolTip(hwnd_, hwnd, text);
            sys::AnnotateDescription(hwnd, text);
            return 0;
        }
        case CB_GETLBTEXT: {
            std::string text;
            if (!sys::ComboText(hwnd, static_cast<int>(wParam), text)) return CB_ERR;
            *reinterpret_cast<CString*>(lParam) = CString(text);
            return static_cast<LRESULT>(text.size());
        }
        default:
            return sys::Send(hwnd, message, wParam, lParam);
    }
}

// Windows takes the focus away from a control that is disabled, and nothing
// gives it back: the dialog is left without a focus, and Enter and Esc do
// nothing. So a control disabled with the focus gets it back when it is
// enabled again, unless the focus has gone elsewhere meanwhile.
bool DialogWindow::enable(void* hwnd, bool enabled) {
    if (!enabled && sys::FocusedWindow() == hwnd) heldFocus_ = hwnd;
    bool wasDisabled = sys::EnableWindow(hwnd, enabled);
    if (enabled && heldFocus_ == hwnd) {
        heldFocus_ = nullptr;
        void* focus = sys::FocusedWindow();
        if (focus == nullptr || focus == hwnd_) sys::FocusDialogControl(hwnd_, hwnd);
    }
    return wasDisabled;
}

int DialogWindow::runModal(void* owner) {
    std::vector<std::uint16_t> words = DialogTemplateWords(template_);
    return static_cast<int>(sys::RunDialog(words, owner, dispatch, this));
}

void DialogWindow::end(int result) {
    if (hwnd_ != nullptr) sys::EndDialog(hwnd_, result);
}

BOOL DialogWindow::initDialog() {
    if (const DlgInitResource* init = FindDlgInit(template_.id)) {
        ExecuteDlgInit(dialog_, init->data, init->size);
    }
    BOOL focusFirst = dialog_.OnInitDialog();
    applySystemMenu();
    nameControlsByLabels();
    sys::CentreDialog(hwnd_);
    return focusFirst;
}

// A static text names the control beside it, where the template's order does
// not put the text before the control (which is how Windows' accessibility
// finds a label by itself).
void DialogWindow::nameControlsByLabels() {
    for (int i = 0; i < template_.itemCount; ++i) {
        const int named = LabelledItem(template_, i);
        if (named < 0) continue;
        void* control = sys::DialogItem(hwnd_, template_.items[named].id);
        if (control != nullptr) sys::AnnotateName(control, template_.items[i].text);
    }
}

// The entries the program appended to the system menu since the last call go
// into the window's real system menu.
void DialogWindow::applySystemMenu() {
    const auto& entries = systemMenu_.entries();
    for (; systemMenuApplied_ < entries.size(); ++systemMenuApplied_) {
        const MenuEntry& entry = entries[systemMenuApplied_];
        sys::AppendSystemMenu(hwnd_, entry.flags, entry.id, entry.text);
    }
}

// The dialog procedure's messages for the dialog's code: its message maps,
// then CDialog::DefWindowProc, which hands what it does not handle back to the
// dialog manager.
std::intptr_t DialogWindow::dispatch(void* context, void* dialog, unsigned message,
                                     std::uintptr_t wParam, std::intptr_t lParam, bool& handled) {
    auto* self = static_cast<DialogWindow*>(context);
    switch (message) {
        case WM_INITDIALOG:
            self->hwnd_ = dialog;
            return self->initDialog();
        case WM_COMMAND:
        case WM_SYSCOMMAND:
        case WM_CLOSE:
        case WM_PAINT:
        case WM_QUERYDRAGICON: {
            self->wantDefault_ = false;
            LRESULT result = self->dialog_.WindowProc(message, wParam, lParam);
            self->applySystemMenu();
            handled = !self->wantDefault_;
            if (message == WM_QUERYDRAGICON && result != 0) {
                return sys::IconHandle(reinterpret_cast<HICON>(result)->id);
            }
            return result;
        }
        default:
            handled = false;
            return 0;
    }
}

}  // namespace ventrix
