#include "app/Ventrix.h"

#include "app/VentrixDlg.h"

// clang-format off
BEGIN_MESSAGE_MAP(CVentrixApp, CWinApp)
    ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()
// clang-format on

// The one application object.
CVentrixApp theApp;

BOOL CVentrixApp::InitInstance() {
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CVentrixDlg dlg;
    // The dialog and the download job find the window through AfxGetMainWnd.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
