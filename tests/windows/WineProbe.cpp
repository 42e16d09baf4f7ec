// wine-probe.exe: what a Windows user sees, read back for the wine tests.
//
//   wine-probe console OUT COMMAND-LINE   runs COMMAND-LINE in a console of
//       its own and writes the console's buffer (ReadConsoleOutputCharacterW),
//       one line per row up to the cursor's, trailing blanks cut, to OUT in
//       UTF-8; exits with the command's exit status.
//   wine-probe window TITLE OUT           waits up to 60 s for a window named
//       TITLE and writes its title and the texts of its controls to OUT, one
//       line each, in UTF-8; a picture shown in a static control as
//       "[bitmap WIDTHxHEIGHT]".
//   wine-probe click TITLE TEXT           waits up to 60 s for a window named
//       TITLE with an enabled button of that text, and clicks it.
//
// A test program of the project's own: what a console, a message box or an
// installer's page shows is only readable from inside the system.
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

// The picture a static control shows, as "[bitmap WIDTHxHEIGHT]", or empty.
std::wstring bitmapOf(HWND control) {
    wchar_t kind[32] = {};
    GetClassNameW(control, kind, 32);
    if (std::wstring(kind) != L"Static") return {};
    auto picture = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP size{};
    if (picture == nullptr || GetObjectW(picture, sizeof size, &size) == 0) return {};
    return L"[bitmap " + std::to_wstring(size.bmWidth) + L"x" + std::to_wstring(size.bmHeight) +
           L"]";
}

BOOL CALLBACK addText(HWND control, LPARAM lines) {
    auto& texts = *reinterpret_cast<std::vector<std::wstring>*>(lines);
    wchar_t text[2048] = {};
    GetWindowTextW(control, text, 2048);
    if (text[0] != L'\0') texts.push_back(text);
    if (std::wstring bitmap = bitmapOf(control); !bitmap.empty()) texts.push_back(bitmap);
    return TRUE;
}

// The first top-level window named title within 60 s, or nullptr.
HWND windowNamed(const wchar_t* title) {
    for (int i = 0; i < 600; ++i) {
        if (HWND window = FindWindowW(nullptr, title)) return window;
        Sleep(100);
    }
    std::fprintf(stderr, "wine-probe: no window named as asked\n");
    return nullptr;
}

int readWindow(const wchar_t* title, const wchar_t* out) {
    HWND window = windowNamed(title);
    if (window == nullptr) return 1;
    std::vector<std::wstring> lines{title};
    EnumChildWindows(window, addText, reinterpret_cast<LPARAM>(&lines));
    return writeLines(out, lines) ? 0 : 125;
}

struct ButtonSearch {
    const wchar_t* text;
    HWND found = nullptr;
};

BOOL CALLBACK findButton(HWND control, LPARAM search) {
    auto& wanted = *reinterpret_cast<ButtonSearch*>(search);
    wchar_t text[256] = {};
    GetWindowTextW(control, text, 256);
    if (std::wstring(text) != wanted.text || !IsWindowEnabled(control) ||
        !IsWindowVisible(control)) {
        return TRUE;
    }
    wanted.found = control;
    return FALSE;
}

int clickButton(const wchar_t* title, const wchar_t* text) {
    for (int i = 0; i < 600; ++i) {
        ButtonSearch search{text};
        if (HWND window = FindWindowW(nullptr, title)) {
            EnumChildWindows(window, findButton, reinterpret_cast<LPARAM>(&search));
        }
        if (search.found != nullptr) {
            SendMessageW(search.found, BM_CLICK, 0, 0);
            return 0;
        }
        Sleep(100);
    }
    std::fprintf(stderr, "wine-probe: no button to click as asked\n");
    return 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"console") return runInConsole(argv[2], argv[3]);
    if (argc == 4 && std::wstring(argv[1]) == L"window") return readWindow(argv[2], argv[3]);
    if (argc == 4 && std::wstring(argv[1]) == L"click") return clickButton(argv[2], argv[3]);
    std::fprintf(stderr,
                 "usage: wine-probe console OUT COMMAND-LINE | window TITLE OUT | click TITLE "
                 "TEXT\n");
    return 2;
}
