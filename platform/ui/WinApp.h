// The application object and the program's start-up.
//
// The program defines one global object of a class derived from CWinApp; the
// backend's main() (library ventrix_afx_main) starts the toolkit (Qt, or the
// common controls of Windows), registers the program's resources, calls that
// object's InitInstance and ends the process when it returns FALSE.
#pragma once

#include "platform/ui/Handles.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Thread.h"

class CWinApp : public CWinThread {
  public:
    // Registers the object as the application (AfxGetApp). lpszAppName nullptr:
    // the program file's name.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Icon resource nIDResource, at the system's large-icon size when drawn.
    HICON LoadIcon(UINT nIDResource) const;
    // Three-dimensional controls are the only kind here: nothing to enable.
    BOOL Enable3dControlsStatic() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // The framework's Help command. The program has no help content: nothing is shown.
    void OnHelp() {}

    LPCTSTR m_pszAppName;
};

CWinApp* AfxGetApp();
// Dialogs may host OLE controls; there are none on Linux, so this does nothing.
inline void AfxEnableControlContainer(void* = nullptr) {}

// What the program says about itself outside its window, defined by the
// program: the name of its desktop entry (without ".desktop"), and the texts
// main() prints for --version and --help as the only argument, without
// opening a display (on Qt; a Windows window program has no console for them).
struct ProgramInfo {
    const char* desktopFileName;
    const char* versionText;
    const char* helpText;
};
const ProgramInfo* AfxGetProgramInfo();

// Defined by the program's resource file: what RegisterResources is given at start-up.
const ResourceTable* AfxGetResourceTable();
