#include "flightbook/FlightSorts.h"

#include <algorithm>
#include <cmath>

namespace ventrix {

namespace {

double sortValue(const FlightSummary& flight, FlightSort sort) {
    if (sort == FlightSort::Highest) return flight.figures.maxAltitude;
    const double metres = flight.figures.trackMetres;
    return std::isfinite(metres) ? metres : -1.0;  // unmeasured tracks first
}

}  // namespace

FlightOrderRead ReadFlightOrder(const std::optional<std::string>& sort,
                                const std::optional<std::string>& order) {
    FlightOrder read;
    if (sort) {
        const auto* known = std::find_if(std::begin(kFlightSorts), std::end(kFlightSorts),
                                         [&](const FlightSortName& s) { return *sort == s.value; });
        if (known == std::end(kFlightSorts)) {
            return {std::nullopt, "unknown sort \"" + *sort + "\": use date, track or highest"};
        }
        read.sort = known->sort;
    }
    if (order && *order != "ascending" && *order != "descending") {
        return {std::nullopt, "unknown order \"" + *order + "\": use ascending or descending"};
    }
    read.descending = order && *order == "descending";
    return {read, {}};
}

void SortFlights(std::vector<FlightSummary>& flights, const FlightOrder& order) {
    if (order.sort != FlightSort::Date) {
        std::stable_sort(flights.begin(), flights.end(),
                         [&](const FlightSummary& a, const FlightSummary& b) {
                             return sortValue(a, order.sort) < sortValue(b, order.sort);
                         });
    }
    if (order.descending) std::reverse(flights.begin(), flights.end());
}

}  // namespace ventrix
