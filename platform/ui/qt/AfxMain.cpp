// The program's start-up, as the framework gives it: the program itself
// defines no main, only its application object.
#include <QApplication>

#include "platform/ui/WinApp.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    RegisterResources(AfxGetResourceTable());
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 1;
    // InitInstance returning FALSE means the program's work is done; no
    // message loop is entered.
    if (app->InitInstance()) QApplication::exec();
    return app->ExitInstance();
}
