#include "flightbook/SeasonTotals.h"

#include <algorithm>
#include <cmath>

namespace ventrix {

void AddToTotal(SeasonTotal& total, const FlightFigures& figures) {
    total.highestAltitude = total.flights == 0
                                ? figures.maxAltitude
                                : std::max(total.highestAltitude, figures.maxAltitude);
    ++total.flights;
    if (std::isfinite(figures.trackMetres)) total.trackMetres += figures.trackMetres;
}

void AddToTotals(BookTotals& totals, std::int32_t year, const FlightFigures& figures) {
    auto season =
        std::lower_bound(totals.seasons.begin(), totals.seasons.end(), year,
                         [](const SeasonTotal& each, std::int32_t y) { return each.year < y; });
    if (season == totals.seasons.end() || season->year != year) {
        season = totals.seasons.insert(season, SeasonTotal{});
        season->year = year;
    }
    AddToTotal(*season, figures);
    AddToTotal(totals.book, figures);
}

}  // namespace ventrix
