#include "tools/serve/BookPages.h"

#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "flightbook/Airtime.h"
#include "flightbook/BookPieces.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/ReportSeasonTables.h"
#include "flightbook/ReportText.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/CLocale.h"
#include "flightlog/TrackFormats.h"

namespace ventrix::serve {

namespace {

Html flightLink(std::int64_t id) { return "/flights/" + Html::Number(id); }

// A query's value: what is not unreserved as %XX.
std::string urlEncoded(const std::string& text) {
    std::string encoded;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<char>(c);
        } else {
            encoded += Formatted("%%%02llX", static_cast<long long>(c));
        }
    }
    return encoded;
}

// The page around body, titled by the text title.
Html page(std::string_view title, const Html& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           Html::Escape(title) +
           " - Flight book</title><link rel=\"stylesheet\" href=\"/static/book.css\">"
           "<script src=\"/static/book.js\" defer></script></head><body>\n"
           "<header class=\"bar\"><nav aria-label=\"Flight book\"><a href=\"/\">Season</a>"
           "<a href=\"/sites\">Sites and gliders</a><a href=\"/add\">Add files</a>"
           "<a href=\"/download\">Download</a></nav>"
           "<form method=\"post\" action=\"/stop\"><button type=\"submit\">Stop the server"
           "</button></form></header>\n<main>\n" +
           body + "\n</main></body></html>\n";
}

Html option(std::string_view value, std::string_view label, bool selected) {
    return "<option value=\"" + Html::FormValue(value) + "\"" +
           (selected ? Html(" selected") : Html()) + ">" + Html::Escape(label) + "</option>";
}

// A select of the names the flights have, and "All" first.
Html nameSelect(HtmlLiteral id, HtmlLiteral label, std::string_view all,
                const std::set<std::string>& names, const std::optional<std::string>& chosen) {
    Html html = "<label for=\"" + Html(id) + "\">" + label + "</label><select id=\"" + id +
                "\" name=\"" + id + "\">" + option("", all, !chosen);
    for (const std::string& name : names) html += option(name, name, chosen == name);
    return html + "</select>";
}

Html filterForm(const std::vector<FlightSummary>& all, const FlightQuery& query) {
    std::set<int> years;
    std::set<std::string> sites;
    std::set<std::string> gliders;
    for (const FlightSummary& flight : all) {
        years.insert(ShownStart(flight).year);
        if (flight.siteId) sites.insert(flight.site);
        if (flight.glider) gliders.insert(*flight.glider);
    }
    Html html =
        "<form class=\"filter\" method=\"get\" action=\"/\" aria-label=\"Which flights\">"
        "<label for=\"year\">Year</label><select id=\"year\" name=\"year\">" +
        option("", "All years", !query.filter.year);
    for (int year : years) {
        const std::string value = std::to_string(year);
        html += option(value, value, query.filter.year == value);
    }
    html +=
        "</select><label for=\"from\">From</label><input id=\"from\" name=\"from\" "
        "type=\"date\" value=\"" +
        Html::Escape(query.filter.from.value_or("")) +
        "\"><label for=\"to\">To</label><input id=\"to\" name=\"to\" type=\"date\" value=\"" +
        Html::Escape(query.filter.to.value_or("")) + "\">" +
        nameSelect("site", "Site", "All sites", sites, query.filter.site) +
        nameSelect("glider", "Glider", "All gliders", gliders, query.filter.glider) +
        "<label for=\"sort\">Sort by</label><select id=\"sort\" name=\"sort\">";
    for (const FlightSortName& sort : kFlightSorts) {
        html += option(sort.value, sort.label, query.order.sort == sort.sort);
    }
    html += "</select><label for=\"order\">Order</label><select id=\"order\" name=\"order\">" +
            option("ascending", "Ascending", !query.order.descending) +
            option("descending", "Descending", query.order.descending) +
            "</select><button type=\"submit\">Show</button></form>";
    return html;
}

Html completeHtml(const std::optional<bool>& complete) {
    if (!complete) return Html("KML file");
    return *complete ? Html("yes") : Html("no");
}

Html airtimeHtml(const std::optional<std::int64_t>& seconds) {
    return seconds ? Html::Escape(AirtimeText(*seconds)) : Html();
}

Html cell(const Html& content) { return "<td>" + content + "</td>"; }

Html flightRow(const FlightSummary& f) {
    const FlightFigures& g = f.figures;
    return "<tr><td><a href=\"" + flightLink(f.id) + "\">Flight " + Html::Number(f.id) +
           "</a></td>" + cell(Html::Escape(DateTimeText(ShownStart(f)))) + "<td><code>" +
           Html::Escape(f.header) + "</code></td>" + cell(Html::Number(g.points)) +
           cell(KilometresHtml(g.trackMetres)) + cell(KilometresHtml(g.straightMetres)) +
           cell(MetresHtml(g.maxAltitude)) + cell(MetresHtml(g.gainMetres)) +
           cell(completeHtml(f.complete)) + cell(Html::Escape(f.siteId ? f.site : "")) +
           cell(Html::Escape(f.glider.value_or(""))) +
           cell(airtimeHtml(CountedAirtime(f.airtimeSeconds, f.timed))) + "</tr>";
}

Html flightTable(const std::vector<FlightSummary>& flights) {
    if (flights.empty()) return Html("<p class=\"empty\">No flights to show.</p>");
    Html html(
        "<table class=\"flights\"><thead><tr><th scope=\"col\">Flight</th><th scope=\"col\">"
        "Start (UTC)</th><th scope=\"col\">Header</th><th scope=\"col\">Positions</th>"
        "<th scope=\"col\">Track</th><th scope=\"col\">Launch to Land</th><th scope=\"col\">"
        "Highest</th><th scope=\"col\">Height gained</th><th scope=\"col\">Complete log</th>"
        "<th scope=\"col\">Site</th><th scope=\"col\">Glider</th><th scope=\"col\">Airtime</th>"
        "</tr></thead><tbody>");
    for (const FlightSummary& flight : flights) html += flightRow(flight);
    return html + "</tbody></table>";
}

Html exportLinks(std::int64_t id) {
    Html html(
        "<section aria-labelledby=\"export-title\"><h2 id=\"export-title\">Export</h2>"
        "<ul class=\"exports\">");
    for (const ventrix::TrackFormat& format : ventrix::TrackFormatTable()) {
        const Html name = Html::Escape(format.name);
        html += "<li><a href=\"/api/flights/" + Html::Number(id) + "/export." + name + "\">" +
                name + " file</a></li>";
    }
    return html + "</ul></section>";
}

Html textField(HtmlLiteral id, HtmlLiteral label, std::string_view value, const Html& extra = {}) {
    return "<p><label for=\"" + Html(id) + "\">" + label + "</label> <input id=\"" + id +
           "\" name=\"" + id + "\" type=\"text\" value=\"" + Html::FormValue(value) + "\"" + extra +
           "></p>";
}

// Every field is sent, so each is set; an empty one clears, as in book edit.
Html editForm(const FlightSummary& f, const std::vector<SiteSummary>& sites) {
    Html html =
        "<section aria-labelledby=\"edit-title\"><h2 id=\"edit-title\">What you wrote down</h2>"
        "<form class=\"edit\" method=\"post\" action=\"" +
        flightLink(f.id) + "/edit\">" +
        textField("site", "Launch site", f.siteId ? f.site : "", Html(" list=\"site-names\"")) +
        "<datalist id=\"site-names\">";
    for (const SiteSummary& site : sites) {
        html += "<option value=\"" + Html::FormValue(site.name) + "\">";
    }
    html += "</datalist>" + textField("glider", "Glider", f.glider.value_or("")) +
            textField("airtime", "Airtime (1h35, 95m or 1:35)",
                      f.airtimeSeconds ? AirtimeText(*f.airtimeSeconds) : "") +
            textField("start", "Corrected start in UTC (YYYY-MM-DDTHH:MMZ; empty: the logger's)",
                      f.correctedStart.value_or(""), Html(" placeholder=\"YYYY-MM-DDTHH:MMZ\"")) +
            "<p><label for=\"notes\">Notes</label><br><textarea id=\"notes\" name=\"notes\" "
            // The line break after the tag is the parser's to drop, so that
            // notes that begin with one keep it.
            "rows=\"4\" cols=\"60\">\n" +
            Html::FormValue(f.notes.value_or("")) +
            "</textarea></p><p><button type=\"submit\" id=\"save\">Save</button></p></form>"
            "</section>";
    return html;
}

std::string portLabel(const PortStatus& port) {
    std::string label = port.name;
    if (port.opens) {
        label += " (opens)";
    } else if (!port.exists) {
        label += " (missing)";
    } else {
        label += " (does not open)";
    }
    return label;
}

Html sitesTable(const std::vector<SiteSummary>& sites) {
    if (sites.empty()) return Html("<p class=\"empty\">No sites yet.</p>");
    Html html(
        "<table class=\"flights sites\"><thead><tr><th scope=\"col\">Site</th><th "
        "scope=\"col\">Flights</th><th scope=\"col\">Position</th><th scope=\"col\">Rename"
        "</th></tr></thead><tbody>");
    for (const SiteSummary& site : sites) {
        const Html id = Html::Number(site.id);
        html += "<tr>" + cell(Html::Escape(site.name)) +
                "<td><a href=\"/?site=" + Html::Escape(urlEncoded(site.name)) + "\">" +
                Html::Number(site.flights) + "</a></td>" +
                cell(Html::Number("%.5f", site.latitude) + ", " +
                     Html::Number("%.5f", site.longitude)) +
                "<td><form method=\"post\" action=\"/sites/" + id + "/rename\"><label for=\"name-" +
                id + "\">New name for site " + id + "</label> <input id=\"name-" + id +
                "\" name=\"name\" type=\"text\" required value=\"" + Html::FormValue(site.name) +
                "\"> <button type=\"submit\">Rename</button></form></td></tr>";
    }
    return html + "</tbody></table>";
}

Html glidersTable(const std::vector<GliderSummary>& gliders) {
    if (gliders.empty()) return Html("<p class=\"empty\">No flights yet.</p>");
    Html html(
        "<table class=\"flights gliders\"><thead><tr><th scope=\"col\">Glider</th><th "
        "scope=\"col\">Flights</th><th scope=\"col\">Track</th><th scope=\"col\">Airtime"
        "</th><th scope=\"col\">First</th><th scope=\"col\">Last</th></tr></thead><tbody>");
    for (const GliderSummary& g : gliders) {
        const Html without =
            g.withoutAirtime > 0 ? " (" + Html::Number(g.withoutAirtime) + " without)" : Html();
        html += "<tr>" + cell(Html::Escape(g.name.value_or("(no glider)"))) +
                cell(Html::Number(g.flights)) + cell(KilometresHtml(g.trackMetres)) +
                cell(Html::Escape(AirtimeText(g.airtimeSeconds)) + without) +
                cell(Html::Escape(g.first)) + cell(Html::Escape(g.last)) + "</tr>";
    }
    return html + "</tbody></table>";
}

// A page of its own, without the bar: the server has stopped, or refuses.
Html barePage(std::string_view title, const Html& head, const Html& main) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
           Html::Escape(title) + "</title>" + head + "</head><body><main>" + main +
           "</main></body></html>\n";
}

}  // namespace

Html SeasonPage(const std::vector<FlightSummary>& all, const std::vector<FlightSummary>& shown,
                const FlightQuery& query) {
    CLocaleScope cLocale;
    BookTotals totals;
    std::vector<SeasonRow> rows;
    for (const FlightSummary& flight : all) AddToTotals(totals, SeasonOf(flight), flight.figures);
    for (const FlightSummary& flight : shown) {
        // The tables need no site's position (only the report's map does).
        rows.push_back({ShownStart(flight), flight.figures.trackMetres,
                        flight.siteId ? flight.site : std::string(), NAN, NAN, flight.glider});
    }
    const Html body =
        "<h1>Flight book</h1><p class=\"lede\">" + Html::Number(all.size()) +
        (all.size() == 1 ? Html(" flight") : Html(" flights")) + " in the book.</p>" +
        SeasonTotalsHtml(totals) +
        "<section aria-labelledby=\"flights-title\"><h2 id=\"flights-title\">Flights</h2>" +
        filterForm(all, query) + "<p class=\"count\">" + Html::Number(shown.size()) +
        " shown.</p>" + flightTable(shown) + "</section>" + SeasonTablesHtml(rows);
    return page("Season", body);
}

Html FlightPage(const StoredFlight& flight, const std::vector<SiteSummary>& sites) {
    CLocaleScope cLocale;
    const FlightSummary& s = flight.summary;
    const Html id = Html::Number(s.id);
    const Html figures =
        FiguresHtml(s.figures, {{"Complete log", completeHtml(s.complete)},
                                {"From", Html::Escape(FlightSourceName(s.source))}});
    const Html body = "<article class=\"flight\"><header><h1>Flight " + id + "</h1>" +
                      WhenHtml(ShownStart(s)) + "<span class=\"logheader\">header <code>" +
                      Html::Escape(s.header) + "</code></span></header><div class=\"drawings\">" +
                      figures + TrackDrawing(flight.log) + ProfileDrawing(flight.log) +
                      "</div></article>" + editForm(s, sites) + exportLinks(s.id) +
                      "<p><a class=\"danger\" href=\"" + flightLink(s.id) +
                      "/remove\">Remove flight " + id + "...</a></p>";
    return page("Flight " + std::to_string(s.id), body);
}

Html SitesPage(const std::vector<SiteSummary>& sites, const std::vector<GliderSummary>& gliders) {
    CLocaleScope cLocale;
    const Html body =
        "<h1>Sites and gliders</h1><section aria-labelledby=\"sites-title\"><h2 "
        "id=\"sites-title\">Launch sites</h2>" +
        sitesTable(sites) +
        "</section><section aria-labelledby=\"gliders-title\"><h2 id=\"gliders-title\">"
        "Gliders</h2>" +
        glidersTable(gliders) + "</section>";
    return page("Sites and gliders", body);
}

Html RemovePage(const FlightSummary& flight) {
    const Html id = Html::Number(flight.id);
    const Html body =
        "<h1>Remove flight " + id + "?</h1><p>Flight " + id + " of " +
        Html::Escape(WhenText(ShownStart(flight))) + ", header <code>" +
        Html::Escape(flight.header) +
        "</code>, leaves the book with its bytes. This cannot be undone.</p>"
        "<form method=\"post\" action=\"" +
        flightLink(flight.id) +
        "/remove\"><button type=\"submit\" class=\"danger\" id=\"confirm-remove\">Remove flight " +
        id + "</button> <a href=\"" + flightLink(flight.id) + "\">Keep it</a></form>";
    return page("Remove flight " + std::to_string(flight.id), body);
}

Html AddPage() {
    return page("Add files",
                Html("<h1>Add files</h1><p>Raw captures (as <code>download --raw</code> saves "
                     "them) and KML files that Ventrix wrote. Each file gets its line.</p>"
                     "<form method=\"post\" action=\"/add\" enctype=\"multipart/form-data\">"
                     "<label for=\"files\">Files to add</label> <input type=\"file\" id=\"files\" "
                     "name=\"files\" multiple required> <button type=\"submit\">Add to the book"
                     "</button></form>"));
}

Html ResultPage(const std::string& title, const std::vector<ResultLine>& lines) {
    Html body = "<h1>" + Html::Escape(title) + "</h1><ul class=\"lines\" role=\"status\">";
    for (const ResultLine& line : lines) {
        body += "<li" + (line.failed ? Html(" class=\"failed\"") : Html()) + ">" +
                Html::Escape(line.text);
        if (line.flight) {
            body += " <a href=\"" + flightLink(*line.flight) + "\">Flight " +
                    Html::Number(*line.flight) + "</a>";
        }
        body += "</li>";
    }
    return page(title, body + "</ul><p><a href=\"/\">Back to the season</a></p>");
}

Html DownloadPage(const std::vector<PortStatus>& ports, const std::string& folder) {
    Html body(
        "<h1>Download from the logger</h1><form method=\"post\" action=\"/downloads\">"
        "<p><label for=\"port\">Port</label> <select id=\"port\" name=\"port\">");
    bool chosen = false;
    for (const PortStatus& port : ports) {
        const bool select = !chosen && port.opens;
        chosen = chosen || select;
        body += option(port.name, portLabel(port), select);
    }
    body +=
        "</select></p><p><label for=\"folder\">Folder for the KML file</label> <input "
        "id=\"folder\" name=\"folder\" type=\"text\" size=\"50\" value=\"" +
        Html::Escape(folder) +
        "\"></p><p><input id=\"until_end\" name=\"until_end\" type=\"checkbox\" value=\"1\" "
        "checked> <label for=\"until_end\">Stop at the log's end line (faster)</label></p>"
        "<p><button type=\"submit\" id=\"download\">Download</button></p></form>"
        "<h2>Ports</h2><pre class=\"ports\">";
    for (const std::string& line : FormatPortStatuses(ports)) body += Html::Escape(line) + "\n";
    return page("Download", body + "</pre>");
}

Html DownloadJobPage(const DownloadState& s) {
    const Html id = Html::Number(s.id);
    const Html progress = Html::Number(s.progress);
    Html body = "<h1>Download from " + Html::Escape(s.request.port) +
                "</h1><div class=\"job\" id=\"job\" data-job=\"" + id +
                "\"><label for=\"progress\">Download progress</label> <progress "
                "id=\"progress\" max=\"100\" value=\"" +
                progress + "\">" + progress + " %</progress><p id=\"phase\">" +
                Html::Escape(s.phase) + "</p><p id=\"line\" role=\"status\"" +
                (s.done && !s.written ? Html(" class=\"failed\"") : Html()) + ">" +
                Html::Escape(s.line) + "</p><p id=\"book-line\">" + Html::Escape(s.bookLine);
    if (s.flight) {
        body +=
            " <a href=\"" + flightLink(*s.flight) + "\">Flight " + Html::Number(*s.flight) + "</a>";
    }
    body += "</p></div>";
    if (!s.done) {
        body += "<p class=\"reload\"><a href=\"/downloads/" + id +
                "\">Reload</a> to see how far it is.</p>";
    }
    return page("Download", body);
}

Html StoppedPage() {
    return barePage("Stopped - Flight book",
                    Html("<link rel=\"stylesheet\" href=\"/static/book.css\">"),
                    Html("<h1>The flight book's server has stopped</h1><p>Start it again "
#ifdef _WIN32
                         "from the Start menu: <b>Ventrix Flight Book</b>.</p>"
#else
                         "with <code>ventrix-cli book serve</code>.</p>"
#endif
                         ));
}

Html MessagePage(const std::string& title, const std::string& message) {
    return barePage(title, {},
                    "<h1>" + Html::Escape(title) + "</h1><p>" + Html::Escape(message) + "</p>");
}

}  // namespace ventrix::serve
