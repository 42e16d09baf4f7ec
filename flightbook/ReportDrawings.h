// The drawings on the flight book's page, as inline SVG: per flight the
// track seen from above and the altitude profile, and the map of the sites.
// Each is one <svg> element with a fixed viewBox, whose class ("track",
// "profile", "sitemap") the page's style and its tests find it by. The
// flight's two draw the positions (IsPosition) alone: a log of none gives an
// empty frame.
#pragma once

#include <vector>

#include "flightbook/Html.h"
#include "flightbook/ReportSeasonTables.h"
#include "flightlog/FlightLog.h"

namespace ventrix {

// The track in an equirectangular projection centred on its box (x scaled by
// the cosine of the mean latitude, so that the shape is true near the track),
// fitted with a margin into the viewBox with its aspect kept; Launch, Land and
// High-point marked and labelled, and a scale bar. A track across the
// antimeridian is drawn whole, as one piece.
Html TrackDrawing(const FlightLog& log);

// Altitude over the distance flown along the track, with labelled axes.
Html ProfileDrawing(const FlightLog& log);

// The launch sites of the flights as one drawing ("sitemap") of the region
// they cover, projected as the track is: each site a mark labelled with its
// name and its number of flights, the busiest labelled first. A region across
// the antimeridian is drawn whole; one site stands in the middle. Empty
// when no flight has a site with a position.
Html SiteMapDrawing(const std::vector<SeasonRow>& flights);

}  // namespace ventrix
