// How many positions a log holds beyond the point table's 100: the decoder
// and the KML document keep the first 100, and the user is told of the rest.
#pragma once

#include <string>
#include <string_view>

namespace ventrix {

// The point lines of the decoded bytes (as DecodeFlightLog reads them: up to
// the end line, or to the last line feed of a log cut short) past the 100th.
int PositionsLeftOut(std::string_view bytes);

// The warning: "<what> holds N positions past the 100 of the point table;
// they are left out". what names the log ("the log", a file's name).
std::string PositionsLeftOutText(const std::string& what, int leftOut);

}  // namespace ventrix
