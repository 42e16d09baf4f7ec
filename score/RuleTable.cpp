#include "score/RuleTable.h"

#include <algorithm>
#include <array>

namespace ventrix::score {
namespace {

constexpr int kFaiSide = 28;

// clang-format off
constexpr std::array<RuleRow, 8> kRows{{
    // rules          kind                      name                          shape            x10 closing% free m side%
    {Rules::XContest, Kind::FreeFlight,         "free flight",                Shape::Route,    10, 0,  0,   0},
    {Rules::XContest, Kind::FreeTriangle,       "free triangle",              Shape::Triangle, 12, 20, 0,   0},
    {Rules::XContest, Kind::FaiTriangle,        "FAI triangle",               Shape::Triangle, 14, 20, 0,   kFaiSide},
    {Rules::XContest, Kind::ClosedFreeTriangle, "closed free triangle",       Shape::Triangle, 14, 5,  0,   0},
    {Rules::XContest, Kind::ClosedFaiTriangle,  "closed FAI triangle",        Shape::Triangle, 16, 5,  0,   kFaiSide},
    {Rules::Ffvl,     Kind::FreeFlight,         "distance through 3 points",  Shape::Route,    10, 0,  0,   0},
    {Rules::Ffvl,     Kind::FreeTriangle,       "flat triangle",              Shape::Triangle, 12, 5,  3000, 0},
    {Rules::Ffvl,     Kind::FaiTriangle,        "FAI triangle",               Shape::Triangle, 14, 5,  3000, kFaiSide},
}};
// clang-format on

struct RulesWord {
    Rules rules;
    std::string_view word;
};
constexpr std::array<RulesWord, 2> kRulesWords{{
    {Rules::XContest, "xcontest"},
    {Rules::Ffvl, "ffvl"},
}};

}  // namespace

std::span<const RuleRow> RuleRows(Rules rules) {
    auto first = std::find_if(kRows.begin(), kRows.end(),
                              [rules](const RuleRow& row) { return row.rules == rules; });
    auto last = std::find_if(first, kRows.end(),
                             [rules](const RuleRow& row) { return row.rules != rules; });
    return {first, last};
}

const RuleRow* FindRuleRow(Rules rules, Kind kind) {
    for (const RuleRow& row : RuleRows(rules)) {
        if (row.kind == kind) {
            return &row;
        }
    }
    return nullptr;
}

bool TriangleQualifies(const RuleRow& row, double a, double b, double c, double gap) {
    const double perimeter = a + b + c;
    if (gap > row.freeGapMeters && 100 * gap > row.closingPercent * perimeter) {
        return false;
    }
    return 100 * std::min({a, b, c}) >= row.minSidePercent * perimeter;
}

double TriangleDistance(const RuleRow& row, double perimeter, double gap) {
    return gap <= row.freeGapMeters ? perimeter : perimeter - gap;
}

std::int64_t RowPoints(const RuleRow& row, std::int64_t distanceCentiKm) {
    return (distanceCentiKm * row.multiplierTenths + 5) / 10;
}

std::string_view RulesName(Rules rules) {
    for (const RulesWord& entry : kRulesWords) {
        if (entry.rules == rules) {
            return entry.word;
        }
    }
    return {};
}

std::optional<Rules> ParseRules(std::string_view word) {
    for (const RulesWord& entry : kRulesWords) {
        if (entry.word == word) {
            return entry.rules;
        }
    }
    return std::nullopt;
}

std::string_view KindName(Rules rules, Kind kind) {
    const RuleRow* row = FindRuleRow(rules, kind);
    return row ? row->name : std::string_view("none");
}

}  // namespace ventrix::score
