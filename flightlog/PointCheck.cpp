// Walks the point lines as DecodeFlightLog does (from the line after the
// header to a line that begins with ">", at most kMaxTrackPoints of them,
// within the stored bytes) and reads each strictly.
#include "flightlog/PointCheck.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "flightlog/FlightLog.h"
#include "flightlog/Positions.h"

namespace ventrix {

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// An optional sign, digits, and an optional fraction: no exponent, no "nan".
bool isPlainDecimal(std::string_view text, bool fractionAllowed) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    std::size_t digits = 0;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && fractionAllowed && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

bool inRange(std::string_view text, double limit) {
    if (!isPlainDecimal(text, true)) return false;
    if (text[0] == '+') text.remove_prefix(1);
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= -limit &&
           value <= limit;
}

bool isAltitude(std::string_view text) {
    if (!isPlainDecimal(text, false)) return false;
    if (text[0] == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool readsAsPosition(std::string_view line) {
    std::size_t first = line.find(',');
    std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos || line.find(',', second + 1) != std::string_view::npos) {
        return false;
    }
    return inRange(trimmed(line.substr(0, first)), ventrix::kLongitudeLimit) &&
           inRange(trimmed(line.substr(first + 1, second - first - 1)), ventrix::kLatitudeLimit) &&
           isAltitude(trimmed(line.substr(second + 1)));
}

}  // namespace

std::vector<std::size_t> UnreadablePointLines(const char* buffer, std::size_t storedCount) {
    std::vector<std::size_t> unreadable;
    const std::string_view bytes(buffer, storedCount);
    std::size_t mark = bytes.find('<');
    if (mark == std::string_view::npos || storedCount - mark < 2) return unreadable;
    std::size_t headerEnd = bytes.find('\n', mark + 2);
    if (headerEnd == std::string_view::npos) return unreadable;

    std::size_t lineNumber =
        1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + headerEnd, '\n'));
    std::size_t line = headerEnd + 1;
    for (int points = 0; line < storedCount && bytes[line] != '>' && points < kMaxTrackPoints;
         ++points) {
        ++lineNumber;
        std::size_t lineEnd = bytes.find('\n', line);
        std::string_view text = bytes.substr(
            line, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - line);
        if (!readsAsPosition(text)) unreadable.push_back(lineNumber);
        if (lineEnd == std::string_view::npos) break;
        line = lineEnd + 1;
    }
    return unreadable;
}

}  // namespace ventrix
