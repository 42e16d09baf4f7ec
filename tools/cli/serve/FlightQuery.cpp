#include "tools/cli/serve/FlightQuery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "tools/cli/BookText.h"

namespace ventrix::serve {

namespace {

bool isDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// "YYYY-MM-DD" of the header's fields, comparable as text for real dates.
std::string dayOf(const LogDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

double sortValue(const FlightSummary& flight, FlightSort sort) {
    if (sort == FlightSort::Highest) return flight.figures.maxAltitude;
    const double metres = flight.figures.trackMetres;
    return std::isfinite(metres) ? metres : -1.0;  // unmeasured tracks first
}

}  // namespace

FlightQueryResult ReadFlightQuery(const FlightQueryValues& values) {
    const auto& [year, from, to, site, glider, sort, order] = values;
    FlightQuery query;
    query.site = site;
    query.glider = glider;
    if (year) {
        int value = 0;
        auto [end, error] = std::from_chars(year->data(), year->data() + year->size(), value);
        if (error != std::errc() || end != year->data() + year->size()) {
            return {std::nullopt, "\"" + *year + "\" is not a year"};
        }
        query.year = value;
    }
    for (auto [value, target] : {std::pair{&from, &query.from}, std::pair{&to, &query.to}}) {
        if (!*value) continue;
        if (!isDay(**value)) return {std::nullopt, "\"" + **value + "\" is not a date YYYY-MM-DD"};
        *target = **value;
    }
    if (sort) {
        const std::string& wanted = *sort;  // a lambda takes no structured binding in C++20
        const auto* known =
            std::find_if(std::begin(kFlightSorts), std::end(kFlightSorts),
                         [&](const FlightSortName& s) { return wanted == s.value; });
        if (known == std::end(kFlightSorts)) {
            return {std::nullopt, "unknown sort \"" + *sort + "\": use date, track or highest"};
        }
        query.sort = known->sort;
    }
    if (order && *order != "ascending" && *order != "descending") {
        return {std::nullopt, "unknown order \"" + *order + "\": use ascending or descending"};
    }
    query.descending = order && *order == "descending";
    return {query, {}};
}

std::vector<FlightSummary> SelectFlights(std::vector<FlightSummary> flights,
                                         const FlightQuery& query) {
    std::erase_if(flights, [&](const FlightSummary& flight) {
        const LogDateTime start = ShownStart(flight);
        const std::string day = dayOf(start);
        return (query.year && start.year != *query.year) || (query.from && day < *query.from) ||
               (query.to && day > *query.to) ||
               (query.site && (!flight.siteId || flight.site != *query.site)) ||
               (query.glider && flight.glider != query.glider);
    });
    if (query.sort != FlightSort::Date) {
        std::stable_sort(flights.begin(), flights.end(),
                         [&](const FlightSummary& a, const FlightSummary& b) {
                             return sortValue(a, query.sort) < sortValue(b, query.sort);
                         });
    }
    if (query.descending) std::reverse(flights.begin(), flights.end());
    return flights;
}

}  // namespace ventrix::serve
