// The book as the server's requests and downloads share it.
#pragma once

#include <mutex>
#include <string>

#include "flightbook/FlightBook.h"

namespace ventrix::serve {

// The server's one connection to the book, opened at its start. One only:
// opening the book's file again in this process (as FlightBook does to check
// it) and closing it would drop the locks SQLite holds on it for the other
// connections, and a command ending meanwhile could then take the WAL away
// from under them. The requests take turns on it.
struct SharedBook {
    explicit SharedBook(const std::string& path) : book(path) {}
    std::mutex mutex;
    FlightBook book;
};

}  // namespace ventrix::serve
