// A flight named by the number a pilot types or a path holds: read by one
// rule, and found or said missing in the same words on every face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "flightbook/FlightBook.h"

namespace ventrix {

// A flight's number: digits only, 1 or more; nothing for anything else.
std::optional<std::int64_t> ReadFlightId(std::string_view text);

// "there is no flight 7 in the book", the number as given.
std::string NoFlightText(std::string_view idText);

// The flight idText names; nothing when it names none.
std::optional<StoredFlight> FindFlight(FlightBook& book, std::string_view idText);

}  // namespace ventrix
