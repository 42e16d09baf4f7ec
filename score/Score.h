// The cross-country score of a flight: fixes in, the best route under one
// rule set and its score out. Pure and deterministic (the time limit aside):
// no files, no database.
//
// How the figures are reckoned: each leg and a triangle's closing gap are
// geodesic metres on the WGS84 ellipsoid, unrounded; the closing and FAI
// conditions compare those metres; a route's distance is its legs summed, less
// the closing gap where the rule set deducts it, then rounded half up to
// 0.01 km, once; its points are that rounded distance times the multiplier,
// rounded half up to 0.01. The closing gap is reported rounded the same way.
// (Rounding each leg before summing would let a route gain up to 5 m a leg
// from where its fixes fall, and would make the best route on a straight
// glide a search through every set of fixes along it.)
// The flight's score is its best route over every kind of the rule set. On
// equal points the route found first stands, free flight before triangles.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ventrix::score {

// One position of the track, in flight order. Fixes whose latitude or
// longitude is not a finite number in range are left out.
struct Fix {
    double latitude = 0;                  // degrees, north positive
    double longitude = 0;                 // degrees, east positive
    std::optional<std::int64_t> timeUtc;  // seconds since 1970, when known
};

enum class Rules { XContest, Ffvl };

enum class Kind {
    None,  // no route scores anything
    FreeFlight,
    FreeTriangle,
    FaiTriangle,
    ClosedFreeTriangle,
    ClosedFaiTriangle,
};

struct Limits {
    // The search stops here and reports its best so far as a lower bound.
    std::chrono::milliseconds time = std::chrono::seconds(10);
};

// A fix of the route: its index in the fixes given, where and when it was.
struct RoutePoint {
    std::size_t index = 0;
    double latitude = 0;
    double longitude = 0;
    std::optional<std::int64_t> timeUtc;
};

struct Score {
    Rules rules = Rules::XContest;
    Kind kind = Kind::None;
    double distanceKm = 0;
    double points = 0;
    double multiplier = 0;
    // In flight order. A free flight: its start, up to three turnpoints and its
    // finish. A triangle: the start fix, the three turnpoints, the finish fix;
    // the closing gap is from the first to the last.
    std::vector<RoutePoint> route;
    double closingKm = 0;  // a triangle's gap, deducted or not; 0 otherwise
    // False when the time limit stopped the search: then points is a lower
    // bound and upperBound the most the flight can score.
    bool optimal = true;
    double upperBound = 0;
};

Score ScoreFlight(std::span<const Fix> fixes, Rules rules, Limits limits = {});

// "xcontest" and "ffvl": the words ParseRules takes.
std::string_view RulesName(Rules rules);
std::optional<Rules> ParseRules(std::string_view word);
// The rule set's own name of a kind ("free triangle", "flat triangle"); "none"
// for Kind::None.
std::string_view KindName(Rules rules, Kind kind);

}  // namespace ventrix::score
