#include "platform/ui/Wnd.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Thread.h"

namespace {

std::unique_ptr<CWnd> wrapperFor(HWND hWnd) {
    switch (hWnd->windowClass()) {
        case WindowClass::ComboBox:
            return std::make_unique<CComboBox>(hWnd);
        case WindowClass::Progress:
            return std::make_unique<CProgressCtrl>(hWnd);
        default:
            return std::make_unique<CWnd>(hWnd);
    }
}

}  // namespace

CWnd* CWnd::GetDlgItem(int nID) const {
    if (m_hWnd == nullptr) return nullptr;
    std::lock_guard lock(itemsMutex_);
    auto found = items_.find(nID);
    if (found != items_.end()) return found->second.get();
    HWND child = m_hWnd->child(nID);
    if (child == nullptr) return nullptr;
    return items_.emplace(nID, wrapperFor(child)).first->second.get();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return m_hWnd ? m_hWnd->send(message, wParam, lParam) : 0;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    // Win32 returns whether the window was disabled before the call.
    return static_cast<BOOL>(SendMessage(WM_ENABLE, bEnable ? TRUE : FALSE));
}

BOOL CWnd::IsWindowEnabled() const { return static_cast<BOOL>(SendMessage(WM_USER_ISENABLED)); }

BOOL CWnd::IsIconic() const { return static_cast<BOOL>(SendMessage(WM_USER_ISICONIC)); }

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{};
    SendMessage(WM_USER_GETCLIENTRECT, 0, reinterpret_cast<LPARAM>(lpRect));
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

CMenu* CWnd::GetSystemMenu(BOOL) const {
    return reinterpret_cast<CMenu*>(SendMessage(WM_USER_GETSYSMENU));
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    bool command = message == WM_COMMAND;
    const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(
        GetMessageMap(), message, command ? HIWORD(wParam) : 0u, command ? LOWORD(wParam) : 0u);
    if (entry == nullptr) return FALSE;
    *pResult = entry->pfn(this, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

void CWnd::OnSysCommand(UINT nID, LPARAM lParam) { DefWindowProc(WM_SYSCOMMAND, nID, lParam); }

void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }

void CWnd::DeleteItemWrappers() {
    std::lock_guard lock(itemsMutex_);
    items_.clear();
}

int CComboBox::AddString(LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

int CComboBox::SetCurSel(int nSelect) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString.Empty();
    return static_cast<int>(
        SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rString)));
}

void CProgressCtrl::SetRange(short nLower, short nUpper) {
    // Win32 packs the range into lParam: lower in the low word, upper in the high.
    auto packed = static_cast<LPARAM>(
        (static_cast<std::uint32_t>(static_cast<WORD>(nUpper)) << 16) | static_cast<WORD>(nLower));
    SendMessage(PBM_SETRANGE, 0, packed);
}

int CProgressCtrl::SetPos(int nPos) {
    return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos)));
}

int CProgressCtrl::GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }

int CProgressCtrl::SetState(int iState) {
    return static_cast<int>(SendMessage(PBM_SETSTATE, static_cast<WPARAM>(iState)));
}

int CProgressCtrl::GetState() const { return static_cast<int>(SendMessage(PBM_GETSTATE)); }

void ventrix::SetAccessibleName(CWnd& wnd, const std::string& name) {
    wnd.SendMessage(WM_USER_SETACCNAME, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void ventrix::SetDescription(CWnd& wnd, const std::string& text) {
    wnd.SendMessage(WM_USER_SETDESCRIPTION, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

CWnd* AfxGetMainWnd() {
    CWinThread* app = AfxGetAppThread();
    return app ? app->m_pMainWnd : nullptr;
}
