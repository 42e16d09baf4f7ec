// Which flights a command looks at: a season, a span of days, a site, a
// glider. The filter becomes an SQL condition whose every value is a bound
// parameter, made by a pure function.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ventrix {

struct FlightFilter {
    std::optional<std::string> year;  // "YYYY"
    std::optional<std::string> from;  // "YYYY-MM-DD", that day included
    std::optional<std::string> to;    // "YYYY-MM-DD", that day included
    std::optional<std::string> site;  // a site's name
    std::optional<std::string> glider;
};

// A filter as a face reads it: each value given, as typed.
struct FlightFilterTexts {
    std::optional<std::string> year, from, to, site, glider;
};

struct FlightFilterRead {
    std::optional<FlightFilter> filter;
    std::string error;  // why not, naming the field as the face names it
};

// The one reading of a filter for every face: a year "YYYY" and days
// "YYYY-MM-DD" that are real dates. fieldPrefix is put before each field's
// name in the error: "--" on the command line ("--year takes YYYY, not
// \"20245\""), nothing on the page and in the API.
FlightFilterRead ReadFlightFilter(const FlightFilterTexts& texts, std::string_view fieldPrefix);

struct FilterSql {
    std::string where;                // "WHERE ... " or empty
    std::vector<std::string> values;  // bound as text to ?1, ?2, ... in order
};

// startSql: the SQL of a flight's start as "YYYY-MM-DDTHH:MMZ".
FilterSql FilterClause(const FlightFilter& filter, const std::string& startSql);

}  // namespace ventrix
