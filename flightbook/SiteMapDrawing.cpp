// The season's launch sites from above, in the report's plane view
// (PlaneFit) of the region the sites cover.

#include <algorithm>
#include <cmath>
#include <map>

#include "flightbook/LabelPlacement.h"
#include "flightbook/PlaneFit.h"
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
    explicit MapProjection(const std::vector<SiteMark>& marks)
        : west_(westernEdge(marks)), fit_(placesOf(marks), kWidth, kHeight, kMargin) {}

    double x(const SiteMark& mark) const { return fit_.X(eastOfEdge(mark.longitude)); }
    double y(const SiteMark& mark) const { return fit_.Y(mark.latitude); }

  private:
    // Degrees east of the western edge, from 0 to under 360, plus the edge.
    double eastOfEdge(double longitude) const {
        double east = std::fmod(longitude - west_, 360.0);
        if (east < 0) east += 360;
        return west_ + east;
    }

    std::vector<PlanePlace> placesOf(const std::vector<SiteMark>& marks) const {
        std::vector<PlanePlace> places;
        for (const SiteMark& mark : marks)
            places.push_back({eastOfEdge(mark.longitude), mark.latitude});
        return places;
    }

    double west_;  // before fit_, which placesOf makes with it
    PlaneFit fit_;
};

std::string labelOf(const SiteMark& mark) {
    return mark.name + " (" + Formatted("%lld", mark.flights) +
           (mark.flights == 1 ? " flight)" : " flights)");
}

// Characters as the page shows the escaped text: each UTF-8 sequence and
// each character reference one.
std::size_t charsShown(const Html& label) {
    const std::string& html = label.Bytes();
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

Html SiteMapDrawing(const std::vector<SeasonRow>& flights) {
    const std::vector<SiteMark> marks = marksOf(flights);
    if (marks.empty()) return {};
    CLocaleScope cLocale;
    const MapProjection at(marks);
    Html svg = "<svg class=\"sitemap\" viewBox=\"0 0 " + SvgNumber(kWidth) + " " +
               SvgNumber(kHeight) + "\" role=\"img\" aria-label=\"The launch sites\">";
    svg += "<rect class=\"frame\" width=\"" + SvgNumber(kWidth) + "\" height=\"" +
           SvgNumber(kHeight) + "\"/>";
    std::vector<LabelBox> placed;
    for (const SiteMark& mark : marks) {
        const double x = at.x(mark), y = at.y(mark);
        const Html label = Html::Escape(labelOf(mark));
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
