// The application object: its InitInstance runs the main dialog and returns
// FALSE, so the program ends when the dialog closes.
#pragma once

#include "platform/ui/WinApp.h"

class CVentrixApp : public CWinApp {
  public:
    CVentrixApp() = default;
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
