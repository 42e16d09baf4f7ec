// The header a KML file gives back when it enters the book. The document
// holds no header (only the file's name was made of it): a file named as
// "book export" names it, "YYYY-MM-DD_HHMM_<header>.kml" or
// "YYYY-MM-DD_HHMM_<header>_<id>.kml" with its flight's start, gives back
// <header>; any other name gives its stem.
#pragma once

#include <string>

#include "flightlog/FlightLog.h"

namespace ventrix {

// fileName: the file's name, with or without its folder; start: the date and
// time the document's Launch description holds.
std::string HeaderOfKmlFile(const std::string& fileName, const LogDateTime& start);

}  // namespace ventrix
