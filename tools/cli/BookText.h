// How the flight book's flights read on a terminal: the rows and totals of
// "book list", the page of "book show", the sites, gliders and statistics.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightbook/FlightBook.h"
#include "flightbook/SeasonTotals.h"

namespace ventrix {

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

// The sites as "book sites" lists them.
std::string SiteListText(const std::vector<SiteSummary>& sites);

// The gliders as "book gliders" lists them.
std::string GliderListText(const std::vector<GliderSummary>& gliders);

// The rows of "book stats" under a heading naming what they are by.
std::string StatsText(const std::vector<StatsRow>& rows, const std::string& by);

}  // namespace ventrix
