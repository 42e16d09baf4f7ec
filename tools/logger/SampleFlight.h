// The built-in sample flight: sample-flight.log beside this file, embedded by
// the build. A paraglider flight of 100 positions at 14:35 on 15 June 2008
// (header 1435150608): launch on a ridge at 1652 m, two thermals up to about
// 2000 m, glides and a landing in the valley at 402 m. Laid out as the logger
// sends it: "<", a line feed (the byte the decoder skips), the header line,
// the point lines "lon,lat,alt" and the end line ">".
#pragma once

#include <string_view>

namespace ventrix::logger {

std::string_view SampleFlightLog();

}  // namespace ventrix::logger
