#include "tools/serve/FlightQuery.h"

namespace ventrix::serve {

FlightQueryResult ReadFlightQuery(const FlightQueryValues& values) {
    const FlightFilterRead filter =
        ReadFlightFilter({values.year, values.from, values.to, values.site, values.glider}, "");
    if (!filter.filter) return {std::nullopt, filter.error};
    const FlightOrderRead order = ReadFlightOrder(values.sort, values.order);
    if (!order.order) return {std::nullopt, order.error};
    return {FlightQuery{*filter.filter, *order.order}, {}};
}

std::vector<FlightSummary> ListInOrder(FlightBook& book, const FlightQuery& query) {
    std::vector<FlightSummary> flights = book.List(query.filter);
    SortFlights(flights, query.order);
    return flights;
}

}  // namespace ventrix::serve
