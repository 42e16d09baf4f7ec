// A download's received bytes added to the flight book, as "download --book"
// and the book's download page both add them, with the line each prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"

namespace ventrix {

struct AddedDownload {
    bool inBook = false;             // the flight is in the book afterwards
    std::optional<std::int64_t> id;  // the flight added, updated or found
    std::string line;                // "flight book: added as 3", or why not
};

// Nothing when the bytes hold no position: the download said so already. A
// failure of the book is said in the line, not thrown: the download itself
// succeeded.
std::optional<AddedDownload> AddDownloadToBook(FlightBook& book, const std::vector<char>& received,
                                               const std::optional<std::string>& glider);

// The same on the book --book names (empty: the default book), opened for
// this one add.
std::optional<AddedDownload> AddDownloadToBookAt(const std::string& bookOption,
                                                 const std::vector<char>& received,
                                                 const std::optional<std::string>& glider);

}  // namespace ventrix
