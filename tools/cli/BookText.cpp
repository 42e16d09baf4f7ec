#include "tools/cli/BookText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "flightbook/Airtime.h"
#include "flightbook/FlightSeason.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/TrackFormats.h"
#include "flightlog/UtcTime.h"
#include "flightlog/Utf8.h"

namespace ventrix {

namespace {

constexpr const char* kBars[] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█"};
constexpr int kBarLevels = static_cast<int>(std::size(kBars));
constexpr int kProfileWidth = 60;

// The terminal's rows in the "C" locale, whatever locale the process runs in.
template <typename... Args>
std::string formatted(const char* format, Args... args) {
    CLocaleScope cLocale;
    return PrintedText(format, args...);
}

std::string kilometres(double metres) {
    return std::isfinite(metres) ? formatted("%.1f", metres / 1000.0) : "?";
}

std::string completeText(const std::optional<bool>& complete) {
    if (!complete) return "unknown";
    return *complete ? "yes" : "no";
}

// In the list's last column, beside complete.
std::string leftOutWord(int leftOut) { return leftOut > 0 ? ", cut" : ""; }

// After the positions kept: those of the log the point table had no room for.
std::string leftOutText(int leftOut) {
    if (leftOut == 0) return {};
    return " (" + std::to_string(leftOut) + " more left out)";
}

std::string pointText(const TrackPoint& p) {
    return formatted("%.6f, %.6f, %d m", p.longitude, p.latitude, p.altitude);
}

struct Totals {
    ventrix::SeasonTotal total;

    void add(const FlightFigures& f) { ventrix::AddToTotal(total, f); }

    std::string line(const std::string& what) const {
        return what + ": " + std::to_string(total.flights) +
               (total.flights == 1 ? " flight, " : " flights, ") + kilometres(total.trackMetres) +
               " km, highest " + std::to_string(total.highestAltitude) + " m\n";
    }
};

std::string airtimeText(const FlightSummary& s) {
    const std::optional<std::int64_t> airtime = CountedAirtime(s.airtimeSeconds, s.timed);
    if (!airtime) return "unknown";
    if (!s.timed) return AirtimeText(*airtime);
    return AirtimeText(*airtime) + (s.airtimeSeconds ? " (entered)" : " (measured)");
}

// "12:04:31": the time of day of a takeoff or landing, UTC.
std::string clockText(std::int64_t time) { return UtcTimeText(time).substr(11, 8); }

std::string timedText(const TimedSummary& t) {
    std::string text;
    if (t.flew) {
        text += "takeoff:       " + clockText(t.takeoffTime) + " UTC\n";
        text += "landing:       " + clockText(t.landingTime) + " UTC\n";
    } else {
        text += "takeoff:       none found (no sustained movement)\n";
    }
    text += "fixes:         " + std::to_string(t.fixCount) + " over " + AirtimeText(t.fileSeconds) +
            ", altitudes " + AltitudeSourceName(t.altitude) + "\n";
    const std::string window = " over " + std::to_string(kFigureWindowSeconds) + " s\n";
    text += formatted("climb:         %.1f m/s best, %.1f m/s worst sink", t.greatestClimb,
                      t.greatestSink) +
            window;
    text += formatted("speed:         %.1f km/h greatest", t.greatestGroundSpeed * 3.6) + window;
    return text;
}

}  // namespace

std::string FlightListWriter::Heading() {
    return formatted("%5s  %-16s  %6s  %9s  %11s  %7s  %7s  %7s  %s\n", "ID", "UTC", "POINTS",
                     "TRACK KM", "STRAIGHT KM", "HIGH M", "LOW M", "GAIN M", "COMPLETE");
}

std::string FlightListWriter::Row(const FlightSummary& flight) {
    std::string text;
    const std::int32_t thisYear = ShownStart(flight).year;
    if (shownYear_ && *shownYear_ != thisYear) {
        text += Totals{year_}.line(std::to_string(*shownYear_));
        year_ = {};
    }
    shownYear_ = thisYear;
    const FlightFigures& f = flight.figures;
    text +=
        formatted("%5lld  %-16s  %6d  %9s  %11s  %7d  %7d  %7lld  %s\n",
                  static_cast<long long>(flight.id), DateTimeText(ShownStart(flight)).c_str(),
                  f.points, kilometres(f.trackMetres).c_str(), kilometres(f.straightMetres).c_str(),
                  f.maxAltitude, f.minAltitude, static_cast<long long>(f.gainMetres),
                  (completeText(flight.complete) + leftOutWord(flight.positionsLeftOut)).c_str());
    ventrix::AddToTotal(year_, f);
    ventrix::AddToTotal(book_, f);
    return text;
}

std::string FlightListWriter::End() const {
    std::string text;
    if (shownYear_) text += Totals{year_}.line(std::to_string(*shownYear_));
    return text + Totals{book_}.line("book");
}

std::string FlightListText(const std::vector<FlightSummary>& flights) {
    FlightListWriter writer;
    std::string text = FlightListWriter::Heading();
    for (const FlightSummary& flight : flights) text += writer.Row(flight);
    return text + writer.End();
}

std::string AltitudeSparkline(const FlightLog& log, int width) {
    const int count = log.pointCount;
    const int columns = std::min(count, width);
    std::int32_t low = log.points[0].altitude;
    std::int32_t high = low;
    for (int i = 0; i < count; ++i) {
        low = std::min(low, log.points[i].altitude);
        high = std::max(high, log.points[i].altitude);
    }
    std::string line;
    for (int column = 0; column < columns; ++column) {
        std::int32_t top = INT32_MIN;
        for (int i = column * count / columns; i < (column + 1) * count / columns; ++i) {
            top = std::max(top, log.points[i].altitude);
        }
        const double share = high == low ? 0.0 : (double(top) - low) / (double(high) - low);
        line += kBars[std::min(kBarLevels - 1, static_cast<int>(share * kBarLevels))];
    }
    return line;
}

std::string FlightShowText(const StoredFlight& flight) {
    const FlightSummary& s = flight.summary;
    const FlightFigures& f = s.figures;
    std::string text = "flight " + std::to_string(s.id) + ": " + EscapedText(s.header) + "\n";
    text += "date and time: " + DateTimeText(ShownStart(s)) + " UTC\n";
    text += "source:        " + std::string(FlightSourceName(s.source)) + "\n";
    text += "complete:      " + completeText(s.complete) + "\n";
    text += "positions:     " + std::to_string(f.points) + leftOutText(s.positionsLeftOut) + "\n";
    text += "track:         " + kilometres(f.trackMetres) + " km\n";
    text += "straight:      " + kilometres(f.straightMetres) + " km from Launch to Land\n";
    text += "altitude:      " + std::to_string(f.minAltitude) + " to " +
            std::to_string(f.maxAltitude) + " m, " + std::to_string(f.gainMetres) + " m gained\n";
    text += "Launch:        " + pointText(f.launch) + "\n";
    text += "Land:          " + pointText(f.land) + "\n";
    text += "High-point:    " + pointText(f.high) + "\n";
    if (s.siteId) text += "site:          " + NameText(s.site) + "\n";
    if (s.glider) text += "glider:        " + NameText(*s.glider) + "\n";
    text += "airtime:       " + airtimeText(s) + "\n";
    if (s.timed) text += timedText(*s.timed);
    if (s.correctedStart) text += "start:         " + *s.correctedStart + " (corrected)\n";
    if (s.notes) text += "notes:         " + NameText(*s.notes) + "\n";
    text += "profile:       " + AltitudeSparkline(flight.log, kProfileWidth) + "\n";
    return text;
}

std::string SiteListText(const std::vector<SiteSummary>& sites) {
    std::string text =
        formatted("%5s  %11s  %10s  %7s  %s\n", "ID", "LON", "LAT", "FLIGHTS", "NAME");
    for (const SiteSummary& site : sites) {
        text += formatted("%5lld  %11.6f  %10.6f  %7d  ", static_cast<long long>(site.id),
                          site.longitude, site.latitude, site.flights) +
                NameText(site.name) + "\n";
    }
    return text;
}

std::string GliderListText(const std::vector<GliderSummary>& gliders) {
    // The airtime as wide as in the statistics: "3h10 (2 without)" keeps the columns after it.
    std::string text = formatted("%7s  %9s  %-20s  %-17s  %-17s  %s\n", "FLIGHTS", "TRACK KM",
                                 "AIRTIME", "FIRST", "LAST", "GLIDER");
    for (const GliderSummary& g : gliders) {
        std::string airtime = AirtimeText(g.airtimeSeconds);
        if (g.withoutAirtime > 0) airtime += " (" + std::to_string(g.withoutAirtime) + " without)";
        text += formatted("%7d  %9s  %-20s  %-17s  %-17s  ", g.flights,
                          kilometres(g.trackMetres).c_str(), airtime.c_str(), g.first.c_str(),
                          g.last.c_str()) +
                (g.name ? NameText(*g.name) : "(no glider)") + "\n";
    }
    return text;
}

std::string StatsText(const std::vector<StatsRow>& rows, const std::string& by) {
    std::string heading = by;
    for (char& c : heading) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string text = formatted("%7s  %9s  %-20s  %7s  %s\n", "FLIGHTS", "TRACK KM", "AIRTIME",
                                 "HIGH M", heading.c_str());
    for (const StatsRow& row : rows) {
        std::string airtime = AirtimeText(row.airtimeSeconds);
        if (row.withoutAirtime > 0)
            airtime += " (" + std::to_string(row.withoutAirtime) + " without)";
        text += formatted("%7d  %9s  %-20s  %7d  ", row.flights,
                          kilometres(row.trackMetres).c_str(), airtime.c_str(), row.maxAltitude) +
                (row.key ? NameText(*row.key) : "(none)") + "\n";
    }
    return text;
}

}  // namespace ventrix
