// Where the drawings of the report put the labels of their marks: beside the
// mark, never over a label placed before it, inside the drawing. The rule is
// deterministic, so that the same flights give the same page.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace ventrix {

// A label's box in the drawing's units: its left and right edge and its
// baseline, the line its text stands on.
struct LabelBox {
    double left = 0, right = 0, baseline = 0;
};

// The drawing's size, and the page's label font in its units.
struct LabelCanvas {
    double width = 0, height = 0;
};

// How wide a label of chars characters is drawn, at most (the page's bold
// 11-unit sans-serif).
double LabelWidth(std::size_t chars);

// The place of a label of chars characters for the mark at (x, y): on the
// mark's line or the nearest line below or above it that no placed label
// covers, on the right of the mark where it fits, else on the left; then the
// same on the other side. Nothing when every line of both sides is covered.
std::optional<LabelBox> PlaceLabel(double x, double y, std::size_t chars,
                                   const std::vector<LabelBox>& placed, const LabelCanvas& canvas);

}  // namespace ventrix
