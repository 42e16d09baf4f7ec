// Which flights a season's list shows and in which order: the query of the
// page and of GET /api/flights (year, from, to, site, glider, sort, order),
// read and applied without the book.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"

namespace ventrix::serve {

enum class FlightSort { Date, Track, Highest };

struct FlightQuery {
    std::optional<int> year;
    std::optional<std::string> from;  // "YYYY-MM-DD", the first day shown
    std::optional<std::string> to;    // "YYYY-MM-DD", the last day shown
    std::optional<std::string> site;  // a site's name, as book list --site takes it
    std::optional<std::string> glider;
    FlightSort sort = FlightSort::Date;
    bool descending = false;
};

// A value given for a query's name; nothing when it is absent or empty.
using QueryValue = std::optional<std::string>;

struct FlightQueryResult {
    std::optional<FlightQuery> query;
    std::string error;  // why not, in words
};

struct FlightQueryValues {
    QueryValue year, from, to, site, glider, sort, order;
};

FlightQueryResult ReadFlightQuery(const FlightQueryValues& values);

// The flights query keeps, in its order; flights come oldest first.
std::vector<FlightSummary> SelectFlights(std::vector<FlightSummary> flights,
                                         const FlightQuery& query);

// "sort" values and their names on the page.
struct FlightSortName {
    FlightSort sort;
    const char* value;
    const char* label;
};
inline constexpr FlightSortName kFlightSorts[] = {
    {FlightSort::Date, "date", "Date"},
    {FlightSort::Track, "track", "Track length"},
    {FlightSort::Highest, "highest", "Highest altitude"},
};

}  // namespace ventrix::serve
