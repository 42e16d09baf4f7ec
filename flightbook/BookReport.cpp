#include "flightbook/BookReport.h"

#include <memory>
#include <utility>

#include "flightbook/FlightSeason.h"

namespace ventrix {

namespace {

// What the report writes at a time.
constexpr std::size_t kReportPieceSize = 1 << 16;

}  // namespace

void CountIntoReport(ReportSummary& summary, const ReportFlight& flight) {
    const LogDateTime start = ShownStart(flight.correctedStart, flight.log.dateTime);
    ++summary.flights;
    AddToTotals(summary.totals, start.year, flight.figures);
    summary.season.push_back({start, flight.figures.trackMetres, flight.site, flight.siteLongitude,
                              flight.siteLatitude, flight.glider});
}

BookReport MakeBookReport(FlightBook& book, const FlightFilter& filter) {
    // Only what the totals and tables need of each flight is kept, so that
    // the page of any book is made in a few tens of megabytes.
    ReportSummary summary;
    {
        ReportFlightReader counting(book, filter);
        for (ReportFlight flight; counting.Next(flight);) CountIntoReport(summary, flight);
    }
    auto reader = std::make_shared<ReportFlightReader>(book, filter);
    const std::size_t flights = summary.flights;
    WholeFilePieces pieces = [reader, start = ReportPageStart(summary),
                              ended = false](std::string& piece) mutable {
        if (ended) return false;
        Html html = std::exchange(start, Html());
        ReportFlight flight;
        while (html.Bytes().size() < kReportPieceSize) {
            if (!reader->Next(flight)) {
                html += ReportPageEnd();
                ended = true;
                break;
            }
            html += ReportArticle(flight);
        }
        piece = std::move(html).Bytes();
        return true;
    };
    return {flights, std::move(pieces)};
}

}  // namespace ventrix
