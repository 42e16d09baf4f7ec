// The page's tables of the season before its flights: flights and km per
// month beside each year's, and per launch site and per glider.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/Html.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

// What the tables count of one flight, so that a page of any size needs only
// this much of each flight before its cards are written.
struct SeasonRow {
    LogDateTime start;
    double trackMetres = 0.0;    // NaN where the track could not be measured
    std::string site;            // empty where there is none
    double siteLongitude = NAN;  // the site's position, NaN where unknown
    double siteLatitude = NAN;
    std::optional<std::string> glider;
};

// One <section class="season-tables"> with the three tables; empty for no flights.
Html SeasonTablesHtml(const std::vector<SeasonRow>& flights);

}  // namespace ventrix
