// The page's tables of the season before its flights: flights and km per
// month beside each year's, and per launch site and per glider.
#pragma once

#include <string>
#include <vector>

#include "flightbook/Report.h"

namespace ventrix {

// One <section class="season-tables"> with the three tables; empty for no flights.
std::string SeasonTablesHtml(const std::vector<ReportFlight>& flights);

}  // namespace ventrix
