// A flight's launch site: the nearest of the pilot's sites within 300 m of
// its Launch, or a new one made there. Decided over facts, without the book.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "flightlog/FlightLog.h"

namespace ventrix {

// How far from a site's position a Launch still counts as that site.
inline constexpr double kSiteRadiusMetres = 300.0;

struct Site {
    std::int64_t id = 0;
    std::string name;
    double longitude = 0.0;
    double latitude = 0.0;
};

// The id of the nearest site within kSiteRadiusMetres of launch; nothing when
// none is (or the Launch is no position). A site at no position is never near.
std::optional<std::int64_t> SiteOfLaunch(const TrackPoint& launch, const std::vector<Site>& sites);

// "Unnamed site N": the name a site made at a Launch gets, N its id.
std::string UnnamedSiteName(std::int64_t id);

}  // namespace ventrix
