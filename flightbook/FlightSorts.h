// The orders the book's flights can be listed in (the season page's sort):
// by date, the book's own order, by track length or by highest altitude,
// either way round.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"

namespace ventrix {

enum class FlightSort { Date, Track, Highest };

struct FlightSortName {
    FlightSort sort;
    const char* value;  // as a query and a form give it
    const char* label;  // as the page names it
};
inline constexpr FlightSortName kFlightSorts[] = {
    {FlightSort::Date, "date", "Date"},
    {FlightSort::Track, "track", "Track length"},
    {FlightSort::Highest, "highest", "Highest altitude"},
};

struct FlightOrder {
    FlightSort sort = FlightSort::Date;
    bool descending = false;
};

struct FlightOrderRead {
    std::optional<FlightOrder> order;
    std::string error;
};

// sort: a value of kFlightSorts; order: "ascending" or "descending".
FlightOrderRead ReadFlightOrder(const std::optional<std::string>& sort,
                                const std::optional<std::string>& order);

// flights (oldest first, as the book lists them) in order; equal values keep
// the book's order.
void SortFlights(std::vector<FlightSummary>& flights, const FlightOrder& order);

}  // namespace ventrix
