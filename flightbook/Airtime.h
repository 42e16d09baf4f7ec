// The airtime a pilot enters, and the start a pilot corrects: the logger records no time per
// position, so a flight's airtime is known only when the pilot gives it, never computed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventrix {

// Seconds of "1h35", "1h", "95m" or "1:35" (minutes 0 to 59 after hours);
// nothing for any other text.
std::optional<std::int64_t> ParseAirtime(std::string_view text);

// "1h35" (hours and two-digit minutes), "0h05" under an hour.
std::string AirtimeText(std::int64_t seconds);

// True for a start a pilot corrects a logger's clock to: "YYYY-MM-DDTHH:MMZ",
// a real date and time in UTC.
bool IsStartText(std::string_view text);

}  // namespace ventrix
