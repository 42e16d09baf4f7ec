// The pieces that the book's pages (the server's) and its report both show,
// written once so that the two show a flight and a season alike: the season
// totals, a flight's figures and its start, and the numbers inside them. The
// caller holds a CLocaleScope.
#pragma once

#include <initializer_list>

#include "flightbook/Figures.h"
#include "flightbook/Html.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

// "12.3 km"; "unknown" for a track that could not be measured.
Html KilometresHtml(double metres);

// "1200 m".
Html MetresHtml(long long metres);

// "15 Jun 2008, 14:35 UTC", or the fields as they are and "not a real date"
// when they are none.
std::string WhenText(const LogDateTime& start);

// WhenText as <span class="when">, its class also "unreal" for no real date.
Html WhenHtml(const LogDateTime& start);

// <section class="seasons"> headed "Season totals": a row per season, oldest
// first, and the book's in the foot; a sentence for a book of no flight.
Html SeasonTotalsHtml(const BookTotals& totals);

// One more line of a flight's figures, after those every flight has.
struct FigureLine {
    HtmlLiteral name;
    Html value;
};

// <dl class="figures">: positions, track, Launch to Land, the altitudes and
// the height gained, then more.
Html FiguresHtml(const FlightFigures& figures, std::initializer_list<FigureLine> more = {});

}  // namespace ventrix
