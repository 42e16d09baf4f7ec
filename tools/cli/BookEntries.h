// What the book's commands and its server share about one flight: how a
// file's bytes become a flight for the book, the line an add prints, and the
// document and file name an export writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "flightbook/FlightBook.h"

namespace ventrix {

// Larger than any KML document Ventrix writes (100 points of the longest
// numbers), so that a larger file is refused without being read whole.
inline constexpr std::size_t kLargestKmlFile = 1 << 20;

// The entry for a file's bytes, named name (a KML file takes its header from
// it); else nothing, with the reason in why. warning is set when the bytes
// hold more than a download stores and only their start is used.
std::optional<ventrix::FlightEntry> EntryOfBytes(std::string bytes, const std::string& name,
                                                 std::string& why, std::string& warning);

// "added as 3", "updated 3 (...)", "already in the book as 3 (...)".
std::string AddedLine(const ventrix::AddResult& result, ventrix::FlightSource source);

// The bytes book export writes for flight in format (kml, gpx, geojson, csv).
std::string ExportDocument(const ventrix::StoredFlight& flight, const std::string& format);

// "YYYY-MM-DD_HHMM_<header>.<format>": the header's characters that may stand
// in a file name on every system, each other character or byte that is not
// UTF-8 made "_".
std::string ExportName(const ventrix::FlightSummary& flight, const std::string& format);

}  // namespace ventrix
