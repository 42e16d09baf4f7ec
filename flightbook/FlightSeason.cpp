#include "flightbook/FlightSeason.h"

#include <cstdio>

#include "flightlog/CLocale.h"
#include "flightlog/NumberText.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

LogDateTime ShownStart(const std::optional<std::string>& correctedStart,
                       const LogDateTime& logged) {
    LogDateTime t = logged;
    if (!correctedStart) return t;
    LogDateTime read;
    if (std::sscanf(correctedStart->c_str(), "%d-%d-%dT%d:%d", &read.year, &read.month, &read.day,
                    &read.hour, &read.minute) == 5) {
        t = read;
    }
    return t;
}

LogDateTime ShownStart(const FlightSummary& flight) {
    return ShownStart(flight.correctedStart, flight.dateTime);
}

std::int32_t SeasonOf(const FlightSummary& flight) { return ShownStart(flight).year; }

std::optional<std::string> ShownStartText(const FlightSummary& flight) {
    return flight.correctedStart ? flight.correctedStart : LogStartText(flight.dateTime);
}

std::string DateTimeText(const LogDateTime& t) {
    CLocaleScope cLocale;
    return PrintedText("%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

}  // namespace ventrix
