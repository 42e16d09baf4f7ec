#include "flightbook/SeasonTotals.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ventrix {

void AddToTotal(SeasonTotal& total, const FlightFigures& figures) {
    total.highestAltitude = total.flights == 0
                                ? figures.maxAltitude
                                : std::max(total.highestAltitude, figures.maxAltitude);
    ++total.flights;
    if (std::isfinite(figures.trackMetres)) total.trackMetres += figures.trackMetres;
}

BookTotals TotalsOf(const std::vector<ReportFlight>& flights) {
    std::map<std::int32_t, SeasonTotal> byYear;
    BookTotals totals;
    for (const ReportFlight& flight : flights) {
        SeasonTotal& season = byYear[flight.log.dateTime.year];
        season.year = flight.log.dateTime.year;
        AddToTotal(season, flight.figures);
        AddToTotal(totals.book, flight.figures);
    }
    for (const auto& [year, season] : byYear) totals.seasons.push_back(season);
    return totals;
}

}  // namespace ventrix
