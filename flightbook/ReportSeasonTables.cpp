#include "flightbook/ReportSeasonTables.h"

#include <cmath>
#include <map>

namespace ventrix {

namespace {

struct Tally {
    long long flights = 0;
    double metres = 0.0;

    void add(const SeasonRow& flight) {
        ++flights;
        // A track that could not be measured adds no distance, as in the totals.
        if (std::isfinite(flight.trackMetres)) metres += flight.trackMetres;
    }
};

Html cells(const Tally& tally) {
    if (tally.flights == 0) return Html("<td></td><td></td>");
    return "<td>" + Html::Number(tally.flights) + "</td><td>" +
           Html::Number("%.1f", tally.metres / 1000) + "</td>";
}

// Month by year: a row per month, flights and km for each year, oldest
// first, so each year stands beside the one before.
Html monthByYear(const std::vector<SeasonRow>& flights) {
    std::map<int, std::map<int, Tally>> byYear;  // year, month
    for (const SeasonRow& flight : flights)
        byYear[flight.start.year][flight.start.month].add(flight);
    Html html("<table class=\"months\"><thead><tr><th rowspan=\"2\">Month</th>");
    for (const auto& [year, months] : byYear) {
        html += "<th colspan=\"2\">" + Html::Number(year) + "</th>";
    }
    html += "</tr><tr>";
    for (std::size_t i = 0; i < byYear.size(); ++i) html += "<th>Flights</th><th>km</th>";
    html += "</tr></thead><tbody>";
    for (int month = 1; month <= 12; ++month) {
        html += "<tr><td>" + Html::Escape(MonthName(month)) + "</td>";
        for (const auto& [year, months] : byYear) {
            const auto found = months.find(month);
            html += cells(found == months.end() ? Tally{} : found->second);
        }
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

Html perName(HtmlLiteral heading, HtmlLiteral cssClass,
             const std::map<std::string, Tally>& tallies) {
    Html html = "<table class=\"" + Html(cssClass) + "\"><thead><tr><th>" + heading +
                "</th><th>Flights</th><th>km</th></tr></thead><tbody>";
    for (const auto& [name, tally] : tallies) {
        html += "<tr><td>" + Html::Escape(name) + "</td>" + cells(tally) + "</tr>";
    }
    return html + "</tbody></table>";
}

}  // namespace

Html SeasonTablesHtml(const std::vector<SeasonRow>& flights) {
    if (flights.empty()) return {};
    std::map<std::string, Tally> sites;
    std::map<std::string, Tally> gliders;
    for (const SeasonRow& flight : flights) {
        sites[flight.site.empty() ? "(no site)" : flight.site].add(flight);
        gliders[flight.glider ? *flight.glider : "(no glider)"].add(flight);
    }
    return "<section class=\"season-tables\"><h2>Month by year</h2>" + monthByYear(flights) +
           "<h2>Per site</h2>" + perName("Site", "sites", sites) + "<h2>Per glider</h2>" +
           perName("Glider", "gliders", gliders) + "</section>\n";
}

}  // namespace ventrix
