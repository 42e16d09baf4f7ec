// The names "book export" gives, and the header a KML file gives back when it
// enters the book. The document holds no header (only the file's name was
// made of it): a file named as "book export" names it,
// "YYYY-MM-DD_HHMM_<header>.kml" or "YYYY-MM-DD_HHMM_<header>_<id>.kml" with
// its flight's start ("undated_<header>.kml" where the header's fields are no
// date and time), gives back <header>; any other name gives its stem.
#pragma once

#include <string>

#include "flightlog/FlightLog.h"

namespace ventrix {

// "YYYY-MM-DD_HHMM_" of a flight's start, or "undated_" when its fields are
// no real date and time (a month 0): an export's name begins with it.
std::string ExportNamePrefix(const LogDateTime& start);

// fileName: the file's name, with or without its folder; start: the date and
// time the document's Launch description holds.
std::string HeaderOfKmlFile(const std::string& fileName, const LogDateTime& start);

}  // namespace ventrix
