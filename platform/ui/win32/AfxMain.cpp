// The program's start-up on Windows: the common controls registered, the
// program's resources, then the application object's InitInstance.
#include "platform/ui/WinApp.h"
#include "platform/ui/win32/SystemUi.h"

int main() {
    ventrix::win32::InitControls();
    RegisterResources(AfxGetResourceTable());
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 1;
    // The program's work is its modal dialog, run inside InitInstance; a TRUE
    // would ask for a message loop of the application, which it has none of.
    app->InitInstance();
    return app->ExitInstance();
}
