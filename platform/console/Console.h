// What a terminal of this program's shows, and the one way the tools print.
// On Linux a terminal takes UTF-8 and the escape that erases to the line's
// end as they are. A Windows console is written in UTF-16 with WriteConsoleW,
// so that every name shows whatever its code page (the C runtime's own
// conversion garbles UTF-8 there), and takes escapes only in its virtual
// terminal mode, which is switched on for the program's run and put back
// when it exits.
#pragma once

#include <cstdio>
#include <string_view>

#ifdef __MINGW_PRINTF_FORMAT
#define VENTRIX_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define VENTRIX_PRINTF_FORMAT printf
#endif

namespace ventrix {

struct ConsoleOutput {
    bool terminal = false;     // a terminal or console, not a file, a pipe or NUL
    bool eraseEscape = false;  // "\x1b[K" erases to the line's end there
    int columns = 0;           // its width, 0 when it tells none
};

// Sets fd up for the program's text when it is a console (virtual terminal
// mode where the console has one, put back at exit) and says what it is.
ConsoleOutput PrepareConsole(int fd);

// Writes UTF-8 text to stream: to a Windows console as UTF-16, anywhere else
// (a terminal, a pipe, a file) its bytes as they are. Every line the tools
// print goes out here.
void WriteText(std::FILE* stream, std::string_view text);

// printf's format, written with WriteText.
void PrintText(std::FILE* stream, const char* format, ...)
    __attribute__((format(VENTRIX_PRINTF_FORMAT, 2, 3)));

}  // namespace ventrix
