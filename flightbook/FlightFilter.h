// Which flights a command looks at: a season, a span of days, a site, a
// glider. The filter becomes an SQL condition whose every value is a bound
// parameter, made by a pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ventrix {

struct FlightFilter {
    std::optional<std::string> year;  // "YYYY"
    std::optional<std::string> from;  // "YYYY-MM-DD", that day included
    std::optional<std::string> to;    // "YYYY-MM-DD", that day included
    std::optional<std::string> site;  // a site's name
    std::optional<std::string> glider;
};

struct FilterSql {
    std::string where;                // "WHERE ... " or empty
    std::vector<std::string> values;  // bound as text to ?1, ?2, ... in order
};

// startSql: the SQL of a flight's start as "YYYY-MM-DDTHH:MMZ".
FilterSql FilterClause(const FlightFilter& filter, const std::string& startSql);

}  // namespace ventrix
