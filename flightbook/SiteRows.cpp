#include "flightbook/SiteRows.h"

#include <vector>

#include "flightbook/Sites.h"

namespace ventrix {

std::int64_t SiteForLaunch(SqliteDatabase& db, const TrackPoint& launch) {
    std::vector<Site> sites;
    {
        SqliteStatement rows(db, "SELECT id, name, lon, lat FROM site ORDER BY id");
        while (rows.Step()) {
            sites.push_back({rows.Integer(0), rows.Blob(1), rows.Real(2), rows.Real(3)});
        }
    }
    if (std::optional<std::int64_t> site = SiteOfLaunch(launch, sites)) return *site;
    return MakeSite(db, std::nullopt, launch);
}

std::int64_t MakeSite(SqliteDatabase& db, const std::optional<std::string>& name,
                      const TrackPoint& at) {
    // The name an unnamed site gets holds its id, known once the row is there.
    SqliteStatement insert(db, "INSERT INTO site (name, lon, lat) VALUES (?1, ?2, ?3)");
    insert.Bind(1, std::string_view(name ? *name : "\x01unnamed"))
        .Bind(2, at.longitude)
        .Bind(3, at.latitude)
        .Run();
    const std::int64_t id = db.LastInsertId();
    if (!name) {
        SqliteStatement rename(db, "UPDATE site SET name = ?1 WHERE id = ?2");
        rename.Bind(1, std::string_view(UnnamedSiteName(id))).Bind(2, id).Run();
    }
    return id;
}

}  // namespace ventrix
