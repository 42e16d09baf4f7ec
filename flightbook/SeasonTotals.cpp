#include "flightbook/SeasonTotals.h"

#include <algorithm>
#include <map>

namespace ventrix {

namespace {

void add(SeasonTotal& total, const FlightFigures& figures) {
    total.highestAltitude = total.flights == 0
                                ? figures.maxAltitude
                                : std::max(total.highestAltitude, figures.maxAltitude);
    ++total.flights;
    total.trackMetres += figures.trackMetres;
}

}  // namespace

BookTotals TotalsOf(const std::vector<ReportFlight>& flights) {
    std::map<std::int32_t, SeasonTotal> byYear;
    BookTotals totals;
    for (const ReportFlight& flight : flights) {
        SeasonTotal& season = byYear[flight.log.dateTime.year];
        season.year = flight.log.dateTime.year;
        add(season, flight.figures);
        add(totals.book, flight.figures);
    }
    for (const auto& [year, season] : byYear) totals.seasons.push_back(season);
    return totals;
}

}  // namespace ventrix
