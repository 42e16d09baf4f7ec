// A flight's positions as the book stores them, decoded once when the flight
// was added: per position the longitude and latitude as the 8 bytes of an
// IEEE double and the altitude as 4 bytes, each little-endian. Reading a
// flight back then needs neither the decoder nor the KML reader, so a later
// change to either cannot make a stored flight unreadable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flightlog/FlightLog.h"

namespace ventrix {

std::string EncodeTrack(const FlightLog& log);

// Sets log's points from blob; false when blob is no whole track of 1 to
// 100 positions.
bool DecodeTrack(std::string_view blob, FlightLog& log);

}  // namespace ventrix
