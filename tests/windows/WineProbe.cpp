// wine-probe.exe: what a Windows user sees, read back for the wine tests.
//
//   wine-probe console OUT COMMAND-LINE   runs COMMAND-LINE in a console of
//       its own and writes the console's buffer (ReadConsoleOutputCharacterW),
//       one line per row up to the cursor's, trailing blanks cut, to OUT in
//       UTF-8; exits with the command's exit status.
//   wine-probe window TITLE OUT           waits up to 60 s for a window named
//       TITLE (or a title that begins with it) and writes its title and the texts of its controls
//       to OUT, one line each, in UTF-8; a picture shown in a static control as
//       "[bitmap WIDTHxHEIGHT HASH]", HASH the FNV-1a of its pixel rows as
//       shown, laid out as a 24-bit BMP file holds them.
//   wine-probe click TITLE TEXT           waits up to 60 s for a window named
//       TITLE with an enabled button of that text, and clicks it.
//
// A test program of the project's own: what a console, a message box or an
// installer's page shows is only readable from inside the system.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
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

// FNV-1a of bytes: a picture told apart from another by its pixels.
std::uint32_t fnv1a(const std::vector<unsigned char>& bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// The picture a static control shows, as "[bitmap WIDTHxHEIGHT HASH]" (HASH
// of its rows as a 24-bit BMP file holds them, bottom-up), or empty. The
// bitmap is the other program's: its pixels are read from the screen where
// the control is (a control of a picture takes the picture's size).
std::wstring bitmapOf(HWND control) {
    wchar_t kind[32] = {};
    GetClassNameW(control, kind, 32);
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (_wcsicmp(kind, L"Static") != 0 || (style & SS_TYPEMASK) != SS_BITMAP) return {};
    RECT area{};
    GetWindowRect(control, &area);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<unsigned char> rows(stride * static_cast<std::size_t>(height));
    HDC shown = GetDC(nullptr);
    HDC copy = CreateCompatibleDC(shown);
    void* bits = nullptr;
    HBITMAP picture = CreateDIBSection(shown, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ before = SelectObject(copy, picture);
    BitBlt(copy, 0, 0, width, height, shown, area.left, area.top, SRCCOPY);
    GdiFlush();
    std::copy_n(static_cast<unsigned char*>(bits), rows.size(), rows.begin());
    SelectObject(copy, before);
    DeleteObject(picture);
    DeleteDC(copy);
    ReleaseDC(nullptr, shown);
    wchar_t hash[16];
    std::swprintf(hash, 16, L"%08x", fnv1a(rows));
    return L"[bitmap " + std::to_wstring(width) + L"x" + std::to_wstring(height) + L" " + hash +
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

struct WindowSearch {
    std::wstring title;
    HWND found = nullptr;
};

// A window whose title begins with the one asked for: a page of NSIS's adds
// its own caption, a blank, to the window's.
BOOL CALLBACK findWindow(HWND window, LPARAM search) {
    auto& wanted = *reinterpret_cast<WindowSearch*>(search);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    if (!IsWindowVisible(window) || std::wstring(title).rfind(wanted.title, 0) != 0) return TRUE;
    wanted.found = window;
    return FALSE;
}

HWND findWindowNamed(const wchar_t* title) {
    WindowSearch search{title};
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The first top-level window named title within 60 s, or nullptr.
HWND windowNamed(const wchar_t* title) {
    for (int i = 0; i < 600; ++i) {
        if (HWND window = findWindowNamed(title)) return window;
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
        if (HWND window = findWindowNamed(title)) {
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
