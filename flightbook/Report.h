// The flight book as one self-contained HTML page: the season totals, the
// map of its launch sites, its tables and, per flight oldest first, a card
// titled by its site and start with its figures, a drawing of its track and
// its altitude profile, in
// inline SVG and CSS, with no script and nothing fetched from a network, so
// that it opens in any browser offline.
//
// The page is UTF-8 whatever the logs hold: it is written as Html, so header
// bytes and what the pilot wrote are escaped on their way in; numbers are
// written in the "C" locale. Each flight is one
// <article class="flight"> holding one <svg class="track"> and one
// <svg class="profile">.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/Figures.h"
#include "flightbook/Html.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

struct ReportFlight {
    std::int64_t id = 0;  // the flight's number in the book
    FlightLog log;        // at least one point
    FlightFigures figures;
    // What the card marks and says beside the figures, where known.
    std::optional<bool> complete;
    int positionsLeftOut = 0;
    std::string site;
    double siteLongitude = NAN;  // the site's position, NaN where unknown
    double siteLatitude = NAN;
    std::optional<std::string> correctedStart;  // "YYYY-MM-DDTHH:MMZ" in place of the logger's
    std::optional<std::string> glider;
    std::optional<std::int64_t> airtimeSeconds;
    std::optional<std::string> notes;
};

// The whole page for flights, in the order given (the book gives them oldest
// first). The same flights give the same bytes: the page holds no time of its
// own making.
std::string FormatFlightBookReport(const std::vector<ReportFlight>& flights);

// The same page in pieces, for writing it as it is made: the start, one
// article per flight in order, the end. summary: of every flight
// the page shows (BookReport.h).
struct ReportSummary;
Html ReportPageStart(const ReportSummary& summary);
Html ReportArticle(const ReportFlight& flight);
Html ReportPageEnd();

}  // namespace ventrix
