// The track seen from above, in the report's plane view (PlaneFit).

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "flightbook/Figures.h"
#include "flightbook/LabelPlacement.h"
#include "flightbook/PlaneFit.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/SvgText.h"
#include "flightlog/CLocale.h"
#include "flightlog/Positions.h"
#include "flightlog/TrackFormats.h"

namespace ventrix {

namespace {

constexpr double kWidth = 320;
constexpr double kHeight = 240;
constexpr double kMargin = 28;  // room for the marks' labels at the edge
constexpr double kMetresPerDegree = kEarthRadiusMetres * std::numbers::pi / 180.0;

// Longitudes made continuous along the track: each differs from the one
// before by at most 180 degrees, so a track across the antimeridian stays one
// piece instead of spanning the globe. For a track of positions only.
std::vector<double> continuousLongitudes(const FlightLog& track) {
    std::vector<double> out(static_cast<std::size_t>(track.pointCount));
    for (int i = 0; i < track.pointCount; ++i) {
        const double longitude = track.points[i].longitude;
        out[static_cast<std::size_t>(i)] =
            i == 0 ? longitude
                   : out[static_cast<std::size_t>(i) - 1] +
                         std::remainder(longitude - track.points[i - 1].longitude, 360.0);
    }
    return out;
}

std::vector<PlanePlace> placesOf(const FlightLog& track, const std::vector<double>& longitudes) {
    std::vector<PlanePlace> places;
    for (int i = 0; i < track.pointCount; ++i) {
        places.push_back({longitudes[static_cast<std::size_t>(i)], track.points[i].latitude});
    }
    return places;
}

class Projection {
  public:
    explicit Projection(const FlightLog& log)
        : log_(log),
          longitudes_(continuousLongitudes(log)),
          fit_(placesOf(log, longitudes_), kWidth, kHeight, kMargin) {}

    double x(int i) const {
        return onCanvas(fit_.X(longitudes_[static_cast<std::size_t>(i)]), kWidth / 2);
    }
    double y(int i) const { return onCanvas(fit_.Y(log_.points[i].latitude), kHeight / 2); }

    // 0 when the track has no extent (one point, or all at one place).
    double unitsPerMetre() const { return fit_.UnitsPerDegree() / kMetresPerDegree; }

  private:
    // Coordinates so far out that the arithmetic overflowed stand at the centre.
    static double onCanvas(double value, double centre) {
        return std::isfinite(value) ? value : centre;
    }

    const FlightLog& log_;
    std::vector<double> longitudes_;
    PlaneFit fit_;
};

void appendPath(Html& svg, const FlightLog& log, const Projection& at) {
    Html d, last;
    for (int i = 0; i < log.pointCount; ++i) {
        Html point = SvgPoint(at.x(i), at.y(i));
        if (i > 0 && point == last) continue;  // the same place at the page's resolution
        d += i == 0 ? Html("M") : Html(" ");
        d += point;
        last = std::move(point);
    }
    svg += "<path class=\"path\" d=\"" + d + "\"/>";
}

// A bar of a round length, about a quarter of the drawing wide.
void appendScaleBar(Html& svg, double unitsPerMetre) {
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre)) return;
    const double metres = NiceStep((kWidth - 2 * kMargin) / 4 / unitsPerMetre, 1);
    const double length = metres * unitsPerMetre;
    if (!std::isfinite(metres) || !std::isfinite(length)) return;
    const Html label =
        metres >= 1000 ? Html::Number("%g km", metres / 1000) : Html::Number("%g m", metres);
    const double x0 = 10, y0 = kHeight - 10;
    svg += "<g class=\"scale\"><path d=\"M" + SvgNumber(x0) + "," + SvgNumber(y0 - 4) + "V" +
           SvgNumber(y0) + "H" + SvgNumber(x0 + length) + "V" + SvgNumber(y0 - 4) +
           "\"/><text x=\"" + SvgNumber(x0 + length + 4) + "\" y=\"" + SvgNumber(y0) + "\">" +
           label + "</text></g>";
}

struct Mark {
    HtmlLiteral cssClass;
    HtmlLiteral label;
    int index;
    HtmlLiteral radius;  // each smaller than the one before: marks at one place stay all seen
};

void appendMarks(Html& svg, const FlightLog& log, const Projection& at) {
    if (log.pointCount == 0) return;
    const Mark marks[] = {{"launch", "Launch", 0, "6.5"},
                          {"land", "Land", log.pointCount - 1, "4.5"},
                          {"high", "High-point", HighPointIndex(log), "2.8"}};
    // Launch, Land and High-point often share a place: a one-point flight, or
    // one that lands where it launched. Three labels always find a line.
    std::vector<LabelBox> placed;
    for (const Mark& mark : marks) {
        const double x = at.x(mark.index), y = at.y(mark.index);
        const LabelBox label = PlaceLabel(x, y, mark.label.View().size(), placed, {kWidth, kHeight})
                                   .value_or(LabelBox{x, x, y});
        placed.push_back(label);
        svg += "<g class=\"mark " + Html(mark.cssClass) + "\"><circle cx=\"" + SvgNumber(x) +
               "\" cy=\"" + SvgNumber(y) + "\" r=\"" + mark.radius + "\"/><text x=\"" +
               SvgNumber(label.left) + "\" y=\"" + SvgNumber(label.baseline) + "\">" + mark.label +
               "</text></g>";
    }
}

}  // namespace

Html TrackDrawing(const FlightLog& flight) {
    CLocaleScope cLocale;
    const FlightLog log = PositionsOf(flight);
    const Projection at(log);
    Html svg = "<svg class=\"track\" viewBox=\"0 0 " + SvgNumber(kWidth) + " " +
               SvgNumber(kHeight) + "\" role=\"img\" aria-label=\"The track from above\">";
    svg += "<rect class=\"frame\" width=\"" + SvgNumber(kWidth) + "\" height=\"" +
           SvgNumber(kHeight) + "\"/>";
    appendPath(svg, log, at);
    appendScaleBar(svg, at.unitsPerMetre());
    appendMarks(svg, log, at);
    return svg + "</svg>";
}

}  // namespace ventrix
