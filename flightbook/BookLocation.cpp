#include "flightbook/BookLocation.h"

#include <cstdlib>
#include <filesystem>

#include "flightbook/Sqlite.h"

namespace ventrix {

namespace {

constexpr const char* kBookInDataFolder = "/ventrix/flightbook.sqlite";

// An environment variable that is set and not empty, as XDG asks; else empty.
std::string setVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::optional<std::string> ChooseBookPath(const std::string& bookOption,
                                          const BookEnvironment& environment) {
    if (!bookOption.empty()) return bookOption;
    if (!environment.book.empty()) return environment.book;
    if (!environment.dataHome.empty() &&
        std::filesystem::path(environment.dataHome).is_absolute()) {
        return environment.dataHome + kBookInDataFolder;
    }
    if (!environment.home.empty()) {
        return environment.home + "/.local/share" + kBookInDataFolder;
    }
    if (!environment.localAppData.empty()) return environment.localAppData + kBookInDataFolder;
    return std::nullopt;
}

std::optional<std::string> FindFlightBookPath(const std::string& bookOption) {
    return ChooseBookPath(bookOption, {setVariable("VENTRIX_BOOK"), setVariable("XDG_DATA_HOME"),
                                       setVariable("HOME"), setVariable("LOCALAPPDATA")});
}

std::string FlightBookPath(const std::string& bookOption) {
    if (auto path = FindFlightBookPath(bookOption)) return *path;
    throw FlightBookError(
        "no place for the flight book: HOME is not set (nor an absolute XDG_DATA_HOME); name "
        "the book with --book FILE or VENTRIX_BOOK");
}

}  // namespace ventrix
