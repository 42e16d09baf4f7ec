// wine-probe.exe: what a Windows user sees, read back for the wine tests.
//
//   wine-probe console OUT COMMAND-LINE   runs COMMAND-LINE in a console of
//       its own and writes the console's buffer (ReadConsoleOutputCharacterW),
//       one line per row up to the cursor's, trailing blanks cut, to OUT in
//       UTF-8; exits with the command's exit status.
//   wine-probe window TITLE OUT           waits up to 60 s for a window named
//       TITLE and writes its title and the texts of its controls to OUT, one
//       line each, in UTF-8.
//
// A test program of the project's own: what a console or a message box shows
// is only readable from inside the system.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

bool writeLines(const wchar_t* path, const std::vector<std::wstring>& lines) {
    std::FILE* file = _wfopen(path, L"wb");
    if (file == nullptr) return false;
    for (const std::wstring& line : lines) std::fprintf(file, "%s\n", utf8(line).c_str());
    return std::fclose(file) == 0;
}

std::vector<std::wstring> consoleRows(HANDLE console) {
    std::vector<std::wstring> rows;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(console, &info)) return rows;
    std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()), {0, y},
                                    &got);
        std::wstring text = row.substr(0, got);
        text.erase(text.find_last_not_of(L' ') + 1);
        rows.push_back(text);
    }
    return rows;
}

int runInConsole(const wchar_t* out, const wchar_t* commandLine) {
    FreeConsole();
    if (!AllocConsole()) {
        std::fprintf(stderr, "wine-probe: no console (%lu)\n", GetLastError());
        return 125;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "wine-probe: cannot start the command (%lu)\n", GetLastError());
        return 126;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    HANDLE console =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (!writeLines(out, consoleRows(console))) return 125;
    return static_cast<int>(status);
}

BOOL CALLBACK addText(HWND window, LPARAM lines) {
    wchar_t text[2048] = {};
    GetWindowTextW(window, text, 2048);
    if (text[0] != L'\0') reinterpret_cast<std::vector<std::wstring>*>(lines)->push_back(text);
    return TRUE;
}

int readWindow(const wchar_t* title, const wchar_t* out) {
    HWND window = nullptr;
    for (int i = 0; i < 600 && window == nullptr; ++i) {
        window = FindWindowW(nullptr, title);
        if (window == nullptr) Sleep(100);
    }
    if (window == nullptr) {
        std::fprintf(stderr, "wine-probe: no window named as asked\n");
        return 1;
    }
    std::vector<std::wstring> lines{title};
    EnumChildWindows(window, addText, reinterpret_cast<LPARAM>(&lines));
    return writeLines(out, lines) ? 0 : 125;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"console") return runInConsole(argv[2], argv[3]);
    if (argc == 4 && std::wstring(argv[1]) == L"window") return readWindow(argv[2], argv[3]);
    std::fprintf(stderr, "usage: wine-probe console OUT COMMAND-LINE | window TITLE OUT\n");
    return 2;
}
