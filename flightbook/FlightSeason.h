// When a flight took place as the book shows and counts it: the start the
// pilot corrected wherever one is set, else the logger's. Every view, total,
// table, export name and document takes the start from here, so that a
// corrected flight counts in one season everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "flightbook/FlightBook.h"

namespace ventrix {

// correctedStart ("YYYY-MM-DDTHH:MMZ") where set, else the logger's fields.
LogDateTime ShownStart(const std::optional<std::string>& correctedStart, const LogDateTime& logged);
LogDateTime ShownStart(const FlightSummary& flight);

// The season (year) the flight counts in.
std::int32_t SeasonOf(const FlightSummary& flight);

// "YYYY-MM-DDTHH:MMZ" of the shown start; nothing when the logger's fields
// are no real date and no start was corrected.
std::optional<std::string> ShownStartText(const FlightSummary& flight);

// "2008-06-15 14:35": the fields as numbers, whatever they hold.
std::string DateTimeText(const LogDateTime& t);

}  // namespace ventrix
