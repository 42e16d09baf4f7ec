#include "tools/serve/BookPages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "flightbook/Airtime.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/ReportSeasonTables.h"
#include "flightbook/ReportText.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/CLocale.h"
#include "flightlog/TrackFormats.h"

namespace ventrix::serve {

namespace {

std::string number(long long value) { return Formatted("%lld", value); }

std::string kilometres(double metres) {
    return std::isfinite(metres) ? Formatted("%.1f km", metres / 1000) : "unknown";
}

std::string metres(long long value) { return Formatted("%lld m", value); }

std::string flightLink(std::int64_t id) { return "/flights/" + number(id); }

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

std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           title +
           " - Flight book</title><link rel=\"stylesheet\" href=\"/static/book.css\">"
           "<script src=\"/static/book.js\" defer></script></head><body>\n"
           "<header class=\"bar\"><nav aria-label=\"Flight book\"><a href=\"/\">Season</a>"
           "<a href=\"/sites\">Sites and gliders</a><a href=\"/add\">Add files</a>"
           "<a href=\"/download\">Download</a></nav>"
           "<form method=\"post\" action=\"/stop\"><button type=\"submit\">Stop the server"
           "</button></form></header>\n<main>\n" +
           body + "\n</main></body></html>\n";
}

// "15 June 2008, 14:35 UTC", or the fields as they are when no real date.
std::string whenText(const LogDateTime& t) {
    char text[160];
    if (LogStartText(t)) {
        std::snprintf(text, sizeof text, "%d %s %d, %02d:%02d UTC", t.day, MonthName(t.month),
                      t.year, t.hour, t.minute);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d on day %d of month %d, %d: not a real date",
                      t.hour, t.minute, t.day, t.month, t.year);
    }
    return text;
}

std::string totalRow(const std::string& season, const SeasonTotal& total) {
    return "<tr><td>" + season + "</td><td>" + number(total.flights) + "</td><td>" +
           kilometres(total.trackMetres) + "</td><td>" +
           (total.flights > 0 ? metres(total.highestAltitude) : "") + "</td></tr>";
}

std::string totalsTable(const std::vector<FlightSummary>& all) {
    BookTotals totals;
    for (const FlightSummary& flight : all) AddToTotals(totals, SeasonOf(flight), flight.figures);
    const SeasonTotal& book = totals.book;
    const std::vector<SeasonTotal>& seasons = totals.seasons;
    std::string html =
        "<section aria-labelledby=\"totals-title\"><h2 id=\"totals-title\">Season totals</h2>"
        "<table class=\"totals\"><thead><tr><th scope=\"col\">Season</th><th scope=\"col\">"
        "Flights</th><th scope=\"col\">Distance</th><th scope=\"col\">Highest</th></tr></thead>"
        "<tbody>";
    for (const SeasonTotal& season : seasons) html += totalRow(number(season.year), season);
    html += "</tbody><tfoot>" + totalRow("All seasons", book) + "</tfoot></table></section>";
    return html;
}

std::string option(const std::string& value, const std::string& label, bool selected) {
    return "<option value=\"" + HtmlEscaped(value) + "\"" + (selected ? " selected" : "") + ">" +
           HtmlEscaped(label) + "</option>";
}

// A select of the names the flights have, and "All" first.
std::string nameSelect(const char* id, const char* label, const char* all,
                       const std::set<std::string>& names,
                       const std::optional<std::string>& chosen) {
    std::string html = std::string("<label for=\"") + id + "\">" + label + "</label><select id=\"" +
                       id + "\" name=\"" + id + "\">" + option("", all, !chosen);
    for (const std::string& name : names) html += option(name, name, chosen == name);
    return html + "</select>";
}

std::string filterForm(const std::vector<FlightSummary>& all, const FlightQuery& query) {
    std::set<int> years;
    std::set<std::string> sites;
    std::set<std::string> gliders;
    for (const FlightSummary& flight : all) {
        years.insert(ShownStart(flight).year);
        if (flight.siteId) sites.insert(flight.site);
        if (flight.glider) gliders.insert(*flight.glider);
    }
    std::string html =
        "<form class=\"filter\" method=\"get\" action=\"/\" aria-label=\"Which flights\">"
        "<label for=\"year\">Year</label><select id=\"year\" name=\"year\">" +
        option("", "All years", !query.filter.year);
    for (int year : years) {
        html += option(number(year), number(year), query.filter.year == number(year));
    }
    html +=
        "</select><label for=\"from\">From</label><input id=\"from\" name=\"from\" "
        "type=\"date\" value=\"" +
        HtmlEscaped(query.filter.from.value_or("")) +
        "\"><label for=\"to\">To</label><input id=\"to\" name=\"to\" type=\"date\" value=\"" +
        HtmlEscaped(query.filter.to.value_or("")) + "\">" +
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

std::string completeText(const std::optional<bool>& complete) {
    if (!complete) return "KML file";
    return *complete ? "yes" : "no";
}

std::string airtime(const std::optional<std::int64_t>& seconds) {
    return seconds ? AirtimeText(*seconds) : "";
}

std::string flightRow(const FlightSummary& f) {
    const FlightFigures& g = f.figures;
    return "<tr><td><a href=\"" + flightLink(f.id) + "\">Flight " + number(f.id) + "</a></td><td>" +
           HtmlEscaped(DateTimeText(ShownStart(f))) + "</td><td><code>" + HtmlEscaped(f.header) +
           "</code></td><td>" + number(g.points) + "</td><td>" + kilometres(g.trackMetres) +
           "</td><td>" + kilometres(g.straightMetres) + "</td><td>" + metres(g.maxAltitude) +
           "</td><td>" + metres(g.gainMetres) + "</td><td>" + completeText(f.complete) +
           "</td><td>" + HtmlEscaped(f.siteId ? f.site : "") + "</td><td>" +
           HtmlEscaped(f.glider.value_or("")) + "</td><td>" +
           airtime(CountedAirtime(f.airtimeSeconds, f.timed)) + "</td></tr>";
}

std::string flightTable(const std::vector<FlightSummary>& flights) {
    if (flights.empty()) return "<p class=\"empty\">No flights to show.</p>";
    std::string html =
        "<table class=\"flights\"><thead><tr><th scope=\"col\">Flight</th><th scope=\"col\">"
        "Start (UTC)</th><th scope=\"col\">Header</th><th scope=\"col\">Positions</th>"
        "<th scope=\"col\">Track</th><th scope=\"col\">Launch to Land</th><th scope=\"col\">"
        "Highest</th><th scope=\"col\">Height gained</th><th scope=\"col\">Complete log</th>"
        "<th scope=\"col\">Site</th><th scope=\"col\">Glider</th><th scope=\"col\">Airtime</th>"
        "</tr></thead><tbody>";
    for (const FlightSummary& flight : flights) html += flightRow(flight);
    return html + "</tbody></table>";
}

void appendFigure(std::string& html, const char* name, const std::string& value) {
    html += std::string("<dt>") + name + "</dt><dd>" + value + "</dd>";
}

std::string figuresList(const FlightSummary& flight) {
    const FlightFigures& f = flight.figures;
    std::string html = "<dl class=\"figures\">";
    appendFigure(html, "Positions", number(f.points));
    appendFigure(html, "Track", kilometres(f.trackMetres));
    appendFigure(html, "Launch to Land", kilometres(f.straightMetres));
    appendFigure(html, "Highest", metres(f.maxAltitude));
    appendFigure(html, "Lowest", metres(f.minAltitude));
    appendFigure(html, "Height gained", metres(f.gainMetres));
    appendFigure(html, "Complete log", completeText(flight.complete));
    appendFigure(html, "From", FlightSourceName(flight.source));
    return html + "</dl>";
}

std::string exportLinks(std::int64_t id) {
    std::string html =
        "<section aria-labelledby=\"export-title\"><h2 id=\"export-title\">Export</h2>"
        "<ul class=\"exports\">";
    for (const ventrix::TrackFormat& format : ventrix::TrackFormatTable()) {
        const std::string name(format.name);
        html += "<li><a href=\"/api/flights/" + number(id) + "/export." + name + "\">" + name +
                " file</a></li>";
    }
    return html + "</ul></section>";
}

std::string textField(const char* id, const char* label, const std::string& value,
                      const std::string& extra = {}) {
    return std::string("<p><label for=\"") + id + "\">" + label + "</label> <input id=\"" + id +
           "\" name=\"" + id + "\" type=\"text\" value=\"" + HtmlEscaped(value) + "\"" + extra +
           "></p>";
}

// Every field is sent, so each is set; an empty one clears, as in book edit.
std::string editForm(const FlightSummary& f, const std::vector<SiteSummary>& sites) {
    const std::string id = number(f.id);
    std::string html =
        "<section aria-labelledby=\"edit-title\"><h2 id=\"edit-title\">What you wrote down</h2>"
        "<form class=\"edit\" method=\"post\" action=\"/flights/" +
        id + "/edit\">" +
        textField("site", "Launch site", f.siteId ? f.site : "", " list=\"site-names\"") +
        "<datalist id=\"site-names\">";
    for (const SiteSummary& site : sites)
        html += "<option value=\"" + HtmlEscaped(site.name) + "\">";
    html += "</datalist>" + textField("glider", "Glider", f.glider.value_or("")) +
            textField("airtime", "Airtime (1h35, 95m or 1:35)",
                      f.airtimeSeconds ? AirtimeText(*f.airtimeSeconds) : "") +
            textField("start", "Corrected start in UTC (YYYY-MM-DDTHH:MMZ; empty: the logger's)",
                      f.correctedStart.value_or(""), " placeholder=\"YYYY-MM-DDTHH:MMZ\"") +
            "<p><label for=\"notes\">Notes</label><br><textarea id=\"notes\" name=\"notes\" "
            "rows=\"4\" cols=\"60\">" +
            HtmlEscaped(f.notes.value_or("")) +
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

}  // namespace

std::string SeasonPage(const std::vector<FlightSummary>& all,
                       const std::vector<FlightSummary>& shown, const FlightQuery& query) {
    CLocaleScope cLocale;
    std::string body = "<h1>Flight book</h1><p class=\"lede\">" + number(all.size()) +
                       (all.size() == 1 ? " flight" : " flights") + " in the book.</p>";
    body += totalsTable(all);
    body += "<section aria-labelledby=\"flights-title\"><h2 id=\"flights-title\">Flights</h2>" +
            filterForm(all, query) + "<p class=\"count\">" + number(shown.size()) + " shown.</p>" +
            flightTable(shown) + "</section>";
    std::vector<SeasonRow> rows;
    for (const FlightSummary& flight : shown) {
        // The tables need no site's position (only the report's map does).
        rows.push_back({ShownStart(flight), flight.figures.trackMetres,
                        flight.siteId ? flight.site : std::string(), NAN, NAN, flight.glider});
    }
    body += SeasonTablesHtml(rows);
    return page("Season", body);
}

std::string FlightPage(const StoredFlight& flight, const std::vector<SiteSummary>& sites) {
    CLocaleScope cLocale;
    const FlightSummary& s = flight.summary;
    const std::string id = number(s.id);
    std::string body = "<article class=\"flight\"><header><h1>Flight " + id +
                       "</h1><span class=\"when\">" + whenText(ShownStart(s)) +
                       "</span><span class=\"logheader\">header <code>" + HtmlEscaped(s.header) +
                       "</code></span></header><div class=\"drawings\">" + figuresList(s) +
                       TrackDrawing(flight.log) + ProfileDrawing(flight.log) + "</div></article>";
    body += editForm(s, sites);
    body += exportLinks(s.id);
    body += "<p><a class=\"danger\" href=\"/flights/" + id + "/remove\">Remove flight " + id +
            "...</a></p>";
    return page("Flight " + id, body);
}

std::string SitesPage(const std::vector<SiteSummary>& sites,
                      const std::vector<GliderSummary>& gliders) {
    CLocaleScope cLocale;
    std::string body =
        "<h1>Sites and gliders</h1><section aria-labelledby=\"sites-title\"><h2 "
        "id=\"sites-title\">Launch sites</h2>";
    if (sites.empty()) body += "<p class=\"empty\">No sites yet.</p>";
    if (!sites.empty()) {
        body +=
            "<table class=\"flights sites\"><thead><tr><th scope=\"col\">Site</th><th "
            "scope=\"col\">Flights</th><th scope=\"col\">Position</th><th scope=\"col\">Rename"
            "</th></tr></thead><tbody>";
    }
    for (const SiteSummary& site : sites) {
        const std::string id = number(site.id);
        body += "<tr><td>" + HtmlEscaped(site.name) +
                "</td><td><a href=\"/?site=" + urlEncoded(site.name) + "\">" +
                number(site.flights) + "</a></td><td>" + Formatted("%.5f", site.latitude) + ", " +
                Formatted("%.5f", site.longitude) +
                "</td><td><form method=\"post\" action=\"/sites/" + id +
                "/rename\"><label for=\"name-" + id + "\">New name for site " + id +
                "</label> <input id=\"name-" + id +
                "\" name=\"name\" type=\"text\" required "
                "value=\"" +
                HtmlEscaped(site.name) +
                "\"> <button type=\"submit\">Rename</button>"
                "</form></td></tr>";
    }
    if (!sites.empty()) body += "</tbody></table>";
    body +=
        "</section><section aria-labelledby=\"gliders-title\"><h2 id=\"gliders-title\">"
        "Gliders</h2>";
    if (gliders.empty()) body += "<p class=\"empty\">No flights yet.</p>";
    if (!gliders.empty()) {
        body +=
            "<table class=\"flights gliders\"><thead><tr><th scope=\"col\">Glider</th><th "
            "scope=\"col\">Flights</th><th scope=\"col\">Track</th><th scope=\"col\">Airtime"
            "</th><th scope=\"col\">First</th><th scope=\"col\">Last</th></tr></thead><tbody>";
    }
    for (const GliderSummary& g : gliders) {
        body += "<tr><td>" + HtmlEscaped(g.name.value_or("(no glider)")) + "</td><td>" +
                number(g.flights) + "</td><td>" + kilometres(g.trackMetres) + "</td><td>" +
                AirtimeText(g.airtimeSeconds) +
                (g.withoutAirtime > 0 ? " (" + number(g.withoutAirtime) + " without)" : "") +
                "</td><td>" + HtmlEscaped(g.first) + "</td><td>" + HtmlEscaped(g.last) +
                "</td></tr>";
    }
    if (!gliders.empty()) body += "</tbody></table>";
    return page("Sites and gliders", body + "</section>");
}

std::string RemovePage(const FlightSummary& flight) {
    const std::string id = number(flight.id);
    const std::string body =
        "<h1>Remove flight " + id + "?</h1><p>Flight " + id + " of " +
        whenText(ShownStart(flight)) + ", header <code>" + HtmlEscaped(flight.header) +
        "</code>, leaves the book with its bytes. This cannot be undone.</p>"
        "<form method=\"post\" action=\"/flights/" +
        id +
        "/remove\"><button type=\"submit\" class=\"danger\" id=\"confirm-remove\">Remove flight " +
        id + "</button> <a href=\"" + flightLink(flight.id) + "\">Keep it</a></form>";
    return page("Remove flight " + id, body);
}

std::string AddPage() {
    return page("Add files",
                "<h1>Add files</h1><p>Raw captures (as <code>download --raw</code> saves "
                "them) and KML files that Ventrix wrote. Each file gets its line.</p>"
                "<form method=\"post\" action=\"/add\" enctype=\"multipart/form-data\">"
                "<label for=\"files\">Files to add</label> <input type=\"file\" id=\"files\" "
                "name=\"files\" multiple required> <button type=\"submit\">Add to the book</button>"
                "</form>");
}

std::string ResultPage(const std::string& title, const std::vector<ResultLine>& lines) {
    std::string body = "<h1>" + HtmlEscaped(title) + "</h1><ul class=\"lines\" role=\"status\">";
    for (const ResultLine& line : lines) {
        body += std::string("<li") + (line.failed ? " class=\"failed\"" : "") + ">" +
                HtmlEscaped(line.text);
        if (line.flight) {
            body += " <a href=\"" + flightLink(*line.flight) + "\">Flight " + number(*line.flight) +
                    "</a>";
        }
        body += "</li>";
    }
    return page(HtmlEscaped(title), body + "</ul><p><a href=\"/\">Back to the season</a></p>");
}

std::string DownloadPage(const std::vector<PortStatus>& ports, const std::string& folder) {
    std::string body =
        "<h1>Download from the logger</h1><form method=\"post\" action=\"/downloads\">"
        "<p><label for=\"port\">Port</label> <select id=\"port\" name=\"port\">";
    bool chosen = false;
    for (const PortStatus& port : ports) {
        const bool select = !chosen && port.opens;
        chosen = chosen || select;
        body += option(port.name, portLabel(port), select);
    }
    body +=
        "</select></p><p><label for=\"folder\">Folder for the KML file</label> <input "
        "id=\"folder\" name=\"folder\" type=\"text\" size=\"50\" value=\"" +
        HtmlEscaped(folder) +
        "\"></p><p><input id=\"until_end\" name=\"until_end\" type=\"checkbox\" value=\"1\" "
        "checked> <label for=\"until_end\">Stop at the log's end line (faster)</label></p>"
        "<p><button type=\"submit\" id=\"download\">Download</button></p></form>"
        "<h2>Ports</h2><pre class=\"ports\">";
    for (const std::string& line : FormatPortStatuses(ports)) body += HtmlEscaped(line) + "\n";
    return page("Download", body + "</pre>");
}

std::string DownloadJobPage(const DownloadState& s) {
    const std::string id = number(s.id);
    std::string body = "<h1>Download from " + HtmlEscaped(s.request.port) +
                       "</h1><div class=\"job\" id=\"job\" data-job=\"" + id +
                       "\"><label for=\"progress\">Download progress</label> <progress "
                       "id=\"progress\" max=\"100\" value=\"" +
                       number(s.progress) + "\">" + number(s.progress) +
                       " %</progress><p id=\"phase\">" + HtmlEscaped(s.phase) +
                       "</p><p id=\"line\" role=\"status\"" +
                       (s.done && !s.written ? " class=\"failed\"" : "") + ">" +
                       HtmlEscaped(s.line) + "</p><p id=\"book-line\">" + HtmlEscaped(s.bookLine);
    if (s.flight) {
        body += " <a href=\"" + flightLink(*s.flight) + "\">Flight " + number(*s.flight) + "</a>";
    }
    body += "</p></div>";
    if (!s.done) {
        body += "<p class=\"reload\"><a href=\"/downloads/" + id +
                "\">Reload</a> to see how far it is.</p>";
    }
    return page("Download", body);
}

std::string StoppedPage() {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Stopped - "
           "Flight book</title><link rel=\"stylesheet\" href=\"/static/book.css\"></head><body>"
           "<main><h1>The flight book's server has stopped</h1><p>Start it again "
#ifdef _WIN32
           "from the Start menu: <b>Ventrix Flight Book</b>.</p></main></body></html>\n";
#else
           "with <code>ventrix-cli book serve</code>.</p></main></body></html>\n";
#endif
}

std::string MessagePage(const std::string& title, const std::string& message) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>" +
           HtmlEscaped(title) + "</title></head><body><main><h1>" + HtmlEscaped(title) +
           "</h1><p>" + HtmlEscaped(message) + "</p></main></body></html>\n";
}

}  // namespace ventrix::serve
