#include "flightbook/BookLocation.h"

#include <cstdlib>

namespace ventrix {

namespace {

constexpr const char* kBookInDataFolder = "/ventrix/flightbook.sqlite";

// An environment variable that is set and not empty, as XDG asks.
const char* setVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::string FlightBookPath(const std::string& bookOption) {
    if (!bookOption.empty()) return bookOption;
    if (const char* book = setVariable("VENTRIX_BOOK")) return book;
    if (const char* data = setVariable("XDG_DATA_HOME"))
        return data + std::string(kBookInDataFolder);
    if (const char* home = setVariable("HOME")) {
        return home + std::string("/.local/share") + kBookInDataFolder;
    }
    if (const char* local = setVariable("LOCALAPPDATA"))
        return local + std::string(kBookInDataFolder);
    return std::string(".") + kBookInDataFolder;
}

}  // namespace ventrix
