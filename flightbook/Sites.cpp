#include "flightbook/Sites.h"

#include <cmath>

#include "flightbook/Figures.h"
#include "flightlog/Positions.h"

namespace ventrix {

std::optional<std::int64_t> SiteOfLaunch(const TrackPoint& launch, const std::vector<Site>& sites) {
    std::optional<std::int64_t> nearest;
    double nearestMetres = kSiteRadiusMetres;
    for (const Site& site : sites) {
        // A site made at a Launch that was no position (a latitude of 95) is
        // nowhere, though the haversine puts it beside a place across the pole.
        if (!IsPosition({site.longitude, site.latitude, 0})) continue;
        const double metres = GreatCircleMetres(launch, {site.longitude, site.latitude, 0});
        // A NaN distance (a Launch that is no position) is never within reach.
        if (metres <= nearestMetres) {
            nearest = site.id;
            nearestMetres = metres;
        }
    }
    return nearest;
}

std::string UnnamedSiteName(std::int64_t id) { return "Unnamed site " + std::to_string(id); }

}  // namespace ventrix
