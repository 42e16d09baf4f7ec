// Where the flight book lives when a command names none.
#pragma once

#include <string>

namespace ventrix {

// The book file: bookOption (from --book) when given, else $VENTRIX_BOOK, else
// $XDG_DATA_HOME/ventrix/flightbook.sqlite, with ~/.local/share for an unset
// XDG_DATA_HOME; on Windows %LOCALAPPDATA%\Ventrix\flightbook.sqlite, in UTF-8.
std::string FlightBookPath(const std::string& bookOption);

}  // namespace ventrix
