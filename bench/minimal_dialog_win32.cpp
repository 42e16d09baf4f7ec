// The floor for any Win32 dialog program: a dialog with one button, built in
// memory and run by DialogBoxIndirectParamW, statically linked like
// ventrix.exe. windows_bench.sh sets ventrix.exe beside it.
#include <windows.h>

#include <cstdint>
#include <vector>

namespace {

void text(std::vector<WORD>& out, const wchar_t* value) {
    for (; *value != L'\0'; ++value) out.push_back(static_cast<WORD>(*value));
    out.push_back(0);
}

void dword(std::vector<WORD>& out, DWORD value) {
    out.push_back(LOWORD(value));
    out.push_back(HIWORD(value));
}

INT_PTR CALLBACK minimalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main() {
    std::vector<WORD> t;
    dword(t, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT);
    dword(t, 0);
    t.push_back(1);  // one item
    for (int v : {0, 0, 100, 40}) t.push_back(static_cast<WORD>(v));
    t.push_back(0);
    t.push_back(0);
    text(t, L"Minimal");
    t.push_back(8);
    text(t, L"MS Sans Serif");
    if (t.size() % 2 != 0) t.push_back(0);
    dword(t, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON);
    dword(t, 0);
    for (int v : {25, 13, 50, 14}) t.push_back(static_cast<WORD>(v));
    t.push_back(IDOK);
    t.push_back(0xFFFF);
    t.push_back(0x0080);
    text(t, L"OK");
    t.push_back(0);
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), nullptr,
                                             minimalProc, 0);
    return result == IDOK ? 0 : 1;
}
