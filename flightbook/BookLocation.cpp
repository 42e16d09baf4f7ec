#include "flightbook/BookLocation.h"

#include <cstdlib>
#include <filesystem>

#include "flightbook/Sqlite.h"

namespace ventrix {

namespace {

constexpr const char* kBookInDataFolder = "/ventrix/flightbook.sqlite";

// Windows keeps the book in the user's local application data; its folders
// are found in any case, so a book of the lower-case "ventrix" is this one.
constexpr const char* kBookInLocalData = "\\Ventrix\\flightbook.sqlite";

#ifdef _WIN32
// The environment in UTF-16, as Windows has it, given as UTF-8 (the names
// SQLite takes), so that a profile folder such as "C:\Users\J\u00fcrgen" works.
std::string setVariable(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wideName.c_str());
    if (value == nullptr || *value == L'\0') return {};
    const std::u8string utf8 = std::filesystem::path(value).u8string();
    return std::string(utf8.begin(), utf8.end());
}

BookEnvironment processEnvironment() {
    return {setVariable("VENTRIX_BOOK"), {}, {}, setVariable("LOCALAPPDATA")};
}

constexpr const char* kNoPlaceReason = "%LOCALAPPDATA% is not set";
constexpr const char* kBookVariable = "%VENTRIX_BOOK%";
#else
// An environment variable that is set and not empty, as XDG asks; else empty.
std::string setVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

BookEnvironment processEnvironment() {
    return {setVariable("VENTRIX_BOOK"), setVariable("XDG_DATA_HOME"), setVariable("HOME"), {}};
}

constexpr const char* kNoPlaceReason = "HOME is not set (nor an absolute XDG_DATA_HOME)";
constexpr const char* kBookVariable = "VENTRIX_BOOK";
#endif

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
    if (!environment.localAppData.empty()) return environment.localAppData + kBookInLocalData;
    return std::nullopt;
}

std::optional<std::string> FindFlightBookPath(const std::string& bookOption) {
    return ChooseBookPath(bookOption, processEnvironment());
}

std::string FlightBookPath(const std::string& bookOption) {
    if (auto path = FindFlightBookPath(bookOption)) return *path;
    throw FlightBookError(std::string("no place for the flight book: ") + kNoPlaceReason +
                          "; name the book with --book FILE or " + kBookVariable);
}

}  // namespace ventrix
