// The main dialog (template 102): the port list filled by probing COM1 to
// COM16, Download (which starts one download job on a worker thread), Exit, the
// progress bar the job moves, the About entry of the system menu, and the
// minimized window's icon. And the About box (template 100).
#pragma once

#include "app/Resource.h"
#include "platform/ui/Dialog.h"

class CVentrixDlg : public CDialog {
  public:
    explicit CVentrixDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDownload();

    HICON m_hAppIcon;

    DECLARE_MESSAGE_MAP()

  private:
    void appendAboutEntry();
    void fillPortList();
};

class CAboutBox : public CDialog {
  public:
    CAboutBox();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
