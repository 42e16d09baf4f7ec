#include "flightbook/LabelPlacement.h"

#include <algorithm>
#include <cmath>

namespace ventrix {

namespace {

constexpr double kLabelGap = 8;    // from the mark's centre to the label
constexpr double kLabelLine = 14;  // one line of the label font, with room between
constexpr double kCharWidth = 7.4;
constexpr double kAscent = 11;  // from the top of the drawing to the highest baseline
constexpr double kDescent = 3;

bool overlaps(const LabelBox& a, const LabelBox& b) {
    return a.left < b.right && b.left < a.right && std::fabs(a.baseline - b.baseline) < kLabelLine;
}

bool isFree(const LabelBox& box, const std::vector<LabelBox>& placed) {
    return std::none_of(placed.begin(), placed.end(),
                        [&](const LabelBox& other) { return overlaps(box, other); });
}

}  // namespace

double LabelWidth(std::size_t chars) { return static_cast<double>(chars) * kCharWidth; }

std::optional<LabelBox> PlaceLabel(double x, double y, std::size_t chars,
                                   const std::vector<LabelBox>& placed, const LabelCanvas& canvas) {
    const double width = LabelWidth(chars);
    const double rightLeft = std::min(x + kLabelGap, canvas.width - width);
    const double leftLeft = std::max(x - kLabelGap - width, 0.0);
    const bool rightFirst = x + kLabelGap + width <= canvas.width;
    const double sides[] = {rightFirst ? rightLeft : leftLeft, rightFirst ? leftLeft : rightLeft};
    const double lowest = canvas.height - kDescent;
    const int lines = static_cast<int>(canvas.height / kLabelLine) + 1;
    // On one side, the lines nearest the mark first, below before above.
    for (const double left : sides) {
        for (int distance = 0; distance <= lines; ++distance) {
            for (const int shift : {distance, -distance}) {
                if (distance == 0 && shift < 0) continue;
                const LabelBox box{left, left + width, y + 4 + shift * kLabelLine};
                if (box.baseline < kAscent || box.baseline > lowest) continue;
                if (isFree(box, placed)) return box;
            }
        }
    }
    return std::nullopt;
}

}  // namespace ventrix
