#include "flightbook/BookPieces.h"

#include <cmath>
#include <cstdio>

#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

Html totalRow(const Html& season, const SeasonTotal& total) {
    return "<tr><td>" + season + "</td><td>" + Html::Number(total.flights) + "</td><td>" +
           KilometresHtml(total.trackMetres) + "</td><td>" + MetresHtml(total.highestAltitude) +
           "</td></tr>";
}

Html figureLine(HtmlLiteral name, const Html& value) {
    return "<dt>" + Html(name) + "</dt><dd>" + value + "</dd>";
}

}  // namespace

Html KilometresHtml(double metres) {
    return std::isfinite(metres) ? Html::Number("%.1f km", metres / 1000) : Html("unknown");
}

Html MetresHtml(long long metres) { return Html::Number(metres) + " m"; }

std::string WhenText(const LogDateTime& t) {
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

Html WhenHtml(const LogDateTime& start) {
    const Html cssClass = LogStartText(start) ? Html("when") : Html("when unreal");
    return "<span class=\"" + cssClass + "\">" + Html::Escape(WhenText(start)) + "</span>";
}

Html SeasonTotalsHtml(const BookTotals& totals) {
    Html html(
        "<section class=\"seasons\" aria-labelledby=\"totals-title\"><h2 id=\"totals-title\">"
        "Season totals</h2>");
    if (totals.book.flights == 0) {
        return html + "<p class=\"empty\">No flights in the book yet.</p></section>";
    }
    html +=
        "<table class=\"totals\"><thead><tr><th scope=\"col\">Season</th><th scope=\"col\">"
        "Flights</th><th scope=\"col\">Distance</th><th scope=\"col\">Highest</th></tr></thead>"
        "<tbody>";
    for (const SeasonTotal& season : totals.seasons) {
        html += totalRow(Html::Number(season.year), season);
    }
    return html + "</tbody><tfoot>" + totalRow(Html("All seasons"), totals.book) +
           "</tfoot></table></section>";
}

Html FiguresHtml(const FlightFigures& f, std::initializer_list<FigureLine> more) {
    Html html("<dl class=\"figures\">");
    html += figureLine("Positions", Html::Number(f.points));
    html += figureLine("Track", KilometresHtml(f.trackMetres));
    html += figureLine("Launch to Land", KilometresHtml(f.straightMetres));
    html += figureLine("Highest", MetresHtml(f.maxAltitude));
    html += figureLine("Lowest", MetresHtml(f.minAltitude));
    html += figureLine("Height gained", MetresHtml(f.gainMetres));
    html += figureLine("High-point", MetresHtml(f.high.altitude));
    for (const FigureLine& line : more) html += figureLine(line.name, line.value);
    return html + "</dl>";
}

}  // namespace ventrix
