#include "flightbook/FlightIds.h"

#include <charconv>

namespace ventrix {

std::optional<std::int64_t> ReadFlightId(std::string_view text) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
    return id;
}

std::string NoFlightText(std::string_view idText) {
    return "there is no flight " + std::string(idText) + " in the book";
}

std::optional<StoredFlight> FindFlight(FlightBook& book, std::string_view idText) {
    const std::optional<std::int64_t> id = ReadFlightId(idText);
    return id ? book.Find(*id) : std::nullopt;
}

}  // namespace ventrix
