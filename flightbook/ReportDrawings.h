// The two drawings of a flight on the flight book's page, as inline SVG: the
// track seen from above and the altitude profile. Each is one <svg> element
// with a fixed viewBox, whose class ("track", "profile") the page's style and
// its tests find it by. Both draw the positions (IsPosition) alone: a log of
// none gives an empty frame.
#pragma once

#include <string>

#include "flightlog/FlightLog.h"

namespace ventrix {

// The track in an equirectangular projection centred on its box (x scaled by
// the cosine of the mean latitude, so that the shape is true near the track),
// fitted with a margin into the viewBox with its aspect kept; Launch, Land and
// High-point marked and labelled, and a scale bar. A track across the
// antimeridian is drawn whole, as one piece.
std::string TrackDrawing(const FlightLog& log);

// Altitude over the distance flown along the track, with labelled axes.
std::string ProfileDrawing(const FlightLog& log);

}  // namespace ventrix
