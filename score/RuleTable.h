// The scoring rules of each league, one row per kind of route, in one table.
// Legs and gaps in metres, distances and points in hundredths (centi-km, as
// rounded); Score.h says how the rounding composes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "score/Score.h"

namespace ventrix::score {

enum class Shape {
    Route,     // start, up to three turnpoints, finish; the legs summed
    Triangle,  // three turnpoints; the perimeter less the closing gap
};

struct RuleRow {
    Rules rules;
    Kind kind;
    std::string_view name;
    Shape shape;
    int multiplierTenths;
    // A triangle closes when its gap is at most closingPercent of the
    // perimeter, or at most freeGapMeters; a gap up to freeGapMeters is not
    // deducted, a longer one is deducted whole.
    int closingPercent;
    double freeGapMeters;
    int minSidePercent;  // each side at least this share of the perimeter; 0: none
};

// The rows of one rule set, in the table's order.
std::span<const RuleRow> RuleRows(Rules rules);
const RuleRow* FindRuleRow(Rules rules, Kind kind);

// Whether a triangle of these sides and closing gap is one of this row's, and
// its distance in metres (perimeter less the deducted gap) when it is.
bool TriangleQualifies(const RuleRow& row, double a, double b, double c, double gap);
double TriangleDistance(const RuleRow& row, double perimeter, double gap);
// A distance already rounded to centi-km, times the row's multiplier, rounded
// half up to 0.01.
std::int64_t RowPoints(const RuleRow& row, std::int64_t distanceCentiKm);

}  // namespace ventrix::score
