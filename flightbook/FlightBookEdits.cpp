// What the pilot writes down about flights: sites, gliders, notes, airtime and
// a corrected start; each call one transaction.

#include <charconv>

#include "flightbook/BookColumns.h"
#include "flightbook/FlightBook.h"
#include "flightbook/FlightIds.h"
#include "flightbook/SiteRows.h"

namespace ventrix {

namespace {

void setText(SqliteDatabase& db, const char* sql, const std::optional<std::string>& value,
             std::int64_t id) {
    SqliteStatement update(db, sql);
    if (value) {
        update.Bind(1, std::string_view(*value));
    } else {
        update.BindNull(1);
    }
    update.Bind(2, id).Run();
}

// An empty value clears.
std::optional<std::string> given(const std::string& value) {
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> siteNamed(SqliteDatabase& db, const std::string& name) {
    SqliteStatement row(db, "SELECT id FROM site WHERE name = ?1");
    row.Bind(1, std::string_view(name));
    if (!row.Step()) return std::nullopt;
    return row.Integer(0);
}

std::optional<std::int64_t> siteId(SqliteDatabase& db, const std::string& site) {
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(site.data(), site.data() + site.size(), id);
    if (error == std::errc() && end == site.data() + site.size()) {
        SqliteStatement row(db, "SELECT id FROM site WHERE id = ?1");
        row.Bind(1, id);
        if (row.Step()) return id;
    }
    return siteNamed(db, site);
}

// The site named name, made at the flight's Launch when the book has none.
std::optional<std::int64_t> siteForEdit(SqliteDatabase& db, const std::string& name,
                                        std::int64_t flight) {
    if (name.empty()) return std::nullopt;
    if (std::optional<std::int64_t> site = siteNamed(db, name)) return site;
    SqliteStatement launch(db, "SELECT launch_lon, launch_lat FROM flight WHERE id = ?1");
    launch.Bind(1, flight);
    launch.Step();
    return MakeSite(db, name, {launch.Real(0), launch.Real(1), 0});
}

}  // namespace

EditResult FlightBook::Edit(const std::vector<std::int64_t>& ids, const FlightEdit& edit) {
    SqliteTransaction transaction(db_);
    for (std::int64_t id : ids) {
        SqliteStatement there(db_, "SELECT 1 FROM flight WHERE id = ?1");
        there.Bind(1, id);
        if (!there.Step()) return {{}, Refusal::NoSuchFlight, NoFlightText(std::to_string(id))};
        if (edit.site) {
            SqliteStatement update(db_, "UPDATE flight SET site_id = ?1 WHERE id = ?2");
            if (std::optional<std::int64_t> site = siteForEdit(db_, *edit.site, id)) {
                update.Bind(1, *site);
            } else {
                update.BindNull(1);
            }
            update.Bind(2, id).Run();
        }
        if (edit.glider) {
            setText(db_, "UPDATE flight SET glider = ?1 WHERE id = ?2", given(*edit.glider), id);
        }
        if (edit.notes) {
            setText(db_, "UPDATE flight SET notes = ?1 WHERE id = ?2", given(*edit.notes), id);
        }
        if (edit.start)
            setText(db_, "UPDATE flight SET start_utc = ?1 WHERE id = ?2", *edit.start, id);
        if (edit.airtimeSeconds) {
            SqliteStatement update(db_, "UPDATE flight SET airtime_s = ?1 WHERE id = ?2");
            if (*edit.airtimeSeconds) {
                update.Bind(1, **edit.airtimeSeconds);
            } else {
                update.BindNull(1);
            }
            update.Bind(2, id).Run();
        }
    }
    transaction.Commit();
    EditResult result;
    for (std::int64_t id : ids) result.edited.push_back(Find(id)->summary);
    return result;
}

std::vector<SiteSummary> FlightBook::Sites() {
    SqliteStatement rows(db_,
                         "SELECT site.id, site.name, site.lon, site.lat, COUNT(flight.id) "
                         "FROM site LEFT JOIN flight ON flight.site_id = site.id "
                         "GROUP BY site.id ORDER BY site.id");
    std::vector<SiteSummary> sites;
    while (rows.Step()) {
        sites.push_back({rows.Integer(0), rows.Blob(1), rows.Real(2), rows.Real(3),
                         static_cast<int>(rows.Integer(4))});
    }
    return sites;
}

RenameResult FlightBook::RenameSite(const std::string& site, const std::string& name) {
    SqliteTransaction transaction(db_);
    const std::optional<std::int64_t> id = siteId(db_, site);
    if (!id) return {{}, Refusal::NoSuchSite, "there is no site " + site + " in the book"};
    if (name.empty()) return {{}, Refusal::EmptyName, "a site's name cannot be empty"};
    if (std::optional<std::int64_t> other = siteNamed(db_, name); other && *other != *id) {
        return {{},
                Refusal::NameTaken,
                "site " + std::to_string(*other) + " is named " + name + " already"};
    }
    SqliteStatement rename(db_, "UPDATE site SET name = ?1 WHERE id = ?2");
    rename.Bind(1, std::string_view(name)).Bind(2, *id).Run();
    transaction.Commit();
    for (const SiteSummary& each : Sites()) {
        if (each.id == *id) return {each, Refusal::None, {}};
    }
    throw FlightBookError("the site " + site + " went away");
}

std::vector<GliderSummary> FlightBook::Gliders() {
    const std::string airtime = kCountedAirtimeSql;
    SqliteStatement rows(
        db_, ("SELECT glider, COUNT(*), TOTAL(track_m), TOTAL(" + airtime + "), COUNT(*) - COUNT(" +
              airtime + "), MIN(" + kFlightStartSql + "), MAX(" + kFlightStartSql +
              ") FROM flight GROUP BY glider ORDER BY glider IS NULL, glider")
                 .c_str());
    std::vector<GliderSummary> gliders;
    while (rows.Step()) {
        GliderSummary g;
        if (!rows.IsNull(0)) g.name = rows.Blob(0);
        g.flights = static_cast<int>(rows.Integer(1));
        g.trackMetres = rows.Real(2);
        g.airtimeSeconds = static_cast<std::int64_t>(rows.Real(3));
        g.withoutAirtime = static_cast<int>(rows.Integer(4));
        g.first = rows.Blob(5);
        g.last = rows.Blob(6);
        gliders.push_back(std::move(g));
    }
    return gliders;
}

std::vector<StatsRow> FlightBook::Stats(StatsBy by, const FlightFilter& filter) {
    const std::string start = kFlightStartSql;
    std::string key;
    switch (by) {
        case StatsBy::Year:
            key = "substr(" + start + ", 1, 4)";
            break;
        case StatsBy::Month:
            key = "substr(" + start + ", 1, 7)";
            break;
        case StatsBy::Site:
            key = "(SELECT name FROM site WHERE site.id = flight.site_id)";
            break;
        case StatsBy::Glider:
            key = "glider";
            break;
    }
    const FilterSql where = FilterClause(filter, start);
    SqliteStatement rows(db_, ("SELECT " + key + " AS stats_key, COUNT(*), TOTAL(track_m), TOTAL(" +
                               kCountedAirtimeSql + "), COUNT(*) - COUNT(" + kCountedAirtimeSql +
                               "), MAX(max_alt_m) FROM flight " + where.where +
                               "GROUP BY stats_key ORDER BY stats_key IS NULL, stats_key")
                                  .c_str());
    BindFilter(rows, where);
    std::vector<StatsRow> stats;
    while (rows.Step()) {
        StatsRow row;
        if (!rows.IsNull(0)) row.key = rows.Blob(0);
        row.flights = static_cast<int>(rows.Integer(1));
        row.trackMetres = rows.Real(2);
        row.airtimeSeconds = static_cast<std::int64_t>(rows.Real(3));
        row.withoutAirtime = static_cast<int>(rows.Integer(4));
        row.maxAltitude = static_cast<std::int32_t>(rows.Integer(5));
        stats.push_back(std::move(row));
    }
    return stats;
}

}  // namespace ventrix
