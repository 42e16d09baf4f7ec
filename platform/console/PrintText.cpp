// PrintText on every system: the text formatted first, so that it reaches
// the stream through WriteText alone.
#include <cstdarg>
#include <string>

#include "platform/console/Console.h"

namespace ventrix {

void PrintText(std::FILE* stream, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (size > 0) {
        std::string text(static_cast<std::size_t>(size) + 1, '\0');
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(size));
        WriteText(stream, text);
    }
    va_end(again);
}

}  // namespace ventrix
