// The book's report as production makes it: the flights a filter takes, read
// from the book a flight at a time, counted into the season's totals and
// tables, then written as the page's pieces. The page of a list of flights
// (FormatFlightBookReport) is made by the same steps.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "flightbook/Report.h"
#include "flightbook/ReportSeasonTables.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/WholeFile.h"

namespace ventrix {

// What the page's start shows of all its flights.
struct ReportSummary {
    std::size_t flights = 0;
    BookTotals totals;
    std::vector<SeasonRow> season;
};

// Counts flight into summary, in the season its shown start falls in.
void CountIntoReport(ReportSummary& summary, const ReportFlight& flight);

struct BookReport {
    std::size_t flights = 0;
    WholeFilePieces pieces;  // the page, about 64 kB a piece
};

// The report of the flights filter takes; book must outlive the pieces.
BookReport MakeBookReport(FlightBook& book, const FlightFilter& filter);

}  // namespace ventrix
