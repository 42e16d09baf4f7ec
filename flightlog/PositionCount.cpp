#include "flightlog/PositionCount.h"

#include "flightlog/FlightLog.h"

namespace ventrix {

int PositionsLeftOut(std::string_view bytes) {
    if (!HoldsEndLine(bytes.data(), bytes.size())) {
        const std::size_t lastLineFeed = bytes.rfind('\n');
        bytes = bytes.substr(0, lastLineFeed == std::string_view::npos ? 0 : lastLineFeed + 1);
    }
    const std::size_t mark = bytes.find('<');
    if (mark == std::string_view::npos || bytes.size() - mark < 2) return 0;
    std::size_t line = bytes.find('\n', mark + 2);  // the header line's end
    int lines = 0;
    while (line != std::string_view::npos && line + 1 < bytes.size() && bytes[line + 1] != '>') {
        ++lines;
        line = bytes.find('\n', line + 1);
    }
    return lines > kMaxTrackPoints ? lines - kMaxTrackPoints : 0;
}

std::string PositionsLeftOutText(const std::string& what, int leftOut) {
    return what + " holds " + std::to_string(leftOut) +
           (leftOut == 1 ? " position" : " positions") + " past the " +
           std::to_string(kMaxTrackPoints) + " of the point table; " +
           (leftOut == 1 ? "it is" : "they are") + " left out";
}

}  // namespace ventrix
