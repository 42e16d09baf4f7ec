// Point lines that do not read as positions. The decoder takes whatever sscanf
// makes of a line (an empty one is a point at 0,0,0; "nan" is a number); this
// check, beside it, finds such lines so that a user can be told.
#pragma once

#include <cstddef>
#include <vector>

namespace ventrix {

// The numbers (from 1, counted over the stored bytes) of the point lines the
// decoder reads that are not "longitude,latitude,altitude" as three plain
// decimal numbers: longitude -180 to 180, latitude -90 to 90, the altitude an
// integer of 32 bits. Blanks around a number and a carriage return at the end
// are allowed. Empty when the log has no header line or every line reads well.
std::vector<std::size_t> UnreadablePointLines(const char* buffer, std::size_t storedCount);

}  // namespace ventrix
