// The page around the drawings: the season totals, then one article per
// flight with its figures. Its markup is Html, so everything taken from a
// log or written by the pilot reaches the page escaped (Html.h); the pieces
// the server's pages show too are BookPieces.h's.

#include <cmath>
#include <cstring>

#include "flightbook/Airtime.h"
#include "flightbook/BookPieces.h"
#include "flightbook/BookReport.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/Report.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/ReportSeasonTables.h"
#include "flightbook/ReportStyle.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/CLocale.h"

namespace ventrix {

namespace {

// A page's share per flight, about: figures, two drawings of 100 points each.
constexpr std::size_t kBytesPerFlight = 7000;

Html countHtml(long long count, HtmlLiteral one, HtmlLiteral many) {
    return Html::Number(count) + " " + (count == 1 ? Html(one) : Html(many));
}

Html siteMapHtml(const std::vector<SeasonRow>& season) {
    if (season.empty()) return {};
    const Html map = SiteMapDrawing(season);
    return "<section class=\"sites-map\"><h2>Launch sites</h2>" +
           (map.Empty() ? Html("<p class=\"empty\">No launch site is known for these flights.</p>")
                        : map) +
           "</section>\n";
}

// A flight that is less than its whole log says so on its card.
Html marksHtml(const ReportFlight& flight) {
    Html marks;
    if (flight.complete == false) {
        marks += "<span class=\"flag incomplete\">incomplete log: the end line never came</span>";
    }
    if (flight.positionsLeftOut > 0) {
        marks += "<span class=\"flag leftout\">" +
                 countHtml(flight.positionsLeftOut, "position", "positions") +
                 " past the 100 of the point table left out</span>";
    }
    return marks;
}

// What the pilot wrote down, where known.
Html pilotNotesHtml(const ReportFlight& flight) {
    Html notes;
    if (!flight.site.empty()) notes += "<dt>Site</dt><dd>" + Html::Escape(flight.site) + "</dd>";
    if (flight.glider) notes += "<dt>Glider</dt><dd>" + Html::Escape(*flight.glider) + "</dd>";
    if (flight.airtimeSeconds) {
        notes +=
            "<dt>Airtime</dt><dd>" + Html::Escape(AirtimeText(*flight.airtimeSeconds)) + "</dd>";
    }
    if (flight.notes) notes += "<dt>Notes</dt><dd>" + Html::Escape(*flight.notes) + "</dd>";
    return notes.Empty() ? Html() : "<dl class=\"pilot\">" + notes + "</dl>";
}

// "Forclaz, 2024-07-04 18:30": the site and the start, the one the pilot
// corrected where set; the header's fields as they are when not a real date.
Html titleHtml(const ReportFlight& flight, const LogDateTime& start) {
    const std::string when = DateTimeText(start);
    return Html::Escape(flight.site.empty() ? when : flight.site + ", " + when);
}

Html flightHtml(const ReportFlight& flight) {
    const Html id = Html::Number(flight.id);
    const std::string_view header(flight.log.headerText,
                                  strnlen(flight.log.headerText, sizeof flight.log.headerText));
    const LogDateTime start = ShownStart(flight.correctedStart, flight.log.dateTime);
    Html html;
    html.Reserve(kBytesPerFlight);
    html += "<article class=\"flight\" id=\"flight-" + id + "\"><header><h2>" +
            titleHtml(flight, start) + "</h2>" + WhenHtml(start) +
            "<span class=\"number\">number " + id +
            " in the book</span><span class=\"logheader\">header <code>" + Html::Escape(header) +
            "</code></span>" + marksHtml(flight) + pilotNotesHtml(flight) +
            "</header><div class=\"drawings\">";
    html += FiguresHtml(flight.figures);
    html += TrackDrawing(flight.log);
    html += ProfileDrawing(flight.log);
    return html + "</div></article>\n";
}

}  // namespace

Html ReportPageStart(const ReportSummary& summary) {
    CLocaleScope cLocale;
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>Flight book</title><style>" +
           Html(kReportStyle) + "</style></head><body>\n<h1>Flight book</h1><p class=\"lede\">" +
           countHtml(static_cast<long long>(summary.flights), "flight", "flights") +
           ", oldest first. Distances along the great circle; altitudes as the logger "
           "recorded them.</p>\n" +
           SeasonTotalsHtml(summary.totals) + siteMapHtml(summary.season) +
           SeasonTablesHtml(summary.season) + "\n<section class=\"flights\">\n";
}

Html ReportArticle(const ReportFlight& flight) {
    CLocaleScope cLocale;
    return flightHtml(flight);
}

Html ReportPageEnd() { return Html("</section>\n</body></html>\n"); }

std::string FormatFlightBookReport(const std::vector<ReportFlight>& flights) {
    ReportSummary summary;
    for (const ReportFlight& flight : flights) CountIntoReport(summary, flight);
    Html page = ReportPageStart(summary);
    page.Reserve(page.Bytes().size() + flights.size() * kBytesPerFlight);
    for (const ReportFlight& flight : flights) page += ReportArticle(flight);
    return std::move(page + ReportPageEnd()).Bytes();
}

}  // namespace ventrix
