// Where the flight book lives when a command names none.
#pragma once

#include <optional>
#include <string>

namespace ventrix {

// The variables the place depends on, each empty when unset or empty.
struct BookEnvironment {
    std::string book;          // VENTRIX_BOOK
    std::string dataHome;      // XDG_DATA_HOME
    std::string home;          // HOME
    std::string localAppData;  // LOCALAPPDATA (Windows)
};

// The book file: bookOption (from --book) when given, else $VENTRIX_BOOK, else
// $XDG_DATA_HOME/ventrix/flightbook.sqlite, with ~/.local/share for an unset
// or relative XDG_DATA_HOME (the XDG rules ignore a relative one); on Windows
// %LOCALAPPDATA%\Ventrix\flightbook.sqlite, the only variable Windows gathers.
// Nothing when there is no such place: never a book in the current folder by
// chance.
std::optional<std::string> ChooseBookPath(const std::string& bookOption,
                                          const BookEnvironment& environment);

// The same from this process's environment; nothing when there is no place.
std::optional<std::string> FindFlightBookPath(const std::string& bookOption);

// The same, or a FlightBookError saying how to name a book.
std::string FlightBookPath(const std::string& bookOption);

}  // namespace ventrix
