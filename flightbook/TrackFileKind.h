// What a file that is no flight of the book's is, where it says so itself:
// the book takes raw captures and the KML files Ventrix writes, and names the
// track formats of other programs that pilots will try.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventrix {

// "a GPX file" or "an IGC file"; nothing for anything else.
std::optional<std::string> OtherTrackFormat(std::string_view bytes);

}  // namespace ventrix
