#include "flightbook/BookLocation.h"

#include <cstdlib>
#ifdef _WIN32
#include <filesystem>
#endif

namespace ventrix {

namespace {

#ifdef _WIN32
// Windows keeps the book in the user's local application data; its folders
// are found in any case, so a book of the lower-case "ventrix" is this one.
constexpr const char* kBookInLocalData = "\\Ventrix\\flightbook.sqlite";

// The environment in UTF-16, as Windows has it, given as UTF-8 (the names
// SQLite takes), so that a profile folder such as "C:\Users\J\u00fcrgen" works.
std::string variable(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = ::_wgetenv(wideName.c_str());
    if (value == nullptr || *value == L'\0') return {};
    const std::u8string utf8 = std::filesystem::path(value).u8string();
    return std::string(utf8.begin(), utf8.end());
}
#else
constexpr const char* kBookInDataFolder = "/ventrix/flightbook.sqlite";

// An environment variable that is set and not empty, as XDG asks.
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
#endif

}  // namespace

std::string FlightBookPath(const std::string& bookOption) {
    if (!bookOption.empty()) return bookOption;
    if (std::string book = variable("VENTRIX_BOOK"); !book.empty()) return book;
#ifdef _WIN32
    if (std::string local = variable("LOCALAPPDATA"); !local.empty())
        return local + kBookInLocalData;
    return std::string(".") + kBookInLocalData;
#else
    if (std::string data = variable("XDG_DATA_HOME"); !data.empty())
        return data + kBookInDataFolder;
    if (std::string home = variable("HOME"); !home.empty())
        return home + "/.local/share" + kBookInDataFolder;
    return std::string(".") + kBookInDataFolder;
#endif
}

}  // namespace ventrix
