// How the flight book's flights read on a terminal and as JSON: the rows and
// totals of "book list", the page of "book show", one JSON object per flight.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "flightbook/SeasonTotals.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

// The flight's fields as JSON members, numbers as JSON numbers: the object
// of --json, and the properties of a GeoJSON export.
std::vector<JsonMember> FlightJsonMembers(const FlightSummary& flight);
std::string FlightJson(const FlightSummary& flight);

// The rows, a total line after each year's rows, and one for the book.
std::string FlightListText(const std::vector<FlightSummary>& flights);

// The same text a flight at a time, oldest first, for a list of any size.
class FlightListWriter {
  public:
    static std::string Heading();
    // The flight's row, after the total line of the year before where one ended.
    std::string Row(const FlightSummary& flight);
    // The last year's total line and the book's.
    std::string End() const;

  private:
    SeasonTotal book_;
    SeasonTotal year_;
    std::optional<std::int32_t> shownYear_;
};

// The figures, Launch, Land and High-point, and the altitude profile.
std::string FlightShowText(const StoredFlight& flight);

// The altitudes of log as one line of block characters, at most width wide:
// each character the highest altitude of its share of the points.
std::string AltitudeSparkline(const FlightLog& log, int width);

// The sites as "book sites" lists them, and one as a JSON object.
std::string SiteListText(const std::vector<SiteSummary>& sites);
std::string SiteJson(const SiteSummary& site);

// The gliders as "book gliders" lists them, and one as a JSON object.
std::string GliderListText(const std::vector<GliderSummary>& gliders);
std::string GliderJson(const GliderSummary& glider);

// The rows of "book stats" under a heading naming what they are by, and one
// as a JSON object (a year's key as a number).
std::string StatsText(const std::vector<StatsRow>& rows, const std::string& by);
std::string StatsJson(const StatsRow& row, bool keyIsYear);

// The objects as a JSON array, one a line: what --json prints of a list.
std::string JsonArrayText(const std::vector<std::string>& objects);

// The arrays of "book sites --json", "book gliders --json" and "book stats --json".
std::string SitesJson(const std::vector<SiteSummary>& sites);
std::string GlidersJson(const std::vector<GliderSummary>& gliders);
std::string StatsArrayJson(const std::vector<StatsRow>& rows, StatsBy by);

// What "year", "month", "site" or "glider" counts by; nothing for another word.
std::optional<StatsBy> StatsByOf(const std::string& name);

// The start as the book lists it: the corrected one where the pilot gave
// one, else the logger's.
LogDateTime ShownStart(const FlightSummary& flight);

// "2008-06-15 14:35": the header's fields as numbers, whatever they hold.
std::string DateTimeText(const LogDateTime& t);

}  // namespace ventrix
