#include "flightbook/SvgText.h"

#include <cmath>

#include "flightbook/ReportText.h"

namespace ventrix {

Html SvgNumber(double x) {
    // What rounds to zero is "0", never "-0".
    if (std::fabs(x) < 0.05) return Html("0");
    std::string text = Formatted("%.1f", x);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return Html::Escape(text);
}

Html SvgPoint(double x, double y) { return SvgNumber(x) + "," + SvgNumber(y); }

double NiceStep(double span, int ticks) {
    const double raw = span / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double normal = raw / magnitude;
    const double factor = normal < 1.5 ? 1 : normal < 3 ? 2 : normal < 7 ? 5 : 10;
    return factor * magnitude;
}

}  // namespace ventrix
