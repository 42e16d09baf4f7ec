// The season's launch sites from above, in the track drawing's projection:
// the region the sites cover, with x scaled by the cosine of their mean
// latitude, fitted into the viewBox with its aspect kept.

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "flightbook/LabelPlacement.h"
#include "flightbook/ReportDrawings.h"
#include "flightbook/ReportText.h"
#include "flightbook/SvgText.h"
#include "flightlog/CLocale.h"

namespace ventrix {

namespace {

constexpr double kWidth = 640;
constexpr double kHeight = 320;
constexpr double kMargin = 40;  // room for the labels at the edge

struct SiteMark {
    std::string name;
    double longitude = 0, latitude = 0;
    long long flights = 0;
};

// One mark per site that has a position, the busiest first (then by name):
// the order the labels are placed in.
std::vector<SiteMark> marksOf(const std::vector<SeasonRow>& flights) {
    std::map<std::string, SiteMark> byName;
    for (const SeasonRow& flight : flights) {
        if (flight.site.empty() || !std::isfinite(flight.siteLongitude) ||
            !std::isfinite(flight.siteLatitude))
            continue;
        SiteMark& mark = byName[flight.site];
        mark = {flight.site, flight.siteLongitude, flight.siteLatitude, mark.flights + 1};
    }
    std::vector<SiteMark> marks;
    for (auto& [name, mark] : byName) marks.push_back(std::move(mark));
    std::stable_sort(marks.begin(), marks.end(),
                     [](const SiteMark& a, const SiteMark& b) { return a.flights > b.flights; });
    return marks;
}

// The western edge of the region: the longitude east of the widest gap
// between the sites' longitudes around the globe, so that sites on both
// sides of the antimeridian stay together.
double westernEdge(const std::vector<SiteMark>& marks) {
    std::vector<double> longitudes;
    for (const SiteMark& mark : marks) longitudes.push_back(std::remainder(mark.longitude, 360.0));
    std::sort(longitudes.begin(), longitudes.end());
    double edge = longitudes.front();
    double widest = longitudes.front() + 360 - longitudes.back();
    for (std::size_t i = 1; i < longitudes.size(); ++i) {
        if (longitudes[i] - longitudes[i - 1] > widest) {
            widest = longitudes[i] - longitudes[i - 1];
            edge = longitudes[i];
        }
    }
    return edge;
}

class MapProjection {
  public:
    explicit MapProjection(const std::vector<SiteMark>& marks) : west_(westernEdge(marks)) {
        double minLon = INFINITY, maxLon = -INFINITY, minLat = INFINITY, maxLat = -INFINITY;
        double meanLat = 0;
        int n = 0;
        for (const SiteMark& mark : marks) {
            const double lon = eastOfEdge(mark.longitude);
            minLon = std::min(minLon, lon), maxLon = std::max(maxLon, lon);
            minLat = std::min(minLat, mark.latitude), maxLat = std::max(maxLat, mark.latitude);
            meanLat += (mark.latitude - meanLat) / ++n;
        }
        centreLongitude_ = minLon / 2 + maxLon / 2;
        centreLatitude_ = minLat / 2 + maxLat / 2;
        xFactor_ = std::fabs(std::cos(meanLat * std::numbers::pi / 180.0));
        const double width = (maxLon - minLon) * xFactor_, height = maxLat - minLat;
        double scale = INFINITY;
        if (width > 0) scale = std::min(scale, (kWidth - 2 * kMargin) / width);
        if (height > 0) scale = std::min(scale, (kHeight - 2 * kMargin) / height);
        unitsPerDegree_ = std::isfinite(scale) ? scale : 0;
    }

    double x(const SiteMark& mark) const {
        return kWidth / 2 +
               (eastOfEdge(mark.longitude) - centreLongitude_) * xFactor_ * unitsPerDegree_;
    }
    double y(const SiteMark& mark) const {
        return kHeight / 2 - (mark.latitude - centreLatitude_) * unitsPerDegree_;
    }

  private:
    // Degrees east of the western edge, from 0 to under 360, plus the edge.
    double eastOfEdge(double longitude) const {
        double east = std::fmod(longitude - west_, 360.0);
        if (east < 0) east += 360;
        return west_ + east;
    }

    double west_;
    double centreLongitude_ = 0, centreLatitude_ = 0, xFactor_ = 1, unitsPerDegree_ = 0;
};

std::string labelOf(const SiteMark& mark) {
    return mark.name + " (" + Formatted("%lld", mark.flights) +
           (mark.flights == 1 ? " flight)" : " flights)");
}

// Characters as the page shows the escaped text: each UTF-8 sequence and
// each character reference one.
std::size_t charsShown(const std::string& html) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '&') {
            i = html.find(';', i);
            if (i == std::string::npos) break;
        }
        if ((static_cast<unsigned char>(html[i]) & 0xC0) != 0x80) ++chars;
    }
    return chars;
}

// The mark's radius grows with its flights, from 4 to 10 units.
double radiusOf(const SiteMark& mark, long long most) {
    return 4 + 6 * std::sqrt(static_cast<double>(mark.flights) / static_cast<double>(most));
}

}  // namespace

std::string SiteMapDrawing(const std::vector<SeasonRow>& flights) {
    const std::vector<SiteMark> marks = marksOf(flights);
    if (marks.empty()) return {};
    CLocaleScope cLocale;
    const MapProjection at(marks);
    std::string svg = "<svg class=\"sitemap\" viewBox=\"0 0 " + SvgNumber(kWidth) + ' ' +
                      SvgNumber(kHeight) + "\" role=\"img\" aria-label=\"The launch sites\">";
    svg += "<rect class=\"frame\" width=\"" + SvgNumber(kWidth) + "\" height=\"" +
           SvgNumber(kHeight) + "\"/>";
    std::vector<LabelBox> placed;
    for (const SiteMark& mark : marks) {
        const double x = at.x(mark), y = at.y(mark);
        const std::string label = HtmlEscaped(labelOf(mark));
        svg += "<g class=\"site\"><title>" + label + "</title><circle cx=\"" + SvgNumber(x) +
               "\" cy=\"" + SvgNumber(y) + "\" r=\"" + SvgNumber(radiusOf(mark, marks[0].flights)) +
               "\"/>";
        // A label with no line left beside its mark is left out; its mark keeps the title.
        if (auto box = PlaceLabel(x, y, charsShown(label), placed, {kWidth, kHeight})) {
            placed.push_back(*box);
            svg += "<text x=\"" + SvgNumber(box->left) + "\" y=\"" + SvgNumber(box->baseline) +
                   "\">" + label + "</text>";
        }
        svg += "</g>";
    }
    return svg + "</svg>";
}

}  // namespace ventrix
