// Reading back a KML document that Ventrix wrote: exactly the layout of
// FormatKmlTrack, nothing else. The document holds the points and the date
// and time (in the Launch description) but not the header text, which only
// named the file: the caller passes it, usually the file's name.
#pragma once

#include <optional>
#include <string_view>

#include "flightlog/FlightLog.h"

namespace ventrix {

// True when bytes start as an XML or KML document rather than a raw log.
bool LooksLikeKml(std::string_view bytes);

// The flight of a document FormatKmlTrack wrote, with header as its header
// text (cut to the field's 15 characters); nothing for any other document.
std::optional<FlightLog> ReadKmlTrack(std::string_view bytes, std::string_view header);

}  // namespace ventrix
