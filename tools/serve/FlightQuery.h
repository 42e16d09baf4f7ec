// Which flights a season's list shows and in which order: the query of the
// page and of GET /api/flights (year, from, to, site, glider, sort, order),
// read by the book's own rules for a filter and an order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightFilter.h"
#include "flightbook/FlightSorts.h"

namespace ventrix::serve {

struct FlightQuery {
    FlightFilter filter;
    FlightOrder order;
};

// A value given for a query's name; nothing when it is absent or empty.
using QueryValue = std::optional<std::string>;

struct FlightQueryResult {
    std::optional<FlightQuery> query;
    std::string error;  // why not, in the command line's words
};

struct FlightQueryValues {
    QueryValue year, from, to, site, glider, sort, order;
};

FlightQueryResult ReadFlightQuery(const FlightQueryValues& values);

// The flights query shows, in its order.
std::vector<FlightSummary> ListInOrder(FlightBook& book, const FlightQuery& query);

}  // namespace ventrix::serve
