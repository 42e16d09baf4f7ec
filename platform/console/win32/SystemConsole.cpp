// A Windows console for the program's run: text goes to it as UTF-16 through
// WriteConsoleW, which shows every name whatever the console's code page (the
// C runtime's narrow writes convert on their own and garble UTF-8 there), and
// virtual terminal processing (Windows 10 from 1511 on) is turned on and put
// back at exit as it was; a console without that mode, or one that prints
// escapes in it, is redrawn with carriage returns and blanks. A handle is a console only when the
// console calls take it: _isatty is also true of NUL.
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/console/Console.h"

namespace {

HANDLE modeChanged[2] = {};
DWORD savedModes[2] = {};
int modesChanged = 0;

// Older consoles refuse a single write of more than about 64 KB.
constexpr int kWriteChunk = 8192;

void restoreConsole() {
    for (int i = 0; i < modesChanged; ++i) SetConsoleMode(modeChanged[i], savedModes[i]);
    modesChanged = 0;
}

bool alreadyChanged(HANDLE console) {
    for (int i = 0; i < modesChanged; ++i) {
        if (modeChanged[i] == console) return true;
    }
    return false;
}

bool escapesPrinted = false;  // a console took the mode but printed an escape
constexpr wchar_t kSaveAndRestoreCursor[] = {0x1b, L'7', 0x1b, L'8'};

// Whether the console acts on escapes: saving and restoring the cursor
// (ESC 7, ESC 8) leaves it where it was. A console that takes the mode but
// prints escapes as text (wine's) moves it; what it printed is blanked again.
bool escapesTakeEffect(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    DWORD written = 0;
    if (!GetConsoleScreenBufferInfo(console, &before) ||
        !WriteConsoleW(console, kSaveAndRestoreCursor, 4, &written, nullptr) ||
        !GetConsoleScreenBufferInfo(console, &after)) {
        return false;
    }
    const COORD at = before.dwCursorPosition;
    const COORD now = after.dwCursorPosition;
    if (now.X == at.X && now.Y == at.Y) return true;
    const DWORD printed = static_cast<DWORD>((now.Y - at.Y) * after.dwSize.X + now.X - at.X);
    FillConsoleOutputCharacterW(console, L' ', printed, at, &written);
    SetConsoleCursorPosition(console, at);
    return false;
}

// Virtual terminal mode on, once per console handle; false when the console
// has none, or prints escapes in it.
bool turnOnEscapes(HANDLE console, DWORD mode) {
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    if (escapesPrinted || alreadyChanged(console)) return false;
    if (!SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    if (!escapesTakeEffect(console)) {
        escapesPrinted = true;
        SetConsoleMode(console, mode);
        return false;
    }
    if (modesChanged < 2) {
        modeChanged[modesChanged] = console;
        savedModes[modesChanged++] = mode;
    }
    return true;
}

// The console behind a C stream, or nullptr for a file, a pipe or NUL.
HANDLE consoleOf(std::FILE* stream) {
    const int fd = ::_fileno(stream);
    if (fd < 0) return nullptr;
    auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
    return handle;
}

std::wstring utf16(std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

}  // namespace

namespace ventrix {

ConsoleOutput PrepareConsole(int fd) {
    ConsoleOutput output;
    auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return output;
    output.terminal = true;
    static const bool registered = std::atexit(restoreConsole) == 0;
    output.eraseEscape = registered && turnOnEscapes(console, mode);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(console, &info)) {
        output.columns = info.srWindow.Right - info.srWindow.Left + 1;
    }
    return output;
}

void WriteText(std::FILE* stream, std::string_view text) {
    HANDLE console = consoleOf(stream);
    if (console == nullptr) {
        std::fwrite(text.data(), 1, text.size(), stream);
        return;
    }
    // What the stream holds still goes first.
    std::fflush(stream);
    const std::wstring wide = utf16(text);
    std::size_t at = 0;
    while (at < wide.size()) {
        std::size_t size = std::min<std::size_t>(kWriteChunk, wide.size() - at);
        // A surrogate pair stays in one write.
        if (at + size < wide.size() && IS_HIGH_SURROGATE(wide[at + size - 1])) --size;
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, static_cast<DWORD>(size), &written, nullptr))
            return;
        at += size;
    }
}

}  // namespace ventrix
