// Dialogs from templates, run modally: CDialog and its data exchange.
//
// DoModal builds the window from the template, applies the template's
// initialisation data, calls OnInitDialog, and runs the window until
// EndDialog. The default commands: IDOK -> OnOK, IDCANCEL -> OnCancel, and the
// Close command and WM_CLOSE -> IDCANCEL. When the application's main dialog
// closes while a worker thread runs, the process ends there (see DoModal).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

using INT_PTR = std::intptr_t;

namespace ventrix {
// The backend's window of a running dialog (Qt widgets, or a Win32 dialog).
class DialogWindow;
}  // namespace ventrix

class CDialog;

class CDataExchange {
  public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
};

class CDialog : public CWnd {
  public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // The run's result: the value given to EndDialog, or -1 when the template
    // does not exist.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Dialog units to pixels, from the running dialog's font.
    void MapDialogRect(LPRECT lpRect) const;

  protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

  private:
    // The window this one's run belongs to: the parent given, else the main
    // window, unless this is the main window.
    CWnd* runOwner() const;
    // The closing of a window, a command the dialog does not handle: the same
    // on every backend; nothing for what the backend handles itself.
    std::optional<LRESULT> dialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // At the end of the main window's run while a job still runs, the process ends.
    void leaveIfJobRuns() const;
    void endRun();

    std::unique_ptr<ventrix::DialogWindow> window_;
};
