// What a terminal of this program's shows, and setting a Windows console up
// for it. On Linux a terminal takes UTF-8 and the escape that erases to the
// line's end as they are. A Windows console shows the output code page (437,
// 850, ...) and takes escapes only in its virtual terminal mode: both are
// switched for the program's run and put back when it exits.
#pragma once

namespace ventrix {

struct ConsoleOutput {
    bool terminal = false;     // a terminal or console, not a file, a pipe or NUL
    bool eraseEscape = false;  // "\x1b[K" erases to the line's end there
    int columns = 0;           // its width, 0 when it tells none
};

// Sets fd up for the program's UTF-8 text when it is a console (output code
// page UTF-8, virtual terminal mode where the console has one, both put back
// at exit) and says what it is.
ConsoleOutput PrepareConsole(int fd);

}  // namespace ventrix
