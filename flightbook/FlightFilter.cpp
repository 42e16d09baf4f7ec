#include "flightbook/FlightFilter.h"

namespace ventrix {

FilterSql FilterClause(const FlightFilter& filter, const std::string& startSql) {
    FilterSql sql;
    // before + "?N" + after, with value bound to ?N.
    auto condition = [&sql](const std::string& before, const std::string& value,
                            const char* after = "") {
        sql.values.push_back(value);
        sql.where += (sql.where.empty() ? "WHERE " : " AND ") + before + "?" +
                     std::to_string(sql.values.size()) + after;
    };
    if (filter.year) condition("substr(" + startSql + ", 1, 4) = ", *filter.year);
    if (filter.from) condition("substr(" + startSql + ", 1, 10) >= ", *filter.from);
    if (filter.to) condition("substr(" + startSql + ", 1, 10) <= ", *filter.to);
    if (filter.site) condition("site_id IN (SELECT id FROM site WHERE name = ", *filter.site, ")");
    if (filter.glider) condition("glider = ", *filter.glider);
    if (!sql.where.empty()) sql.where += " ";
    return sql;
}

}  // namespace ventrix
