#include "flightlog/UtcTime.h"

#include <chrono>
#include <cstdio>

namespace ventrix {

UtcFields UtcFieldsOf(std::int64_t epochSeconds) {
    using namespace std::chrono;
    const sys_seconds at{seconds{epochSeconds}};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const std::int64_t rest = (at - day).count();
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60),
            static_cast<int>(rest % 60)};
}

std::string UtcTimeText(std::int64_t seconds) {
    const UtcFields t = UtcFieldsOf(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace ventrix
