// Windows and controls as the program's code sees them, free of any toolkit.
//
// A CWnd wraps an HWND: one window or control of whatever backs the layer (the
// Qt dialogs, or a test window). Every operation is a message sent to it, and a
// backend carries each one out on its UI thread while the caller waits, so a
// worker thread may use these wrappers as the download job does.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/WinTypes.h"
#include "platform/ui/CString.h"
#include "platform/ui/Handles.h"
#include "platform/ui/MessageMap.h"

class CMenu;

// Message numbers, with their Win32 values. lParam of CB_GETLBTEXT and
// CB_ADDSTRING is a CString* and an LPCTSTR.
inline constexpr UINT WM_ENABLE = 0x000A;  // here: a request, wParam TRUE or FALSE
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_SETICON = 0x0080;  // wParam ICON_BIG or ICON_SMALL, lParam the HICON
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT PBM_SETRANGE = 0x0401;
inline constexpr UINT PBM_SETPOS = 0x0402;
inline constexpr UINT PBM_GETPOS = 0x0408;
inline constexpr UINT PBM_SETSTATE = 0x0410;  // wParam PBST_NORMAL, PBST_ERROR or PBST_PAUSED
inline constexpr UINT PBM_GETSTATE = 0x0411;
inline constexpr UINT BM_CLICK = 0x00F5;
// The layer's own messages, for what Win32 asks of the window manager directly.
inline constexpr UINT WM_USER_ISENABLED = 0x7F00;      // is the window enabled?
inline constexpr UINT WM_USER_ISICONIC = 0x7F01;       // is the window minimized?
inline constexpr UINT WM_USER_GETCLIENTRECT = 0x7F02;  // lParam a RECT* to fill
inline constexpr UINT WM_USER_GETSYSMENU = 0x7F03;     // returns the CMenu*, or 0
// lParam an LPCTSTR, in the encoding of the system's file names (UTF-8 on
// Linux, the ANSI code page on Windows): what a screen reader says of the
// control (its accessible name, or its description, which is also its
// tooltip); "" for none.
inline constexpr UINT WM_USER_SETACCNAME = 0x7F04;
inline constexpr UINT WM_USER_SETDESCRIPTION = 0x7F05;

inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

inline constexpr LRESULT CB_ERR = -1;

// The progress bar's states, as the common control draws them: normal, red, yellow.
inline constexpr int PBST_NORMAL = 1;
inline constexpr int PBST_ERROR = 2;
inline constexpr int PBST_PAUSED = 3;
// The red of PBST_ERROR where a backend draws it itself (Qt, and Windows'
// classic look, which ignores the state), as a COLORREF: 0x00BBGGRR.
inline constexpr DWORD kErrorBarColour = 0x001C2AD4;

// Window classes, as a template names them.
enum class WindowClass { Window, Button, ComboBox, Static, Progress };

// One window or control of a backend. Implementations make send() safe to call
// from any thread; it returns once the UI thread has handled the message.
class WindowHandle {
  public:
    virtual ~WindowHandle() = default;
    virtual WindowClass windowClass() const = 0;
    // The control with this number, or nullptr; the handle outlives its window's use.
    virtual WindowHandle* child(int nID) = 0;
    virtual LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};
using HWND = WindowHandle*;

class CWnd : public CCmdTarget {
  public:
    CWnd() = default;
    explicit CWnd(HWND hWnd) : m_hWnd(hWnd) {}

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The control's wrapper, of the control's class (a CComboBox for a combo
    // box, ...), owned by this CWnd; nullptr when there is no such control.
    CWnd* GetDlgItem(int nID) const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL IsIconic() const;
    void GetClientRect(LPRECT lpRect) const;
    // Returns the icon set before (of that size), or nullptr.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    // The window's own system menu; nullptr when the window has none. bRevert
    // is accepted for the framework's signature; the menu is never reset.
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // A message the backend delivers to this window's code on the UI thread:
    // the class's message map, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

  protected:
    // The handler in this class's message maps, if one matches; FALSE when none does.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // What the window does with a message its code does not handle.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default handlers, which handlers of derived classes call for the system's handling.
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    // Deletes the control wrappers; for the backend, once the window is gone.
    void DeleteItemWrappers();

  private:
    mutable std::mutex itemsMutex_;
    mutable std::map<int, std::unique_ptr<CWnd>> items_;
};

class CComboBox : public CWnd {
  public:
    using CWnd::CWnd;
    int AddString(LPCTSTR text);
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    // FALSE (and rString empty) when nIndex names no entry.
    int GetLBText(int nIndex, CString& rString) const;
};

class CProgressCtrl : public CWnd {
  public:
    using CWnd::CWnd;
    void SetRange(short nLower, short nUpper);
    int SetPos(int nPos);
    int GetPos() const;
    // Returns the state before.
    int SetState(int iState);
    int GetState() const;
};

namespace ventrix {

// What a screen reader says of wnd: its name, and a description that a mouse
// also shows as the tooltip. Empty text clears it.
void SetAccessibleName(CWnd& wnd, const std::string& name);
void SetDescription(CWnd& wnd, const std::string& text);

}  // namespace ventrix

// The application's main window on every thread (the application object's
// m_pMainWnd), as the framework gives a new thread the application's main window.
CWnd* AfxGetMainWnd();
