// The page around the drawings: the season totals, then one article per
// flight with its figures. Everything taken from a log is escaped here, once,
// on its way into the page; the drawings hold only numbers and fixed labels.

#include <cmath>
#include <cstdio>
#include <cstring>

#include "flightbook/Airtime.h"
#include "flightbook/BookReport.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/Report.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/ReportSeasonTables.h"
#include "flightbook/ReportStyle.h"
#include "flightbook/ReportText.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/CLocale.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

// A page's share per flight, about: figures, two drawings of 100 points each.
constexpr std::size_t kBytesPerFlight = 7000;

std::string kilometres(double metres) {
    return std::isfinite(metres) ? Formatted("%.1f km", metres / 1000) : "unknown";
}

std::string metresText(std::int64_t metres) {
    return Formatted("%lld m", static_cast<long long>(metres));
}

std::string countText(long long count, const char* one, const char* many) {
    return Formatted("%lld ", count) + (count == 1 ? one : many);
}

// The flight's start as a pilot reads it, or the header's fields as they are
// when they are not a real date and time.
std::string whenHtml(const LogDateTime& t) {
    char text[160];
    if (LogStartText(t)) {
        std::snprintf(text, sizeof text, "<span class=\"when\">%d %s %d, %02d:%02d UTC</span>",
                      t.day, MonthName(t.month), t.year, t.hour, t.minute);
    } else {
        std::snprintf(text, sizeof text,
                      "<span class=\"when unreal\">%02d:%02d on day %d of month %d, %d: "
                      "not a real date</span>",
                      t.hour, t.minute, t.day, t.month, t.year);
    }
    return text;
}

std::string totalRow(const std::string& season, const SeasonTotal& total, const char* cssClass) {
    return std::string("<tr") + cssClass + "><td>" + season + "</td><td>" +
           Formatted("%lld", static_cast<long long>(total.flights)) + "</td><td>" +
           kilometres(total.trackMetres) + "</td><td>" + metresText(total.highestAltitude) +
           "</td></tr>";
}

void appendTotals(std::string& page, const BookTotals& totals) {
    page += "<section class=\"seasons\"><h2>Season totals</h2>";
    if (totals.book.flights == 0) {
        page += "<p class=\"empty\">No flights in the book yet.</p></section>";
        return;
    }
    page +=
        "<table class=\"totals\"><thead><tr><th>Season</th><th>Flights</th><th>Distance</th>"
        "<th>Highest</th></tr></thead><tbody>";
    for (const SeasonTotal& season : totals.seasons) {
        page += totalRow(Formatted("%lld", static_cast<long long>(season.year)), season, "");
    }
    page += totalRow("All seasons", totals.book, " class=\"book\"");
    page += "</tbody></table></section>";
}

void appendSiteMap(std::string& page, const std::vector<SeasonRow>& season) {
    if (season.empty()) return;
    page += "<section class=\"sites-map\"><h2>Launch sites</h2>";
    const std::string map = SiteMapDrawing(season);
    page += map.empty() ? "<p class=\"empty\">No launch site is known for these flights.</p>" : map;
    page += "</section>\n";
}

void appendFigure(std::string& page, const char* name, const std::string& value) {
    page += std::string("<dt>") + name + "</dt><dd>" + value + "</dd>";
}

void appendFigures(std::string& page, const FlightFigures& f) {
    page += "<dl class=\"figures\">";
    appendFigure(page, "Positions", Formatted("%lld", static_cast<long long>(f.points)));
    appendFigure(page, "Track", kilometres(f.trackMetres));
    appendFigure(page, "Launch to Land", kilometres(f.straightMetres));
    appendFigure(page, "Highest", metresText(f.maxAltitude));
    appendFigure(page, "Lowest", metresText(f.minAltitude));
    appendFigure(page, "Height gained", metresText(f.gainMetres));
    appendFigure(page, "High-point", metresText(f.high.altitude));
    page += "</dl>";
}

// A flight that is less than its whole log says so on its card.
std::string marksHtml(const ReportFlight& flight) {
    std::string marks;
    if (flight.complete == false) {
        marks += "<span class=\"flag incomplete\">incomplete log: the end line never came</span>";
    }
    if (flight.positionsLeftOut > 0) {
        marks += "<span class=\"flag leftout\">" +
                 countText(flight.positionsLeftOut, "position", "positions") +
                 " past the 100 of the point table left out</span>";
    }
    return marks;
}

// What the pilot wrote down, where known.
std::string pilotNotesHtml(const ReportFlight& flight) {
    std::string notes;
    if (!flight.site.empty()) notes += "<dt>Site</dt><dd>" + HtmlEscaped(flight.site) + "</dd>";
    if (flight.glider) notes += "<dt>Glider</dt><dd>" + HtmlEscaped(*flight.glider) + "</dd>";
    if (flight.airtimeSeconds)
        notes += "<dt>Airtime</dt><dd>" + AirtimeText(*flight.airtimeSeconds) + "</dd>";
    if (flight.notes) notes += "<dt>Notes</dt><dd>" + HtmlEscaped(*flight.notes) + "</dd>";
    return notes.empty() ? "" : "<dl class=\"pilot\">" + notes + "</dl>";
}

// "Forclaz, 2024-07-04 18:30": the site and the start, the one the pilot
// corrected where set; the header's fields as they are when not a real date.
std::string titleHtml(const ReportFlight& flight, const LogDateTime& start) {
    const std::string when = DateTimeText(start);
    return HtmlEscaped(flight.site.empty() ? when : flight.site + ", " + when);
}

void appendFlight(std::string& page, const ReportFlight& flight) {
    const std::string id = Formatted("%lld", static_cast<long long>(flight.id));
    const std::string_view header(flight.log.headerText,
                                  strnlen(flight.log.headerText, sizeof flight.log.headerText));
    const LogDateTime start = ShownStart(flight.correctedStart, flight.log.dateTime);
    page += "<article class=\"flight\" id=\"flight-" + id + "\"><header><h2>" +
            titleHtml(flight, start) + "</h2>" + whenHtml(start) +
            "<span class=\"number\">number " + id +
            " in the book</span><span class=\"logheader\">header <code>" + HtmlEscaped(header) +
            "</code></span>" + marksHtml(flight) + pilotNotesHtml(flight) +
            "</header><div class=\"drawings\">";
    appendFigures(page, flight.figures);
    page += TrackDrawing(flight.log);
    page += ProfileDrawing(flight.log);
    page += "</div></article>\n";
}

}  // namespace

std::string ReportPageStart(const ReportSummary& summary) {
    const std::size_t flights = summary.flights;
    CLocaleScope cLocale;
    std::string page;
    page +=
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>Flight book</title><style>";
    page += kReportStyle;
    page += "</style></head><body>\n<h1>Flight book</h1><p class=\"lede\">" +
            countText(static_cast<long long>(flights), "flight", "flights") +
            ", oldest first. Distances along the great circle; altitudes as the logger "
            "recorded them.</p>\n";
    appendTotals(page, summary.totals);
    appendSiteMap(page, summary.season);
    page += SeasonTablesHtml(summary.season);
    page += "\n<section class=\"flights\">\n";
    return page;
}

std::string ReportArticle(const ReportFlight& flight) {
    CLocaleScope cLocale;
    std::string page;
    page.reserve(kBytesPerFlight);
    appendFlight(page, flight);
    return page;
}

std::string ReportPageEnd() { return "</section>\n</body></html>\n"; }

std::string FormatFlightBookReport(const std::vector<ReportFlight>& flights) {
    ReportSummary summary;
    for (const ReportFlight& flight : flights) CountIntoReport(summary, flight);
    std::string page = ReportPageStart(summary);
    page.reserve(page.size() + flights.size() * kBytesPerFlight);
    for (const ReportFlight& flight : flights) page += ReportArticle(flight);
    return page + ReportPageEnd();
}

}  // namespace ventrix
