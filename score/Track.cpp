#include "score/Track.h"

#include <cmath>
#include <utility>

namespace ventrix::score {
namespace {

bool isValid(const Fix& fix) {
    return std::isfinite(fix.latitude) && std::isfinite(fix.longitude) &&
           std::abs(fix.latitude) <= 90 && std::abs(fix.longitude) <= 180;
}

}  // namespace

Track ReduceFixes(std::span<const Fix> fixes) {
    Track track;
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        const Fix& fix = fixes[i];
        if (!isValid(fix)) {
            continue;
        }
        if (!track.source.empty() && track.latitude.back() == fix.latitude &&
            track.longitude.back() == fix.longitude) {
            continue;
        }
        track.points.push_back(ToEcef(fix.latitude, fix.longitude));
        track.latitude.push_back(fix.latitude);
        track.longitude.push_back(fix.longitude);
        track.source.push_back(i);
    }
    return track;
}

double Legs::Meters(std::uint32_t a, std::uint32_t b) {
    if (a == b) {
        return 0;
    }
    if (a > b) {
        std::swap(a, b);
    }
    const std::uint64_t key = (std::uint64_t{a} << 32) | b;
    auto [it, added] = known_.try_emplace(key, 0);
    if (added) {
        it->second = GeodesicMeters(track_.latitude[a], track_.longitude[a], track_.latitude[b],
                                    track_.longitude[b]);
    }
    return it->second;
}

}  // namespace ventrix::score
