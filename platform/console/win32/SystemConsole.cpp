// A Windows console for the program's run: the output code page UTF-8 and
// virtual terminal processing (Windows 10 from 1511 on), each put back at
// exit as it was; a console without that mode is redrawn with carriage
// returns. A handle is a console only when the console calls take it: _isatty
// is also true of NUL.
#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "platform/console/Console.h"

namespace {

UINT savedOutputCodePage = 0;
HANDLE modeChanged[2] = {};
DWORD savedModes[2] = {};
int modesChanged = 0;

void restoreConsole() {
    for (int i = 0; i < modesChanged; ++i) SetConsoleMode(modeChanged[i], savedModes[i]);
    modesChanged = 0;
    if (savedOutputCodePage != 0) SetConsoleOutputCP(savedOutputCodePage);
    savedOutputCodePage = 0;
}

bool alreadyChanged(HANDLE console) {
    for (int i = 0; i < modesChanged; ++i) {
        if (modeChanged[i] == console) return true;
    }
    return false;
}

// Virtual terminal mode on, once per console handle; false when the console has none.
bool turnOnEscapes(HANDLE console, DWORD mode) {
    if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
    if (alreadyChanged(console)) return false;
    if (!SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    if (modesChanged < 2) {
        modeChanged[modesChanged] = console;
        savedModes[modesChanged++] = mode;
    }
    return true;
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
    if (registered && savedOutputCodePage == 0 && GetConsoleOutputCP() != CP_UTF8) {
        const UINT previous = GetConsoleOutputCP();
        if (SetConsoleOutputCP(CP_UTF8)) savedOutputCodePage = previous;
    }
    output.eraseEscape = registered && turnOnEscapes(console, mode);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(console, &info)) {
        output.columns = info.srWindow.Right - info.srWindow.Left + 1;
    }
    return output;
}

}  // namespace ventrix
