// Terminals on Linux: UTF-8 and escapes as they are; the width from the
// terminal itself.
#include "platform/console/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace ventrix {

ConsoleOutput PrepareConsole(int fd) {
    ConsoleOutput output;
    output.terminal = ::isatty(fd) == 1;
    output.eraseEscape = output.terminal;
    winsize size{};
    if (output.terminal && ::ioctl(fd, TIOCGWINSZ, &size) == 0) output.columns = size.ws_col;
    return output;
}

void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace ventrix
