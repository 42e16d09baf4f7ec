// The flight book's totals: per season (the year of the flights' shown starts) and
// for the whole book, the number of flights, the distance flown (the sum of
// their track lengths) and the highest altitude reached.
#pragma once

#include <cstdint>
#include <vector>

#include "flightbook/Report.h"

namespace ventrix {

struct SeasonTotal {
    std::int32_t year = 0;  // the decoded year field; unused in the whole book's total
    int flights = 0;
    double trackMetres = 0.0;
    std::int32_t highestAltitude = 0;  // meaningful only where flights is above 0
};

struct BookTotals {
    std::vector<SeasonTotal> seasons;  // one per year that has flights, earliest first
    SeasonTotal book;
};

// Counts one more flight into total. A track that could not be measured (a
// point line that read as no position) adds no distance.
void AddToTotal(SeasonTotal& total, const FlightFigures& figures);

// Counts one more flight of year into totals, its seasons kept earliest first.
void AddToTotals(BookTotals& totals, std::int32_t year, const FlightFigures& figures);

}  // namespace ventrix
