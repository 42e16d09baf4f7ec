#include "flightbook/TrackFileKind.h"

namespace ventrix {

namespace {

// How far into a file its kind shows: past an XML declaration and comments.
constexpr std::size_t kHeadBytes = 1024;

bool holdsLineStarting(std::string_view bytes, std::string_view start) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (bytes.substr(at).starts_with(start)) return true;
        at = bytes.find('\n', at);
        if (at == std::string_view::npos) break;
        ++at;
    }
    return false;
}

}  // namespace

std::optional<std::string> OtherTrackFormat(std::string_view bytes) {
    if (bytes.substr(0, kHeadBytes).find("<gpx") != std::string_view::npos) return "a GPX file";
    // An IGC file: the logger's A record first, then H records of its
    // headers and B records of its fixes.
    if (bytes.starts_with("A") && holdsLineStarting(bytes, "H") && holdsLineStarting(bytes, "B")) {
        return "an IGC file";
    }
    return std::nullopt;
}

}  // namespace ventrix
