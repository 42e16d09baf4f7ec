// Painting on Windows: the dialog manager paints the dialog, and Windows draws
// a minimized window's icon itself, so a CPaintDC here has no device of its
// own and drawing through it does nothing.
#include "platform/ui/Dc.h"

#include "platform/ui/win32/SystemUi.h"

int GetSystemMetrics(int nIndex) { return ventrix::win32::SystemMetric(nIndex); }

BOOL CDC::DrawIcon(int, int, HICON) { return FALSE; }

CPaintDC::CPaintDC(CWnd*) {}
