// The track seen from above. Over a flight's few tens of kilometres an
// equirectangular projection with x scaled by the cosine of the mean latitude
// keeps the shape a pilot recognises; fitting its box into the viewBox with
// one scale for both axes keeps the aspect.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "flightbook/Figures.h"
#include "flightbook/LabelPlacement.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/ReportText.h"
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

class Projection {
  public:
    explicit Projection(const FlightLog& log) : log_(log), longitudes_(continuousLongitudes(log)) {
        fit();
    }

    double x(int i) const {
        return onCanvas(kWidth / 2 + (longitudes_[static_cast<std::size_t>(i)] - centreLongitude_) *
                                         xFactor_ * unitsPerDegree_,
                        kWidth / 2);
    }
    double y(int i) const {
        return onCanvas(kHeight / 2 - (log_.points[i].latitude - centreLatitude_) * unitsPerDegree_,
                        kHeight / 2);
    }

    // 0 when the track has no extent (one point, or all at one place).
    double unitsPerMetre() const { return unitsPerDegree_ / kMetresPerDegree; }

  private:
    void fit() {
        double minLon = INFINITY, maxLon = -INFINITY, minLat = INFINITY, maxLat = -INFINITY;
        double meanLat = 0;
        int n = 0;
        for (int i = 0; i < log_.pointCount; ++i) {
            const double lon = longitudes_[static_cast<std::size_t>(i)];
            const double lat = log_.points[i].latitude;
            minLon = std::min(minLon, lon), maxLon = std::max(maxLon, lon);
            minLat = std::min(minLat, lat), maxLat = std::max(maxLat, lat);
            meanLat += (lat - meanLat) / ++n;
        }
        if (n == 0) return;
        centreLongitude_ = minLon / 2 + maxLon / 2;
        centreLatitude_ = minLat / 2 + maxLat / 2;
        xFactor_ = std::fabs(std::cos(meanLat * std::numbers::pi / 180.0));
        const double width = (maxLon - minLon) * xFactor_, height = maxLat - minLat;
        double scale = INFINITY;
        if (width > 0) scale = std::min(scale, (kWidth - 2 * kMargin) / width);
        if (height > 0) scale = std::min(scale, (kHeight - 2 * kMargin) / height);
        unitsPerDegree_ = std::isfinite(scale) ? scale : 0;
    }

    // Coordinates so far out that the arithmetic overflowed stand at the centre.
    static double onCanvas(double value, double centre) {
        return std::isfinite(value) ? value : centre;
    }

    const FlightLog& log_;
    std::vector<double> longitudes_;
    double centreLongitude_ = 0, centreLatitude_ = 0, xFactor_ = 1, unitsPerDegree_ = 0;
};

void appendPath(std::string& svg, const FlightLog& log, const Projection& at) {
    std::string d, last;
    for (int i = 0; i < log.pointCount; ++i) {
        std::string point;
        AppendSvgPoint(point, at.x(i), at.y(i));
        if (i > 0 && point == last) continue;  // the same place at the page's resolution
        if (i == 0) d += 'M';
        d += point;
        last = std::move(point);
    }
    if (!d.empty()) d.pop_back();
    svg += "<path class=\"path\" d=\"" + d + "\"/>";
}

// A bar of a round length, about a quarter of the drawing wide.
void appendScaleBar(std::string& svg, double unitsPerMetre) {
    if (!(unitsPerMetre > 0) || !std::isfinite(unitsPerMetre)) return;
    const double metres = NiceStep((kWidth - 2 * kMargin) / 4 / unitsPerMetre, 1);
    const double length = metres * unitsPerMetre;
    if (!std::isfinite(metres) || !std::isfinite(length)) return;
    const std::string label =
        metres >= 1000 ? Formatted("%g km", metres / 1000) : Formatted("%g m", metres);
    const double x0 = 10, y0 = kHeight - 10;
    svg += "<g class=\"scale\"><path d=\"M" + SvgNumber(x0) + ',' + SvgNumber(y0 - 4) + 'V' +
           SvgNumber(y0) + 'H' + SvgNumber(x0 + length) + 'V' + SvgNumber(y0 - 4) +
           "\"/><text x=\"" + SvgNumber(x0 + length + 4) + "\" y=\"" + SvgNumber(y0) + "\">" +
           label + "</text></g>";
}

struct Mark {
    const char* cssClass;
    const char* label;
    int index;
    const char* radius;  // each smaller than the one before: marks at one place stay all seen
};

void appendMarks(std::string& svg, const FlightLog& log, const Projection& at) {
    if (log.pointCount == 0) return;
    const Mark marks[] = {{"launch", "Launch", 0, "6.5"},
                          {"land", "Land", log.pointCount - 1, "4.5"},
                          {"high", "High-point", HighPointIndex(log), "2.8"}};
    // Launch, Land and High-point often share a place: a one-point flight, or
    // one that lands where it launched. Three labels always find a line.
    std::vector<LabelBox> placed;
    for (const Mark& mark : marks) {
        const double x = at.x(mark.index), y = at.y(mark.index);
        const LabelBox label =
            PlaceLabel(x, y, std::string_view(mark.label).size(), placed, {kWidth, kHeight})
                .value_or(LabelBox{x, x, y});
        placed.push_back(label);
        svg += std::string("<g class=\"mark ") + mark.cssClass + "\"><circle cx=\"" + SvgNumber(x) +
               "\" cy=\"" + SvgNumber(y) + "\" r=\"" + mark.radius + "\"/><text x=\"" +
               SvgNumber(label.left) + "\" y=\"" + SvgNumber(label.baseline) + "\">" + mark.label +
               "</text></g>";
    }
}

}  // namespace

std::string TrackDrawing(const FlightLog& flight) {
    CLocaleScope cLocale;
    const FlightLog log = PositionsOf(flight);
    const Projection at(log);
    std::string svg = "<svg class=\"track\" viewBox=\"0 0 " + SvgNumber(kWidth) + ' ' +
                      SvgNumber(kHeight) + "\" role=\"img\" aria-label=\"The track from above\">";
    svg += "<rect class=\"frame\" width=\"" + SvgNumber(kWidth) + "\" height=\"" +
           SvgNumber(kHeight) + "\"/>";
    appendPath(svg, log, at);
    appendScaleBar(svg, at.unitsPerMetre());
    appendMarks(svg, log, at);
    return svg + "</svg>";
}

}  // namespace ventrix
