// The flight book as one self-contained HTML page: the season totals and, per
// flight, its figures, a drawing of its track and its altitude profile, in
// inline SVG and CSS, with no script and nothing fetched from a network.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flightbook/Figures.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

struct ReportFlight {
    std::int64_t id = 0;  // the flight's number in the book
    FlightLog log;
    FlightFigures figures;
};

// The whole page for flights, oldest first.
std::string FormatFlightBookReport(const std::vector<ReportFlight>& flights);

}  // namespace ventrix
