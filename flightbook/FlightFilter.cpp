#include "flightbook/FlightFilter.h"

#include "flightbook/Airtime.h"

namespace ventrix {

namespace {

// A year or a day, checked as the day it names (a year: its first day).
bool isDayText(const std::string& text, std::string_view form, const char* rest) {
    return text.size() == form.size() && IsStartText(text + rest + "T00:00Z");
}

}  // namespace

FlightFilterRead ReadFlightFilter(const FlightFilterTexts& texts, std::string_view fieldPrefix) {
    struct Field {
        const char* name;
        const std::optional<std::string>& value;
        std::string_view form;
        const char* rest;
    };
    const Field days[] = {{"year", texts.year, "YYYY", "-01-01"},
                          {"from", texts.from, "YYYY-MM-DD", ""},
                          {"to", texts.to, "YYYY-MM-DD", ""}};
    for (const Field& field : days) {
        if (!field.value || isDayText(*field.value, field.form, field.rest)) continue;
        return {std::nullopt, std::string(fieldPrefix) + field.name + " takes " +
                                  std::string(field.form) + ", not \"" + *field.value + "\""};
    }
    return {FlightFilter{texts.year, texts.from, texts.to, texts.site, texts.glider}, {}};
}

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
