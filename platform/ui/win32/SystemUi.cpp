// The Windows dialog manager and controls; the only file of the Win32 backend
// that includes <windows.h>.
#include "platform/ui/win32/SystemUi.h"

#include <windows.h>
// windows.h first: commctrl.h and oleacc.h build on it.
#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include <algorithm>

namespace ventrix::win32 {
namespace {

// The backend's own message: run a function on the dialog's thread.
constexpr UINT kRunMessage = WM_APP + 0x100;

HWND hwndOf(void* window) { return static_cast<HWND>(window); }

std::wstring wide(const char* text, UINT codePage = CP_ACP) {
    if (text == nullptr) return {};
    int size = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
    if (size > 0) MultiByteToWideChar(codePage, 0, text, -1, out.data(), size);
    out.resize(out.size() - 1);
    return out;
}

std::string narrow(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

struct DialogRun {
    DialogCallback callback;
    void* context;
};

// Messages whose result a dialog procedure returns itself rather than
// through DWLP_MSGRESULT.
bool returnsDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORDLG || message == WM_CTLCOLORBTN ||
           message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX ||
           message == WM_CTLCOLORSCROLLBAR || message == WM_COMPAREITEM ||
           message == WM_VKEYTOITEM || message == WM_CHARTOITEM;
}

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* run = reinterpret_cast<DialogRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (run == nullptr) return FALSE;
    if (message == kRunMessage) {
        auto function = reinterpret_cast<std::intptr_t (*)(void*)>(wParam);
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, function(reinterpret_cast<void*>(lParam)));
        return TRUE;
    }
    bool handled = true;
    std::intptr_t result = run->callback(run->context, dialog, message, wParam, lParam, handled);
    if (!handled) return FALSE;
    if (returnsDirectly(message)) return static_cast<INT_PTR>(result);
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

HICON loadIcon(unsigned id, bool big) {
    int cx = GetSystemMetrics(big ? SM_CXICON : SM_CXSMICON);
    int cy = GetSystemMetrics(big ? SM_CYICON : SM_CYSMICON);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR | LR_SHARED));
}

// The tooltip window of a control, kept in the control's user data.
HWND toolTipOf(HWND dialog, HWND control) {
    if (auto tip = reinterpret_cast<HWND>(GetWindowLongPtrW(control, GWLP_USERDATA))) return tip;
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(tip));
    return tip;
}

void annotate(HWND window, const MSAAPROPID& property, const std::string& text, DWORD event,
              UINT codePage = CP_ACP) {
    // The dialog's thread is a single-threaded apartment, as dialogs need.
    static const bool comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)comReady;
    IAccPropServices* services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
        return;
    }
    if (text.empty()) {
        services->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property,
                                 1);
    } else {
        services->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                                 wide(text.c_str(), codePage).c_str());
    }
    services->Release();
    NotifyWinEvent(event, window, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace

void InitControls() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

std::intptr_t RunDialog(const std::vector<std::uint16_t>& dialogTemplate, void* owner,
                        DialogCallback callback, void* context) {
    DialogRun run{callback, context};
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                   reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()),
                                   hwndOf(owner), dialogProc, reinterpret_cast<LPARAM>(&run));
}

void EndDialog(void* dialog, int result) { ::EndDialog(hwndOf(dialog), result); }

void* DialogItem(void* dialog, int id) { return GetDlgItem(hwndOf(dialog), id); }

std::intptr_t RunOnWindowThread(void* window, std::intptr_t (*run)(void*), void* argument) {
    return SendMessageW(hwndOf(window), kRunMessage, reinterpret_cast<WPARAM>(run),
                        reinterpret_cast<LPARAM>(argument));
}

std::intptr_t Send(void* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    return SendMessageW(hwndOf(window), message, wParam, lParam);
}

std::intptr_t SendText(void* window, unsigned message, std::uintptr_t wParam, const char* text) {
    std::wstring wideText = wide(text);
    return SendMessageW(hwndOf(window), message, wParam,
                        reinterpret_cast<LPARAM>(wideText.c_str()));
}

bool ComboText(void* combo, int index, std::string& text) {
    LRESULT length = SendMessageW(hwndOf(combo), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return false;
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    if (SendMessageW(hwndOf(combo), CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(buffer.data())) == CB_ERR) {
        return false;
    }
    text = narrow(buffer.c_str());
    return true;
}

bool EnableWindow(void* window, bool enable) {
    return ::EnableWindow(hwndOf(window), enable ? TRUE : FALSE) != FALSE;
}

bool IsWindowEnabled(void* window) { return ::IsWindowEnabled(hwndOf(window)) != FALSE; }

bool IsIconic(void* window) { return ::IsIconic(hwndOf(window)) != FALSE; }

void ClientRect(void* window, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                std::int32_t& bottom) {
    RECT rect{};
    GetClientRect(hwndOf(window), &rect);
    left = rect.left;
    top = rect.top;
    right = rect.right;
    bottom = rect.bottom;
}

void AppendSystemMenu(void* window, unsigned flags, unsigned id, const std::string& text) {
    HMENU menu = GetSystemMenu(hwndOf(window), FALSE);
    if (menu == nullptr) return;
    if ((flags & MF_SEPARATOR) != 0) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
        AppendMenuW(menu, flags, id, wide(text.c_str()).c_str());
    }
}

void SetIconResource(void* window, unsigned id, bool big) {
    SendMessageW(hwndOf(window), WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(loadIcon(id, big)));
}

std::intptr_t IconHandle(unsigned id) {
    return reinterpret_cast<std::intptr_t>(loadIcon(id, true));
}

int SystemMetric(int index) { return GetSystemMetrics(index); }

std::intptr_t SetProgressState(void* bar, int state, std::uint32_t colour) {
    SendMessageW(hwndOf(bar), PBM_SETBARCOLOR, 0,
                 state == PBST_ERROR ? static_cast<LPARAM>(colour) : CLR_DEFAULT);
    return SendMessageW(hwndOf(bar), PBM_SETSTATE, static_cast<WPARAM>(state), 0);
}

void SetToolTip(void* dialog, void* control, const std::string& text) {
    HWND tip = toolTipOf(hwndOf(dialog), hwndOf(control));
    // The outcome line is UTF-8, folder and file names as the system gave them.
    std::wstring wideText = wide(text.c_str(), CP_UTF8);
    // The size without lpReserved, which common controls before version 6 refuse.
    TOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = hwndOf(dialog);
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = wideText.data();
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    if (!text.empty()) SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void AnnotateName(void* window, const std::string& text) {
    annotate(hwndOf(window), PROPID_ACC_NAME, text, EVENT_OBJECT_NAMECHANGE);
}

void AnnotateDescription(void* window, const std::string& text) {
    annotate(hwndOf(window), PROPID_ACC_DESCRIPTION, text, EVENT_OBJECT_DESCRIPTIONCHANGE, CP_UTF8);
}

void MapDialogRect(void* dialog, std::int32_t& left, std::int32_t& top, std::int32_t& right,
                   std::int32_t& bottom) {
    RECT rect{left, top, right, bottom};
    ::MapDialogRect(hwndOf(dialog), &rect);
    left = rect.left;
    top = rect.top;
    right = rect.right;
    bottom = rect.bottom;
}

void CentreDialog(void* dialog) {
    HWND window = hwndOf(dialog);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    RECT area = work;
    if (HWND owner = GetWindow(window, GW_OWNER)) GetWindowRect(owner, &area);
    RECT frame{};
    GetWindowRect(window, &frame);
    LONG width = frame.right - frame.left;
    LONG height = frame.bottom - frame.top;
    LONG x = (area.left + area.right - width) / 2;
    LONG y = (area.top + area.bottom - height) / 2;
    x = (std::max)(work.left, (std::min)(x, work.right - width));
    y = (std::max)(work.top, (std::min)(y, work.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void* FocusedWindow() { return GetFocus(); }

void FocusDialogControl(void* dialog, void* control) {
    SendMessageW(hwndOf(dialog), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

}  // namespace ventrix::win32
