#include "flightbook/Airtime.h"

#include <charconv>
#include <cstdio>

#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

// The longest airtime taken: more than any glider flies in one go.
constexpr std::int64_t kLongestMinutes = 100 * 60;

std::optional<std::int64_t> number(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> seconds(std::optional<std::int64_t> hours,
                                    std::optional<std::int64_t> minutes) {
    if (!hours || !minutes || *minutes > 59) return std::nullopt;
    const std::int64_t total = *hours * 60 + *minutes;
    if (total > kLongestMinutes) return std::nullopt;
    return total * 60;
}

}  // namespace

std::optional<std::int64_t> ParseAirtime(std::string_view text) {
    if (const std::size_t colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view minutes = text.substr(colon + 1);
        if (minutes.size() != 2) return std::nullopt;
        return seconds(number(text.substr(0, colon)), number(minutes));
    }
    if (const std::size_t h = text.find('h'); h != std::string_view::npos) {
        std::string_view minutes = text.substr(h + 1);
        if (minutes.ends_with('m')) minutes.remove_suffix(1);
        return seconds(number(text.substr(0, h)), minutes.empty() ? 0 : number(minutes));
    }
    if (text.ends_with('m')) {
        const std::optional<std::int64_t> minutes = number(text.substr(0, text.size() - 1));
        if (!minutes || *minutes > kLongestMinutes) return std::nullopt;
        return *minutes * 60;
    }
    return std::nullopt;
}

std::string AirtimeText(std::int64_t seconds) {
    const std::int64_t minutes = seconds / 60;
    const std::int64_t rest = minutes % 60;
    return std::to_string(minutes / 60) + "h" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

bool IsStartText(std::string_view text) {
    if (text.size() != 17) return false;
    LogDateTime t;
    const std::string copy(text);
    char zone = 0;
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &t.year, &t.month, &t.day, &t.hour,
                    &t.minute, &zone) != 6 ||
        zone != 'Z') {
        return false;
    }
    // Read back as the book writes a start: only a real date and time come out the same.
    const std::optional<std::string> written = LogStartText(t);
    return written && *written == text;
}

}  // namespace ventrix
