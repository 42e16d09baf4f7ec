// Times of fixes as text: seconds since the Unix epoch in UTC, written as
// every timed document writes them.
#pragma once

#include <cstdint>
#include <string>

namespace ventrix {

struct UtcFields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The civil date and time of seconds (since 1970, UTC), without the limits
// of a 32-bit time_t.
UtcFields UtcFieldsOf(std::int64_t seconds);

// "YYYY-MM-DDTHH:MM:SSZ", as xsd:dateTime and ISO 8601 write it.
std::string UtcTimeText(std::int64_t seconds);

}  // namespace ventrix
