// Whether a log's header can be its KML file's name, and if not, why, in the
// words both of a download's lines give: the file's ("cannot be used as a
// file name: it holds ':'") and the book's ("no KML file: the header holds
// ':'"). The rule is Windows' on every system, so that a file of one system
// keeps its name on the other.
#pragma once

#include <string>
#include <string_view>

namespace ventrix {

// Empty when stem + ".kml" is a plain file name in a folder; otherwise what
// is wrong with stem, to follow "it" or "the header": "holds ':'", "holds the
// control character \x09", "is \"..\"", "is a name Windows keeps for a
// device". deviceName: the name is one of Windows' devices (DeviceNames.h).
std::string HeaderNameProblem(std::string_view stem, bool deviceName);

}  // namespace ventrix
