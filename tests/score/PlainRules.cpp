#include "PlainRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TrackMaker.h"

namespace ventrix::score::test {
namespace {

struct PlainRow {
    Rules rules;
    Kind kind;
    int multiplierTenths;
    bool triangle;
    double closingShare;
    double freeGapMeters;
    bool fai;
};

// clang-format off
const PlainRow kPlainRows[] = {
    {Rules::XContest, Kind::FreeFlight,         10, false, 0,    0,    false},
    {Rules::XContest, Kind::FreeTriangle,       12, true,  0.20, 0,    false},
    {Rules::XContest, Kind::FaiTriangle,        14, true,  0.20, 0,    true},
    {Rules::XContest, Kind::ClosedFreeTriangle, 14, true,  0.05, 0,    false},
    {Rules::XContest, Kind::ClosedFaiTriangle,  16, true,  0.05, 0,    true},
    {Rules::Ffvl,     Kind::FreeFlight,         10, false, 0,    0,    false},
    {Rules::Ffvl,     Kind::FreeTriangle,       12, true,  0.05, 3000, false},
    {Rules::Ffvl,     Kind::FaiTriangle,        14, true,  0.05, 3000, true},
};
// clang-format on

Counted counted(const PlainRow& row, double meters) {
    const std::int64_t distance = CentiKm(meters);
    return {distance, static_cast<std::int64_t>(std::floor(
                          static_cast<double>(distance) * row.multiplierTenths / 10 + 0.5))};
}

// The triangle under the row, or nothing when it is not the row's.
std::optional<Counted> triangle(const PlainRow& row, double a, double b, double c, double gap) {
    const double perimeter = a + b + c;
    const bool closes = gap <= row.freeGapMeters || gap <= perimeter * row.closingShare;
    const bool fai = std::min({a, b, c}) >= perimeter * 0.28;
    if (!closes || (row.fai && !fai)) {
        return std::nullopt;
    }
    return counted(row, gap <= row.freeGapMeters ? perimeter : perimeter - gap);
}

const PlainRow* rowOf(Rules rules, Kind kind) {
    for (const PlainRow& row : kPlainRows) {
        if (row.rules == rules && row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

std::int64_t Centi(double figure) { return std::llround(figure * 100); }

std::int64_t BestPointsByTrying(std::span<const Fix> fixes, Rules rules) {
    const std::size_t n = fixes.size();
    std::vector<std::vector<double>> d(n, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            d[i][j] = MetersBetween(fixes[i], fixes[j]);
        }
    }
    std::int64_t best = 0;
    // Five fixes in flight order: a free flight's start, turnpoints and
    // finish, or a triangle's start fix, turnpoints and finish fix.
    for (std::size_t p0 = 0; p0 < n; ++p0) {
        for (std::size_t p1 = p0; p1 < n; ++p1) {
            for (std::size_t p2 = p1; p2 < n; ++p2) {
                for (std::size_t p3 = p2; p3 < n; ++p3) {
                    for (std::size_t p4 = p3; p4 < n; ++p4) {
                        for (const PlainRow& row : kPlainRows) {
                            if (row.rules != rules) {
                                continue;
                            }
                            if (!row.triangle) {
                                const double legs = d[p0][p1] + d[p1][p2] + d[p2][p3] + d[p3][p4];
                                best = std::max(best, counted(row, legs).points);
                            } else if (auto t = triangle(row, d[p1][p2], d[p2][p3], d[p3][p1],
                                                         d[p0][p4])) {
                                best = std::max(best, t->points);
                            }
                        }
                    }
                }
            }
        }
    }
    return best;
}

std::optional<Counted> CountRoute(std::span<const Fix> fixes, const Score& score) {
    const PlainRow* row = rowOf(score.rules, score.kind);
    const auto& route = score.route;
    if (row == nullptr || route.size() < 2 ||
        !std::is_sorted(route.begin(), route.end(), [](const RoutePoint& a, const RoutePoint& b) {
            return a.index < b.index;
        })) {
        return std::nullopt;
    }
    auto leg = [&](std::size_t a, std::size_t b) {
        return MetersBetween(fixes[route[a].index], fixes[route[b].index]);
    };
    if (!row->triangle) {
        double legs = 0;
        for (std::size_t k = 0; k + 1 < route.size(); ++k) {
            legs += leg(k, k + 1);
        }
        return route.size() <= 5 ? std::optional(counted(*row, legs)) : std::nullopt;
    }
    if (route.size() != 5) {
        return std::nullopt;
    }
    return triangle(*row, leg(1, 2), leg(2, 3), leg(3, 1), leg(0, 4));
}

}  // namespace ventrix::score::test
