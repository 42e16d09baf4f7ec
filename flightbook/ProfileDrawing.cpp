// The altitude profile: altitude over the great-circle distance flown along
// the track, the distance a pilot reads on the page's figures.

#include <algorithm>
#include <cmath>
#include <vector>

#include "flightbook/Figures.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/SvgText.h"
#include "flightlog/CLocale.h"
#include "flightlog/Positions.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

constexpr double kWidth = 480;
constexpr double kHeight = 240;
constexpr double kLeft = 56, kRight = 444, kTop = 20, kBottom = 210;
constexpr int kTicks = 4;             // about this many steps along an axis
constexpr int kMostTicks = 20;        // a step never gives more labels than this
constexpr double kSmallestRise = 10;  // metres shown at least, for a level flight
constexpr double kShortestTrack = 1;  // kilometres shown at least, for a flight that stayed

// An axis from lo to hi in round steps that cover the values.
struct Axis {
    double lo = 0, hi = 1, step = 1;

    static Axis covering(double lo, double hi, double smallestStep) {
        Axis axis;
        axis.step = std::max(smallestStep, NiceStep(hi - lo, kTicks));
        axis.lo = std::floor(lo / axis.step) * axis.step;
        axis.hi = std::max(axis.lo + axis.step, std::ceil(hi / axis.step) * axis.step);
        return axis;
    }
    int steps() const {
        return std::clamp(static_cast<int>(std::lround((hi - lo) / step)), 1, kMostTicks);
    }
    double value(int tick) const { return lo + tick * step; }
    // Where value stands between from (lo) and to (hi) on the canvas.
    double at(double value, double from, double to) const {
        return from + (value - lo) / (hi - lo) * (to - from);
    }
};

// The distance flown up to each position, in kilometres (0 for a track of
// none). A step too far to measure adds nothing.
std::vector<double> distancesAlong(const FlightLog& log) {
    if (log.pointCount == 0) return {0.0};
    std::vector<double> km(static_cast<std::size_t>(log.pointCount), 0.0);
    for (int i = 1; i < log.pointCount; ++i) {
        const double step = GreatCircleMetres(log.points[i - 1], log.points[i]) / 1000;
        km[static_cast<std::size_t>(i)] =
            km[static_cast<std::size_t>(i) - 1] + (std::isfinite(step) ? step : 0);
    }
    return km;
}

Axis altitudeAxis(const FlightLog& log) {
    if (log.pointCount == 0) return Axis::covering(0, kSmallestRise, 1);
    const auto [lowest, highest] = std::minmax_element(
        log.points, log.points + log.pointCount,
        [](const TrackPoint& a, const TrackPoint& b) { return a.altitude < b.altitude; });
    double lo = lowest->altitude, hi = highest->altitude;
    if (hi - lo < kSmallestRise) {
        const double middle = lo / 2 + hi / 2;
        lo = middle - kSmallestRise / 2, hi = middle + kSmallestRise / 2;
    }
    return Axis::covering(lo, hi, 1);
}

Axis distanceAxis(double totalKm) {
    return Axis::covering(0, std::max(totalKm, kShortestTrack), 0);
}

Html textAt(double x, double y, HtmlLiteral cssClass, const Html& text) {
    return "<text class=\"" + Html(cssClass) + "\" x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(y) +
           "\">" + text + "</text>";
}

void appendAxes(Html& svg, const Axis& km, const Axis& metres) {
    Html grid, labels;
    for (int tick = 0; tick <= metres.steps(); ++tick) {
        const double y = metres.at(metres.value(tick), kBottom, kTop);
        grid += "M" + SvgNumber(kLeft) + "," + SvgNumber(y) + "H" + SvgNumber(kRight);
        labels += textAt(kLeft - 6, y + 4, "y", Html::Number("%.0f", metres.value(tick)));
    }
    for (int tick = 0; tick <= km.steps(); ++tick) {
        const double x = km.at(km.value(tick), kLeft, kRight);
        grid += "M" + SvgNumber(x) + "," + SvgNumber(kTop) + "V" + SvgNumber(kBottom);
        const Html value = Html::Number("%g", km.value(tick));
        labels += textAt(x, kBottom + 16, "x", tick == km.steps() ? value + " km" : value);
    }
    svg += "<path class=\"grid\" d=\"" + grid + "\"/>";
    svg += "<path class=\"axis\" d=\"M" + SvgNumber(kLeft) + "," + SvgNumber(kTop) + "V" +
           SvgNumber(kBottom) + "H" + SvgNumber(kRight) + "\"/>";
    svg += labels + textAt(kLeft - 6, kTop - 8, "y", Html("m"));
}

void appendProfile(Html& svg, const FlightLog& log, const std::vector<double>& along,
                   const Axis& km, const Axis& metres) {
    if (log.pointCount == 0) return;
    Html line;
    for (int i = 0; i < log.pointCount; ++i) {
        if (i > 0) line += " ";
        line += SvgPoint(km.at(along[static_cast<std::size_t>(i)], kLeft, kRight),
                         metres.at(log.points[i].altitude, kBottom, kTop));
    }
    const Html area = SvgPoint(kLeft, kBottom) + " " + line + " " +
                      SvgPoint(km.at(along.back(), kLeft, kRight), kBottom);
    svg += "<polygon class=\"area\" points=\"" + area + "\"/>";
    svg += "<polyline class=\"line\" points=\"" + line + "\"/>";

    const int high = HighPointIndex(log);
    const double x = km.at(along[static_cast<std::size_t>(high)], kLeft, kRight);
    const double y = metres.at(log.points[high].altitude, kBottom, kTop);
    const bool labelLeft = x > (kLeft + kRight) / 2;
    svg += "<g class=\"mark high\"><circle cx=\"" + SvgNumber(x) + "\" cy=\"" + SvgNumber(y) +
           "\" r=\"3.5\"/>" +
           textAt(labelLeft ? x - 6 : x + 6, std::max(y - 6, kTop + 10),
                  labelLeft ? HtmlLiteral("high-label end") : HtmlLiteral("high-label"),
                  Html::Number(log.points[high].altitude) + " m") +
           "</g>";
}

}  // namespace

Html ProfileDrawing(const FlightLog& flight) {
    CLocaleScope cLocale;
    const FlightLog log = PositionsOf(flight);
    const std::vector<double> along = distancesAlong(log);
    const Axis km = distanceAxis(along.back());
    const Axis metres = altitudeAxis(log);
    Html svg = "<svg class=\"profile\" viewBox=\"0 0 " + SvgNumber(kWidth) + " " +
               SvgNumber(kHeight) + "\" role=\"img\" aria-label=\"Altitude over distance\">";
    appendAxes(svg, km, metres);
    appendProfile(svg, log, along, km, metres);
    return svg + "</svg>";
}

}  // namespace ventrix
