// The start of a flight as an ISO 8601 time, only where the header's packed
// number gave a real date and time: a logger that was never set stores
// anything there.

#include <cstdio>

#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

bool isLeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int32_t daysInMonth(std::int32_t year, std::int32_t month) {
    constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The decoder gives years 2000 to 2099 (two digits after 2000).
bool isRealDateTime(const LogDateTime& t) {
    if (t.year < 2000 || t.year > 2099 || t.month < 1 || t.month > 12) return false;
    if (t.day < 1 || t.day > daysInMonth(t.year, t.month)) return false;
    return t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59;
}

}  // namespace

std::optional<std::string> LogStartText(const LogDateTime& dateTime) {
    if (!isRealDateTime(dateTime)) return std::nullopt;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02dZ", dateTime.year, dateTime.month,
                  dateTime.day, dateTime.hour, dateTime.minute);
    return std::string(text);
}

}  // namespace ventrix
