// The program's start-up, as the framework gives it: the program itself
// defines no main, only its application object.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "platform/ui/WinApp.h"

namespace {

// --version or --help as the only argument: the text, before anything needs a
// display. Returns false for any other command line, which the window ignores.
bool printedInfo(int argc, char** argv) {
    if (argc != 2) return false;
    const ProgramInfo* info = AfxGetProgramInfo();
    const char* text = nullptr;
    if (std::strcmp(argv[1], "--version") == 0) text = info->versionText;
    if (std::strcmp(argv[1], "--help") == 0) text = info->helpText;
    if (text == nullptr) return false;
    std::fputs(text, stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (printedInfo(argc, argv)) return 0;
    QApplication application(argc, argv);
    // The desktop matches the windows to the installed entry by this name
    // (Wayland's app id; on X11 the entry's StartupWMClass).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AfxGetProgramInfo()->desktopFileName));
    RegisterResources(AfxGetResourceTable());
    CWinApp* app = AfxGetApp();
    if (app == nullptr) return 1;
    // InitInstance returning FALSE means the program's work is done; no
    // message loop is entered.
    if (app->InitInstance()) QApplication::exec();
    return app->ExitInstance();
}
